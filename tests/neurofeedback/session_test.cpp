// The threshold session's 0.01 s tick with the sample position set directly: its clock and
// end, the comparison cadence at 120 and 256 samples a second, the outcome of a level
// against the thresholds per hemisphere mode, the flash flags, the colour animations, the
// status fields and the stage changes.
#include <limits>

#include "tests/neurofeedback/training_fixture.h"

using neurofeedback::Outcome;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SessionTick : public TrainingTest {
  protected:
    // Ticks for `seconds` of time while the device delivers `rate` samples a second.
    void run(double seconds, int rate) {
        const int ticks = static_cast<int>(std::lround(seconds * 100));
        for (int t = 1; t <= ticks; ++t) {
            ploop = static_cast<int>(static_cast<long long>(t) * rate / 100);
            neurofeedback::trainingTick(window);
        }
    }
    // One comparison step: the position moves on by 120 samples and the tick runs.
    void step() {
        ploop = ploop + neurofeedback::kComparisonSamples;
        neurofeedback::trainingTick(window);
    }
    RecordingTrainingWindow window;
};

}  // namespace

TEST(GetSS, IsTheSecondsPartOfASampleCountAt120) {
    struct Case {
        int samples, seconds;
    };
    const Case cases[] = {{0, 0},    {119, 0},    {120, 1},    {7199, 59}, {7200, 0},
                          {7320, 1}, {432000, 0}, {439320, 1}, {-120, -1}, {-7320, -1}};
    for (const Case& c : cases) EXPECT_EQ(neurofeedback::getSS(c.samples), c.seconds) << c.samples;
}

TEST_F(SessionTick, ComparesEvery120SamplesWhateverTheDeviceRate) {
    struct Case {
        int rate;
        double seconds;
        int steps;
    };
    // 120/s: one step a second; 256/s: one about every 0.47 s (2,560 samples in 10 s).
    const Case cases[] = {{120, 10, 10}, {256, 10, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        resetTrainingState();
        window = RecordingTrainingWindow{};
        ShowBarDisplay = 1;
        selectHemisphericModeX = 1;
        LevelCH1 = 12;
        run(c.seconds, c.rate);
        EXPECT_EQ(TotalCountExceeds, c.steps);
        EXPECT_EQ(static_cast<int>(window.outcomes.size()), c.steps);
        EXPECT_EQ(window.redraws, static_cast<int>(c.seconds * 100));
        EXPECT_TRUE(window.ended.empty());
    }
}

TEST_F(SessionTick, AMinuteIs7200SamplesAtAnyRate) {
    sessionlength = 1;
    run(59.99, 120);
    EXPECT_TRUE(window.ended.empty());
    EXPECT_EQ(window.status.minutesLeft, 0);
    ploop = 7200;
    neurofeedback::trainingTick(window);
    EXPECT_EQ(window.ended, std::vector<int>{0});

    // At 256 samples a second the minute of the session lasts 28.125 s.
    resetTrainingState();
    window = RecordingTrainingWindow{};
    sessionlength = 1;
    selectProtocolX = 3;
    run(28.12, 256);
    EXPECT_TRUE(window.ended.empty());
    run(28.13, 256);
    EXPECT_EQ(window.ended, std::vector<int>{3});
}

TEST_F(SessionTick, ALevelAtAThresholdCountsAsThatThresholdsSide) {
    struct Case {
        const char* name;
        double level;
        float max, min;
        int exceeds, inRange, fails;
    };
    const Case cases[] = {
        {"equal to the reward threshold exceeds", 10, 10, 2, 1, 0, 0},
        {"above the reward threshold", 11, 10, 2, 1, 0, 0},
        {"between the thresholds", 5, 10, 2, 0, 1, 0},
        {"equal to the low threshold fails", 2, 10, 2, 0, 0, 1},
        {"below the low threshold", -1, 10, 2, 0, 0, 1},
        {"equal thresholds: never in range", 4, 4, 4, 1, 0, 0},
        {"below equal thresholds", 3.9, 4, 4, 0, 0, 1},
        {"not a number counts nothing", kNaN, 10, 2, 0, 0, 0},
    };
    ShowBarDisplay = 1;
    selectHemisphericModeX = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TotalCountExceeds = TotalCountInRange = TotalCountFailsToExceed = 0;
        LevelCH1total = 0;
        LevelCH1 = c.level;
        leftMax_value = c.max;
        leftMin_value = c.min;
        step();
        EXPECT_EQ(TotalCountExceeds, c.exceeds);
        EXPECT_EQ(TotalCountInRange, c.inRange);
        EXPECT_EQ(TotalCountFailsToExceed, c.fails);
        EXPECT_FALSE(std::isnan(LevelCH1total));
    }
}

