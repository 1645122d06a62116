// External serial output ports: opening with their line settings, closing, the write
// primitives with line ends and pauses, and the reply readers.
//
// Sections: [line settings] [port state] [open and close] [write primitives] [readers]
//           [conversions]
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/AMSerialPort_port.h"
#include "desktop/acquisition/globals.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output.h"
#include "desktop/output/serial_output_edition.h"
#include "platform/foundation/log.h"
#include "platform/serial/serial.h"

namespace serial = platform::serial;
using platform::logf;

// [line settings] ------------------------------------------------------------------------

int outputPortSpeed(int speedCode) {
    static constexpr int kSpeeds[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};
    if (speedCode < 0 || speedCode >= int(std::size(kSpeeds))) return 0;
    return kSpeeds[speedCode];
}

serial::LineSettings outputLineSettings(int speedCode, int dataBitsCode, int parityCode, int ctsFlow) {
    serial::LineSettings s;
    s.baud = outputPortSpeed(speedCode);
    if (dataBitsCode >= 0 && dataBitsCode <= 2) s.dataBits = 6 + dataBitsCode;
    static constexpr serial::Parity kParities[] = {serial::Parity::None, serial::Parity::Odd,
                                                   serial::Parity::Even};
    if (parityCode >= 0 && parityCode <= 2) s.parity = kParities[parityCode];
    s.hardwareFlowControl = ctsFlow != 0;
    return s;
}

// [port state] ---------------------------------------------------------------------------

