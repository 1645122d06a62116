// The session report: its values from the outcome counts and the protocol's totals, the
// report operations and windows of the seven protocols, and what a repeated report or a
// missing report window does.
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "tests/neurofeedback/training_fixture.h"

namespace nf = neurofeedback;

namespace {

class SessionReport : public TrainingTest {
  protected:
    void SetUp() override {
        TrainingTest::SetUp();
        nf::registerSessionReportInterfaces();
    }
    // A session of `steps` comparison steps in the current mode and protocol, its levels
    // from `levelOf(step)` (left, right), ended by the tick.
    template <class Levels>
    void session(int steps, Levels levelOf) {
        nf::beginTrainingStage(selectHemisphericModeX == 0);
        openReportX = 0;
        ploopZ = ploopZEX = ploop;
        for (int s = 0; s < steps; ++s) {
            const auto [left, right] = levelOf(s);
            LevelCH1 = left;
            LevelCH2 = right;
            ploop = ploop + nf::kComparisonSamples;
            nf::trainingTick(window);
        }
        ploop = ploopZ + sessionlength * nf::kSessionSamplesPerMinute;
        nf::trainingTick(window);
        ASSERT_EQ(window.ended.size(), 1u);
        window.ended.clear();
        nf::goReportWindow(selectProtocolX);
    }
    static float value(nf::SessionReportWindow* w, const char* name) {
        return static_cast<float>(w->field(name)->doubleValue());
    }
    RecordingTrainingWindow window;
};

}  // namespace

TEST_F(SessionReport, OneSideSixThreeOneGivesSixtyThirtyTen) {
    selectHemisphericModeX = 1;
    leftMax_value = 10, leftMin_value = 2;
    sessionlength = 1;
    session(10, [](int s) { return std::pair{s < 6 ? 12.0 : s < 9 ? 5.0 : 1.0, 0.0}; });
    EXPECT_EQ(openReportX, 1);
    EXPECT_EQ(ShowBarDisplay, 0);
    auto windows = nf::openReportWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto* w = windows[0];
    EXPECT_EQ(w->protocol(), 0);
    EXPECT_EQ(w->window()->title(), "EEG neurofeedback Report: Beta");
    EXPECT_FLOAT_EQ(value(w, "percentExcceds"), 60);
    EXPECT_FLOAT_EQ(value(w, "percentTarget"), 30);
    EXPECT_FLOAT_EQ(value(w, "percentLower"), 10);
    const float average = (6 * 12.0f + 3 * 5.0f + 1) / 10;
    EXPECT_FLOAT_EQ(LevelTotalAV, average);
    EXPECT_FLOAT_EQ(value(w, "averageAmplitude"), average);
    EXPECT_EQ(w->field("hemispheres")->stringValue(), "Left hemisphere");
    EXPECT_EQ(w->field("totalNsessions")->stringValue(), "1");
    // The first Beta session: one session, its length the configured one.
    EXPECT_FLOAT_EQ(value(w, "averagelengthSession"), 1);
    EXPECT_FLOAT_EQ(value(w, "averageAmplitudeALLsessions"), average);
    EXPECT_FLOAT_EQ(value(w, "averageCohernce"), 0);
    EXPECT_FLOAT_EQ(value(w, "averageCoherenceALLSessions"), 0);
}

TEST_F(SessionReport, BothSidesCountTogetherOverTwiceTheSteps) {
    selectHemisphericModeX = 0;
    selectProtocolX = 1;
    sessionlength = 1;
    leftMax_value = rightMax_value = 10;
    leftMin_value = rightMin_value = 2;
    // Left always exceeds, right in range for 6 steps and failing for 4.
    session(10, [](int s) { return std::pair{14.0, s < 6 ? 4.0 : 0.0}; });
    EXPECT_EQ(TotalCountExceeds + TotalCountInRange + TotalCountFailsToExceed, 20);
    auto* w = nf::openReportWindows().at(0);
    EXPECT_EQ(w->protocol(), 1);
    EXPECT_FLOAT_EQ(percentExcceds_value, 50);
    EXPECT_FLOAT_EQ(percentTarget_value, 30);
    EXPECT_FLOAT_EQ(percentLower_value, 20);
    // Half the mean of all compared levels: (140 + 24) / (2 * 20).
    EXPECT_FLOAT_EQ(LevelTotalAV, 4.1f);
    EXPECT_EQ(w->field("hemispheres")->stringValue(), "Both hemispheres");
}

