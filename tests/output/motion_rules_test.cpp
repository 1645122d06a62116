// The motion-rule engine over a fake analysis source and the count tables.
#include "desktop/acquisition/AMInputStream.h"
#include "desktop/output/output_hooks.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/settings_group.h"
#include "platform/foundation/plist.h"
#include "tests/output/motion_fixture.h"

namespace {

class MotionRules : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        SerialOutPXZ = 1;
    }
    // The sum two sources give for a band query equals v: each gives v / 2.
    void bandSum(float lowF, float highF, float v) {
        source.peak = [lowF, highF, v](int, float lo, float hi) {
            return lo == lowF && hi == highF ? v / 2 : 0.f;
        };
    }
};

}  // namespace

TEST_F(MotionRules, BandPeaksAreNormalisedPerSide) {
    // By low edge: eye 0, delta 1, theta 2, alpha 4, low beta 8, mid 2, high 1, gamma 0.5, ac 0.
    source.peak = [](int s, float lo, float) -> float {
        if (s != 0) return 0;
        static const std::pair<float, float> kLeft[] = {{2, 1},  {4, 2},  {8, 4},    {12, 8},
                                                        {15, 2}, {20, 1}, {31, 0.5f}};
        for (auto [edge, v] : kLeft)
            if (lo == edge) return v;
        return 0;
    };
    EXPECT_EQ(pass(), "");
    const float left[kMotionBands] = {0.0001f, 0.125f, 0.25f, 0.5f, 1.0f, 0.25f, 0.125f, 0.0625f, 0.0001f};
    for (int b = 0; b < kMotionBands; ++b) {
        EXPECT_FLOAT_EQ(kBandPeaksL[b]->load(), left[b]) << b;
        EXPECT_FLOAT_EQ(kBandPeaksR[b]->load(), 0.0001f) << "an all-zero side, band " << b;
    }
    EXPECT_EQ(source.asked.size(), 18u) << "nine bands of each side, no rule on";

    // With the master switch off a pass changes nothing and asks nothing.
    SerialOutPXZ = 0;
    source.asked.clear();
    eyePeakL = 0.5f;
    EXPECT_EQ(pass(), "");
    EXPECT_EQ(eyePeakL, 0.5f);
    EXPECT_TRUE(source.asked.empty());
}

TEST_F(MotionRules, ValueRuleConditionCodes) {
    struct Case {
        int code;
        float v;
        bool holds;
    };
    // Rule BS5 (Back) with N = 20 over the 1-8 Hz peak sum; D is the integer part of |V - N|.
    const Case cases[] = {
        {0, 20, true},     {0, 20.5f, false}, {1, 20.5f, true}, {2, 20.5f, true},  {2, 20, false},
        {3, 19.9f, true},  {4, 20, true},     {5, 20, true},    {5, 20.1f, false}, {6, 20.9f, true},
        {6, 21, false},    {7, 21.9f, true},  {7, 22, false},   {8, 22.5f, true},  {9, 15.5f, true},
        {10, 29.9f, true}, {10, 30, false},   {11, 20, false},  {-1, 20, false},
    };
    for (const Case& c : cases) {
        rule(5, c.code, 20);
        sendCharZZ[5] = 0;
        BackState = 0;
        bandSum(1, 8, c.v);
        EXPECT_EQ(pass(), c.holds ? "pi3\r" : "") << "code " << c.code << " v " << c.v;
        EXPECT_FLOAT_EQ(NumberOutBack1, c.v);
        EXPECT_FLOAT_EQ(FFTEyeOutputZBKZ, c.v);
    }
}

TEST_F(MotionRules, CountRuleCodesReadTheBrainStateOfTheirRange) {
    struct Case {
        int code;
        float bs0, bs1;  // coherence row 4, best band of BS0 and BS1
        bool holds;
    };
    // Rule BS0 (Front), N = 55: codes 0..10 test BS0, 11..21 the same tests on BS1.
    const Case cases[] = {
        {2, 60.7f, 0, true},  {2, 55.9f, 0, false}, {13, 0, 60, true},   {13, 60, 0, false},
        {6, 55.99f, 0, true}, {17, 0, 55.5f, true}, {22, 60, 60, false},
    };
    for (const Case& c : cases) {
        rule(0, c.code, 55);
        sendCharZZ[0] = 0;
        FrontState = 0;
        source.steps.clear();
        peakSWcoherenceCount[4][0][0].level = c.bs0;
        peakSWcoherenceCount[4][1][0].level = c.bs1;
        EXPECT_EQ(pass(), c.holds ? "color\r" : "") << "code " << c.code;
        EXPECT_EQ(source.steps, std::vector<int>{4}) << "channel 0 steps coherence row 4";
    }
    EXPECT_FLOAT_EQ(NumberOutFront1, 60);
    EXPECT_FLOAT_EQ(NumberOutFront2, 5);
}