namespace {

// What an external port holds for its line, at most: beyond it the oldest pieces go, so
// a slow or stuck line never grows memory nor holds the thread that writes a line.
constexpr size_t kPendingLimit = 64 * 1024;
// A piece the line takes nothing of for this long is given up (and counted as dropped).
constexpr double kLineWait = 1.0;
// What the close waits for the line to send what it still holds.
constexpr double kDrainWait = 1.0;

// One external port. Its descriptor is used only under the lock while the port is open;
// readers register themselves so that a close can wait for them to leave. What is written
// to it waits in `pending` for the port's writer thread, which alone writes to the line.
struct OutputPort {
    std::mutex mutex;
    std::condition_variable readersGone;
    int fd = -1;
    bool open = false;
    std::atomic<bool> closing{false};
    int readers = 0;
    serial::Attributes saved{};
    std::atomic<int>* fileDescriptorGlobal;
    std::atomic<int>* openGlobal;
    SharedText* sent;
    SharedText* received;
    // The writer's share, under the mutex.
    std::deque<std::string> pending;
    size_t pendingBytes = 0;
    size_t dropped = 0;   // bytes dropped since the last report
    bool inHand = false;  // the writer is writing a piece
    bool stopWriter = false;
    std::condition_variable wake;     // the writer: something to write, or stop
    std::condition_variable settled;  // waiters: the writer has nothing left
    std::thread writer;
};

// Lives to the end of the process: a port's writer may still run while statics go.
std::array<OutputPort, 3>& ports() {
    static std::array<OutputPort, 3>& a = *new std::array<OutputPort, 3>();
    [[maybe_unused]] static const bool wired = [] {
        a[0].fileDescriptorGlobal = &fileDescriptor5, a[0].openGlobal = &openPort5;
        a[1].fileDescriptorGlobal = &fileDescriptor6, a[1].openGlobal = &openPort6;
        a[2].fileDescriptorGlobal = &fileDescriptor7, a[2].openGlobal = &openPort7;
        a[0].sent = &Output1SendTextStr, a[0].received = &Output1InTextStr;
        a[1].sent = &Output2SendTextStr, a[1].received = &Output2InTextStr;
        a[2].sent = &Output3SendTextStr, a[2].received = &Output3InTextStr;
        return true;
    }();
    return a;
}

std::mutex hooksMutex;
DevicePortAccess deviceAccess;
std::function<void(int)> pauseHook;

void pauseMs(int ms) {
    std::function<void(int)> hook;
    {
        std::lock_guard lock(hooksMutex);
        hook = pauseHook;
    }
    if (hook)
        hook(ms);
    else if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Port mutex held: queues a piece for the writer, the oldest pieces making room.
void queueLocked(OutputPort& port, const void* bytes, size_t size) {
    if (size == 0) return;
    while (!port.pending.empty() && port.pendingBytes + size > kPendingLimit) {
        port.pendingBytes -= port.pending.front().size();
        port.dropped += port.pending.front().size();
        port.pending.pop_front();
    }
    port.pending.emplace_back(static_cast<const char*>(bytes), size);
    port.pendingBytes += size;
    port.wake.notify_one();
}

void reportDropped(int n, size_t bytes) {
    if (bytes > 0)
        logf("External output port %d cannot keep up: %zu bytes dropped, the oldest first.\n", n, bytes);
}

// The writer of one open port: writes the pieces in order, each given up when the line
// takes nothing of it for kLineWait. At a stop it writes what is left, unless the line is
// stuck, and ends.
void writeLine(OutputPort& port, int fd, int n) {
    bool failing = false;
    std::unique_lock lock(port.mutex);
    for (;;) {
        port.wake.wait(lock, [&] { return port.stopWriter || !port.pending.empty(); });
        if (port.pending.empty()) break;  // stopped with nothing left
        std::string piece = std::move(port.pending.front());
        port.pending.pop_front();
        port.pendingBytes -= piece.size();
        port.inHand = true;
        const size_t dropped = std::exchange(port.dropped, 0);
        lock.unlock();
        reportDropped(n, dropped);
        const bool wrote = serial::writeAllWithin(fd, piece.data(), piece.size(), kLineWait) != -1;
        const int e = errno;
        if (!wrote && !failing)
            logf("Error writing to external output port %d - %s(%d).\n", n, std::strerror(e), e);
        failing = !wrote;
        lock.lock();
        port.inHand = false;
        if (!wrote && port.stopWriter) {
            // Closing on a line that takes nothing: what is left goes.
            for (const std::string& p : port.pending) port.dropped += p.size();
            port.pending.clear();
            port.pendingBytes = 0;
        }
        if (port.pending.empty()) port.settled.notify_all();
    }
    const size_t dropped = std::exchange(port.dropped, 0);
    port.settled.notify_all();
    lock.unlock();
    reportDropped(n, dropped);
}

// Writes to an external port: queued for its line, the count, or -1 with errno (EBADF
// while it is not open). Never waits for the line.
ssize_t writePort(int channel, const void* bytes, size_t size) {
    auto& port = ports()[size_t(channel)];
    std::lock_guard lock(port.mutex);
    if (!port.open) {
        errno = EBADF;
        return -1;
    }
    queueLocked(port, bytes, size);
    return static_cast<ssize_t>(size);
}

bool deviceFallbackUsable(DevicePortAccess& access) {
    if (!serialOutputEdition().devicePortFallback) return false;
    {
        std::lock_guard lock(hooksMutex);
        access = deviceAccess;
    }
    return access.isOpen && access.write && access.isOpen();
}

// The port 1 route: external port 1 while open, else the device port while that is open,
// whatever the transport is doing.
ssize_t writeRoute1(const void* bytes, size_t size) {
    auto& port = ports()[0];
    {
        std::lock_guard lock(port.mutex);
        if (port.open) {
            queueLocked(port, bytes, size);
            return static_cast<ssize_t>(size);
        }
    }
    DevicePortAccess access;
    if (deviceFallbackUsable(access)) return access.write(bytes, size);
    errno = EBADF;
    return -1;
}

ssize_t writeText(bool route1, int channel, const std::string& text) {
    return route1 ? writeRoute1(text.data(), text.size()) : writePort(channel, text.data(), text.size());
}

void reportWriteError(const char* primitive) {
    int e = errno;
    logf("Error writing to modem %s - %s(%d).\n", primitive, std::strerror(e), e);
}

}  // namespace

void setDevicePortAccess(DevicePortAccess access) {
    std::lock_guard lock(hooksMutex);
    deviceAccess = std::move(access);
}

bool serialOutRouteOpen() {
    if (openPort5 != 0) return true;
    DevicePortAccess access;
    return deviceFallbackUsable(access);
}

size_t outputPortPending(int channel) {
    if (channel < 0 || channel > 2) return 0;
    auto& port = ports()[size_t(channel)];
    std::lock_guard lock(port.mutex);
    return port.pendingBytes;
}

bool waitForOutputPort(int channel, double timeoutSeconds) {
    if (channel < 0 || channel > 2) return true;
    auto& port = ports()[size_t(channel)];
    std::unique_lock lock(port.mutex);
    return port.settled.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                 [&] { return port.pending.empty() && !port.inHand; });
}

