// The launch and the settings file: first start, the corrections and derivations the launch
// makes, what a hand-edited or broken file reads as, and when the file is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/phone/fixture.h"
#include "platform/foundation/log.h"

using namespace pulvane;

namespace {

// The launch as the program runs it: the main interface, then the launch steps.
std::unique_ptr<AppDelegate> launch() {
    auto delegate = AppDelegate::loadMainInterface();
    phone::Application::shared().finishLaunching();
    return delegate;
}

std::string fileWith(std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::string text = "{\n";
    for (auto& [k, v] : entries) text += std::string("    ") + k + " = \"" + v + "\";\n";
    return text + "}\n";
}

}  // namespace

class LaunchTest : public PhoneTest {};

TEST_F(LaunchTest, FirstStartWritesEveryKeyWithTheFirstStartValues) {
    auto delegate = launch();
    auto dict = settings::read("Pulvane.txt");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->size(), 21u);
    const std::pair<const char*, const char*> expected[] = {
        {"CH1SoundSWKey", "0"},      {"CH2SoundSWKey", "0"},         {"CH3SoundSWKey", "0"},
        {"CH4SoundSWKey", "1"},      {"HorizontalGridSWKey", "0"},   {"BSMaxOUTSWKey", "1"},
        {"AccelerometerSWKey", "1"}, {"TouchAnimationSWKey", "1"},   {"LowPassFilterSWKey", "1"},
        {"iTuneControlSWKey", "0"},  {"GetBrainRhythmSWKey", "0"},   {"AnimationSpeedKey", "0"},
        {"TouchSpeedKey", "3"},      {"kOpenGLEScolorModeKey", "0"}, {"BSModeAKey", "0"},
        {"BSModeBKey", "0"},         {"customPickerViewSelectKey", "0"}, {"customPickerViewSelect2Key", "5"},
        {"customPickerViewSelect3Key", "5"}, {"kuseWifiSWKey", "1"}, {"krecodingONSWKey", "1"},
    };
    for (auto& [key, value] : expected) EXPECT_EQ(fileValue(key), value) << key;
    EXPECT_EQ(openMode, 2);
    EXPECT_FLOAT_EQ(BSoutGain, 1.0f);
    // The main window: the screen less 55 points, key and visible, holding the menu.
    ASSERT_TRUE(delegate->window);
    EXPECT_EQ(delegate->window->frame(), phone::CGRectMake(0, 0, 320, 425));
    EXPECT_TRUE(delegate->window->isKeyWindow());
    EXPECT_EQ(delegate->navigationController->topViewController()->title(), "Pulvane");
}

// Each row: the file's entries, then what the launch makes of them.
struct FileCase {
    const char* name;
    std::string text;
    int openMode;
    std::vector<std::pair<const char*, std::string>> fileAfter;  // key, value text after launch
    std::function<void()> check;
};

