// The main menu and the main screen on the virtual clock: the menu's entries and
// notifications, the board and its flips, sounds, releases, the toolbars, leaving display
// mode 0, and the gestures' records, mesh rotation and scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "phone/screens/MainViewController.h"
#include "tests/phone/fixture.h"
#include "tests/support/phone_capture.h"
#include "tests/support/test_output.h"

using namespace pulvane;

namespace {

enum class Mode { Mesh, MeshAndBoard, Board };

}  // namespace

class MainMenuTest : public PhoneTest {
  protected:
    void TearDown() override {
        MainViewController::urlOpener() = savedOpener_;
        delegate_.reset();
        resetMainScreenValues();
        PhoneTest::TearDown();
    }
    // Launches with a display mode; "Use Wifi" decides the transport toolbar in mode 0.
    void launch(Mode mode, bool wifi = false, bool sound = true) {
        resetMainScreenValues();
        const char* on[3] = {"0", "0", "0"};
        on[static_cast<int>(mode)] = "1";
        std::string text = "{\n";
        for (auto [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"CH1SoundSWKey", sound ? "1" : "0"},
                 {"CH2SoundSWKey", on[0]},
                 {"CH3SoundSWKey", on[1]},
                 {"CH4SoundSWKey", on[2]},
                 {"kuseWifiSWKey", wifi ? "1" : "0"},
                 {"BSMaxOUTSWKey", "1"}})
            text += std::string("    ") + k + " = \"" + v + "\";\n";
        writeSettings(text + "}\n");
        registerMainMenu();
        delegate_ = AppDelegate::loadMainInterface();
        delegate_->setLinkOutput(&out_);
        menu_ = std::dynamic_pointer_cast<MainViewController>(
            std::shared_ptr<phone::ViewController>(delegate_->navigationController->viewControllers().front()));
        ASSERT_NE(menu_, nullptr);
        MainViewController::urlOpener() = [this](const std::string& a) { opened_.push_back(a); };
    }
    // The navigation controller's view on the screen, as the launch shows it.
    void show() {
        delegate_->window = std::make_shared<phone::Window>(phone::Screen::main().bounds());
        delegate_->window->addSubview(delegate_->navigationController->viewShared());
        delegate_->window->makeKeyAndVisible();
    }
    phone::ViewController* top() const { return delegate_->navigationController->topViewController(); }
    phone::ViewController* entry(int i) const { return menu_->menuList()[static_cast<size_t>(i)].viewController.get(); }
    void backToMenu() { delegate_->navigationController->popToRootViewControllerAnimated(false); }
    phone::Touch touch(double x, double y, int finger = 0, int taps = 1) {
        phone::Touch t;
        t.finger = finger;
        t.location = {x, y};
        t.tapCount = taps;
        return t;
    }
    // The values sent on one index since the last call.
    std::vector<int> sent(int index) {
        std::vector<int> values;
        for (auto& r : out_.withIndex(index)) values.push_back(r[2]);
        return values;
    }

    std::unique_ptr<AppDelegate> delegate_;
    std::shared_ptr<MainViewController> menu_;
    CapturingLinkOutput out_;
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> savedOpener_ = MainViewController::urlOpener();
};

