// [decode] The device record protocol: the read step, batches of eight reads, the
// hand-over, the splitter, record decoding with the end-of-buffer rules, device replies
// and the live-upload copy.
//
// Sections: read step and batches | splitter | record decode | replies and digit groups
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/AMSerialPort_port.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/decode.h"
#include "desktop/acquisition/devices.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/acquisition/position.h"
#include "desktop/acquisition/sample_access.h"
#include "desktop/acquisition/serial_layer.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/serial/serial.h"

const char* const needUpdateDataBufferNotification = "needUpdateDataBuffer";

AcquisitionHooks& acquisitionHooks() {
    static AcquisitionHooks hooks;
    return hooks;
}

namespace {

constexpr uint8_t kCR = 0x0D;
constexpr int kStandardRecord = 16;
constexpr int kOldRecord = 20;
// A read waits this long for data, so the reader thread stays stoppable.
constexpr double kReadWait = 0.05;

bool beginsWith(const uint8_t* w, int n, const char* prefix) {
    return n >= 2 && w[0] == static_cast<uint8_t>(prefix[0]) && w[1] == static_cast<uint8_t>(prefix[1]);
}

// The shell's recording commands run on the main run loop, never on the reader thread.
void shellStopRecording() {
    if (auto& hook = acquisitionHooks().StopRecord2VideoandBrainwave)
        platform::performOnMainThread([hook] { hook(); });
}
// Holds acquisition off until the shell has saved the finished loop and cleared the
// buffers for the next one; the decoding thread goes on at once.
void shellNextLoop(std::function<void(std::function<void()>)> hook) {
    auto hold = std::make_shared<std::optional<acquisition::Hold>>(std::in_place);
    platform::performOnMainThread([hook = std::move(hook), hold] { hook([hold] { hold->reset(); }); });
}
void transportGotoStart() {
    if (auto& hook = acquisitionHooks().gotoStartWhenLoopmodeAndEnd) hook();
}

}  // namespace

// ---- Read step and batches ----------------------------------------------------------------

void AMSerialPort::getFromPortNew() {
    position::Step step;
    if (setRecModeX != 0) {
        const std::atomic<int>* open[] = {&openPort, &openPort2, &openPort3, &openPort4};
        const std::atomic<int>* fds[] = {&fileDescriptor1, &fileDescriptor2, &fileDescriptor3,
                                         &fileDescriptor4};
        for (int port = 0; port < 4; ++port) {
            if (setNoPortAccess != 0) break;
            std::optional<std::ptrdiff_t> m;
            {
                // The descriptor is read where it is published, under the lease that its
                // closer takes: a number closed meanwhile is never read (nor its reuse).
                std::lock_guard lease(deviceLineMutex());
                const int fd = *fds[port];
                if (*open[port] == 0 || fd < 0) continue;
                m = readDevice(fd);
            }
            if (m) tookFromModem(*m, port + 1);
        }
        handOverFourPortLoop();
    } else if (auto& clock = acquisitionHooks().getLengthofTime) {
        ploop = clock();
    }
    position::applyWaiting();
    if (setRecModeX != 1) {
        // Play ends where the recording does, not at the end of the room kept for it.
        const int m = setRecModeX == 0 ? position::playEnd() : maxploop.load();
        if (position::looping() && ploop >= m) {
            transportGotoStart();
        } else if (!position::looping() && ploop >= m) {
            ploop = m;
            position::pauseHere();
            AutoSaveX = 0;
            position::hold(m);
        }
    }
    if (position::paused()) ploop = position::held();
}

void AMSerialPort::handOverFourPortLoop() {
    std::lock_guard lock(decodeMutex_);
    handOverFourPortLoopLocked();
}

void AMSerialPort::handOverFourPortLoopLocked() {
    if (!fourPortLoopEnd_) return;
    fourPortLoopEnd_ = false;
    if (auto& hook = acquisitionHooks().nextLoopRecording) {
        shellNextLoop(hook);
    } else {
        // The shell is gone meanwhile: the pass wraps as an unsaved loop does.
        ploop = ploopStart.load();
        transportGotoStart();
    }
}

