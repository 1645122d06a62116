// The device byte decoders on any bytes: the line splitter of the standard and Bluetooth
// devices, the four-port device's positional records and the nibble device. The first
// bytes choose the device, the channel set-up and the transport state; the rest is the
// stream, handed over in pieces of the sizes the next bytes say. Nothing may write out of
// the record buffers or leave the position outside them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/decode.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"

namespace {

constexpr int kLength = 3000;  // short, so streams reach the end of the buffer

bool setUp() {
    for (unsigned v = 0; v < 256; ++v) bitrev[v] = static_cast<int>(bitRev8MK(v));
    acquisitionHooks() = AcquisitionHooks{};
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    if (size < 4) return 0;
    auto& port = AMSerialPort::sharedAMSerialPort();
    const uint8_t mode = data[0], config = data[1], transport = data[2], chunk = data[3];
    data += 4;
    size -= 4;

    port.initMalloc(kLength);
    port.recCleare();
    port.resetDecoderState();
    SelectDevice = mode & 3;
    oldBluetooth = (mode >> 2) & 1;
    DeviceConfig = config & 3;
    ShowReverseWaveX = (config >> 2) & 1;
    setRecModeX = transport & 1;
    setLoopModeX = (transport >> 1) & 1;
    setPauseX = (transport >> 2) & 1;
    AutoSaveX = 0;
    UploadStartZ = (transport >> 3) & 1;
    setNoPortAccess = 0;
    ploopStart = (transport >> 4) * 100;
    ploop = (transport >> 4) & 1 ? kLength - 50 : ploopStart.load();  // near the end, or at the start
    const auto source =
        (mode >> 3) & 1 ? AMSerialPort::SplitSource::Bluetooth : AMSerialPort::SplitSource::Serial;
    const int decoder = (mode >> 4) & 3;
    const size_t step = std::max<size_t>(1, chunk);

    for (size_t at = 0; at < size; at += step) {
        const int n = static_cast<int>(std::min(step, size - at));
        switch (decoder) {
            case 0: port.printNumberSTR(data + at, n, source); break;
            case 1: port.printXNumberSTR(data + at, n, 1 + static_cast<int>(at / step) % 4); break;
            case 2: port.getDtoBuffer(data + at, n); break;
            default: port.printNumberSTR(data + at, n, source); break;
        }
        const int p = ploop;
        if (p < 0 || p > maxploop.load()) std::abort();
    }
    return 0;
}