TEST_F(SessionTick, EachModeComparesItsSidesLeftFirst) {
    struct Case {
        int mode;
        std::vector<Outcome> outcomes;
        double left, right;
    };
    const Case cases[] = {
        {0, {Outcome::Exceeds, Outcome::FailsToExceed}, 12, -1},
        {1, {Outcome::Exceeds}, 12, 0},
        {2, {Outcome::FailsToExceed}, 0, -1},
        {3, {}, 0, 0},  // a mode from nowhere compares no side
    };
    ShowBarDisplay = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        window.outcomes.clear();
        LevelCH1total = LevelCH2total = 0;
        selectHemisphericModeX = c.mode;
        LevelCH1 = 12;
        LevelCH2 = -1;
        step();
        EXPECT_EQ(window.outcomes, c.outcomes);
        EXPECT_EQ(LevelCH1total, c.left);
        EXPECT_EQ(LevelCH2total, c.right);
    }
}

TEST_F(SessionTick, ComparisonsWaitForTheTrainingStageAnd120NewSamples) {
    struct Tick {
        const char* name;
        int ploop, stage, exceeds, lastStep;
    };
    const Tick ticks[] = {
        {"not the training stage: the step mark still moves on", 500, 0, 0, 500},
        {"119 samples on", 619, 1, 0, 500},
        {"120 samples on", 620, 1, 1, 620},
        {"rewound below the last step", 100, 1, 1, 620},
        {"still less than 120 past it", 739, 1, 1, 620},
        {"120 past it", 740, 1, 2, 740},
    };
    selectHemisphericModeX = 1;
    LevelCH1 = 12;
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.name);
        ShowBarDisplay = t.stage;
        ploop = t.ploop;
        neurofeedback::trainingTick(window);
        EXPECT_EQ(TotalCountExceeds, t.exceeds);
        EXPECT_EQ(ploopZEX, t.lastStep);
    }
    // A position that stands still compares nothing more, while the tick goes on.
    const int redraws = window.redraws;
    for (int i = 0; i < 50; ++i) neurofeedback::trainingTick(window);
    EXPECT_EQ(TotalCountExceeds, 2);
    EXPECT_EQ(window.redraws, redraws + 50);
}

TEST_F(SessionTick, TheSessionEndsWhenItsMinutesAreReachedOrPassed) {
    // Length 0: the first tick ends it; the report then makes the length 1.
    sessionlength = 0;
    neurofeedback::trainingTick(window);
    EXPECT_EQ(window.ended, std::vector<int>{0});
    EXPECT_EQ(window.statuses, 0);
    EXPECT_EQ(window.redraws, 0);
    neurofeedback::computeReport();
    EXPECT_EQ(sessionlength, 1);

    // A jump of the play head across the last minute ends it too.
    window = RecordingTrainingWindow{};
    sessionlength = 2;
    selectProtocolX = 1;
    ploopZ = 1000;
    ploop = 1000 + 7200 + 100;
    neurofeedback::trainingTick(window);
    EXPECT_TRUE(window.ended.empty());
    ploop = 1000 + 5 * 7200;
    neurofeedback::trainingTick(window);
    EXPECT_EQ(window.ended, std::vector<int>{1});

    // While a report is the stage nothing ends.
    window = RecordingTrainingWindow{};
    openReportX = 1;
    neurofeedback::trainingTick(window);
    EXPECT_TRUE(window.ended.empty());
    EXPECT_EQ(window.statuses, 1);

    // A position before the start leaves more minutes than the length.
    openReportX = 0;
    ploop = 1000 - 7200;
    neurofeedback::trainingTick(window);
    EXPECT_TRUE(window.ended.empty());
    EXPECT_EQ(window.status.minutesLeft, 2);
}

TEST_F(SessionTick, StatusFieldsShowTheClock) {
    SampleSpeed = 256;
    fftp = 512;
    FPSXXnewwaveZE = 59.5;
    sessionlength = 15;
    ploopZ = 1000;
    ploop = 1000 + 3 * 7200 + 20 * 120 + 60;  // 3 min 20.5 s into the session
    neurofeedback::trainingTick(window);
    const auto& s = window.status;
    EXPECT_EQ(s.ploop, ploop.load());
    EXPECT_EQ(s.fftp, 512);
    EXPECT_EQ(s.sampleSpeed, 256);
    EXPECT_FLOAT_EQ(s.fps, 59.5f);
    EXPECT_FLOAT_EQ(s.fez, 0.5f);
    EXPECT_EQ(s.sessionLength, 15);
    EXPECT_EQ(s.minutesLeft, 11);
    EXPECT_FLOAT_EQ(s.secondsLeft, 39.0f);  // 11 min 39.5 s left: its seconds part
}

