// The screen grab and image auto-save commands, headless, on the scripted capture backend:
// what reaches the pasteboard, which image windows open, the files they save, the scripts
// run, the auto-save switches and menu ticks, and the selection frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/AMCopyAController.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/main_menu.h"
#include "desktop/screen-grab/MainController.h"
#include "desktop/screen-grab/globals.h"
#include "desktop/screen-grab/screen_grab.h"
#include "platform/appkit/appkit.h"
#include "platform/capture/screen_capture.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/image_decode.h"
#include "platform/script/applescript.h"
#include "tests/support/grab_sandbox.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using platform::capture::CaptureKind;
using platform::capture::ScriptedCapture;

namespace {

constexpr const char* kCloseScript =
    "tell application \"Xelo\"\ntry\nclose the window \"Imaging and Save\"\nend try\nend tell";

class CaptureCommandsTest : public GrabSandboxTest {
  protected:
    void SetUp() override {
        setUpGrabSandbox("shell", "capture-home-");
        registerCopyFrameInterface();
        GrabSound = 1;
        loadMainMenu();
    }
    void TearDown() override { tearDownGrabSandbox([] { unloadMainMenu(); }); }
    // The menu instance: its commands tick the menu's items.
    AMAppController& app() { return *menuInstance(); }
    static platform::Menu& captureMenu() {
        return *platform::Application::shared().mainMenu().itemWithTitle("Capture")->submenu();
    }
    bool windowOpen(const char* title) const {
        return platform::Application::shared().windowWithTitle(title) != nullptr;
    }
};

using Command = void (AMAppController::*)(platform::Control*);

struct GrabCase {
    const char* name;
    std::vector<std::optional<int>> captures;  // image widths; nothing: the user cancels
    std::vector<Command> commands;
    int startNumber;
    // What follows.
    int number;
    std::vector<std::string> files;
    std::vector<std::string> scripts;
    std::vector<std::pair<CaptureKind, bool>> requests;  // kind, silent
    size_t imageWindows;
};
void PrintTo(const GrabCase& c, std::ostream* out) { *out << c.name; }

const GrabCase kGrabCases[] = {
    {"CancelledSelectionLeavesCountAndNumber",
     {std::nullopt},
     {&AMAppController::setGrabSelectionAction},
     3,
     3,
     {},
     {},
     {{CaptureKind::Selection, false}},
     0},
    {"TwoScreenGrabsCloseTheFirstWindowAndCountOneTwo",
     {40, 50},
     {&AMAppController::setGrabScreenAction, &AMAppController::setGrabScreenAction},
     0,
     2,
     {"GrabOutput1.jpg", "GrabOutput2.jpg"},
     {kCloseScript},
     {{CaptureKind::Screen, false}, {CaptureKind::Screen, false}},
     2},
    {"SoundToggleMakesTheGrabSilent",
     {30},
     {&AMAppController::setGrabSoundAction, &AMAppController::setGrabWindowAction},
     0,
     1,
     {"GrabOutput1.jpg"},
     {},
     {{CaptureKind::Window, true}},
     1},
    {"SoundToggledTwiceSoundsAgain",
     {30},
     {&AMAppController::setGrabSoundAction, &AMAppController::setGrabSoundAction,
      &AMAppController::setGrabSelectionAction},
     0,
     1,
     {"GrabOutput1.jpg"},
     {},
     {{CaptureKind::Selection, false}},
     1},
    {"CopyWindowIsSilentAndOpensNothing",
     {30},
     {&AMAppController::setCopyWindowAction},
     0,
     0,
     {},
     {},
     {{CaptureKind::Window, true}},
     0},
    {"CopySelectionIsSilentAndOpensNothing",
     {30},
     {&AMAppController::setCopySelectionAction},
     0,
     0,
     {},
     {},
     {{CaptureKind::Selection, true}},
     0},
    {"AutoScreenImageRestartsTheNumberingAtOne",
     {30},
     {&AMAppController::setAutoScreenImage},
     7,
     1,
     {"GrabOutput1.jpg"},
     {},
     {{CaptureKind::Screen, false}},
     1},
    {"CancelledAutoScreenImageKeepsItsSwitches",
     {std::nullopt},
     {&AMAppController::setAutoScreenImage},
     7,
     0,
     {},
     {},
     {{CaptureKind::Screen, false}},
     0},
};

class GrabCases : public CaptureCommandsTest, public ::testing::WithParamInterface<GrabCase> {};

}  // namespace