std::optional<std::ptrdiff_t> AMSerialPort::readDevice(int fd) {
    if (!platform::serial::waitReadable(fd, kReadWait)) return std::nullopt;
    return platform::serial::readSome(fd, readBuffer_.data(), readBuffer_.size());
}

void AMSerialPort::getFromModemNew(int fd, int portN) {
    if (setNoPortAccess != 0) return;
    std::optional<std::ptrdiff_t> m;
    {
        std::lock_guard lease(deviceLineMutex());
        m = readDevice(fd);
    }
    if (m) tookFromModem(*m, portN);
}

void AMSerialPort::tookFromModem(std::ptrdiff_t m, int portN) {
    const DeviceRow* row = currentDevice();
    if (!row) return;
    // The work buffer belongs to the thread that owns the position, so it is made once.
    position::Step step;
    uint8_t* local = readBuffer_.data();
    switch (row->reader) {
        case DeviceReader::Nothing: return;
        case DeviceReader::EightBit:
            if (m > 0) printXNumberSTR(local, static_cast<int>(m), portN);
            return;
        case DeviceReader::Nibble:
            if (m > 0) printXWiredNumberSTR(local, static_cast<int>(m), portN);
            return;
        case DeviceReader::RecordBatches: break;
    }
    // A line that polls readable and then gives nothing has hung up (end of file): the
    // device is gone as surely as when the read fails.
    if (m <= 0) {
        if (setPauseX == 0 && setRecModeX != 0) {
            reportDeviceDisconnected();
            if (auto& hook = acquisitionHooks().setoffSerialX) hook(1);
            if (auto& hook = acquisitionHooks().autoReONport) hook(1);
        }
        return;
    }
    collectBytes(local, static_cast<int>(m));
}

void AMSerialPort::collectBytes(const uint8_t* bytes, int m) {
    if (!bytes || m <= 0) return;
    std::unique_lock lock(batchMutex_);
    size_t done = 0;
    while (done < static_cast<size_t>(m)) {
        const size_t room = static_cast<size_t>(kCollectSize - bufferBluetoothPoint);
        const size_t take = std::min(room, static_cast<size_t>(m) - done);
        std::memcpy(bufferBluetooth.data() + bufferBluetoothPoint, bytes + done, take);
        bufferBluetoothPoint += static_cast<int>(take);
        done += take;
        // A full collection buffer is handed over at once rather than stalling acquisition.
        if (bufferBluetoothPoint == kCollectSize) handOverBatchLocked(lock);
    }
    k += 1;
    if (k >= 8) handOverBatchLocked(lock);
}

void AMSerialPort::handOverBatchLocked(std::unique_lock<std::mutex>& lock) {
    if (bufferBluetoothPoint == 0) {
        k = 0;
        return;
    }
    std::swap(bufferBluetooth, pendingBatch_);
    packetListSizeBluetooth = bufferBluetoothPoint;
    bufferBluetoothPoint = 0;
    k = 0;
    onBuffer.store(1, std::memory_order_release);
    lock.unlock();
    // Delivered at once on this thread: the registered handler parses the batch before
    // the post returns; the shell's transfer request finds nothing left to do then.
    platform::NotificationCenter::defaultCenter().post(needUpdateNotification_);
    if (auto& hook = acquisitionHooks().doSomethingSlow) hook(1);
    lock.lock();
}

void AMSerialPort::needUpdateDataBuffer(const platform::Notification&) { putToData(); }

void AMSerialPort::putToData() {
    if (onBuffer.exchange(0, std::memory_order_acq_rel) != 1) return;
    position::Step step;  // the reader takes it before the batch lock too
    std::lock_guard lock(batchMutex_);
    printNumberSTR(pendingBatch_.data(), packetListSizeBluetooth, SplitSource::Serial);
}

void putToDataX() { onBuffer.exchange(0, std::memory_order_acq_rel); }