TEST_F(LaunchTest, FileContentsAsTheLaunchReadsThem) {
    const std::vector<FileCase> cases = {
        {"all mode switches off: touch animation on, written back",
         fileWith({{"CH2SoundSWKey", "0"}, {"CH3SoundSWKey", "0"}, {"CH4SoundSWKey", "0"}, {"kuseWifiSWKey", "0"}}),
         2,
         {{"CH4SoundSWKey", "1"}},
         [] { EXPECT_EQ(sound4ON, 1); }},
        {"mesh and touch animation both on: the later switch wins",
         fileWith({{"CH2SoundSWKey", "1"}, {"CH4SoundSWKey", "1"}, {"TouchAnimationSWKey", "1"}}),
         2,
         {},
         [] { EXPECT_EQ(AccelBS, 1); }},
        {"mesh alone: display mode 0 switches the touch animation off",
         fileWith({{"CH2SoundSWKey", "1"}, {"TouchAnimationSWKey", "1"}}),
         0,
         {},
         [] { EXPECT_EQ(AccelBS, 0); }},
        {"BS Max OUT off: values span 0..63",
         fileWith({{"CH4SoundSWKey", "1"}, {"BSMaxOUTSWKey", "0"}}),
         2,
         {},
         [] { EXPECT_FLOAT_EQ(BSoutGain, 0.25f); }},
        {"a missing key and a text without a number read as 0",
         fileWith({{"CH4SoundSWKey", "1"}, {"TouchSpeedKey", "abc"}, {"BSModeBKey", " 2x"}}),
         2,
         {},
         [] {
             EXPECT_EQ(customPickerViewSelect2, 0);  // missing
             EXPECT_FLOAT_EQ(animationTouchSpeed, 0.0f);
             EXPECT_EQ(BSModeB, 2);  // leading number
             EXPECT_EQ(useWifiONX, 0);
         }},
        {"hand-edited rows and modes are kept inside their tables",
         fileWith({{"CH4SoundSWKey", "1"},
                   {"customPickerViewSelectKey", "40"},
                   {"customPickerViewSelect2Key", "6"},
                   {"customPickerViewSelect3Key", "-3"},
                   {"BSModeAKey", "2"},
                   {"BSModeBKey", "9"},
                   {"AnimationSpeedKey", "7"},
                   {"TouchSpeedKey", "-1"},
                   {"kOpenGLEScolorModeKey", "99"}}),
         2,
         {},
         [] {
             EXPECT_EQ(customPickerViewSelect, 7);
             EXPECT_EQ(customPickerViewSelect2, 5);
             EXPECT_EQ(customPickerViewSelect3, 0);
             EXPECT_EQ(BSModeA, 1);
             EXPECT_EQ(BSModeB, 3);
             EXPECT_FLOAT_EQ(animationSpeed, 3.0f);
             EXPECT_FLOAT_EQ(animationTouchSpeed, 0.0f);
             EXPECT_FLOAT_EQ(OpenGLEScolorMode, 5.0f);
         }},
        {"garbage is replaced by the current values",
         "{ this is = not ; a list",
         2,
         {{"CH4SoundSWKey", "1"}, {"TouchSpeedKey", "3"}},
         [] { EXPECT_FLOAT_EQ(animationTouchSpeed, 3.0f); }},
        {"a list that is no dictionary is replaced too", "\"just a string\"", 2, {{"kuseWifiSWKey", "1"}}, [] {}},
        {"an empty file is replaced", "", 2, {{"krecodingONSWKey", "1"}}, [] {}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeSettings(c.text);
        // The shared object's mirrors are not the point here; the values are.
        auto delegate = launch();
        EXPECT_EQ(openMode, c.openMode);
        for (auto& [key, value] : c.fileAfter) EXPECT_EQ(fileValue(key), value) << key;
        c.check();
    }
}

TEST_F(LaunchTest, FloatsAreWrittenAsTheirWholePartAndReadBackAsIt) {
    auto delegate = launch();
    animationSpeed = 2.7f;
    animationTouchSpeed = 1.99f;
    delegate->selectSave();
    EXPECT_EQ(fileValue("AnimationSpeedKey"), "2");
    EXPECT_EQ(fileValue("TouchSpeedKey"), "1");
    animationSpeed = 0;
    delegate->openSetup();
    EXPECT_FLOAT_EQ(animationSpeed, 2.0f);
    EXPECT_EQ(delegate->AnimationSpeed, 2);  // the mirror
}

TEST_F(LaunchTest, DisplayModeZeroStoresTheAnimationSwitchOffAtTheNextWrite) {
    writeSettings(fileWith({{"CH2SoundSWKey", "1"}, {"TouchAnimationSWKey", "1"}}));
    auto delegate = launch();
    phone::Application::shared().resignActive();
    EXPECT_EQ(fileValue("TouchAnimationSWKey"), "0");
}

TEST_F(LaunchTest, LaunchStepsRunInOrderAndTheLinkOrTheAudioPanelComesUp) {
    std::vector<std::string> steps;
    auto& h = AppDelegate::hooks();
    h.makeMainMenu = [&] {
        steps.push_back("menu");
        return std::make_shared<phone::ViewController>();
    };
    h.resetColorXZNb = [&](AppDelegate&, int n) { steps.push_back("colours " + std::to_string(n)); };
    h.applicationRunPulvi = [&](AppDelegate&) { steps.push_back("gl"); };
    h.PulviWiViewX = [&](AppDelegate&) { steps.push_back("link"); };
    h.setupAudioViewController = [&](AppDelegate&, float offset) {
        steps.push_back("audio " + std::to_string(static_cast<int>(offset)));
    };
    {
        auto delegate = launch();
        EXPECT_EQ(steps, (std::vector<std::string>{"menu", "colours 1", "gl", "link"}));
        EXPECT_EQ(phone::Accelerometer::sharedAccelerometer().updateInterval(), 0.01);
        EXPECT_EQ(phone::Accelerometer::sharedAccelerometer().delegate(), delegate.get());
    }
    steps.clear();
    writeSettings(fileWith({{"CH4SoundSWKey", "1"}, {"kuseWifiSWKey", "0"}, {"krecodingONSWKey", "1"}}));
    {
        auto delegate = launch();
        EXPECT_EQ(steps, (std::vector<std::string>{"menu", "colours 1", "gl", "audio 0"}));
    }
    steps.clear();
    writeSettings(fileWith({{"CH4SoundSWKey", "1"}, {"kuseWifiSWKey", "0"}, {"krecodingONSWKey", "0"}}));
    {
        auto delegate = launch();
        EXPECT_EQ(steps, (std::vector<std::string>{"menu", "colours 1", "gl"}));
    }
}

TEST_F(LaunchTest, ResigningWritesTheFileAndComingBackShowsANewAudioPanel) {
    int panels = 0;
    AppDelegate::hooks().setupAudioViewController = [&](AppDelegate&, float) { ++panels; };
    auto delegate = launch();
    EXPECT_EQ(panels, 0);  // the link is on: the panel waits for a connection
    BSModeB = 3;
    phone::Application::shared().resignActive();
    EXPECT_EQ(fileValue("BSModeBKey"), "3");
    EXPECT_EQ(applicationWillResignActiveX, 1);
    phone::Application::shared().becomeActive();
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(applicationWillResignActiveX, 0);
    // Becoming active without having resigned shows nothing.
    delegate->applicationDidBecomeActive(phone::Application::shared());
    EXPECT_EQ(panels, 1);
}

TEST_F(LaunchTest, AFailedWriteKeepsTheValuesAndIsLoggedOnce) {
    // The program's folder cannot be made: a file stands in its place.
    std::filesystem::create_directories(settingsPath().parent_path().parent_path());
    std::ofstream(settingsPath().parent_path()) << "in the way";
    platform::LogCapture log;
    auto delegate = launch();
    BSModeA = 1;
    delegate->selectSave();
    delegate->selectSave();
    EXPECT_EQ(BSModeA, 1);
    const std::string text = log.text();
    EXPECT_NE(text.find("Cannot write the settings file"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cannot write the settings file"), text.rfind("Cannot write the settings file")) << text;
    EXPECT_TRUE(phone::Screen::main().alertHistory().empty());  // nothing is shown
}
