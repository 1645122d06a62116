// Front windows headless: slots, modes, the close spot, dragging, the shared gain, reopening
// saved windows; and each mode drawn into a canvas with its image by window alpha.
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/front_state.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/front_windows.h"
#include "desktop/graphs/globals.h"
#include "platform/foundation/log.h"
#include "platform/quartz/canvas2d.h"
#include "tests/graphs/fixture.h"
#include "tests/support/test_output.h"

namespace {

class FrontWindows : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        registerFrontWindowInterfaces();
        OpenRoundBrain = 0;
        WindowModeX = 0;
        std::fill(std::begin(RoundBrainWindowNumberList), std::end(RoundBrainWindowNumberList), 0);
        std::fill(std::begin(RawDisplayGain), std::end(RawDisplayGain), 0.0f);
        RawDisplayGainX = 0;
        for (auto& f : AMRoundBrainWindow) f = {};
        std::fill(std::begin(RoundBrainMode), std::end(RoundBrainMode), 0);
    }
    AMRoundController& open(int mode) {
        sharedFrontView(FrontKind::Brain).drawRectWindowMode(mode);
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("AMRoundWindow"));
        return *openFrontControllers(FrontKind::Brain).back();
    }
    static platform::Event mouse(platform::EventType type, double x, double y) {
        return platform::Event::mouse(type, {x, y});
    }
};

}  // namespace

TEST_F(FrontWindows, SlotsFollowTheOrderOfSetUpAndCompactWithTheirFramesAndModes) {
    platform::LogCapture log;
    auto& first = open(2);
    auto& second = open(5);
    EXPECT_EQ(first.view->windowListReturn(), 1);
    EXPECT_EQ(second.view->windowListReturn(), 2);
    EXPECT_EQ(OpenRoundBrain, 2);
    EXPECT_EQ(first.itsWindow->title(), "Round Brain");
    EXPECT_TRUE(first.itsWindow->isBorderless());
    EXPECT_EQ(first.itsWindow->level(), platform::NSStatusWindowLevel);
    EXPECT_FALSE(first.itsWindow->isOpaque());
    EXPECT_EQ(first.itsWindow->frame(), platform::NSMakeRect(240, 300, 570, 237));
    second.itsWindow->setFrameOrigin({100, 120});
    EXPECT_EQ(AMRoundBrainWindow[2], (WindowFrame{100, 120, 570, 237}));
    EXPECT_NE(log.text().find("OpenRoundBrain AMRoundCustomView awakeFromNib=2\n"), std::string::npos);
    EXPECT_NE(log.text().find("Round Brain wave windowDidMove i 2\n"), std::string::npos);

    first.itsWindow->close();
    EXPECT_EQ(OpenRoundBrain, 1);
    // The second window is slot 1 now, with its own frame and mode.
    EXPECT_EQ(second.view->windowListReturn(), 1);
    EXPECT_EQ(AMRoundBrainWindow[1], (WindowFrame{100, 120, 570, 237}));
    EXPECT_EQ(RoundBrainMode[1], 5);
    EXPECT_NE(log.text().find("windowWillClose Round Brain\n"), std::string::npos);
    EXPECT_NE(log.text().find("dealloc Front Rawwave\n"), std::string::npos);
    advance(0.1);
    EXPECT_EQ(openFrontControllers(FrontKind::Brain).size(), 1u);
}

TEST_F(FrontWindows, ATwelfthWindowTakesSlotElevenAndModesAreClamped) {
    for (int i = 0; i < 11; ++i) open(i % 8);
    EXPECT_EQ(OpenRoundBrain, 11);
    auto& eleventh = *openFrontControllers(FrontKind::Brain)[10];
    auto& twelfth = open(9);
    EXPECT_EQ(OpenRoundBrain, 11);
    EXPECT_EQ(twelfth.view->BrainWindow, 7);
    EXPECT_EQ(RoundBrainMode[11], 7);
    EXPECT_EQ(twelfth.view->windowListReturn(), 11);
    EXPECT_EQ(eleventh.view->windowListReturn(), 1);  // displaced: looks itself up as slot 1
    auto& low = open(-1);
    EXPECT_EQ(low.view->BrainWindow, 0);
    // No window counted open: the lookup gives 1.
    OpenRoundBrain = 0;
    EXPECT_EQ(low.view->windowListReturn(), 1);
    EXPECT_EQ(sharedFrontView(FrontKind::Brain).windowListReturn(), 1);
}

TEST_F(FrontWindows, TheCloseSpotClosesAndElsewhereADragStarts) {
    struct Spot {
        double x, y;
        bool closes;
    };
    for (const Spot& s : {Spot{441, 14, true}, Spot{514, 33, true}, Spot{440, 20, false},
                          Spot{515, 20, false}, Spot{450, 13, false}, Spot{450, 34, false}}) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        auto& c = open(0);
        FrontWindow& w = *c.itsWindow;
        platform::LogCapture log;
        w.sendEvent(mouse(platform::EventType::LeftMouseDown, s.x, s.y));
        EXPECT_EQ(!w.isVisible(), s.closes);
        EXPECT_NE(log.text().find("initialLocation.x = " + std::to_string(static_cast<int>(s.x))),
                  std::string::npos);
        if (!s.closes) w.close();
    }
}