void setOutputPause(std::function<void(int ms)> pause) {
    std::lock_guard lock(hooksMutex);
    pauseHook = std::move(pause);
}

// [open and close] -----------------------------------------------------------------------

int AMSerialPort::OpenSerialOutPort(const char* path, int channel) {
    if (channel < 0 || channel > 2 || !path) return -1;
    auto& port = ports()[size_t(channel)];
    {
        std::unique_lock lock(port.mutex);
        bool wasOpen = port.open;
        lock.unlock();
        if (wasOpen) CloseSerialOutPort(-1, channel);  // never leak the descriptor of a second open
    }
    const int bps = OutportBPS[channel], parity = OutportParity[channel], dataBits = OutportDatabit[channel],
              cts = OutportCTSflowControl[channel];
    logf("OutportBPS = %d  CH=%d\n", bps, channel);
    logf("OutportParity = %d  CH=%d\n", parity, channel);
    logf("OutportDatabit = %d  CH=%d\n", dataBits, channel);
    logf("OutportCTSflowControl = %d  CH=%d\n", cts, channel);

    const serial::OpenedLine line = serial::openConfigured(
        path, outputLineSettings(bps, dataBits, parity, cts),
        serialOpenLog(path, {"Error opening serial out port %s - %s(%d).\n", true, false}));
    if (line.fd == -1) return -1;
    const int fd = line.fd;
    const serial::Attributes& saved = line.saved;

    std::lock_guard lock(port.mutex);
    port.fd = fd;
    port.saved = saved;
    port.open = true;
    port.stopWriter = false;
    port.pending.clear();
    port.pendingBytes = 0;
    port.dropped = 0;
    port.writer = std::thread(writeLine, std::ref(port), fd, channel + 1);
    *port.fileDescriptorGlobal = fd;
    *port.openGlobal = 1;
    AMInputStream::sharedAMInputStream().outputPortOpened();  // its echo reader wakes
    return fd;
}

int AMSerialPort::SerialOpenOutPort(const char* path, int channel) { return OpenSerialOutPort(path, channel); }

void AMSerialPort::CloseSerialOutPort(int, int channel) {
    if (channel < 0 || channel > 2) return;
    auto& port = ports()[size_t(channel)];
    std::unique_lock lock(port.mutex);
    // Writers see the port closed from here on; readers leave within one poll interval.
    port.open = false;
    port.closing = true;
    *port.openGlobal = 0;
    port.readersGone.wait(lock, [&] { return port.readers == 0; });
    // The writer sends what it holds (unless the line is stuck) and ends.
    port.stopWriter = true;
    port.wake.notify_all();
    std::thread writer = std::move(port.writer);
    lock.unlock();
    if (writer.joinable()) writer.join();
    lock.lock();
    const int n = channel + 1;
    const int fd = port.fd;
    logf("CloseSerialOutPort%d 0 %d\n", n, channel);
    if (serial::drainWithin(fd, kDrainWait) == -1) {
        int e = errno;
        logf("Error waiting for drain - %s(%d).\n", std::strerror(e), e);
    }
    logf("CloseSerialOutPort%d 1 %d\n", n, channel);
    if (serial::setAttributes(fd, port.saved) == -1) {
        int e = errno;
        logf("Error resetting tty attributes CHN %d - %s(%d).\n", n, std::strerror(e), e);
    }
    logf("CloseSerialOutPort%d 2 %d\n", n, channel);
    if (fd != -1) {
        serial::closeLine(fd);
        if (n == 1 && serialOutputEdition().closeSaysInside) logf("inside closeOutport1.");
    }
    if (n == 1) logf("CloseSerialOutPort1 after close %d\n", channel);
    port.fd = -1;
    *port.fileDescriptorGlobal = -1;
    port.closing = false;
}