TEST_P(GrabCases, Run) {
    const GrabCase& c = GetParam();
    for (const auto& width : c.captures) {
        if (width)
            capture_->pushColour(*width, 20, 200, 40, 10);
        else
            capture_->pushCancel();
    }
    OpenMainReducer = c.startNumber;
    platform::LogCapture log;
    const int before = platform::Pasteboard::generalPasteboard().changeCount();
    for (Command command : c.commands) (app().*command)(nullptr);
    EXPECT_EQ(OpenMainReducer, c.number);
    EXPECT_EQ(savedFiles(), c.files);
    EXPECT_EQ(runner_->texts(), c.scripts);
    ASSERT_EQ(capture_->requests().size(), c.requests.size());
    for (size_t i = 0; i < c.requests.size(); ++i) {
        EXPECT_EQ(capture_->requests()[i].kind, c.requests[i].first) << i;
        EXPECT_EQ(capture_->requests()[i].silent, c.requests[i].second) << i;
    }
    EXPECT_EQ(openImageWindowCount(), c.imageWindows);
    EXPECT_EQ(showImageReducerWindow, static_cast<int>(c.imageWindows));
    EXPECT_EQ(saveGrabImageX, 0);
    // A saved file holds the grabbed image, with the margins of its shadow.
    for (size_t i = 0; i < c.files.size(); ++i) {
        auto image = savedImage(c.files[i]);
        ASSERT_TRUE(image) << c.files[i];
        EXPECT_EQ(image->width, *c.captures[i] + 15);
        const auto p = image->at(*c.captures[i] / 2, 10);
        EXPECT_NEAR(p[0], 200, 6);
        EXPECT_NEAR(p[1], 40, 6);
    }
    // The one-shot grabs print the pasteboard counts around the capture.
    const bool oneShot = c.commands.back() != &AMAppController::setCopyWindowAction &&
                         c.commands.back() != &AMAppController::setCopySelectionAction;
    if (oneShot) {
        const std::string a = "changeCount A " + std::to_string(before) + "\n";
        EXPECT_EQ(log.text().rfind(a, 0), 0u) << log.text();
    }
}

