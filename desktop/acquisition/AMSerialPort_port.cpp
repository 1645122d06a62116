// The acquisition port: enumeration, opening with the device type's line settings, the
// device's greeting, the device commands and the closing.
//
// [enumeration]  FindModems, GetModemPath, SerialGetPort
// [opening]      OpenSerialPort, InitializeModem, SerialOpenPort
// [commands]     SampleSpeedSet, FilterHCRatioSet, sendBL, putCHtoCurrentPort
// [closing]      CloseSerialPort, mainCloseSerial
#include "desktop/acquisition/AMSerialPort_port.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/decode.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/acquisition/serial_layer.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace serial = platform::serial;
using platform::logf;
using platform::NSLog;

std::atomic<double> AMSerialPort::greetingTimeoutSeconds{3.0};
std::atomic<bool> AMSerialPort::stopGreeting{false};

namespace {

// The line settings each port had before it was opened, by descriptor, so that closing
// one port restores its own.
std::mutex savedAttributesMutex;
std::map<int, serial::Attributes> savedAttributes;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

void sendRateCommand(int rate);

// The wait for the device's next greeting bytes, in slices, so that the program ending
// does not wait for a silent device (the reopen of a lost device runs on the main thread).
bool waitForGreeting(int fd) {
    const double limit = AMSerialPort::greetingTimeoutSeconds.load();
    double waited = 0.0;
    do {
        const double slice = std::clamp(limit - waited, 0.0, 0.1);
        if (serial::waitReadable(fd, slice)) return true;
        waited += slice;
    } while (waited < limit && !AMSerialPort::stopGreeting.load());
    return false;
}

// Every descriptor variable that names a closed descriptor goes back to -1, so that
// nothing writes to it once the number is reused.
void forgetDescriptor(int fd) {
    int expected = fd;
    fileDescriptorBAK.compare_exchange_strong(expected, -1);
    for (auto* d : {&fileDescriptor1, &fileDescriptor2, &fileDescriptor3, &fileDescriptor4}) {
        expected = fd;
        d->compare_exchange_strong(expected, -1);
    }
}

}  // namespace

std::mutex& deviceLineMutex() {
    static std::mutex m;
    return m;
}

void reportDeviceDisconnected() {
    NSLog("device disconnected");
    platform::tellUser("Device disconnected: the samples taken are kept; trying to reopen it");
}

// ---- [enumeration]

int FindModems(ModemIterator* iterator) {
    iterator->ports = serial::listPorts();
    iterator->next = 0;
    return 0;
}

int GetModemPath(ModemIterator& iterator, char* path, size_t size, int max) {
    if (size > 0) path[0] = '\0';
    modemN.store(0);
    int result = 5;
    while (iterator.next < iterator.ports.size() && modemN.load() < max) {
        const auto& port = iterator.ports[iterator.next++];
        if (size > 0) {
            std::snprintf(path, size, "%s", port.path.c_str());
            NSLog("BSD path: %s", path);
            modemN.fetch_add(1);
            result = 0;
        }
        platform::logText("\n");
    }
    return result;
}

int AMSerialPort::SerialGetPort(int n, std::string& path) {
    initbitrevAndFFT();
    ModemIterator iterator;
    FindModems(&iterator);
    char buffer[1024];
    GetModemPath(iterator, buffer, sizeof buffer, n);
    path = buffer;
    if (path.empty()) {
        NSLog("No modem port found.");
        return 0;
    }
    return modemN.load();
}

void AMSerialPort::initbitrevAndFFT() {
    for (unsigned i = 0; i < 256; ++i) bitrev[i].store(static_cast<int>(bitRev8MK(i)));
    // The analysis engine swaps its tables in whole, so a port thread may rebuild them
    // while the engine's tick runs.
    if (auto& initFFT = acquisitionHooks().initFFT) initFFT();
}

std::string LogString(std::string_view text) {
    if (setNoPortAccess.load() != 0) return {};
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case 0x1b: out += "\\e"; break;
            default:
                if (c >= 0x20 && c < 0x7f) {
                    out += static_cast<char>(c);
                } else {
                    char octal[8];
                    std::snprintf(octal, sizeof octal, "\\%03o", c);
                    out += octal;
                }
        }
    }
    return out;
}

// ---- [opening]

int AMSerialPort::speedForDevice(int selectDevice) {
    const DeviceRow* row = deviceRow(selectDevice);
    return row ? row->baud : 0;
}

