#pragma once
// Shared set-up of the protocol window tests: the analysis at its start values, the
// protocol settings at theirs, the transport at the start of an empty recording, the
// protocol interfaces registered and every protocol window closed afterwards.
#include <gtest/gtest.h>

#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/protocol_globals.h"
#include "desktop/neurofeedback/protocol_view.h"
#include "desktop/neurofeedback/protocol_windows.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/runloop.h"
#include "tests/analysis/fixture.h"

inline void restoreProtocolDefaults() {
    selectGraphModeX = 0;
    selectProtocolX = 0;
    selectHemisphericModeX = 0;
    sessionlength = 15;
    Costum1LowF = 8, Costum1High = 12, Costum2LowF = 13, Costum2High = 32, Costum3LowF = 33, Costum3High = 40;
    coherenceLevel = 70.0;
    coherenceTime = 600;
    TwoPersonGain = 1.0F;
    mirrorMicroVX = 1, mirrorPercentX = 0;
    simpleGraphModeX = 1, detailedGraphModeX = 0;
    LinearModeX = 1, LogModeX = 0;
    clientNameXZF = "user / client's name";
    neurofeedback::coherenceCount = neurofeedback::coherenceStep = 0;
}

class ProtocolTest : public AnalysisTest {
  public:
    void SetUp() override {
        AnalysisTest::SetUp();
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock();
        restoreProtocolDefaults();
        setRecModeX = 1;
        ploopStart = 0;
        ploop = 0;
        registerProtocolWindows();
    }
    void TearDown() override {
        closeProtocolGraphWindows();
        platform::RunLoop::main().advance(0.01);
        platform::RunLoop::main().reset();
        restoreProtocolDefaults();
        setRecModeX = 1;
        ploopStart = 0;
        ploop = 0;
    }
    // Every bin of a spectrum store (CH1 0, CH2 1, CH3 3, CH4 4) at one value.
    static void fillStore(int store, double value) {
        for (int i = 0; i < kSpectrumStoreSize; ++i) engine().putcomplexDoubleToBuffer(store, i, value);
    }
    // Moves the play head to `seconds` of data time after the start.
    static void atSeconds(double seconds) { ploop = static_cast<int>(seconds * SampleSpeed.load()); }
};