INSTANTIATE_TEST_SUITE_P(Grabs, GrabCases, ::testing::ValuesIn(kGrabCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureCommandsTest, GrabPrintsTheCountsAndAGrabWithoutAnImageWindowStopsThere) {
    capture_->pushCancel();
    platform::LogCapture log;
    const int count = platform::Pasteboard::generalPasteboard().changeCount();
    app().setGrabWindowAction(nullptr);
    EXPECT_EQ(log.text(),
              "changeCount A " + std::to_string(count) + "\nchangeCount B " + std::to_string(count) + "\n");
    EXPECT_FALSE(windowOpen("Imaging and Save"));
}

TEST_F(CaptureCommandsTest, WithoutADisplayEachGrabSaysSoAndNothingOpens) {
    platform::capture::setScreenCaptureBackend(nullptr);
    platform::LogCapture log;
    app().setGrabScreenAction(nullptr);
    app().setAutoScreenImage(nullptr);
    EXPECT_EQ(openImageWindowCount(), 0u);
    size_t lines = 0;
    for (size_t at = 0;
         (at = log.text().find("Screen capture needs an X11 display\n", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(OpenMainReducer, 0);
}

TEST_F(CaptureCommandsTest, MissingImageWindowInterfaceIsLoggedWithABeep) {
    platform::InterfaceRegistry::shared().remove("MainReducer");
    capture_->pushColour(10, 10, 1, 2, 3);
    platform::LogCapture log;
    const int beeps = platform::beepCount();
    app().setGrabScreenAction(nullptr);
    EXPECT_NE(log.text().find("Failed to load MainReducer.nib\n"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    registerVideoInterfaces();
}

TEST_F(CaptureCommandsTest, ImageWindowShowsTheGrabAndItsGrabImageWindow) {
    capture_->pushColour(64, 48, 0, 128, 255);
    app().setGrabScreenAction(nullptr);
    ASSERT_TRUE(windowOpen("Imaging and Save"));
    ASSERT_TRUE(windowOpen("Grab Image"));
    MainController* c = nullptr;
    ASSERT_EQ(openImageWindowCount(), 1u);
    // SelectSizeR is reset when an image window is made.
    EXPECT_EQ(SelectSizeR[2], 500);
    EXPECT_EQ(SelectSizeR[3], 500);
    (void)c;
    // The auto-save start closes the grab image window.
    platform::NotificationCenter::defaultCenter().post(setcloseXwindowGrabNotification);
    EXPECT_FALSE(windowOpen("Grab Image"));
    EXPECT_TRUE(windowOpen("Imaging and Save"));
    // Closing the image window counts it down and, with no auto-save running, lets it go.
    platform::Application::shared().windowWithTitle("Imaging and Save")->close();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(showImageReducerWindow, 0);
    EXPECT_EQ(openImageWindowCount(), 0u);
}

TEST_F(CaptureCommandsTest, SaveCommandReachesTheOpenImageWindow) {
    capture_->pushColour(16, 16, 9, 9, 9);
    app().setGrabScreenAction(nullptr);
    fs::remove(desktop() / "GrabOutput1.jpg");
    app().setSaveGrabImageAction(nullptr);
    EXPECT_TRUE(fs::exists(desktop() / "GrabOutput1.jpg"));
}

TEST_F(CaptureCommandsTest, SaveCommandWithoutAnImageWindowWritesNothing) {
    app().setSaveGrabImageAction(nullptr);
    EXPECT_TRUE(savedFiles().empty());
}

TEST_F(CaptureCommandsTest, TimedScreenGrabsTheWholeScreenTenSecondsLater) {
    capture_->pushColour(20, 20, 5, 6, 7);
    GrabSound = 0;
    app().setGrabTimedScreenAction(nullptr);
    EXPECT_TRUE(capture_->requests().empty());
    platform::RunLoop::main().advance(9.5);
    EXPECT_TRUE(capture_->requests().empty());
    platform::RunLoop::main().advance(1.0);
    ASSERT_EQ(capture_->requests().size(), 1u);
    EXPECT_EQ(capture_->requests()[0].kind, CaptureKind::Screen);
    EXPECT_FALSE(capture_->requests()[0].silent);  // the sound switch does not apply
    EXPECT_EQ(savedFiles(), std::vector<std::string>{"GrabOutput1.jpg"});
}

TEST_F(CaptureCommandsTest, PrintAndOutsideUtilityCommandsRunTheirScripts) {
    app().setPrintGrabImageAction(nullptr);
    app().setPrintWindowImage(nullptr);
    app().setSaveWindowImage(nullptr);
    app().setSaveScreenImage(nullptr);
    app().setPrintScreenImage(nullptr);
    EXPECT_EQ(
        runner_->texts(),
        (std::vector<std::string>{
            "tell application \"Xelo\"\ntry\nprint the window \"Grab Image\"\nend try\nend tell",
            "tell application \"FreeSnap\"\nactivate\nchange destination to file\nchange format to TIF\n"
            "change location capture boundaries to x 792 y 70 width 785 height 437\nsnap fixed "
            "selection\nend tell"}));
    EXPECT_TRUE(capture_->requests().empty());
}

// ---- Periods and the four auto-save states ---------------------------------------------

namespace {
std::vector<std::string> ticked(platform::Menu& menu) {
    std::vector<std::string> on;
    for (int i = 0; i < menu.numberOfItems(); ++i) {
        platform::MenuItem* item = menu.itemAtIndex(i);
        if (item->state() == platform::NSOnState) on.push_back(item->title());
        if (item->submenu())
            for (auto& t : ticked(*item->submenu())) on.push_back(t);
    }
    return on;
}
}  // namespace

TEST_F(CaptureCommandsTest, PeriodsSetTheAutoSavePeriodAndTickFromTenSecondsOn) {
    platform::Menu& menu = captureMenu();
    struct Case {
        Command command;
        int seconds;
        std::vector<std::string> ticks;
    };
    const Case cases[] = {
        {&AMAppController::setTimer60, 60, {"Stop Auto-Save", "60 s"}},
        {&AMAppController::setTimer05, 5, {"Stop Auto-Save", "60 s"}},  // keeps the ticks
        {&AMAppController::setTimer01, 1, {"Stop Auto-Save", "60 s"}},
        {&AMAppController::setTimer02, 2, {"Stop Auto-Save", "60 s"}},
        {&AMAppController::setTimer10, 10, {"Stop Auto-Save", "10 s"}},
        {&AMAppController::setTimer20, 20, {"Stop Auto-Save", "20 s"}},
        {&AMAppController::setTimer30, 30, {"Stop Auto-Save", "30 s"}},
        {&AMAppController::setTimer120, 120, {"Stop Auto-Save", "120 s"}},
        {&AMAppController::setTimer180, 180, {"Stop Auto-Save", "180 s"}},
        {&AMAppController::setTimer300, 300, {"Stop Auto-Save", "300 s"}},
        {&AMAppController::setTimer600, 600, {"Stop Auto-Save", "600 s"}},
    };
    EXPECT_EQ(ticked(menu), std::vector<std::string>{});
    app().setTimerStop(nullptr);
    for (const Case& c : cases) {
        (app().*c.command)(nullptr);
        EXPECT_EQ(timerX, c.seconds);
        EXPECT_EQ(ticked(menu), c.ticks) << c.seconds;
    }
}

TEST_F(CaptureCommandsTest, FourAutoSaveStates) {
    platform::Menu& menu = captureMenu();
    auto state = [] { return std::vector<int>{TimerStop, TimerPause, AutoSaveWindowImage}; };
    EXPECT_EQ(state(), (std::vector<int>{1, 1, 0}));  // stopped at program start

    app().setTimerPause(nullptr);
    EXPECT_EQ(state(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(ticked(menu), (std::vector<std::string>{"Pause Auto-Save"}));

    capture_->pushColour(30, 30, 1, 1, 1);
    app().setAutoScreenImage(nullptr);
    EXPECT_EQ(state(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ticked(menu), (std::vector<std::string>{"Auto-Save Screen Images"}));
    EXPECT_FALSE(windowOpen("Grab Image"));  // closed by the start

    capture_->pushColour(30, 30, 1, 1, 1);
    app().setAutoSaveWindowImage(nullptr);
    // Paused while the selection frame is open.
    EXPECT_EQ(state(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(ticked(menu), (std::vector<std::string>{"Auto-Save Selection Images"}));
    ASSERT_EQ(openSelectionFrameCount(), 1u);
    selectionFrame(0)->setCloseWinodwButton->performClick();
    EXPECT_EQ(state(), (std::vector<int>{0, 0, 1}));
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(openSelectionFrameCount(), 0u);

    // A one-shot grab carries on over the whole screen.
    capture_->pushColour(30, 30, 1, 1, 1);
    app().setGrabScreenAction(nullptr);
    EXPECT_EQ(state(), (std::vector<int>{0, 0, 0}));

    app().setTimerStop(nullptr);
    EXPECT_EQ(state(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(OpenMainReducer, 0);
    EXPECT_EQ(ticked(menu), (std::vector<std::string>{"Stop Auto-Save"}));
}

TEST_F(CaptureCommandsTest, CancelledSelectionAutoSaveOpensNoFrameAndTicksNothing) {
    platform::Menu& menu = captureMenu();
    capture_->pushCancel();
    app().setAutoSaveWindowImage(nullptr);
    EXPECT_EQ((std::vector<int>{TimerStop, TimerPause, AutoSaveWindowImage}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(openSelectionFrameCount(), 0u);
    EXPECT_EQ(ticked(menu), std::vector<std::string>{});
}

TEST_F(CaptureCommandsTest, SelectionFrameFloatsTranslucentAndCopiesItsFrame) {
    capture_->pushColour(30, 30, 1, 1, 1);
    app().setAutoSaveWindowImage(nullptr);
    ASSERT_EQ(openSelectionFrameCount(), 1u);
    platform::Window& frame = *selectionFrame(0)->window;
    EXPECT_DOUBLE_EQ(frame.alphaValue(), 0.7);
    EXPECT_EQ(frame.level(), platform::NSStatusWindowLevel);
    EXPECT_TRUE(frame.isVisible());
    frame.setFrame(platform::NSMakeRect(120, 80, 300, 200));
    EXPECT_EQ((std::vector<float>(SelectSizeR, SelectSizeR + 4)), (std::vector<float>{120, 80, 300, 200}));
    frame.setFrameOrigin({10, 20});
    EXPECT_EQ((std::vector<float>(SelectSizeR, SelectSizeR + 4)), (std::vector<float>{10, 20, 300, 200}));
    EXPECT_EQ(TimerPause, 1);
    frame.performClose();
    EXPECT_EQ(TimerPause, 0);
}

TEST_F(CaptureCommandsTest, MissingSelectionFrameInterfaceIsLoggedAndTicksNothing) {
    platform::Menu& menu = captureMenu();
    platform::InterfaceRegistry::shared().remove("AMCopy");
    capture_->pushColour(30, 30, 1, 1, 1);
    platform::LogCapture log;
    app().setAutoSaveWindowImage(nullptr);
    EXPECT_NE(log.text().find("Failed to load AMCopy.nib\n"), std::string::npos);
    EXPECT_EQ(ticked(menu), std::vector<std::string>{});
}

TEST(ScreenGrabCrop, RectangleCountsFromTheBottomAndIsClipped) {
    platform::ImageRGBA image(100, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) image.row(y)[x * 4] = static_cast<uint8_t>(y);
    const float inside[4] = {10, 5, 30, 20};
    auto cut = cropToScreenRect(image, inside);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width, 30);
    EXPECT_EQ(cut->height, 20);
    EXPECT_EQ(cut->at(0, 0)[0], 80 - 25);  // top row of the cut: 25 above the bottom
    const float over[4] = {90, 70, 50, 50};
    cut = cropToScreenRect(image, over);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width, 10);
    EXPECT_EQ(cut->height, 10);
    // Nothing of the rectangle on the image, an empty or a broken one: no image.
    const float outside[4] = {500, 500, 10, 10};
    EXPECT_FALSE(cropToScreenRect(image, outside));
    const float empty[4] = {10, 10, 0, 20};
    EXPECT_FALSE(cropToScreenRect(image, empty));
    const float broken[4] = {std::nanf(""), 0, 10, 10};
    EXPECT_FALSE(cropToScreenRect(image, broken));
}
