#pragma once
// Motion rules and motions with port 2 on a pseudo-terminal: a fake analysis source, the
// presses' waits and the floor patterns recorded. The test thread is the main thread; a
// rule pass runs on a thread of its own, as on the motion-rule thread.
#include <functional>
#include <thread>
#include <vector>

#include "desktop/output/VUdedadazeveAppController.h"
#include "platform/foundation/runloop.h"
#include "tests/output/serial_fixture.h"

struct FakeMotionSource : MotionSource {
    // Value of a source's band query; 0 unless set.
    std::function<float(int source, float lowF, float highF)> peak = [](int, float, float) { return 0.f; };
    std::vector<int> steps;  // brain-state rows stepped
    std::vector<int> asked;  // sources asked
    float frequency[2] = {0, 0};

    float bandPeak(int source, float lowF, float highF) override {
        asked.push_back(source);
        return peak(source, lowF, highF);
    }
    void brainStateStep(int row) override { steps.push_back(row); }
    float peakFrequency(int channel) override { return frequency[channel]; }
};

class MotionTest : public SerialOutputTest {
  protected:
    using Controller = VUdedadazeveAppController;

    void SetUp() override {
        SerialOutputTest::SetUp();
        (void)platform::isMainThread();  // the test thread is the main thread
        openPort(1);
        setMotionSource(&source);
        setMotionWait([this](int ms) { waits.push_back(ms); });
        motionFloorHooks().resetdW = [this](int p) { patterns.push_back(p); };
        motionFloorHooks().godW = [this] { ++animations; };
        // Made before the test sets rules: its first set-up applies the defaults.
        Controller::sharedVUdedadazeveAppController();
        resetState();
    }
    void TearDown() override {
        Controller::waitForPresses();
        setMotionSource(nullptr);
        setMotionWait(nullptr);
        motionFloorHooks() = {};
        resetState();
        SerialOutputTest::TearDown();
    }

    static void resetState() {
        FrontState = BackState = LeftState = RightState = FlyState = StopSate = 0;
        moveModeSelect = 5;
        ButtonON = 0;
        SerialOutPXZ = 0;
        brainChannelPXZ = 0;
        setReturnCharPXZ = 1;
        setNewLineCharPXZ = 0;
        for (auto& r : sendCharZZ) r = 0;
        for (int n = 0; n < kBrainStates; ++n)
            for (int c = 0; c < kMotionEntries; ++c) {
                OptionOutputSendBSPXZ[n][c] = 0;
                OptionOutputElsePXZ[n][c] = 0;
            }
        PeakLoop = 0;
        okSetFFTBetaPowerPeakDelta = 0;
        for (int i = 0; i < kPeakSamples; ++i) {
            FFTPeakFrequencyLZ[i] = FFTPeakFrequencyRZ[i] = 0;
            FFTBetaPowerPeakDelta[i] = FFTBetaPowerPeakDeltaR[i] = 0;
        }
    }

    // One rule pass on a thread of its own; what it wrote on port 2.
    std::string pass() {
        std::thread([] {
            Controller::sharedVUdedadazeveAppController().needupdateSerialOutNotification();
        }).join();
        return written(1);
    }
    // A press from a thread of its own (a rule's press); what it wrote on port 2.
    std::string pressOffMain(std::function<void(Controller&)> press) {
        std::thread([&] { press(Controller::sharedVUdedadazeveAppController()); }).join();
        return written(1);
    }
    // Rule n of channel 0 on with a condition code and number.
    static void rule(int n, int code, int number, int elseOn = 0, int channel = 0) {
        OptionOutputSendBSPXZ[n][channel] = 1;
        BSConditionPXZ[n][channel] = code;
        OptionOutputSendBSPPXintZ[n][channel] = number;
        OptionOutputElsePXZ[n][channel] = elseOn;
    }

    FakeMotionSource source;
    std::vector<int> waits;
    std::vector<int> patterns;
    int animations = 0;
};