int AMSerialPort::mainCloseSerialOut(int fileDescriptor, int channel) {
    CloseSerialOutPort(fileDescriptor, channel);
    return 1;
}

// [write primitives] ---------------------------------------------------------------------

namespace {

// Lines that end themselves: the pieces a thread writes before the line's last text wait
// here and go out with it, so that a line from another thread (the rule switches on the
// main thread, the engine on its own) never lands inside it.
thread_local std::string linePieces;

// External port 1, under its lock: the whole line in one piece, or -1 (EBADF) while closed.
ssize_t writeWholeLine(const std::string& line) { return writePort(0, line.data(), line.size()); }

}  // namespace

void AMSerialPort::sendSerialOutBSZ(const std::string& text) {
    if (serialOutputEdition().linesEndThemselves && openPort5 != 0) {
        linePieces += text;
        return;
    }
    if (writeText(false, 0, text) == -1) reportWriteError("sendSerialOutBSZ");
}

void AMSerialPort::sendSerialOutBS(const std::string& text) {
    if (serialOutputEdition().linesEndThemselves) {
        std::string line = std::exchange(linePieces, std::string()) + text;
        if (setReturnCharX != 0) line += '\r';
        if (setNewLineCharX != 0) line += '\n';
        // Nothing is written while the port is closed (also when it closed just now); the
        // pause is kept.
        if (openPort5 != 0 && writeWholeLine(line) == -1 && errno != EBADF)
            reportWriteError("sendSerialOutBS");
        Output1SendTextStr.store(text);
        pauseMs(DelayTimeSendStringX);
        return;
    }
    if (writeText(true, 0, text) == -1) reportWriteError("sendSerialOutBS");
    Output1SendTextStr.store(text);
    SendX = 1;
}

void AMSerialPort::sendSerialOutBSX() {
    if (serialOutputEdition().linesEndThemselves) return;
    if (SendX != 1) return;
    ssize_t last = 0;
    bool wrote = false;
    if (setReturnCharX != 0) last = writeRoute1("\r", 1), wrote = true;
    if (setNewLineCharX != 0) last = writeRoute1("\n", 1), wrote = true;
    if (wrote && last == -1) reportWriteError("sendSerialOutBS");
    pauseMs(DelayTimeSendStringX);
    SendX = 0;
}

void AMSerialPort::sendSerialOutBSReturn() {
    if (setReturnCharX == 0) return;
    const std::string line = std::exchange(linePieces, std::string()) + "\r";
    if (writeWholeLine(line) == -1) reportWriteError("sendSerialOutBSReturn");
}

void AMSerialPort::sendSerialOutSLBS(const std::string& text) {
    Output2SendTextStr.store(text);  // the port pane shows the last command sent on port 2
    ssize_t last = writePort(1, text.data(), text.size());
    if (setReturnCharPXZ != 0) last = writePort(1, "\r", 1);
    if (setNewLineCharPXZ != 0) last = writePort(1, "\n", 1);
    if (last == -1) reportWriteError("sendSerialOutSLBS");
    pauseMs(DelayTimeSendStringX);
}