TEST_F(FrontWindows, DraggingKeepsTheTopEdgeOnTheScreen) {
    auto& c = open(0);
    FrontWindow& w = *c.itsWindow;
    w.sendEvent(mouse(platform::EventType::LeftMouseDown, 100, 100));
    w.sendEvent(mouse(platform::EventType::LeftMouseDragged, 130, 90));
    EXPECT_EQ(w.frame().origin, (platform::Point{270, 290}));
    // Upward past the screen's top (800): the top edge stops there.
    w.sendEvent(mouse(platform::EventType::LeftMouseDragged, 130, 700));
    EXPECT_DOUBLE_EQ(w.frame().maxY(), 800);
    // Left and down past the edges: not limited.
    w.sendEvent(mouse(platform::EventType::LeftMouseDragged, -400, -900));
    EXPECT_LT(w.frame().origin.x, 0);
    EXPECT_LT(w.frame().origin.y, 0);
}

TEST_F(FrontWindows, OneGainForAllWindowsAndTheSlidersFollowAtTheNextSetUp) {
    auto& a = open(0);
    auto& b = open(2);
    a.setGain->setFloatValue(3.5f);
    a.setGain->sendAction();
    EXPECT_FLOAT_EQ(RawDisplayGain[0], 3.5f);
    EXPECT_FLOAT_EQ(RawDisplayGain[1], 3.5f);
    EXPECT_FLOAT_EQ(RawDisplayGainX, 3.5f);
    EXPECT_FLOAT_EQ(b.setGain->floatValue(), 0.0f);  // not until the next window is set up
    open(3);
    EXPECT_FLOAT_EQ(b.setGain->floatValue(), 3.5f);
    // Transparency is per window.
    a.setAlpha->setFloatValue(0.4f);
    a.setAlpha->sendAction();
    EXPECT_DOUBLE_EQ(a.itsWindow->alphaValue(), 0.4f);
    EXPECT_DOUBLE_EQ(b.itsWindow->alphaValue(), 1.0);
}

TEST_F(FrontWindows, ReopeningASavedNotePutsEachWindowAtItsSlot) {
    const WindowFrame frames[] = {{10, 20, 570, 237}, {300, 40, 570, 237}, {600, 500, 570, 237}};
    const int modes[] = {3, 6, 0};
    for (int i = 0; i < 3; ++i) {
        AMRoundBrainWindow[i + 1] = frames[i];
        RoundBrainMode[i + 1] = modes[i];
    }
    RawDisplayGain[0] = 2.5f;
    OpenRoundBrain = 0;
    openFromBrainNote = 1;
    for (int i = 1; i <= 3; ++i) {
        sharedFrontView(FrontKind::Brain).setWframe(platform::NSMakeRect(0, 0, 1, 1));
        sharedFrontView(FrontKind::Brain).drawRectWindowMode(RoundBrainMode[i]);
        ASSERT_TRUE(platform::InterfaceRegistry::shared().load("AMRoundWindow"));
    }
    openFromBrainNote = 0;
    const auto windows = openFrontControllers(FrontKind::Brain);
    ASSERT_EQ(windows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(windows[i]->view->windowListReturn(), i + 1);
        EXPECT_EQ(windows[i]->itsWindow->frame(),
                  platform::NSMakeRect(frames[i].x, frames[i].y, frames[i].width, frames[i].height));
        EXPECT_EQ(windows[i]->view->BrainWindow, modes[i]);
        EXPECT_TRUE(windows[i]->itsWindow->isVisible());
        EXPECT_FLOAT_EQ(windows[i]->setGain->floatValue(), 2.5f);
    }
    EXPECT_EQ(AMRoundWindow, platform::NSMakeRect(0, 0, 1, 1));
}

TEST_F(FrontWindows, EveryModeDrawsItsDataAndItsImageByAlpha) {
    std::fill_n(datarawA, 256, 30);
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (int store : {kStoreA, kStoreB, kStoreD, kStoreE})
        for (int i = 0; i < 128; ++i) fft.putcomplexDoubleToBuffer(store, i, 3.0);
    std::fill(GridColorX, GridColorX + 4, 1.0f);
    for (int mode = 0; mode < 8; ++mode) {
        for (double alpha : {0.3, 0.5, 0.7, 1.0}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " alpha " + std::to_string(alpha));
            auto& c = open(mode);
            c.SetAlpha(static_cast<float>(alpha));
            platform::Canvas2D canvas(570, 237);
            c.view->drawRect(canvas, c.view->bounds());
            const auto img = canvas.image();
            char name[64];
            std::snprintf(name, sizeof name, "front-mode%d-alpha%.1f.png", mode, alpha);
            canvas.writePNG(testOutputPath("graphs", name));
            // The image's middle (a disc, or a bar, or the star's lines) shows only at 0.3 .. 0.7.
            int opaque = 0;
            for (int y = 0; y < img.height; y += 3)
                for (int x = 150; x < 420; x += 3) opaque += img.at(x, y)[3] > 0;
            const bool image = alpha < 0.7 && !(mode == 4 && alpha >= 0.5);
            const bool traces = mode != 4;
            if (!image && !traces) {
                EXPECT_EQ(opaque, 0);
            }
            if (image) {
                EXPECT_GT(opaque, 200);
            }
            c.itsWindow->close();
        }
    }
}