TEST_F(MotionRules, SteeringNeedsTheMarginExceeded) {
    rule(2, 3, 0);  // 1-5 Hz pair, margin 3
    auto pair = [this](float L, float R) {
        source.peak = [L, R](int s, float lo, float hi) {
            return lo == 1 && hi == 5 ? (s == 0 ? L : R) : 0.f;
        };
    };
    pair(5, 2);
    EXPECT_EQ(pass(), "") << "L - R = 3 exactly is neither";
    EXPECT_EQ(sendCharZZ[2], 2);
    pair(5.5f, 2);
    EXPECT_EQ(pass(), "pi2\r") << "left";
    EXPECT_EQ(LeftState, 1);
    pair(1, 5);
    EXPECT_EQ(pass(), "pi2\rpi1\r") << "right, switching left off first";
    EXPECT_EQ(NumberOutLR1, 1);
    EXPECT_EQ(NumberOutLR2, 5);
    OptionOutputElsePXZ[2][0] = 1;
    pair(1, 1);
    EXPECT_EQ(pass(), "pi1\rpi2\r") << "neither with else on: right off, then left off";
    // A threshold above the larger side keeps the motion, yet the result is taken.
    OptionOutputSendBSPPXintZ[2][0] = 9;
    pair(8, 1);
    EXPECT_EQ(pass(), "");
    EXPECT_EQ(sendCharZZ[2], 0);
}

TEST_F(MotionRules, LowBandGateHoldsLeftAndRightRules) {
    rule(4, 2, 1);  // Right when the 13-30 Hz sum exceeds 1
    auto bands = [this](float thetaL) {
        source.peak = [thetaL](int s, float lo, float hi) -> float {
            if (lo == 13 && hi == 30) return 5;
            if (lo == 49) return 1;  // ac the strongest band unless theta beats it
            return s == 0 && lo == 4 ? thetaL : 0.5f;
        };
    };
    bands(9);  // theta the strongest band of the left side
    EXPECT_EQ(pass(), "");
    EXPECT_EQ(thetaPeakL, 1.0f);
    EXPECT_EQ(sendCharZZ[4], 0) << "the gate keeps the last result";
    EXPECT_FLOAT_EQ(NumberOutR1, 10) << "the measurement still shows";
    bands(0.1f);
    EXPECT_EQ(pass(), "pi1\r");
    EXPECT_EQ(sendCharZZ[4], 1);
}

TEST_F(MotionRules, ChannelOneCountRuleStepsRowOneAndReadsRowsTwoAndThree) {
    brainChannelPXZ = 1;
    rule(8, 2, 10, 0, 1);
    peakSWfftCount[0][6][0].level = 100;
    peakSWfftCount[1][6][0].level = 100;
    peakSWfftCount[2][6][0].level = 5;
    peakSWfftCount[3][6][0].level = 9;
    EXPECT_EQ(pass(), "");
    EXPECT_EQ(source.steps, std::vector<int>{1});
    EXPECT_FLOAT_EQ(NumberOutFront1, 9) << "the larger of rows 2 and 3";
    peakSWfftCount[3][6][0].level = 40.5f;
    EXPECT_EQ(pass(), "color\r");
}

TEST_F(MotionRules, ChannelsPastTheAnalysisSourcesReadZero) {
    brainChannelPXZ = 7;  // sources 14 and 15
    rule(5, 4, 0, 0, 7);  // V >= 0
    source.peak = [](int, float, float) { return 3.f; };
    EXPECT_EQ(pass(), "pi3\r");
    EXPECT_EQ(NumberOutBack1, 0);
    for (int s : source.asked) EXPECT_LE(s, 1) << "only the band step's two sides are asked";
}

TEST_F(MotionRules, PeakStabilityBatchOfNPlusOneSamples) {
    Controller& c = Controller::sharedVUdedadazeveAppController();
    rule(1, 11, 6);  // BS1, tolerance 1, N = 6
    source.frequency[0] = source.frequency[1] = 20;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pass(), "") << "sample " << i;
    EXPECT_EQ(pass(), "color\r") << "the seventh sample completes the batch: five steady differences";
    EXPECT_EQ(PeakLoop, 0);
    EXPECT_EQ(FFTPeakFrequencyLZ[0], 0) << "samples cleared";

    // A drifting peak on both sides never holds.
    resetState();
    SerialOutPXZ = 1;
    rule(1, 11, 6);
    for (int i = 0; i < 14; ++i) {
        source.frequency[0] = source.frequency[1] = 14.0f + float(i % 7) * 2;
        EXPECT_EQ(pass(), "") << i;
    }

    // N = 0: every sample completes a batch that holds, tested once per batch.
    for (int i = 0; i < 3; ++i) {
        c.peakDetectM(0);
        EXPECT_TRUE(c.peakDetectCondition(0, 1));
        EXPECT_FALSE(c.peakDetectCondition(0, 1)) << "a completed batch is tested once";
    }
}

TEST_F(MotionRules, PeakStabilityNumbersPastTheSampleArraysAreTakenWithinThem) {
    rule(3, 12, 100);  // BS3 with N = 100
    rule(4, 15, 1000000);
    source.frequency[0] = source.frequency[1] = 20;
    source.peak = [](int, float lo, float) { return lo == 13 ? 5.f : 0.f; };
    for (int i = 0; i < 200; ++i) pass();
    EXPECT_GE(PeakLoop, 0);
    EXPECT_LT(PeakLoop, kPeakSamples);
    EXPECT_EQ(OptionOutputSendBSPPXintZ[3][0], 100) << "the stored number stays as typed";
}

