// The "Setup" screen: every switch and slider's value, command and save, the display-mode
// sheet, "Set to Default", and the answers to the other screens' questions.
#include <gtest/gtest.h>


#include "phone/screens/ControlsViewController.h"
#include "phone/screens/cells.h"
#include "tests/phone/fixture.h"
#include "tests/support/phone_capture.h"
#include "tests/support/test_output.h"

using namespace pulvane;

class ControlsTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        AppDelegate::sharedAppDelegate().setLinkOutput(&out_);
    }
    void TearDown() override {
        AppDelegate::sharedAppDelegate().setLinkOutput(nullptr);
        PhoneTest::TearDown();
    }
    std::shared_ptr<ControlsViewController> showScreen() {
        auto screen = std::make_shared<ControlsViewController>();
        nav_ = std::make_shared<phone::NavigationController>(screen);
        window_ = phone::make<phone::Window>(phone::Screen::main().applicationFrame());
        window_->addSubview(nav_->viewShared());
        nav_->view()->setFrame(window_->bounds());
        window_->makeKeyAndVisible();
        return screen;
    }
    // A user's flip of a switch.
    static void flip(phone::Switch* sw) {
        sw->setOn(!sw->isOn());
        sw->sendActionsForControlEvents(phone::ControlEventValueChanged);
    }
    std::vector<int> commands() const {
        std::vector<int> values;
        for (auto& r : out_.withIndex(13)) values.push_back(r[2]);
        return values;
    }

    CapturingLinkOutput out_;
    std::shared_ptr<phone::NavigationController> nav_;
    std::shared_ptr<phone::Window> window_;
};

TEST_F(ControlsTest, EverySwitchSetsItsValueSendsItsCommandAndSaves) {
    struct Case {
        int number;
        int* value;
        const char* key;
        int start;
        int command;   // -1: none
        bool atOnce;   // the file is written at once, else on leaving
        const char* alert;  // or null
    };
    const Case cases[] = {
        {1, &sound1ON, "CH1SoundSWKey", 0, -1, false, nullptr},
        {5, &horizontalgridON, "HorizontalGridSWKey", 0, -1, true, nullptr},
        {6, &sendMessageON, "BSMaxOUTSWKey", 1, 80, true, nullptr},
        {6, &sendMessageON, "BSMaxOUTSWKey", 0, 81, true, nullptr},
        {7, &accelerationONX, "AccelerometerSWKey", 1, -1, true, nullptr},
        {8, &AccelBS, "TouchAnimationSWKey", 0, -1, true, nullptr},
        {9, &accelerationLowPassONX, "LowPassFilterSWKey", 1, -1, true, nullptr},
        {10, &iTuneControlONX, "iTuneControlSWKey", 0, 83, true, nullptr},
        {10, &iTuneControlONX, "iTuneControlSWKey", 1, 82, true, nullptr},
        {11, &getBrinRhythmONX, "GetBrainRhythmSWKey", 0, 85, true, nullptr},
        {11, &getBrinRhythmONX, "GetBrainRhythmSWKey", 1, 84, true, nullptr},
        {12, &useWifiONX, "kuseWifiSWKey", 1, -1, true, "Wifi Mode"},
        {14, &recodingON, "krecodingONSWKey", 0, -1, true, "Recording Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(c.start ? " on" : " off"));
        std::filesystem::remove(settingsPath());
        out_.records.clear();
        phone::Screen::main().reset();
        *c.value = c.start;
        auto screen = showScreen();
        phone::Switch* sw = screen->switchCtl(c.number);
        EXPECT_EQ(sw->isOn(), c.start != 0);
        EXPECT_EQ(sw->frame().size, (phone::Size{94, 27}));
        flip(sw);
        const std::string expected = c.start ? "0" : "1";
        EXPECT_EQ(*c.value, 1 - c.start);
        EXPECT_EQ(fileValue(c.key), c.atOnce ? expected : "?");
        EXPECT_EQ(commands(), c.command < 0 ? std::vector<int>{} : std::vector<int>{c.command});
        if (c.number == 6) {
            EXPECT_EQ(BSoutGain, c.start ? 0.25f : 1.0f);
        }
        const auto& alerts = phone::Screen::main().alertHistory();
        if (c.alert) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, c.alert);
            EXPECT_EQ(alerts[0].message, "Need to Re-Run Application");
            EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Continue"});
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        screen->viewWillDisappear(false);
        EXPECT_EQ(fileValue(c.key), expected);
    }
}