namespace {

// A typed text and the port's own line-end character; then the port's reply.
void sendTypedText(int channel, const std::string& text, void (AMSerialPort::*readReply)()) {
    auto& port = ports()[size_t(channel)];
    const bool route1 = channel == 0;
    // Without the device port's fallback a closed port 1 is not written to at all.
    if (route1 && !serialOutputEdition().devicePortFallback && openPort5 == 0) {
        (AMSerialPort::sharedAMSerialPort().*readReply)();
        return;
    }
    // The text and its line end as one piece: no other line lands between them.
    std::string line = text;
    const char end = CharNewLine[channel];
    if (end == 10 || end == 13) line += end;
    const ssize_t last = writeText(route1, channel, line);
    if (last == -1) {
        reportWriteError("sendSerialOutBS");
        port.sent->store("Error writing");
    }
    (AMSerialPort::sharedAMSerialPort().*readReply)();
}

// "AHA" and a carriage return (the device's stop command), then one read of the reply.
void sendAndRead(int channel) {
    auto& port = ports()[size_t(channel)];
    static const std::string stop = "AHA\r";
    ssize_t written;
    // Without the device port's fallback port 1 is stopped only while it is open, as the
    // other two are.
    if (channel == 0 && serialOutputEdition().devicePortFallback) {
        written = writeRoute1(stop.data(), stop.size());
    } else {
        std::lock_guard lock(port.mutex);
        if (!port.open) return;
        queueLocked(port, stop.data(), stop.size());
        written = static_cast<ssize_t>(stop.size());
    }
    port.sent->store(written == -1 ? "error write" : "stop out");
    pauseMs(100);
    // The reply is read from the external port only: reading the device port here
    // would take bytes away from acquisition.
    std::unique_lock lock(port.mutex);
    if (!port.open) return;
    int fd = port.fd;
    ++port.readers;
    lock.unlock();
    std::vector<char> buffer(54095);
    ssize_t n = serial::waitReadable(fd, 1.0) ? serial::readSome(fd, buffer.data(), buffer.size()) : -1;
    port.received->store(n == -1 ? "error read" : "stop in");
    lock.lock();
    --port.readers;
    port.readersGone.notify_all();
}

}  // namespace

void AMSerialPort::sendSerialOutText1(const std::string& text) {
    sendTypedText(0, text, &AMSerialPort::inSerialOutBSCommand);
}
void AMSerialPort::sendSerialOutText2(const std::string& text) {
    sendTypedText(1, text, &AMSerialPort::inSerialOut2BSCommand);
}
void AMSerialPort::sendSerialOutText3(const std::string& text) {
    sendTypedText(2, text, &AMSerialPort::inSerialOut3BSCommand);
}
void AMSerialPort::sendAndReadSerial1() { sendAndRead(0); }
void AMSerialPort::sendAndReadSerial2() { sendAndRead(1); }
void AMSerialPort::sendAndReadSerial3() { sendAndRead(2); }

// [readers] ------------------------------------------------------------------------------

namespace {

constexpr size_t kReplyBufferSize = 54096;
constexpr double kReaderPollSeconds = 0.05;

// Reads one reply line of a port while keepGoing() holds; returns the raw bytes read
// (line end included) when a line was stored, empty otherwise.
std::string readReplyLine(int channel, std::atomic<int>& condition) {
    auto& port = ports()[size_t(channel)];
    if (condition != 1) return {};
    std::unique_lock lock(port.mutex);
    if (!port.open || port.closing) return {};
    const int fd = port.fd;
    ++port.readers;
    lock.unlock();

    std::string line;
    bool store = false;
    std::vector<char> buffer(kReplyBufferSize);
    size_t length = 0;
    const char end = CharNewLine[channel];
    for (;;) {
        // Wait in short steps so that a close or a dropped condition stops the reader.
        bool readable = false;
        while (!(readable = serial::waitReadable(fd, kReaderPollSeconds))) {
            std::lock_guard check(port.mutex);
            if (port.closing || condition != 1) break;
        }
        if (!readable) {
            // Stopped while waiting: what came so far is the line.
            store = length > 0 && !port.closing;
            break;
        }
        ssize_t n = serial::readSome(fd, buffer.data() + length, buffer.size() - 1 - length);
        if (n < 0) {
            int e = errno;
            logf("Error reading from serial port - %s(%d).\n", std::strerror(e), e);
            break;
        }
        if (n == 0) {
            logf("Nothing read.");
            port.received->store("Nothing read.");
            break;
        }
        length += size_t(n);
        if (buffer[length - 1] != end && condition == 1) continue;
        store = true;
        break;
    }
    if (store) {
        buffer[length] = 0;
        line.assign(buffer.data(), length);
    }
    if (store) port.received->store(AMSerialPort::sharedAMSerialPort().outputNSStringFromC(buffer.data()));

    lock.lock();
    --port.readers;
    port.readersGone.notify_all();
    return line;
}

}  // namespace