TEST_F(SessionTick, FlashFlagsFollowTheLevelsOnEveryTick) {
    struct Case {
        const char* name;
        int mode;
        double left, right;
        int exceeds, fails;  // from 0, 0 and from 1, 1 when a row keeps them
    };
    // Thresholds: reward 10, low 2 on both sides.
    const Case cases[] = {
        {"both: either over the reward", 0, 1, 10, 1, 0},
        {"both: either in range beats a fail", 0, 5, 1, 0, 0},
        {"both: both at or below the low", 0, 2, 0, 0, 1},
        {"left: over the reward", 1, 10, 0, 1, 0},
        {"left: in range", 1, 5, 20, 0, 0},
        {"left: the right side does not count", 1, 2, 20, 0, 1},
        {"right: at the low", 2, 20, 2, 0, 1},
        {"right: over the reward", 2, 0, 11, 1, 0},
        {"not a number keeps the flags", 1, kNaN, 5, -1, -1},
        {"both not numbers keep the flags", 0, kNaN, kNaN, -1, -1},
    };
    leftMin_value = rightMin_value = 2;
    ShowBarDisplay = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectHemisphericModeX = c.mode;
        LevelCH1 = c.left;
        LevelCH2 = c.right;
        for (int start : {0, 1}) {
            ExceedsFlashX = FailstoexceedFlashX = start;
            neurofeedback::trainingTick(window);  // the position does not move
            EXPECT_EQ(ExceedsFlashX, c.exceeds < 0 ? start : c.exceeds);
            EXPECT_EQ(FailstoexceedFlashX, c.fails < 0 ? start : c.fails);
        }
    }
    // Outside the training stage the flags stay.
    ShowBarDisplay = 0;
    selectHemisphericModeX = 1;
    LevelCH1 = 20;
    ExceedsFlashX = 0;
    FailstoexceedFlashX = 1;
    neurofeedback::trainingTick(window);
    EXPECT_EQ(ExceedsFlashX, 0);
    EXPECT_EQ(FailstoexceedFlashX, 1);
}

TEST_F(SessionTick, ColourAnimationsStepOncePerTick) {
    struct Case {
        int mode;
        float gainStart, offsetStart;
        int ticks;
        float gain, offset;
        int gainUp, offsetUp;
    };
    const Case cases[] = {
        {0, 1.88f, 35, 5, 1.88f, 35, 1, 1}, {5, 1.88f, 35, 5, 1.88f, 35, 1, 1},
        {1, 1.8f, 48, 1, 2.0f, 50, 1, 1},  // at the tops: not above them yet
        {1, 1.8f, 48, 2, 0.2f, 0, 1, 1},   // above 2 and above 50: restart
        {2, 4.9f, 99, 1, 0.2f, 0, 1, 1},    {3, 1.9f, 49, 1, 2.0f, 50, 0, 0},  // set to the top and turned
        {3, 1.9f, 49, 2, 1.8f, 48, 0, 0},   {4, 4.9f, 99, 1, 5.0f, 100, 0, 0},
        {4, 0.3f, 1, -1, 0.2f, 0, 1, 1},  // falling: set to the bottom and turned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setColorGainAnimationX = setColorOffsetAnimationX = c.mode;
        ColorGainSliderX = c.gainStart;
        ColorOffsetSliderX = c.offsetStart;
        ColorGainSliderXUpE = ColorOffsetSliderXUpE = c.ticks < 0 ? 0 : 1;
        for (int t = 0; t < std::abs(c.ticks); ++t) neurofeedback::trainingTick(window);
        EXPECT_NEAR(ColorGainSliderX, c.gain, 1e-5);
        EXPECT_NEAR(ColorOffsetSliderX, c.offset, 1e-5);
        EXPECT_EQ(ColorGainSliderXUpE, c.gainUp);
        EXPECT_EQ(ColorOffsetSliderXUpE, c.offsetUp);
    }
    setColorGainAnimationX = setColorOffsetAnimationX = 0;
}

TEST_F(SessionTick, StagesCountSessionsPerProtocolAndStartCountsAfresh) {
    for (int p = 0; p < neurofeedback::kProtocols; ++p) {
        selectProtocolX = p;
        EXPECT_STREQ(neurofeedback::beginTrainingStage(p % 2 == 0),
                     p % 2 == 0 ? "AMEEGSpectrum" : "AMEEGSpectrum1");
        EXPECT_EQ(ShowBarDisplay, 1);
        EXPECT_EQ(*neurofeedback::protocolTotals(p)->sessions, 1);
    }
    const int runs = neurofeedback::trainingRunNumber();
    selectProtocolX = 7;
    neurofeedback::beginTrainingStage(true);  // counts no protocol
    EXPECT_EQ(neurofeedback::trainingRunNumber(), runs + 1);
    for (int p = 0; p < neurofeedback::kProtocols; ++p)
        EXPECT_EQ(*neurofeedback::protocolTotals(p)->sessions, 1);
    EXPECT_FALSE(neurofeedback::protocolTotals(7));
    EXPECT_FALSE(neurofeedback::protocolTotals(-1));

    TotalCountExceeds = 3, TotalCountInRange = 2, TotalCountFailsToExceed = 1;
    LevelCH1total = 4, LevelCH2total = 5;
    EXPECT_STREQ(neurofeedback::beginSetupStage(), "AMEEGSpectrumSetting");
    EXPECT_EQ(ShowBarDisplay, 0);
    EXPECT_EQ(TotalCountExceeds + TotalCountInRange + TotalCountFailsToExceed, 0);
    EXPECT_EQ(LevelCH1total + LevelCH2total, 0);
}