TEST_F(ControlsTest, TheSlidersSetTheirValuesAndTheSpeedsTellTheTouchScreens) {
    animationSpeed = 1;
    animationTouchSpeed = 2;
    OpenGLEScolorMode = 4;
    auto screen = showScreen();
    screen->view();
    EXPECT_EQ(screen->sliderCtl()->value(), 1.0f);
    EXPECT_EQ(screen->customSlider()->value(), 2.0f);
    EXPECT_EQ(screen->sliderCtlAX()->value(), 4.0f);
    EXPECT_EQ(screen->sliderCtl()->maximumValue(), 3.0f);
    EXPECT_EQ(screen->sliderCtlAX()->maximumValue(), 5.0f);
    EXPECT_EQ(screen->sliderCtl()->frame().size, (phone::Size{120, 7}));
    int posted = 0;
    platform::NotificationCenter::defaultCenter().addObserver(this, "needUpdatSliderNotification",
                                                              [&](const platform::Notification& n) {
                                                                  if (n.object == screen.get()) ++posted;
                                                              });
    screen->sliderCtl()->slideTo(2.5f);
    screen->customSlider()->slideTo(0.5f);
    EXPECT_EQ(animationSpeed, 2.5f);
    EXPECT_EQ(animationTouchSpeed, 0.5f);
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(fileValue("AnimationSpeedKey"), "?");  // the speeds save on leaving
    screen->sliderCtlAX()->slideTo(9);
    EXPECT_EQ(OpenGLEScolorMode, 5.0f);
    EXPECT_NE(fileValue("kOpenGLEScolorModeKey"), "?");
    EXPECT_EQ(fileValue("kOpenGLEScolorModeKey"), "5");
    screen->viewWillDisappear(false);
    EXPECT_EQ(fileValue("AnimationSpeedKey"), "2");  // the file keeps whole numbers
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_TRUE(commands().empty());
}

TEST_F(ControlsTest, TheDisplayModeSheetKeepsExactlyOneModeOn) {
    struct Case {
        const char* name;
        std::array<int, 3> before;
        int number;  // switch 2, 3 or 4
        const char* answer;
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {"OpenGLES Mode on, OK", {0, 0, 1}, 2, "OK", {1, 0, 0}},
        {"Touch Animation only off, OK", {0, 0, 1}, 4, "OK", {1, 0, 0}},
        {"mix off, OK", {0, 1, 0}, 3, "OK", {0, 0, 1}},
        {"OpenGLES Mode off, OK", {1, 0, 0}, 2, "OK", {0, 0, 1}},
        // Cancel keeps all three as they were, the mix mode too.
        {"OpenGLES Mode on while mix, Cancel", {0, 1, 0}, 2, "Cancel", {0, 1, 0}},
        {"Touch Animation only off, Cancel", {0, 0, 1}, 4, "Cancel", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settingsPath());
        phone::Screen::main().reset();
        sound2ON = c.before[0];
        sound3ON = c.before[1];
        sound4ON = c.before[2];
        auto screen = showScreen();
        flip(screen->switchCtl(c.number));
        ASSERT_NE(screen->sheet(), nullptr);
        ASSERT_TRUE(screen->sheet()->isVisible());
        EXPECT_EQ(screen->sheet()->title(), "Need to Re-Run Application");
        EXPECT_EQ(screen->sheet()->buttonTitleAtIndex(0), "OK");
        EXPECT_EQ(screen->sheet()->destructiveButtonIndex(), 0);
        EXPECT_EQ(screen->sheet()->buttonTitleAtIndex(1), "Cancel");
        EXPECT_EQ(fileValue("CH2SoundSWKey"), "?");
        ASSERT_TRUE(screen->sheet()->tapButtonTitled(c.answer));
        EXPECT_FALSE(screen->sheet()->isVisible());
        EXPECT_EQ((std::array<int, 3>{sound2ON, sound3ON, sound4ON}), c.after);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(screen->switchCtl(2 + k)->isOn(), c.after[k] != 0) << k;
        EXPECT_EQ(fileValue("CH2SoundSWKey"), std::to_string(c.after[0]));
        EXPECT_EQ(fileValue("CH4SoundSWKey"), std::to_string(c.after[2]));
    }
}