TEST_F(MotionRules, ATrueResultPressesOnceAndAFalseOneOnlyWithElse) {
    rule(5, 2, 20);
    bandSum(1, 8, 30);
    EXPECT_EQ(pass(), "pi3\r");
    EXPECT_EQ(pass(), "") << "still true: no second press";
    bandSum(1, 8, 10);
    EXPECT_EQ(pass(), "") << "false without else";
    EXPECT_EQ(BackState, 1);
    bandSum(1, 8, 30);
    EXPECT_EQ(pass(), "pi3\r") << "true again after a false pass";
    OptionOutputElsePXZ[5][0] = 1;
    bandSum(1, 8, 10);
    EXPECT_EQ(pass(), "pi3\r") << "false with else: the off press";
    EXPECT_EQ(BackState, 0);
}

TEST_F(MotionRules, DefaultsComeOnceAndNeverOverAFilesRules) {
    Controller& c = Controller::sharedVUdedadazeveAppController();  // its first initSL applied them
    EXPECT_EQ(OptionOutputSendBSPPXstrZ[2][11].get(), "AHC, ALC, AHD, ALD");
    EXPECT_EQ(BSConditionPXZ[8][11], 13);
    OptionOutputSendBSPPXstrZ[3][0].store("edited");
    c.initSL();
    EXPECT_EQ(OptionOutputSendBSPPXstrZ[3][0].get(), "edited") << "a later controller keeps edited rules";

    // The rules go out in a document's group and come back from it.
    OptionOutputSendBSPPXintZ[6][1] = 33;
    BSConditionPXZ[6][1] = 7;
    OptionOutputElsePXZ[6][1] = 1;
    platform::PlistValue::Array saved = settings::encodeGroup(settings::slOutputPortGroup());
    OptionOutputSendBSPPXstrZ[3][0].store("other");
    OptionOutputSendBSPPXintZ[6][1] = 0;
    BSConditionPXZ[6][1] = 0;
    OptionOutputElsePXZ[6][1] = 0;
    openfromFileOutputPortPXZ = 0;
    putXelo4SLOutputPort(platform::PlistValue(platform::PlistValue::Dictionary{
                             {"Xelo4SLOutputPort", platform::PlistValue(saved)}}),
                         50115);
    EXPECT_EQ(openfromFileOutputPortPXZ, 1);
    c.initSL();
    EXPECT_EQ(OptionOutputSendBSPPXstrZ[3][0].get(), "edited");
    EXPECT_EQ(OptionOutputSendBSPPXintZ[6][1], 33);
    EXPECT_EQ(BSConditionPXZ[6][1], 7);
    EXPECT_EQ(OptionOutputElsePXZ[6][1], 1);
    openfromFileOutputPortPXZ = 0;
    OptionOutputSendBSPPXstrZ[3][0].store("AHB50000, AHC50000, AHD50000");
}

TEST_F(MotionRules, SwitchingARuleOnSendsItsTextOnceCutAt511Bytes) {
    Controller& c = Controller::sharedVUdedadazeveAppController();
    c.setOptionOutputSendBS(4, 1);
    EXPECT_EQ(written(1), "AHF50000\r");
    platform::TextField field;
    field.setStringValue(std::string(600, 'x'));
    c.sendBSStr(4, &field);
    EXPECT_EQ(OptionOutputSendBSPPXstrZ[4][0].get().size(), 511u);
    c.setOptionOutputSendBS(4, 0);
    EXPECT_EQ(written(1), "");
    OptionOutputSendBSPPXstrZ[4][0].store("AHF50000");
    // A channel with active rules sends them when chosen.
    OptionOutputSendBSPXZ[0][3] = 1;
    OptionOutputSendBSPXZ[7][3] = 1;
    c.setpopupBrainChannel(3);
    EXPECT_EQ(written(1), "AHB, ALB\rAHC50000, AHD50000\r");
    c.setpopupBrainChannel(12);
    EXPECT_EQ(brainChannelPXZ, 3) << "no channel past 11";
}

TEST_F(MotionRules, TheMotionThreadRunsThePassEveryPeriod) {
    auto& hooks = AMInputStream::sharedAMInputStream().hooks;
    auto saved = hooks;
    installOutputHooks();
    SerialOutTimingPXZ = 3;
    openPort6 = 1;
    setPauseX = 0;
    AMInputStream& stream = AMInputStream::sharedAMInputStream();
    rule(5, 2, 20);
    bandSum(1, 8, 30);
    int64_t sleep = 0;
    std::thread([&] { sleep = stream.serialOutSLPass(); }).join();
    EXPECT_EQ(sleep, 333000);
    EXPECT_EQ(written(1), "pi3\r");
    SerialOutTimingPXZ = 9;
    std::thread([&] { sleep = stream.serialOutSLPass(); }).join();
    EXPECT_EQ(sleep, 10000);
    hooks = saved;
    setDevicePortAccess({});
    SerialOutTimingPXZ = 3;
}