serial::OpenObserver serialOpenLog(const char* path, const SerialOpenTexts& texts) {
    serial::OpenObserver log;
    log.opened = [descriptorOnFailure = texts.descriptorOnFailure](int fd) {
        if (fd != -1 || descriptorOnFailure) logf("fileDescriptor = %d\n", fd);
    };
    log.found = [](int in, int out) {
        logf("Current input baud rate is %d\n", in);
        logf("Current output baud rate is %d\n", out);
    };
    log.wanted = [](int in, int out) {
        logf("Input baud rate changed to %d\n", in);
        logf("Output baud rate changed to %d\n", out);
    };
    log.failed = [path = std::string(path), openFailure = std::string(texts.openFailure)](
                     serial::OpenStep step, int error) {
        using S = serial::OpenStep;
        const char* format = nullptr;
        switch (step) {
            case S::Open: format = openFailure.c_str(); break;
            case S::Exclusive: format = "Error setting TIOCEXCL on %s - %s(%d).\n"; break;
            case S::Blocking: format = "Error clearing O_NONBLOCK %s - %s(%d).\n"; break;
            case S::GetAttributes: format = "Error getting tty attributes %s - %s(%d).\n"; break;
            case S::SetAttributes: format = "Error setting tty attributes %s - %s(%d).\n"; break;
            case S::AssertDTR: format = "Error asserting DTR %s - %s(%d).\n"; break;
            case S::ClearDTR: format = "Error clearing DTR %s - %s(%d).\n"; break;
            case S::SetModemLines: format = "Error setting handshake lines %s - %s(%d).\n"; break;
            case S::GetModemLines: format = "Error getting handshake lines %s - %s(%d).\n"; break;
            case S::LowLatency: format = "Error setting read latency %s - %s(%d).\n"; break;
        }
        logf(format, path.c_str(), std::strerror(error), error);
    };
    if (texts.handshake)
        log.modemLines = [](int lines) { logf("Handshake lines currently set to %d\n", lines); };
    log.noModemLines = [path = std::string(path)] {
        logf("No modem lines on %s (a pseudo-terminal): DTR and handshake left alone\n", path.c_str());
    };
    return log;
}

int AMSerialPort::OpenSerialPort(const char* path) {
    serial::LineSettings settings;
    // The decoders look for carriage returns: the line passes the device's bytes unchanged.
    settings.raw = true;
    const DeviceRow* row = currentDevice();
    if (row && row->baud != 0) {
        settings.baud = row->baud;
        settings.dataBits = row->dataBits;
        settings.parity = serial::Parity::OddSenseOnly;
        settings.hardwareFlowControl = true;
    }
    const serial::OpenedLine line = serial::openConfigured(
        path, settings, serialOpenLog(path, {"Error opening serial port %s - %s(%d).\n", false, true}));
    if (line.fd == -1) return -1;
    std::lock_guard lock(savedAttributesMutex);
    savedAttributes[line.fd] = line.saved;
    return line.fd;
}

bool AMSerialPort::InitializeModem(int fd) {
    if (setNoPortAccess.load() == 0) {
        fileDescriptorBAK.store(fd);
        if (recordDeviceSelected()) {
            // Two lines, each ended by CR or LF (a CR LF pair ends one line). Both are
            // bounded by the buffer and by the wait for a silent device.
            static constexpr size_t kCapacity = 59600;
            std::string pending;
            char chunk[4096];
            for (int line = 0; line < 2; ++line) {
                for (;;) {
                    // Line ends left over from the line before (the LF of a CR LF) start no line.
                    if (line > 0) {
                        size_t lead = 0;
                        while (lead < pending.size() && isLineEnd(pending[lead])) ++lead;
                        pending.erase(0, lead);
                    }
                    size_t end = 0;
                    while (end < pending.size() && !isLineEnd(pending[end])) ++end;
                    if (end < pending.size() || pending.size() >= kCapacity) {
                        while (end < pending.size() && isLineEnd(pending[end])) ++end;
                        logf("Read \"%s\"\n", LogString(std::string_view(pending).substr(0, end)).c_str());
                        pending.erase(0, end);
                        break;
                    }
                    ssize_t n = 0;
                    if (waitForGreeting(fd))
                        n = serial::readSome(fd, chunk, std::min(sizeof chunk, kCapacity - pending.size()));
                    if (n == -1) {
                        const int error = errno;
                        logf("Error reading from modem InitializeModem - %s(%d).\n", std::strerror(error),
                             error);
                        // Only the port being greeted is closed; the transport asks to
                        // reopen port 1.
                        mainCloseSerial(fd);
                        if (auto& reopen = acquisitionHooks().autoReONport) reopen(1);
                        return false;
                    }
                    if (n == 0) {
                        NSLog("Nothing read.");
                        mainCloseSerial(fd);
                        return false;
                    }
                    pending.append(chunk, static_cast<size_t>(n));
                }
            }
            // The first rate goes to the greeted port itself: the pane marks the port open
            // only after the greeting, so the command port rules of SampleSpeedSet would
            // send it nowhere (or to the Bluetooth device).
            sendRateCommand(120);
            NSLog("Read main loop");
        }
    }
    // One registration for the batch hand-over, however often ports open.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(this, needUpdateDataBufferNotification);
    center.addObserver(this, needUpdateDataBufferNotification,
                       [this](const platform::Notification& n) { needUpdateDataBuffer(n); });
    return true;
}