TEST_F(ControlsTest, SetToDefaultGivesTheDefaultsAndSendsNothing) {
    AccelBS = 1;
    sound1ON = 1;
    customPickerViewSelect = 6;
    customPickerViewSelect2 = 0;
    customPickerViewSelect3 = 1;
    BSModeA = 1;
    BSoutGain = 0.25f;
    animationTouchSpeed = 1;
    animationImagesON = 1;
    auto screen = showScreen();
    screen->view();
    flip(screen->switchCtl(13));
    EXPECT_EQ(animationImagesON, 0);
    EXPECT_EQ(AccelBS, 0);
    EXPECT_EQ(sound1ON, 0);
    EXPECT_EQ(sound4ON, 1);
    EXPECT_EQ(customPickerViewSelect, 0);
    EXPECT_EQ(customPickerViewSelect2, 5);
    EXPECT_EQ(customPickerViewSelect3, 5);
    EXPECT_EQ(BSModeA, 0);
    EXPECT_EQ(BSoutGain, 1.0f);
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(screen->switchCtl(8)->isOn());
    EXPECT_TRUE(screen->switchCtl(4)->isOn());
    EXPECT_EQ(screen->customSlider()->value(), 3.0f);
    EXPECT_EQ(fileValue("TouchAnimationSWKey"), "0");
    ASSERT_EQ(phone::Screen::main().alertHistory().size(), 1u);
    EXPECT_EQ(phone::Screen::main().alertHistory()[0].title, "Set to Default");
}

TEST_F(ControlsTest, TheSharedInstanceAnswersFromTheSettings) {
    auto& shared = ControlsViewController::sharedControlsViewController();
    sound1ON = 1;
    sound3ON = 0;
    EXPECT_EQ(shared.getSoundONOFF(3), 1);  // the one sound switch, not display mode 1
    sound1ON = 0;
    sound3ON = 1;
    EXPECT_EQ(shared.getSoundONOFF(1), 0);
    horizontalgridON = 1;
    EXPECT_EQ(shared.getHolizaontalGridONOFF(), 1);
    shared.accelerationON(0);
    EXPECT_EQ(shared.accelerometerONSW(), 0);
    shared.accelerationToBSON(1);
    EXPECT_EQ(AccelBS, 1);
}

TEST_F(ControlsTest, TheTableHasNineteenTwoRowSectionsWithTheirTexts) {
    auto screen = showScreen();
    auto* table = screen->myTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "controls-screen.png"), 2.0));
    EXPECT_EQ(table->style(), phone::TableViewStyle::Grouped);
    EXPECT_EQ(screen->title(), "Setup");
    EXPECT_EQ(screen->numberOfSectionsInTableView(*table), 19);
    EXPECT_EQ(screen->tableView_titleForHeaderInSection(*table, 2), "BS Max OUT");
    auto name = std::dynamic_pointer_cast<DisplayCell>(screen->tableView_cellForRowAtIndexPath(*table, {2, 0}));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->nameLabel()->text(), "BS OUT : 0..255");
    EXPECT_EQ(name->view(), screen->switchCtl(6));
    auto source = std::dynamic_pointer_cast<SourceCell>(screen->tableView_cellForRowAtIndexPath(*table, {13, 1}));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sourceLabel()->text(), "Touch Animation only Mode: Need to re-Run Application");
    EXPECT_EQ(screen->tableView_heightForRowAtIndexPath(*table, {0, 0}), 50);
    EXPECT_EQ(screen->tableView_heightForRowAtIndexPath(*table, {0, 1}), 22);
    EXPECT_EQ(screen->controlOfSection(9), screen->customSlider());
    EXPECT_EQ(screen->controlOfSection(17), screen->switchCtl(13));
    flip(screen->switchCtl(2));
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "controls-sheet.png"), 2.0));
}
