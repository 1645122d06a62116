// The numbered sound window list: numbers from the opening order, titles, frames by number,
// the compaction of a close with its at-once retitling, the refused twelfth window, the
// narrow-window rule and the document's reopening through the list.
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/numbered_windows.h"
#include "desktop/sound-displays/AM2DBarGraphSoundController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundController.h"
#include "desktop/sound-displays/globals.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "tests/sound-displays/fixture.h"

namespace {
using NumberedWindows = SoundDisplaysTest;

std::vector<std::string> titles(GraphKind kind) {
    std::vector<std::string> out;
    for (auto* c : openGraphControllers(kind))
        if (c->window && c->window->isVisible()) out.push_back(c->window->title());
    return out;
}
}  // namespace

TEST_F(NumberedWindows, AClosedWindowsLaterWindowsMoveDownWithTheirSlotsAndTitles) {
    auto& w1 = open("AM2DBarGraphSound");
    auto& w2 = open("AM2DBarGraphSound");
    auto& w3 = open("AM2DBarGraphSound");
    EXPECT_EQ(Open2DBarGraphSound, 3);
    EXPECT_EQ(w3.window->title(), "RerizEreri BarGraph Window : 3");
    // Window 3's own choices and frame, in slot 3.
    w3.popup->selectItemAtIndex(6);
    w3.popup->sendAction();
    w3.window->setFrame(platform::NSMakeRect(30, 40, 640, 310));
    EXPECT_EQ(selectCHSoundX[3], 6);
    EXPECT_EQ(boundsBargraphSound[3].x, 30);
    clear_rgba2DSound[0][3] = 0.25f;
    w2.window->close();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(Open2DBarGraphSound, 2);
    EXPECT_EQ(SoundBarGraphWindowNumberList[1], w1.window->windowNumber());
    EXPECT_EQ(SoundBarGraphWindowNumberList[2], w3.window->windowNumber());
    // At once, without moving: window 3 is number 2, titled so, on slot 2 with its values.
    EXPECT_EQ(w3.slot(), 2);
    EXPECT_EQ(w3.window->title(), "RerizEreri BarGraph Window : 2");
    EXPECT_EQ(selectCHSoundX[2], 6);
    EXPECT_EQ(boundsBargraphSound[2].x, 30);
    EXPECT_FLOAT_EQ(clear_rgba2DSound[0][2], 0.25f);
    EXPECT_EQ(w3.aView->setupN, 2);
    // Its next move records in slot 2.
    w3.window->setFrame(platform::NSMakeRect(50, 60, 640, 310));
    EXPECT_EQ(boundsBargraphSound[2].x, 50);
    EXPECT_EQ(titles(GraphKind::SoundBargraph),
              (std::vector<std::string>{"RerizEreri BarGraph Window : 1", "RerizEreri BarGraph Window : 2"}));
}

TEST_F(NumberedWindows, ClosingTheLastWindowLeavesTheOthersAlone) {
    auto& w1 = open("AMRawwaveSoundGraph");
    auto& w2 = open("AMRawwaveSoundGraph");
    auto& w3 = open("AMRawwaveSoundGraph");
    const int n1 = w1.window->windowNumber(), n2 = w2.window->windowNumber();
    w3.window->close();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(OpenRawwaveSound, 2);
    EXPECT_EQ(SoundRawwaveWindowNumberList[1], n1);
    EXPECT_EQ(SoundRawwaveWindowNumberList[2], n2);
    EXPECT_EQ(w2.window->title(), "RerizEreri Rawwave Window : 2");
}

TEST_F(NumberedWindows, ATwelfthWindowIsRefusedWithALogLineAndABeep) {
    for (int i = 0; i < 11; ++i) open("AM2DBarGraphSound");
    ASSERT_EQ(Open2DBarGraphSound, 11);
    platform::LogCapture log;
    EXPECT_TRUE(platform::InterfaceRegistry::shared().load("AM2DBarGraphSound"));
    EXPECT_EQ(Open2DBarGraphSound, 11);
    EXPECT_EQ(openGraphControllers(GraphKind::SoundBargraph).size(), 11u);
    EXPECT_NE(log.text().find("RerizEreri BarGraph Window: 11 windows are open"), std::string::npos);
    // Every window keeps a number of its own.
    std::vector<int> numbers;
    for (auto* c : openGraphControllers(GraphKind::SoundBargraph)) numbers.push_back(c->slot());
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(numbers[static_cast<size_t>(n - 1)], n);
}

TEST_F(NumberedWindows, TheListAnswersOneForWindowsItDoesNotHold) {
    auto& w1 = open("AM2DBarGraphSound");
    auto& w2 = open("AM2DBarGraphSound");
    // A close-all that set the count to 0 with windows still open: every window answers 1.
    Open2DBarGraphSound = 0;
    EXPECT_EQ(w1.slot(), 1);
    EXPECT_EQ(w2.slot(), 1);
    // The shared instance has no window: 1.
    EXPECT_EQ(AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController().windowListReturn(), 1);
    const NumberedWindowKind& k = *kGraphWindowProfiles[static_cast<int>(GraphKind::SoundBargraph)].numbered;
    EXPECT_EQ(numberedWindowName(k, 12), "RerizEreri BarGraph Window : 1");
    EXPECT_EQ(numberedWindowRemove(k, 987654), 0);
    EXPECT_EQ(Open2DBarGraphSound, 0);
}

TEST_F(NumberedWindows, NarrowWindowsGiveUpTheirColourControls) {
    auto& c = open("AM2DBarGraphSound");
    struct Case {
        double width;
        bool line, others;
    };
    for (const Case& k : {Case{591.9, false, false}, Case{599.5, true, false}, Case{600, true, true}}) {
        c.window->setFrame(platform::NSMakeRect(10, 10, k.width, 300));
        EXPECT_FLOAT_EQ(boundsBargraphSound[1].width, static_cast<float>(k.width));
        EXPECT_EQ(!c.lineColorWell->isHidden(), k.line) << k.width;
        for (platform::View* v : {static_cast<platform::View*>(c.BackField), static_cast<platform::View*>(c.cursorON)})
            EXPECT_EQ(!v->isHidden(), k.others) << k.width;
    }
}

TEST_F(NumberedWindows, ReopenedWindowsGoToTheirSavedFramesWithoutOverwritingThem) {
    // As a note reopens: the pending frame set, moves not recorded, the count the number.
    boundsBargraphSound[1] = {100, 120, 650, 320};
    boundsBargraphSound[2] = {200, 220, 660, 330};
    UseDidMove = 0;
    openFromBrainNote = 1;
    auto& shared = AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController();
    shared.setWframe(platform::NSMakeRect(100, 120, 650, 320));
    auto& w1 = open("AM2DBarGraphSound");
    shared.setWframe(platform::NSMakeRect(200, 220, 660, 330));
    auto& w2 = open("AM2DBarGraphSound");
    UseDidMove = 1;
    EXPECT_EQ(w1.window->frame(), platform::NSMakeRect(100, 120, 650, 320));
    EXPECT_EQ(w2.window->frame(), platform::NSMakeRect(200, 220, 660, 330));
    EXPECT_EQ(boundsBargraphSound[2].x, 200);
    // showTheWindow on a visible window leaves its frame.
    w2.showTheWindow(w2.window.get());
    EXPECT_EQ(w2.window->frame(), platform::NSMakeRect(200, 220, 660, 330));
}