int AMSerialPort::SerialOpenPort(const char* path) {
    const int fd = OpenSerialPort(path);
    if (fd == -1) return -1;
    bool closedByGreeting = false;
    const bool greeted = InitializeModem(fd);
    if (greeted) {
        NSLog("Modem initialized successfully.");
        getFromModem(fd, 0);
        return fd;
    }
    {
        std::lock_guard lock(savedAttributesMutex);
        closedByGreeting = savedAttributes.find(fd) == savedAttributes.end();
    }
    NSLog("Could not initialize modem.");
    if (!closedByGreeting) mainCloseSerial(fd);
    return -1;
}

// ---- [commands]

namespace {

// Writes to the port commands go to, under the descriptor lease; -1 (EBADF) when it is
// closed.
ssize_t writeToCommandPort(const char* bytes, size_t length) {
    std::lock_guard lease(deviceLineMutex());
    const int fd = fileDescriptorBAK.load();
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    // Bounded: a device that takes nothing for a second (its flow control held, a terminal
    // nobody reads) fails the command instead of holding the lease and its caller.
    return serial::writeAllWithin(fd, bytes, length, 1.0);
}

void writeCommand(const char* text, size_t length, const char* errorFormat) {
    const ssize_t n = writeToCommandPort(text, length);
    if (n == -1) {
        const int error = errno;
        logf(errorFormat, std::strerror(error), error);
    } else {
        logf("Wrote %d bytes \"%s\"\n", static_cast<int>(n),
             LogString(std::string_view(text, length)).c_str());
    }
}

void sendRateCommand(int rate) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "SR %d\r", rate);
    writeCommand(text, static_cast<size_t>(n), "Error writing to modem - %s(%d).\n");
    logf("Speed set for \"%s\"\n", LogString(std::string_view(text, static_cast<size_t>(n))).c_str());
}

}  // namespace

int AMSerialPort::SampleSpeedSet(int rate) {
    if (openPort.load() == 1 && recordDeviceSelected()) {
        if (setNoPortAccess.load() == 0) sendRateCommand(rate);
    } else if (bluetoothLinkOpen()) {
        RFCOMMSPPController::sharedRFCOMMSPPController().sendSampleSpeedBluetooth(rate);
        NSLog("Wrote SampleSpeedSet");
    }
    return rate;
}

float AMSerialPort::FilterHCRatioSet(float ratio) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "FR %.4f\r", ratio);
    const size_t length = n > 0 ? std::min(static_cast<size_t>(n), sizeof text - 1) : 0;
    logf("ratio = %s\n", text);
    if (openPort.load() == 1 && recordDeviceSelected() && oldBluetooth.load() == 0) {
        if (setNoPortAccess.load() == 0) {
            writeCommand(text, length, "Error writing to modem - %s(%d).\n");
            logf("FilterHCRatioSet \"%s\"\n", LogString(std::string_view(text, length)).c_str());
        }
    } else if (bluetoothLinkOpen()) {
        RFCOMMSPPController::sharedRFCOMMSPPController().sendFilterBluetooth(ratio);
    }
    return ratio;
}

int AMSerialPort::sendBL() {
    if (openPort.load() == 1 && recordDeviceSelected() && oldBluetooth.load() == 0) {
        if (setNoPortAccess.load() != 0) return 0;
        const ssize_t n = writeToCommandPort("BL\r", 3);
        if (n == -1) {
            const int error = errno;
            logf("Error writing to modem sendBL - %s(%d).\n", std::strerror(error), error);
        }
        return static_cast<int>(n);
    }
    if (bluetoothLinkOpen()) {
        RFCOMMSPPController::sharedRFCOMMSPPController().sendBLBluetooth();
        return 3;
    }
    return 0;
}

void AMSerialPort::putCHtoCurrentPort(const char* c) {
    if (openPort.load() == 1 && c) writeToCommandPort(c, 1);
}

// ---- [closing]

void AMSerialPort::CloseSerialPort(int fd) {
    NSLog("CloseSerialPort.");
    std::optional<serial::Attributes> original;
    {
        std::lock_guard lock(savedAttributesMutex);
        if (auto it = savedAttributes.find(fd); it != savedAttributes.end()) {
            original = it->second;
            savedAttributes.erase(it);
        }
    }
    // Output the device never takes is dropped after a second, so the close cannot hang.
    if (fd >= 0 && serial::drainWithin(fd, 1.0) == -1) {
        const int error = errno;
        logf("Error waiting for drain - %s(%d).\n", std::strerror(error), error);
    }
    NSLog("CloseSerialPort1.");
    if (original && serial::setAttributes(fd, *original) == -1) {
        const int error = errno;
        logf("Error resetting tty attributes - %s(%d).\n", std::strerror(error), error);
    }
    NSLog("CloseSerialPort2.");
    if (fd != -1) {
        {
            // Waits for a read or write in progress on it to end.
            std::lock_guard lease(deviceLineMutex());
            forgetDescriptor(fd);
            serial::closeLine(fd);
        }
        NSLog("inside close.");
    }
}

int AMSerialPort::mainCloseSerial(int fd) {
    CloseSerialPort(fd);
    NSLog("Modem port closed.");
    return 1;
}