void AMSerialPort::inSerialOutBS() { readReplyLine(0, SerialOutX); }
void AMSerialPort::inSerialOut2BS() { readReplyLine(1, SerialOutPXZ); }

void AMSerialPort::inSerialOut3BS() {
    std::string line = readReplyLine(2, SerialOut3X);
    // A counter record: five characters at 24..28 become marks 20 samples apart, the
    // last at the current sample.
    const int now = ploop;
    if (RadiationShowToWaterFallWindowXX == 0 || now <= 80) return;
    if (line.size() < 36 || line.size() > 38) return;
    for (int k = 0; k < 5; ++k) putIntToBuffer(0, now - 80 + 20 * k, ASCIIcharToInt(line[size_t(24 + k)]));
}

void AMSerialPort::inSerialOutBSCommand() { readReplyLine(0, openPort5); }
void AMSerialPort::inSerialOut2BSCommand() { readReplyLine(1, openPort6); }
void AMSerialPort::inSerialOut3BSCommand() { readReplyLine(2, openPort7); }

// [conversions] --------------------------------------------------------------------------

std::string AMSerialPort::outputNSStringFromC(const char* text) {
    if (!text) return {};
    std::string out;
    for (size_t i = 0; text[i] && out.size() < kMaxOutputTextBytes; ++i) {
        out.push_back(text[i]);
        if (text[i] == '\r' || text[i] == '\n') break;
    }
    return out;
}

int AMSerialPort::ASCIIcharToInt(char c) {
    switch (c) {
        case '.': return 47;
        case '0': return 29;
        case '1': return 18;
        case '2': return 19;
        case '3': return 20;
        case '4': return 21;
        case '5': return 23;
        case '6': return 22;
        case '7': return 26;
        case '8': return 28;
        case '9': return 25;
        default: return 49;
    }
}

// [motion-device commands] ---------------------------------------------------------------

namespace {

// "AH", the command letter, the magnitude (5000 for strength 0, else strength x 10000)
// and a carriage return, in one piece, on external port 2 while it is open.
void sendMotionCommand(char letter, int strength) {
    if (strength < 0 || strength > 10) return;
    char command[24];
    int length =
        std::snprintf(command, sizeof command, "AH%c%d\r", letter, strength == 0 ? 5000 : strength * 10000);
    if (writePort(1, command, size_t(length)) == -1 && errno != EBADF) {
        int e = errno;
        logf("Error writing to modem  - %s(%d).\n", std::strerror(e), e);
    }
}

}  // namespace

void AMSerialPort::sendLeft(int n) { sendMotionCommand('B', n); }
void AMSerialPort::sendRight(int n) { sendMotionCommand('C', n); }
void AMSerialPort::sendGo(int n) { sendMotionCommand('D', n); }
void AMSerialPort::sendback(int n) { sendMotionCommand('E', n); }
void AMSerialPort::sendFly(int n) { sendMotionCommand('F', n); }
void AMSerialPort::sendMLclick(int n) { sendMotionCommand('G', n); }
void AMSerialPort::sendMRclick(int n) { sendMotionCommand('H', n); }
