#pragma once
// Decoder tests: record buffers in a known state, transport flags at their start values,
// hooks that record their calls, and the main run loop on a virtual clock.
#include <functional>
#include <string>
#include <vector>

#include "desktop/acquisition/bitrev.h"
#include "desktop/acquisition/decode.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/document/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "tests/acquisition/fixture.h"

class DecodeTest : public RecordBufferTest {
  protected:
    std::vector<std::string> calls;  // hook calls in order
    std::function<void()> loopDone;  // what the shell calls once the next loop is ready

    void SetUp() override {
        RecordBufferTest::SetUp();
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock();
        platform::NotificationCenter::defaultCenter().reset();
        setRecModeX = 1;
        setPauseX = 0;
        setLoopModeX = 0;
        oldBluetooth = 0;
        SelectDevice = 3;
        DeviceConfig = 3;
        AutoSaveX = 0;
        loopCount = 0;
        UploadStartZ = 0;
        ploopRockNet = 0;
        setNoPortAccess = 0;
        batteryMonitor = 0;
        OpenQT = 0;
        ploopSyncX = 0;
        GainOr = 1.0;
        for (unsigned v = 0; v < 256; ++v) bitrev[v] = static_cast<int>(bitRev8MK(v));
        port.resetDecoderState();
        auto& h = acquisitionHooks();
        h = AcquisitionHooks{};
        h.StopRecord2VideoandBrainwave = [this] { calls.push_back("stop"); };
        h.nextLoopRecording = [this](std::function<void()> done) {
            calls.push_back("next loop");
            loopDone = std::move(done);
        };
        h.gotoStartWhenLoopmodeAndEnd = [this] { calls.push_back("gotoStart"); };
        h.setoffSerialX = [this](int v) { calls.push_back("setoffSerialX " + std::to_string(v)); };
        h.autoReONport = [this](int v) { calls.push_back("autoReONport " + std::to_string(v)); };
    }
    void TearDown() override {
        if (loopDone) loopDone();
        loopDone = nullptr;
        acquisitionHooks() = AcquisitionHooks{};
        platform::NotificationCenter::defaultCenter().reset();
        platform::RunLoop::main().reset();
        port.resetDecoderState();
        RecordBufferTest::TearDown();
    }

    void split(const std::string& bytes,
               AMSerialPort::SplitSource source = AMSerialPort::SplitSource::Serial) {
        port.printNumberSTR(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                            source);
    }
    // A batch the reader hands over is parsed at once, as the port does once it is open.
    void parseHandedOverBatches() {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, needUpdateDataBufferNotification,
            [this](const platform::Notification& n) { port.needUpdateDataBuffer(n); });
    }
    // Runs the work handed to the main run loop.
    void drainMain() {
        while (platform::RunLoop::main().runOnce() > 0) {}
    }
    std::vector<int> samplesAt(int index) {
        std::vector<int> out;
        for (int c = 0; c <= 4; ++c) out.push_back(port.getIntFromBuffer(c, index));
        return out;
    }
};

// A standard record of four slot values 0..1023.
inline std::string record(int a, int b, int c, int d) {
    char text[48];  // room for any int, so the text is never cut
    std::snprintf(text, sizeof text, "%03X %03X %03X %03X\r", a, b, c, d);
    return text;
}