TEST_F(SessionReport, NoComparisonsOrNoSessionsShowZero) {
    struct Case {
        const char* name;
        int mode;
        int sessions;
    };
    const Case cases[] = {{"one side, nothing compared", 1, 1},
                          {"both sides, nothing compared", 0, 1},
                          {"the protocol never started", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetTrainingState();
        selectHemisphericModeX = c.mode;
        selectProtocolX = 4;
        *nf::protocolTotals(4)->sessions = c.sessions;
        nf::computeReport();
        for (float v :
             {LevelTotalAV, percentExcceds_value, percentTarget_value, percentLower_value,
              averageAmplitude_value, averagelengthSession_value, averageAmplitudeALLsessions_value})
            EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(totalNsessions_value, static_cast<float>(c.sessions));
    }
}

TEST_F(SessionReport, ARepeatedReportOpensAgainButCountsTheRunOnce) {
    selectHemisphericModeX = 2;
    sessionlength = 3;
    session(4, [](int) { return std::pair{0.0, 12.0}; });
    EXPECT_FLOAT_EQ(LevelTotalBeta, 12);
    EXPECT_FLOAT_EQ(sessionlengthTotalBeta, 3);
    auto* first = nf::openReportWindows().at(0);
    first->EEGSpectrumBetaReportX(nullptr);
    EXPECT_EQ(nf::openReportWindows().size(), 2u);
    EXPECT_FLOAT_EQ(LevelTotalBeta, 12);
    EXPECT_FLOAT_EQ(sessionlengthTotalBeta, 3);
    // Another protocol's report of the same run counts there once.
    first->EEGSpectrumSMRReportX(nullptr);
    first->EEGSpectrumSMRReportX(nullptr);
    EXPECT_FLOAT_EQ(LevelTotalSMR, 12);
    EXPECT_FLOAT_EQ(sessionlengthTotalSMR, 3);
    EXPECT_EQ(nf::openReportWindows().size(), 4u);

    // A second run adds its own: two sessions averaging 3 minutes and (12 + 8) / 2.
    nf::beginSetupStage();
    session(4, [](int) { return std::pair{0.0, 8.0}; });
    EXPECT_FLOAT_EQ(LevelTotalBeta, 20);
    nf::computeReport();
    EXPECT_FLOAT_EQ(totalNsessions_value, 2);
    EXPECT_FLOAT_EQ(averagelengthSession_value, 3);
    EXPECT_FLOAT_EQ(averageAmplitudeALLsessions_value, 10);
}

TEST_F(SessionReport, EveryProtocolHasItsReportWindow) {
    const char* const names[] = {"AMEEGSpectrumBetaReport",       "AMEEGSpectrumSMRReport",
                                 "AMEEGSpectrumAlphaThetaReport", "AMEEGSpectrumFullReport",
                                 "AMEEGSpectrumCustom1Report",    "AMEEGSpectrumCustom2Report",
                                 "AMEEGSpectrumCustom3Report"};
    for (int p = 0; p < nf::kProtocols; ++p) {
        SCOPED_TRACE(p);
        EXPECT_STREQ(nf::protocolTotals(p)->reportInterface, names[p]);
        nf::goReportWindow(p);
        EXPECT_EQ(nf::openReportWindows().back()->protocol(), p);
    }
    EXPECT_EQ(nf::openReportWindows().size(), 7u);
    // Another number only makes the report the stage.
    openReportX = 0;
    nf::goReportWindow(7);
    EXPECT_EQ(openReportX, 1);
    EXPECT_EQ(nf::openReportWindows().size(), 7u);
    // Closing lets a window go.
    nf::openReportWindows().front()->closeXWindow();
    platform::RunLoop::main().advance(0.01);
    EXPECT_EQ(nf::openReportWindows().size(), 6u);
}

TEST_F(SessionReport, AMissingReportWindowIsLoggedAndTheTotalsStillGrow) {
    platform::InterfaceRegistry::shared().remove("AMEEGSpectrumFullReport");
    selectProtocolX = 3;
    sessionlength = 2;
    LevelCH1total = 30;
    TotalCountExceeds = 3;
    selectHemisphericModeX = 1;
    platform::LogCapture log;
    const int beeps = platform::beepCount();
    nf::goReportWindow(3);
    EXPECT_NE(log.text().find("Failed to load AMEEGSpectrumFullReport.nib"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(openReportX, 1);
    EXPECT_FLOAT_EQ(LevelTotalFullspectrum, 10);
    EXPECT_FLOAT_EQ(sessionlengthTotalFullspectrum, 2);
    EXPECT_TRUE(nf::openReportWindows().empty());
}

TEST_F(SessionReport, TheWindowStartsASessionOrGoesBackToSetUp) {
    std::vector<std::string> asked;
    const nf::ReportFamilyHooks saved = nf::reportFamilyHooks();
    nf::reportFamilyHooks() = {[&] { asked.push_back("start"); }, [&] { asked.push_back("setup"); }};
    nf::goReportWindow(0);
    nf::goReportWindow(0);
    auto windows = nf::openReportWindows();
    ASSERT_EQ(windows.size(), 2u);
    windows[0]->EEGSpectrumX(nullptr);
    windows[1]->EEGSpectrumSettingX(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"start", "setup"}));
    EXPECT_FALSE(windows[0]->window()->isVisible());
    EXPECT_FALSE(windows[1]->window()->isVisible());
    nf::reportFamilyHooks() = saved;

    // By default they start the stages themselves: the training window of one side.
    selectHemisphericModeX = 1;
    platform::LogCapture log;
    openReportX = 1;
    nf::goReportWindow(0);
    nf::openReportWindows().back()->EEGSpectrumX(nullptr);
    EXPECT_EQ(openReportX, 0);
    EXPECT_EQ(ShowBarDisplay, 1);
    EXPECT_EQ(BetaneurofeedbackCount, 1);
    if (!platform::InterfaceRegistry::shared().contains("AMEEGSpectrum1")) {
        EXPECT_NE(log.text().find("Failed to load AMEEGSpectrum1.nib"), std::string::npos);
    }
}
