// The protocol animations: coherence steps and their wrap, the composition's "Scale", the
// two-person ring's movement, totals and pairing of channels, the session clock, the window's
// close and a composition that does not load; pictures of the three views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "desktop/neurofeedback/band_levels.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/composer/composition.h"
#include "platform/foundation/log.h"
#include "tests/neurofeedback/protocol_fixture.h"
#include "tests/support/test_output.h"

using neurofeedback::coherenceCount;
using neurofeedback::coherenceStep;
using neurofeedback::stepCoherence;

namespace {

class ProtocolAnimations : public ProtocolTest {
  protected:
    template <class View>
    View& openWindow(const char* interface) {
        EXPECT_TRUE(platform::loadNibNamed(interface));
        auto views = openProtocolViews();
        EXPECT_FALSE(views.empty());
        auto* view = dynamic_cast<View*>(views.back());
        EXPECT_TRUE(view);
        return *view;
    }
    static platform::ImageRGBA render(platform::View& view) {
        platform::ImageRGBA image;
        EXPECT_TRUE(view.renderContent(image));
        return image;
    }
};

TEST_F(ProtocolAnimations, CoherenceClimbsAStepEvery601CountedSamplesAndWraps) {
    struct Case {
        const char* name;
        int lastStep;
        double above, below;  // coherence of the samples taken in turn
        int samples, step;
    };
    const Case cases[] = {
        {"one step", 5, 71, 71, 601, 1},
        {"not quite", 5, 71, 71, 600, 0},
        {"alternating counts only the samples above", 5, 80, 10, 1202, 1},
        {"at the level counts nothing", 5, 70, 70, 5000, 0},
        {"six steps wrap to the bottom", 5, 99, 99, 6 * 601, 0},
        {"five steps", 5, 99, 99, 5 * 601, 5},
        {"seven steps of the composition wrap", 6, 99, 99, 7 * 601, 0},
        {"six steps of the composition", 6, 99, 99, 6 * 601, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coherenceCount = coherenceStep = 0;
        for (int i = 0; i < c.samples; ++i) stepCoherence(i % 2 == 0 ? c.above : c.below, c.lastStep);
        EXPECT_EQ(coherenceStep, c.step);
    }
}

TEST_F(ProtocolAnimations, TheCompositionScaleClimbsFromMinusPoint6ToOne) {
    const double expected[7] = {-0.6, -0.333333, -0.066667, 0.2, 0.466667, 0.733333, 1.0};
    for (int step = 0; step < 7; ++step) EXPECT_NEAR(DrawingView5::scaleOfStep(step), expected[step], 1e-6);
    auto& view = openWindow<DrawingView5>("MainQCLines5");
    ASSERT_TRUE(view.view);
    ASSERT_TRUE(view.view->composition());
    EXPECT_EQ(view.view->composition()->name(), "chakra");
    coherenceStep = 3;
    view.updateSampledData(1);
    EXPECT_NEAR(std::get<double>(view.view->value("Scale")), 0.2, 1e-6);
    view.drawModeTime();
    EXPECT_EQ(view.modeTimeField()->stringValue(),
              "Beta coherence step animation: 15 min session: 0 min 0.0 sec");
    for (int step : {0, 6}) {
        coherenceStep = step;
        view.updateSampledData(1);
        platform::writePNG(render(*view.view),
                           testOutputPath("neurofeedback", "chakra-step" + std::to_string(step) + ".png"));
    }
}

TEST_F(ProtocolAnimations, ACompositionThatDoesNotLoadIsLoggedAndTheWindowGoesOn) {
    const std::filesystem::path empty = testOutputFolder("neurofeedback") / "no-resources";
    std::filesystem::create_directories(empty);
    const char* before = std::getenv("XELO_RESOURCES");
    const std::string kept = before ? before : "";
    ::setenv("XELO_RESOURCES", empty.c_str(), 1);
    platform::LogCapture log;
    auto& view = openWindow<DrawingView5>("MainQCLines5");
    if (before)
        ::setenv("XELO_RESOURCES", kept.c_str(), 1);
    else
        ::unsetenv("XELO_RESOURCES");
    EXPECT_NE(log.text().find("Composition loading failed\n"), std::string::npos);
    EXPECT_FALSE(view.view->composition());
    EXPECT_EQ(DrawingView5::state().runAll, 1);
    atSeconds(1);
    platform::RunLoop::main().advance(0.35);
    EXPECT_EQ(DrawingView5::state().TotalSampling, 3);
    EXPECT_NE(view.modeTimeField()->stringValue().find("0 min 1.0 sec"), std::string::npos);
}

TEST_F(ProtocolAnimations, TheRingMovesTenPointsPerMicroVoltTimesTheGain) {
    auto& view = openWindow<DrawingView4>("MainQCLines4");
    auto& d = DrawingView4::data();
    const double w = view.bounds().size.width;
    const double centre = std::floor((w - 20) / 2) - std::floor(std::floor((w - 20) / 6) / 6);
    struct Case {
        float gain, level1, level2;
        double offset;
    };
    for (const Case c : {Case{1, 5, 7.5F, 20}, Case{10, 5, 7.5F, 200}, Case{1, 7.5F, 5, -20},
                         Case{10, 0, 1000, w - centre}, Case{10, 1000, 0, -centre}}) {
        SCOPED_TRACE(c.offset);
        TwoPersonGain = c.gain;
        DrawingView4::state().TotalSampling = 10;
        d.sampledDataD[5] = c.level1;
        d.sampledDataD2[5] = c.level2;
        render(view);
        EXPECT_DOUBLE_EQ(view.path().origin.x - centre, c.offset);
    }
}

TEST_F(ProtocolAnimations, UntilFiveSamplesTheRingStandsAtTheCentreUncounted) {
    auto& view = openWindow<DrawingView4>("MainQCLines4");
    auto& d = DrawingView4::data();
    const double w = view.bounds().size.width;
    const double centre = std::floor((w - 20) / 2) - std::floor(std::floor((w - 20) / 6) / 6);
    for (int taken = 0; taken < 5; ++taken) {
        DrawingView4::state().TotalSampling = taken;
        render(view);
        EXPECT_EQ(view.path().origin.x, centre);
    }
    EXPECT_EQ(d.TotalCountAll, 0);
}

TEST_F(ProtocolAnimations, TotalsShowTheShareEachPersonLed) {
    auto& view = openWindow<DrawingView4>("MainQCLines4");
    auto& d = DrawingView4::data();
    DrawingView4::state().TotalSampling = 5;
    for (int i = 0; i < 100; ++i) {
        d.sampledDataD[0] = 10;
        d.sampledDataD2[0] = i < 60 ? 8.5F : i < 90 ? 11.5F : 10.4F;
        render(view);
    }
    EXPECT_EQ(d.TotalCountAll, 100);
    // The session's end: the run flag and the slot counter back to 0.
    DrawingView4::state().runAll = 0;
    DrawingView4::state().TotalSampling = 0;
    render(view);
    EXPECT_EQ(view.statusLine(), "Total active : CH1-2  70.0 percent   CH3-4  40.0 percent\n");
    platform::writePNG(render(view), testOutputPath("neurofeedback", "two-person-totals.png"));
}

TEST_F(ProtocolAnimations, TheHemisphereModePairsThePeoplesChannels) {
    auto& view = openWindow<DrawingView4>("MainQCLines4");
    fillStore(kStoreA, 1);
    fillStore(kStoreB, 2);
    fillStore(kStoreD, 3);
    fillStore(kStoreE, 4);
    const AMVesk& levels = AMVesk::sharedAMVesk();
    double ch[5];
    for (int s = 0; s < 5; ++s) ch[s] = levels.getBandData(s, 0);
    struct Case {
        int mode;
        double one, two;
    };
    for (const Case c :
         {Case{0, (ch[0] + ch[1]) / 2, (ch[3] + ch[4]) / 2}, Case{1, ch[0], ch[3]}, Case{2, ch[1], ch[4]}}) {
        SCOPED_TRACE(c.mode);
        selectHemisphericModeX = c.mode;
        view.updateSampledData(1);
        const int slot = DrawingView4::state().TotalSampling;
        EXPECT_FLOAT_EQ(DrawingView4::data().sampledDataD[slot], static_cast<float>(c.one));
        EXPECT_FLOAT_EQ(DrawingView4::data().sampledDataD2[slot], static_cast<float>(c.two));
    }
}

TEST_F(ProtocolAnimations, EachViewRunsOnceOnDataTimeAndStopsWhenItsWindowCloses) {
    sessionlength = 1;
    struct Kind {
        const char* interface;
        const char* openLines;   // creation and loading, in order
        const char* closeLines;  // the window's close, then the view let go
    };
    const Kind kinds[] = {
        {"MainQCLines", "initWithFrame initWithFrameON=0\ninside initWithFrame \nawakeFromNib TimerIsON=0\n",
         "windowWillClose DrawingView\ndeallocRawwave\n"},
        {"MainQCLines2", "inside initWithFrame \nawakeFromNib TimerIsON2=0\n",
         "windowWillClose DrawingView2\ndealloc DrawingView2\n"},
        {"MainQCLines3",
         "initWithFrame initWithFrameON3=0\ninside initWithFrame \ncoherenceLevel=70\ncoherenceTime=600\n",
         "windowWillClose DrawingView3\ndeallocRawwave\n"},
        {"MainQCLines4",
         "initWithFrame initWithFrameON4=0\ninside initWithFrame DrawingView4 \nawakeFromNib TimerIsON4=0\n",
         "windowWillClose DrawingView4\ndeallocRawwave\n"},
        {"MainQCLines5",
         "initWithFrame initWithFrameON5=0\ninside initWithFrame \ncoherenceLevel=70\ncoherenceTime=600\n",
         "windowWillClose DrawingView5\ndeallocRawwave\n"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.interface);
        setRecModeX = 0;  // playing a recording
        ploop = 777;
        platform::LogCapture opening;
        auto& view = openWindow<neurofeedback::ProtocolView>(k.interface);
        EXPECT_EQ(opening.text(), k.openLines);
        EXPECT_EQ(ploop.load(), 0);  // rewound when made
        EXPECT_EQ(view.session().timeStart, 0);
        EXPECT_EQ(view.session().runAll, 1);
        atSeconds(30);
        platform::RunLoop::main().advance(1.0);
        EXPECT_EQ(view.session().runAll, 1);
        atSeconds(60);
        platform::RunLoop::main().advance(1.0);
        EXPECT_EQ(view.session().runAll, 0);
        EXPECT_EQ(view.session().TotalSampling, 0);
        EXPECT_TRUE(view.timersRunning());
        opening.clear();
        view.window->close();
        EXPECT_TRUE(openProtocolViews().empty());
        platform::RunLoop::main().advance(0.5);
        EXPECT_EQ(opening.text(), k.closeLines);

        // Over a recording under way nothing is rewound (its samples would be recorded
        // over): the session starts where the recording stands. At the recording's start
        // there is nothing to lose, and the transport goes to it as before.
        setRecModeX = 1;
        ploopStart = 100;
        for (const int at : {777, 100}) {
            ploop = at;
            auto& recording = openWindow<neurofeedback::ProtocolView>(k.interface);
            EXPECT_EQ(ploop.load(), at);
            EXPECT_EQ(recording.session().timeStart, at);
            recording.window->close();
            platform::RunLoop::main().advance(0.5);
        }
        ploopStart = 0;
    }
}

TEST_F(ProtocolAnimations, WindowsOfOneClassShareOneRun) {
    auto& first = openWindow<DrawingView3>("MainQCLines3");
    auto& second = openWindow<DrawingView3>("MainQCLines3");
    EXPECT_EQ(&first.session(), &second.session());
    atSeconds(1);
    platform::RunLoop::main().advance(0.25);
    EXPECT_EQ(DrawingView3::state().TotalSampling, 4);  // two timers, one counter
}

TEST_F(ProtocolAnimations, SampleCountersStopAt39990) {
    sessionlength = 60;
    auto& view = openWindow<DrawingView3>("MainQCLines3");
    DrawingView3::state().TotalSampling = 39'989;
    view.updateSampledData(1);
    view.updateSampledData(1);
    EXPECT_EQ(DrawingView3::state().TotalSampling, 39'990);
}

TEST_F(ProtocolAnimations, StaircasePictures) {
    auto& view = openWindow<DrawingView3>("MainQCLines3");
    atSeconds(95.5);
    for (int step : {0, 3, 5}) {
        coherenceStep = step;
        const auto image = render(view);
        platform::writePNG(image,
                           testOutputPath("neurofeedback", "coherence-step" + std::to_string(step) + ".png"));
        EXPECT_EQ(view.statusLine(), "Beta coherence step animation: 15 min session: 1 min 35.5 sec\n");
    }
    // The ring sits one step higher and one sixth further right per step.
    coherenceStep = 0;
    render(view);
    const auto low = view.path();
    coherenceStep = 1;
    render(view);
    const auto high = view.path();
    const double w = view.bounds().size.width, h = view.bounds().size.height;
    EXPECT_NEAR(high.origin.x - low.origin.x, (w - 20) / 6, 1);
    EXPECT_NEAR(high.origin.y - low.origin.y, (h - 20) / 8, 1);
}

}  // namespace