void AMSerialPort::getFromModem(int fd, int portN) {
    if (setNoPortAccess != 0) return;
    const DeviceRow* row = currentDevice();
    const DeviceReader reader = row ? row->firstRead : DeviceReader::RecordBatches;
    if (reader == DeviceReader::Nothing) return;
    if (!platform::serial::waitReadable(fd, kReadWait)) return;
    position::Step step;
    uint8_t* local = readBuffer_.data();
    const ssize_t m = platform::serial::readSome(fd, local, readBuffer_.size());
    if (m <= 0) return;
    switch (reader) {
        case DeviceReader::EightBit: printXNumberSTR(local, static_cast<int>(m), portN); break;
        case DeviceReader::Nibble: printXWiredNumberSTR(local, static_cast<int>(m), portN); break;
        case DeviceReader::RecordBatches:
        case DeviceReader::Nothing: printNumberSTR(local, static_cast<int>(m), SplitSource::Serial); break;
    }
}

void AMSerialPort::resetDecoderState() {
    std::lock_guard batch(batchMutex_);  // the parse's order: batch, then decode
    std::lock_guard decode(decodeMutex_);
    for (auto& partial : partial_) partial = PartialRecord{};
    for (auto& bytes : deferred_) bytes.clear();
    loopEndHeld_ = false;
    fourPortLoopEnd_ = false;
    fourPortCut_ = -1;
    for (auto& values : fourPortWaiting_) values.clear();
    bufferBluetoothPoint = 0;
    packetListSizeBluetooth = 0;
    k = 0;
    onBuffer = 0;
    endOfRecordingPending_ = false;
    resetNibbleAssembler();
}

// ---- Splitter -----------------------------------------------------------------------------

void AMSerialPort::printNumberSTR(const uint8_t* d, int n, SplitSource source) {
    if (setNoPortAccess != 0 || !d || n <= 0) return;
    position::Step step;  // before the decoder's lock, as every decoding entry takes them
    std::lock_guard lock(decodeMutex_);
    BufferHold hold;
    PartialRecord& partial = partial_[static_cast<int>(source)];
    // What followed the last record of a finished loop comes before this batch.
    std::vector<uint8_t>& deferred = deferred_[static_cast<int>(source)];
    std::vector<uint8_t> joined;
    if (!deferred.empty()) {
        joined.swap(deferred);
        joined.insert(joined.end(), d, d + n);
        d = joined.data();
        n = static_cast<int>(joined.size());
    }
    loopEndHeld_ = false;
    // After a record that ended a saved loop, the rest of the batch waits for the next.
    auto deferRest = [&](int from) {
        if (!loopEndHeld_) return false;
        loopEndHeld_ = false;
        if (from < n) deferred.assign(d + from, d + n);
        return true;
    };

    if (oldBluetooth == 1) {
        // Positional records without a terminator: a record cut by the batch end is
        // completed by the next batch, so the stream keeps its alignment.
        int i = 0;
        if (partial.count > 0) {
            const int take = std::min(kOldRecord - partial.count, n);
            std::memcpy(partial.bytes + partial.count, d, static_cast<size_t>(take));
            partial.count += take;
            i = take;
            if (partial.count < kOldRecord) return;
            uint8_t record[32] = {};
            std::memcpy(record, partial.bytes, kOldRecord);
            partial.count = 0;
            printHNumber(record);
            if (deferRest(i)) return;
        }
        for (; i + kOldRecord <= n; i += kOldRecord) {
            uint8_t record[32] = {};
            std::memcpy(record, d + i, kOldRecord);
            printHNumber(record);
            if (deferRest(i + kOldRecord)) return;
        }
        partial.count = n - i;
        std::memcpy(partial.bytes, d + i, static_cast<size_t>(partial.count));
        return;
    }

    // Whole-batch replies, tested first. The handlers read fixed offsets, so they get a
    // zero-padded copy rather than reading past a short batch.
    uint8_t head[16] = {};
    std::memcpy(head, d, static_cast<size_t>(std::min(n, 16)));
    if (beginsWith(d, n, "sr") && n <= 8) {
        printHrsNumber(head, n - 4);
        partial.count = 0;
        return;
    }
    if (n == 7 && beginsWith(d, n, "ov")) {
        printHovNumber(head);
        partial.count = 0;
        return;
    }
    if (n == 7 && beginsWith(d, n, "bl")) {
        printHblNumber(head);
        partial.count = 0;
        return;
    }

    uint8_t w[24] = {};
    int c = partial.count;
    std::memcpy(w, partial.bytes, static_cast<size_t>(c));
    partial.count = 0;
    int i = 0;
    while (i < n) {
        // A whole record at a record's start: fifteen characters and its carriage return,
        // decoded where it lies (the byte-by-byte path below gives it the same way).
        if (c == 0 && i + kStandardRecord <= n && d[i + kStandardRecord - 1] == kCR &&
            std::memchr(d + i, kCR, kStandardRecord - 1) == nullptr) {
            printHNumber(d + i);
            i += kStandardRecord;
            if (deferRest(i)) return;
            continue;
        }
        w[c] = d[i];
        bool cut = false;
        if (d[i] != kCR) {
            i += 1;
            c += 1;
            if (c > kStandardRecord) c = 0;  // too long without a carriage return: restart
            if (i == n)
                cut = true;
            else
                continue;
        }
        // A record cut by the end of the batch waits for the rest in the next batch of
        // this source, unless it already lacks only its carriage return.
        if (cut && c + 1 != kStandardRecord) {
            std::memcpy(partial.bytes, w, static_cast<size_t>(c));
            partial.count = c;
            break;
        }
        c += 1;  // the record length counting its carriage return
        if (beginsWith(w, c, "sr") && c <= 8) {
            uint8_t reply[16] = {};
            std::memcpy(reply, w, static_cast<size_t>(c));
            printHrsNumber(reply, c - 4);
        } else if (beginsWith(w, c, "fr") && c <= 14) {
            // the filter-ratio echo is ignored
        } else if (c == 7 && beginsWith(w, c, "bl")) {
            printHblNumber(w);
        } else if (beginsWith(w, c, "ov") && c > 7 && c <= 14) {
            printHovBNumber(w, c - 4);
        } else if (n == 7 && beginsWith(d, n, "ov")) {
            printHovNumber(head);
        } else if (c == kStandardRecord) {
            printHNumber(w);
            if (deferRest(i + 1)) return;
        }
        std::fill(std::begin(w), std::end(w), 0);
        c = 0;
        i += 1;
    }
}