TEST_F(MainMenuTest, EveryEntryAndNotificationOpensItsScreenAndComesBackToPulvane) {
    launch(Mode::Board);
    const std::vector<std::string> titles = {
        "Back to Pulvane", "Pulvane Help", "Zoz uVevud ER Download", "Xelo4 information", "Tandor Inc.",
        "PulviWi",         "TesmoTouch1",  "TesmoTouch2",            "TesmoTouch3",       "TesmoTouch4",
        "TesmoTouch8",     "Pulvane Type", "Control",                "Brain Rhythm",      "Controll Setup",
        "Channel & BS",    "ImagesTitle",  "Metronome",              "Lines"};
    ASSERT_EQ(menu_->menuList().size(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(menu_->menuList()[i].title, titles[i]);
        menu_->tableView_didSelectRow(static_cast<int>(i));
        EXPECT_EQ(top(), entry(static_cast<int>(i)));
        // The screens of their own carry their own titles; the others are titled by the menu.
        const std::map<size_t, std::string> ownTitles = {
            {0, "Control"},        {1, "Tandor Inc."},    {2, "Mac Download"},   {3, "Xelo4 web"},
            {4, "Tandor Inc."},    {5, "Pulvi Wi connection"}, {6, "Tesmo 1 Touch"}, {7, "Tesmo 2 Touch"},
            {8, "Tesmo 3 Touch"},  {9, "Tesmo 4 Touch"},  {10, "Tesmo 8 Touch"}, {12, "Control"},
            {14, "Setup"},         {15, "Touch & Channel"},
        };
        EXPECT_EQ(top()->title(), ownTitles.count(i) ? ownTitles.at(i) : titles[i]);
        backToMenu();
    }
    ASSERT_TRUE(menu_->navigationItem().backBarButtonItem);
    EXPECT_EQ(menu_->navigationItem().backBarButtonItem->title(), "Pulvane");

    customPickerViewSelect = 7;  // the "Touch" picker's last row: the drawing screen
    const int expected[11] = {0, 1, 13, 15, 8, 9, 10, 11, 12, 13, 14};
    for (int n = 0; n < 11; ++n) {
        SCOPED_TRACE(kSelectionNotifications[n]);
        platform::NotificationCenter::defaultCenter().post(kSelectionNotifications[n]);
        EXPECT_EQ(top(), entry(expected[n]));
        backToMenu();
    }
    // The same screen object each time: the menu keeps it.
    menu_->oneOfSelection(6);
    phone::ViewController* first = top();
    backToMenu();
    menu_->oneOfSelection(6);
    EXPECT_EQ(top(), first);
    backToMenu();
    // A row outside the menu (only an edited settings file gives one) opens nothing.
    customPickerViewSelect = 40;
    platform::NotificationCenter::defaultCenter().post(kSelectionNotifications[2]);
    EXPECT_EQ(top(), menu_.get());
}

TEST_F(MainMenuTest, TheBoardIsPlacedFromTheViewCentre) {
    launch(Mode::Board);
    EXPECT_EQ(menu_->view()->frame(), phone::CGRectMake(0, 20, 320, 460));
    EXPECT_EQ(menu_->tile(1)->frame(), phone::CGRectMake(105, 20, 100, 100));
    EXPECT_EQ(menu_->tile(2)->frame(), phone::CGRectMake(10, 90, 80, 80));
    EXPECT_EQ(menu_->tile(3)->frame(), phone::CGRectMake(230, 90, 80, 80));
    // Pieces centred on C + offset, C the view's centre in its superview (160, 250), and
    // scaled about it.
    const struct {
        int n;
        double cx, cy, scale;
    } pieces[] = {{1, 160, 70, 0.8}, {3, 50, 130, 0.6}, {5, 270, 130, 0.6},
                  {7, 160, 290, 0.6}, {8, 80, 320, 0.6}, {9, 240, 320, 0.6}};
    for (auto& p : pieces) {
        SCOPED_TRACE(p.n);
        const phone::Rect f = menu_->piece(p.n)->frame();
        EXPECT_DOUBLE_EQ(f.origin.x + f.size.width / 2, p.cx);
        EXPECT_DOUBLE_EQ(f.origin.y + f.size.height / 2, p.cy);
        EXPECT_DOUBLE_EQ(f.size.width, 100 * p.scale);
    }
    EXPECT_EQ(menu_->piece(10), nullptr);
    // The screen toolbar 88 + 165 points above the bottom.
    ASSERT_NE(menu_->buttonBar(), nullptr);
    EXPECT_EQ(menu_->buttonBar()->frame(), phone::CGRectMake(0, 207, 320, 44));
    EXPECT_EQ(menu_->buttonBarSegmentedControl()->numberOfSegments(), 7);
}

TEST_F(MainMenuTest, TilesFlipOnTheBeatAndOnATouch) {
    launch(Mode::MeshAndBoard);
    ASSERT_TRUE(menu_->timerRunning());
    platform::RunLoop::main().advance(20.0);  // ten ticks
    std::vector<int> tile1, tiles23;
    for (auto& f : menu_->flips()) {
        if (f.tile == 1) {
            tile1.push_back(1);
            EXPECT_FLOAT_EQ(f.duration, 2.0f);
        } else {
            tiles23.push_back(f.tile);
            EXPECT_FLOAT_EQ(f.duration, 4.0f);
        }
    }
    EXPECT_EQ(tile1.size(), 10u);
    // Third tick, then every second one: ticks 3, 5, 7, 9.
    EXPECT_EQ(tiles23, (std::vector<int>{2, 3, 2, 3, 2, 3, 2, 3}));
    EXPECT_TRUE(menu_->tileShowsFront(1));  // an even number of flips
    EXPECT_TRUE(menu_->tileShowsFront(2));
    // A touch on piece 1 flips tile 1 at once, quickly, from the left (front showing).
    menu_->touchesBegan({touch(160, 50)});
    ASSERT_EQ(menu_->flips().back().tile, 1);
    EXPECT_FLOAT_EQ(menu_->flips().back().duration, 0.5f);
    EXPECT_TRUE(menu_->flips().back().fromLeft);
    EXPECT_FALSE(menu_->tileShowsFront(1));
    // Leaving the screen stops the beat, coming back starts it.
    menu_->viewWillDisappear(false);
    EXPECT_FALSE(menu_->timerRunning());
    menu_->viewWillAppear(false);
    EXPECT_TRUE(menu_->timerRunning());
}

TEST_F(MainMenuTest, TouchesPlayThePiecesSoundsThroughTheSoundSwitch) {
    launch(Mode::Board);
    // The tiles' pieces are tested with their frames inside the tiles.
    menu_->touchesBegan({touch(40, 40)});
    EXPECT_EQ(menu_->soundsPlayed(), (std::vector<int>{2, 4, 2}));
    menu_->touchesBegan({touch(90, 90)});
    EXPECT_EQ(menu_->soundsPlayed(), (std::vector<int>{2, 4, 2, 2}));
    menu_->touchesBegan({touch(160, 270)});  // piece 7
    EXPECT_EQ(menu_->soundsPlayed().back(), 3);
    sound1ON = 0;
    const size_t before = menu_->soundsPlayed().size();
    menu_->touchesBegan({touch(160, 50)});  // piece 1: flips but plays nothing
    EXPECT_EQ(menu_->soundsPlayed().size(), before);
    EXPECT_FALSE(menu_->tileShowsFront(1));
}

TEST_F(MainMenuTest, ReleasesOpenScreensAfterAPauseThatLetsRecordsLeave) {
    launch(Mode::Board);
    customPickerViewSelect = 2;
    const struct {
        double x, y;
        int entry;
    } screens[] = {{160, 50, 8}, {50, 110, 15}, {270, 110, 14}};
    for (auto& c : screens) {
        SCOPED_TRACE(c.entry);
        menu_->touchesEnded({touch(c.x, c.y)});
        EXPECT_EQ(top(), menu_.get());
        // The link keeps sending during the pause.
        out_.records.clear();
        AppDelegate::sharedAppDelegate().activateViewNewX(0, 1, 9);
        EXPECT_EQ(out_.records.size(), 1u);
        platform::RunLoop::main().advance(0.31);
        EXPECT_EQ(top(), entry(c.entry));
        backToMenu();
    }
    setenv("PULVANE_WEB_BASE", "http://pages.test/site", 1);
    menu_->touchesEnded({touch(160, 270)});
    menu_->touchesEnded({touch(80, 300)});
    menu_->touchesEnded({touch(240, 300)});
    unsetenv("PULVANE_WEB_BASE");
    EXPECT_EQ(opened_, (std::vector<std::string>{"http://pages.test/site/Pulvane.html", "http://pages.test/site/DownLoad.html",
                                                 "http://pages.test/site/Xelo4.html"}));
    platform::RunLoop::main().advance(1.0);
    EXPECT_EQ(top(), menu_.get());
}

TEST_F(MainMenuTest, ScreenToolbarOpensTheTouchScreens) {
    launch(Mode::Board);
    customPickerViewSelect = 1;
    const int entries[7] = {7, 6, 7, 8, 9, 10, 12};
    for (int s = 0; s < 7; ++s) {
        SCOPED_TRACE(s);
        menu_->togglePickers(s);
        EXPECT_EQ(top(), entry(entries[s]));
        backToMenu();
    }
    // A touch on the toolbar's last segment goes through the control.
    show();
    const phone::Rect bar = menu_->buttonBarSegmentedControl()->frameOnScreen();
    phone::Screen::main().tap({bar.origin.x + bar.size.width - 5, bar.origin.y + 10});
    EXPECT_EQ(top(), entry(12));
}

TEST_F(MainMenuTest, TransportToolbarSendsSixCommandsOnTheCommandChannel) {
    launch(Mode::Mesh, /*wifi=*/true);
    ASSERT_NE(menu_->buttonBar(), nullptr);
    EXPECT_EQ(menu_->buttonBar()->frame().origin.y, -3);
    BSModeA = 1;
    BSModeB = 3;  // the channel picker does not matter: nibble 1
    for (int s = 0; s < 6; ++s) menu_->togglePickers2(s);
    ASSERT_EQ(out_.records.size(), 6u);
    EXPECT_EQ(sent(13), (std::vector<int>{6, 2, 7, 4, 3, 5}));
    for (auto& r : out_.records) EXPECT_EQ(r[1] >> 4, 1);
}

TEST_F(MainMenuTest, MeshModeWithoutTheLinkHasNoToolbarAndADetailButton) {
    launch(Mode::Mesh);
    EXPECT_EQ(menu_->buttonBar(), nullptr);
    ASSERT_TRUE(menu_->navigationItem().rightBarButtonItem);
    // Without the OpenGL ES view the detail button does nothing.
    menu_->navigationItem().rightBarButtonItem->tap();
    EXPECT_TRUE(phone::Screen::main().alertHistory().empty());
}

TEST_F(MainMenuTest, LeavingMeshModeAsksOnceAndThenWarnsOnEveryReturn) {
    launch(Mode::Mesh);
    OpenGLESon = 1;
    std::vector<std::string> posted;
    platform::NotificationCenter::defaultCenter().addObserver(this, "needdeallocNotification",
                                                              [&](const platform::Notification& n) { posted.push_back(n.name); });
    menu_->navigationItem().rightBarButtonItem->tap();
    // The question is a sheet over the main view, its "OK" the destructive button.
    EXPECT_TRUE(phone::Screen::main().alertHistory().empty());
    ASSERT_NE(menu_->sheet(), nullptr);
    phone::ActionSheet& sheet = *menu_->sheet();
    EXPECT_EQ(sheet.title(), "This Setup Operation Need to Re-Run Application");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.superview(), menu_->view());
    EXPECT_EQ(sheet.numberOfButtons(), 2);
    EXPECT_EQ(sheet.buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(sheet.destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet.buttonTitleAtIndex(1), "Cancel");
    EXPECT_EQ(sheet.cancelButtonIndex(), 1);
    menu_->navigationItem().rightBarButtonItem->tap();  // one question at a time
    EXPECT_EQ(menu_->sheet(), &sheet);
    ASSERT_TRUE(sheet.tapButtonTitled("OK"));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(posted, std::vector<std::string>{"needdeallocNotification"});
    EXPECT_EQ(fromOpenGLESon, 1);
    EXPECT_EQ(top(), entry(14));  // the settings screen
    const size_t alerts = phone::Screen::main().alertHistory().size();
    menu_->navigationItem().rightBarButtonItem->tap();  // nothing more
    EXPECT_EQ(phone::Screen::main().alertHistory().size(), alerts);
    for (int i = 0; i < 2; ++i) {
        menu_->viewWillAppear(false);
        EXPECT_EQ(phone::Screen::main().alertHistory().back().title, "!!!!!!!!!!");
        EXPECT_EQ(phone::Screen::main().alertHistory().back().message, "Need to Re-start Application");
    }
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(MainMenuTest, CancellingTheReRunSheetStaysInMeshModeAndAsksAgainNextTime) {
    launch(Mode::Mesh);
    OpenGLESon = 1;
    menu_->navigationItem().rightBarButtonItem->tap();
    ASSERT_NE(menu_->sheet(), nullptr);
    ASSERT_TRUE(menu_->sheet()->tapButtonTitled("Cancel"));
    EXPECT_EQ(fromOpenGLESon, 0);
    EXPECT_FALSE(menu_->sheet()->isVisible());
    menu_->navigationItem().rightBarButtonItem->tap();
    ASSERT_NE(menu_->sheet(), nullptr);
    EXPECT_TRUE(menu_->sheet()->isVisible());
}

TEST_F(MainMenuTest, DoubleAndTripleTapsStepTheMeshModes) {
    launch(Mode::Board);
    std::vector<float> colours;
    for (int i = 0; i < 4; ++i) {
        menu_->touchesBegan({touch(300, 400, 0, 2)});
        colours.push_back(OpenGLEScolorMode);
    }
    EXPECT_EQ(colours, (std::vector<float>{1, 2, 3, 0}));
    std::vector<int> images, told;
    MainViewController::inputImageOutputN() = [&](int m) { told.push_back(m); };
    for (int i = 0; i < 10; ++i) {
        menu_->touchesBegan({touch(300, 400, 0, 3)});
        images.push_back(inputImageOutput);
    }
    MainViewController::inputImageOutputN() = {};
    EXPECT_EQ(images, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
    EXPECT_EQ(told, images);
}

TEST_F(MainMenuTest, DragSendsTheVerticalValueByDisplayMode) {
    struct Case {
        Mode mode;
        double ey;
        int value;
    };
    const Case cases[] = {{Mode::MeshAndBoard, 380, 255}, {Mode::MeshAndBoard, 260, 0}, {Mode::Board, 70, 255},
                          {Mode::Board, 325, 0},          {Mode::Board, 400, 0},        {Mode::Mesh, 70, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ey);
        launch(c.mode);
        touchCountEnd1 = {100, c.ey};
        out_.records.clear();
        menu_->touchesMoved({touch(100, c.ey + 10)});
        EXPECT_EQ(sent(1), std::vector<int>{c.value});
        EXPECT_TRUE(sent(2).empty());
        EXPECT_DOUBLE_EQ(touchCountEnd1.y, c.ey + 10);
        delegate_.reset();
        menu_.reset();
    }
}

TEST_F(MainMenuTest, DragStepsRotationAndTheFirstDragFromTheOrigin) {
    launch(Mode::Board);
    // The first drag compares with (0, 0) and sends that point's values.
    menu_->touchesMoved({touch(100, 100)});
    EXPECT_EQ(sent(1), std::vector<int>{255});  // y 0 - 70 clipped to 0, inverted
    EXPECT_EQ(sent(2), std::vector<int>{0});    // x 0 - 35 clipped
    EXPECT_EQ(touchCountEnd1, phone::CGPointMake(100, 100));
    out_.records.clear();
    menu_->touchesMoved({touch(105, 105)});  // exactly 5: nothing
    EXPECT_TRUE(out_.records.empty());
    menu_->touchesMoved({touch(105.5, 100)});  // 5.5 on x only
    EXPECT_TRUE(sent(1).empty());
    EXPECT_EQ(sent(2), std::vector<int>{65});  // from E.x = 100 before the move
    EXPECT_DOUBLE_EQ(touchCountEnd1.x, 105.5);
    // Small steps turn the mesh by a third of the step; 20 points left or up stop it.
    touchCountEnd1 = {100, 100};
    menu_->touchesMoved({touch(97, 94)});
    EXPECT_FLOAT_EQ(XRotationMout, 1.0f);
    EXPECT_FLOAT_EQ(YRotationMout, 2.0f);
    touchCountEnd1 = {100, 100};
    menu_->touchesMoved({touch(80, 100)});
    EXPECT_EQ(XRotationMout, 0.0f);
    EXPECT_EQ(YRotationMout, 0.0f);
    // A release stores the first finger's point.
    menu_->touchesEnded({touch(300, 440)});
    EXPECT_EQ(touchCountEnd1, phone::CGPointMake(300, 440));
}

TEST_F(MainMenuTest, DragValuesFollowTheGain) {
    launch(Mode::Board);
    BSoutGain = 0.25f;
    EXPECT_EQ(MainViewController::Yclip(0), 63);
    EXPECT_EQ(MainViewController::Xclip(255), 63);
    EXPECT_EQ(MainViewController::Xclip(-4), 0);
    EXPECT_EQ(MainViewController::Yclip(1000), 0);
}

TEST_F(MainMenuTest, PinchSizeSetsTheSceneScale) {
    const struct {
        double size;
        float scale;
    } cases[] = {{19, 1.0f}, {20, 0.2f}, {150, 1.5f}, {400, 4.0f}, {401, 1.0f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_FLOAT_EQ(sceneScaleForSize(c.size), c.scale);
    }
    launch(Mode::Board);
    // Two fingers: down at (100, 100) and (200, 200), the first ended at (150, 100), the
    // second moves to (200, 300): 50 + 0 + 0 + 100.
    menu_->touchesBegan({touch(100, 100, 0), touch(200, 200, 1)});
    menu_->touchesEnded({touch(150, 100, 0)});
    menu_->touchesMoved({touch(200, 300, 1)});
    EXPECT_FLOAT_EQ(kTeapotScale, 1.5f);
    EXPECT_EQ(XRotationMout, 0.0f);
}

TEST_F(MainMenuTest, MainScreenPictures) {
    const struct {
        Mode mode;
        bool wifi;
        const char* file;
    } shots[] = {{Mode::Board, false, "main-mode2.png"}, {Mode::Mesh, true, "main-mode0.png"}};
    for (auto& s : shots) {
        launch(s.mode, s.wifi);
        show();
        EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", s.file)));
        delegate_->window->removeFromSuperview();
        delegate_.reset();
        menu_.reset();
    }
}