// ---- Record decode ------------------------------------------------------------------------

void AMSerialPort::printHNumber(const uint8_t* r) {
    position::Step step;
    position::applyWaiting();
    BufferHold hold;
    const int p = ploop.load(std::memory_order_relaxed);
    const int at = p;
    const bool old = oldBluetooth.load(std::memory_order_relaxed) == 1;
    // reternHusb, with the record format read once.
    auto slot = [&](int offset) {
        const int h0 = old ? CharToInt2(r[offset]) : CharToInt(r[offset]);
        const int v = 256 * h0 + 16 * CharToInt(r[offset + 1]) + CharToInt(r[offset + 2]);
        return old ? v - 2048 : (v - 512) * 2;
    };
    // putIntToBuffer without its lock (the buffers are held) or channel check.
    const int end = maxploop.load(std::memory_order_relaxed);
    auto put = [&](int channel, int value) {
        acquisition::RecordChannel& buffer = channels_[channel];
        // maxploop itself is a valid write index (one past the last read index).
        const int last = std::min(end, static_cast<int>(std::min<size_t>(buffer.size(), INT32_MAX)) - 1);
        if (last >= 0) acquisition::storeSample(buffer.data() + std::clamp(at, 0, last), value);
    };
    const int config = DeviceConfig;
    if (old) {
        put(0, slot(0));
        put(1, slot(4));
        put(2, slot(8));
        if (config == 2 || config == 3) put(3, slot(12));
        if (config == 3) put(4, slot(16));
    } else if (config == 2 || config == 3) {
        put(1, slot(0));
        put(2, slot(4));
        put(3, slot(8));
        if (config == 3) put(4, slot(12));
    } else {
        const int s1 = slot(0);
        const int s2 = slot(4);
        put(1, s1);
        put(2, s2);
        if (ShowReverseWaveX != 0) {
            put(3, s1);
            put(4, -s2);
        }
    }
    // Only this thread stores the position while it decodes; readers load it relaxed.
    ploop.store(at + 1, std::memory_order_release);
    position::recorded(at + 1);
    advanceAfterRecord(at);
    uploadCopy();
}

void AMSerialPort::advanceAfterRecord(int p) {
    const int m = maxploop;
    const bool loop = position::looping();
    if (setRecModeX == 1) {
        if (loop && ploop >= m) {
            if (AutoSaveX != 0 && acquisitionHooks().nextLoopRecording) {
                // The position stays at the end until the loop is saved; the shell moves it.
                loopEndHeld_ = true;
                shellNextLoop(acquisitionHooks().nextLoopRecording);
            } else {
                ploop = ploopStart.load();
                transportGotoStart();
            }
        } else if (!loop && ploop >= m) {
            ploop = m;
            p = m;
            position::pauseHere();
            if (AutoSaveX != 0) shellStopRecording();
            AutoSaveX = 0;
        }
    } else {
        if (loop && ploop >= m) {
            ploop = ploopStart.load();
        } else if (ploop >= m) {
            ploop = m;
            position::pauseHere();
        }
    }
    if (position::paused()) {
        ploop = p;
        position::hold(p);
    }
}

void AMSerialPort::uploadCopy() {
    const int first = ploopRockNet;
    if (UploadStartZ == 0 || first <= 0 || first + 1000 > maxploop) return;
    uploadCopyWindow();
}

void AMSerialPort::uploadCopyWindow() {
    const int first = ploopRockNet;
    auto pack = [](int sample) -> unsigned char {
        const int v = saturatingInt(sample / 4.0) + 128;
        return (v >= 0 && v <= 255) ? static_cast<unsigned char>(bitRevRev8MK(static_cast<unsigned>(v))) : 0;
    };
    for (int i = 0; i < 1000; ++i) {
        bufferLX[i].store(pack(getIntFromBuffer(1, first + i)), std::memory_order_relaxed);
        bufferRX[i].store(pack(getIntFromBuffer(2, first + i)), std::memory_order_relaxed);
    }
}

// ---- Replies and digit groups -------------------------------------------------------------

int reternHrs(int a, int b, int c, int d, int n) {
    a = CharToInt10(a);
    b = CharToInt10(b);
    c = CharToInt10(c);
    d = CharToInt10(d);
    switch (n) {
        case 1: return a;
        case 2: return 10 * a + b;
        case 3: return 100 * a + 10 * b + c;
        case 4: return 1000 * a + 100 * b + 10 * c + d;
        default: return 120;
    }
}

int reternBov(const uint8_t digits[10], int n) {
    if (n < 4 || n > 10) return 0;
    // Ten digits outgrow an int: the device's bytes are not trusted, so the value saturates.
    int64_t value = 0;
    for (int i = 0; i < n; ++i) value = value * 10 + CharToInt10(digits[i]);
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

double reternHbl(int h0, int h1, int h2) {
    return (256.0 * CharToInt(h0) + 16.0 * CharToInt(h1) + CharToInt(h2)) * 16.0 / 1024.0;
}

int reternHusb(int h0, int h1, int h2) {
    if (oldBluetooth == 1) return 256 * CharToInt2(h0) + 16 * CharToInt(h1) + CharToInt(h2) - 2048;
    return (256 * CharToInt(h0) + 16 * CharToInt(h1) + CharToInt(h2) - 512) * 2;
}

void printHblNumber(const uint8_t* w) {
    if (beginsWith(w, 2, "bl")) batteryMonitor = reternHbl(w[3], w[4], w[5]);
}

void printHrsNumber(const uint8_t* w, int t) {
    if (!beginsWith(w, 2, "sr") || t < 1 || t > 4) return;
    platform::logf("printHrsNumber = %d\n", reternHrs(w[3], w[4], w[5], w[6], t));
}

void printHovNumber(const uint8_t* w) {
    const int value = beginsWith(w, 2, "ov") ? reternHrs(w[3], w[4], w[5], ' ', 3) : 0;
    platform::logf("printHovNumber = %d\n", value);
}

void printHovBNumber(const uint8_t* w, int t) {
    const int value = (t >= 4 && t <= 10 && beginsWith(w, 2, "ov")) ? reternBov(w + 3, t) : 0;
    platform::logf("printHovBNumber = %d\n", value);
}
