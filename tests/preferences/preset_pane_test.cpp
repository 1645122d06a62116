// The preset pane: the presets by channel count, the channel notifications, the files it
// opens and saves, and the save the auto-save worker asks for.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/preferences/SetPreSet.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "desktop/preferences/hooks.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/transport/SetPortView.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "tests/preferences/fixture.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

using P = SetPreSet;

class PresetPane : public PreferencesTest {
  protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        // One folder per test: CTest runs the tests side by side.
        folder = testOutputFolder("preferences") /
                 (std::string("prefs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        savedFolder = documentHooks().preferencesFolder;
        documentHooks().preferencesFolder = [this] { return folder.string(); };
        DeviceConfig = 1;
        // The process's first set-up: the two "all" presets over the initial switches.
        firstTimeOpenpreference = 1;
        setEEGneurofeedbackX = setEEGneurofeedbackSaveX = 0;
        setDeviceportsetupX = 0;
        setRecordingmodeX = 0;
        setDisableAutoPortSetupWhenOpenX = setDisableMultiApModeWhenOpenX = 0;
        setAutoPortSetupWhenOpenFileSaveX = setMultiApModeWhenOpenFileSaveX = 0;
        P::sharedSetPreSet().init();
    }
    void TearDown() override {
        documentHooks().preferencesFolder = savedFolder;
        DeviceConfig = 1;
        PreferencesTest::TearDown();
    }
    static std::vector<int> channels(P::Side side) {
        return {P::switchValue(side, P::kBrainDataCH1), P::switchValue(side, P::kBrainDataCH2),
                P::switchValue(side, P::kBrainDataCH3), P::switchValue(side, P::kBrainDataCH4)};
    }
    // Every section switch of a side other than the presets and the channels.
    static std::vector<int> sections(P::Side side) {
        std::vector<int> out;
        for (int s = P::kDisplay; s < P::kSectionCount; ++s)
            out.push_back(P::switchValue(side, P::Section(s)));
        return out;
    }
    // Sections (from kDisplay on) set to `on`, with the listed exceptions.
    static std::vector<int> allBut(int on, std::vector<std::pair<P::Section, int>> exceptions) {
        std::vector<int> out(P::kSectionCount - P::kDisplay, on);
        for (auto [s, v] : exceptions) out[s - P::kDisplay] = v;
        return out;
    }
    fs::path folder;
    std::function<std::string()> savedFolder;
};

}  // namespace

TEST_F(PresetPane, TheFirstSetUpTurnsTheAllPresetsOnForTheDevicesChannels) {
    EXPECT_EQ(channels(P::kLoad), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(channels(P::kSave), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(setEEGneurofeedbackX, 0);
    EXPECT_EQ(setEEGneurofeedbackSaveX, 0);
    EXPECT_EQ(setDeviceportsetupX, 0);
    EXPECT_EQ(setRecordingmodeX.load(), 0);
    EXPECT_EQ(setMaxrecordingtimeX, 1);
    EXPECT_EQ(setAllX, 1);
    EXPECT_EQ(setAllSaveX, 1);
    EXPECT_EQ(P::sharedSetPreSet().outputPath(), kAllPreferencesFileName);
    EXPECT_EQ(firstTimeOpenpreference, 0);
}

TEST_F(PresetPane, PresetsFollowTheChannelCount) {
    struct Case {
        const char* name;
        int deviceConfig;
        void (SetPreSet::*preset)(int);
        int on;
        P::Side side;
        std::vector<int> channels;
        std::vector<int> sections;
    };
    const Case cases[] = {
        {"all off",
         1,
         &P::setAll,
         0,
         P::kLoad,
         {0, 0, 0, 0},
         allBut(0, {{P::kMaxrecordingtime, 1}, {P::kEEGneurofeedback, 0}, {P::kSoundSetupWindow, 1}})},
        {"preferences only",
         3,
         &P::setPreferenceOnly,
         1,
         P::kLoad,
         {0, 0, 0, 0},
         allBut(1, {{P::kDeviceportsetup, 0},
                    {P::kRecordingmode, 0},
                    {P::kAutoPortSetupWhenOpen, 0},
                    {P::kEEGneurofeedback, 0},
                    {P::kMultiApModeWhenOpen, 0}})},
        {"brain data only, three channels",
         2,
         &P::setBrainDataOnly,
         1,
         P::kLoad,
         {1, 1, 1, 0},
         allBut(0, {{P::kMaxrecordingtime, 1}, {P::kEEGneurofeedback, 0}, {P::kSoundSetupWindow, 1}})},
        {"all, four channels, saving",
         3,
         &P::setAllSave,
         1,
         P::kSave,
         {1, 1, 1, 1},
         allBut(1,
                {{P::kEEGneurofeedback, 0}, {P::kAutoPortSetupWhenOpen, 0}, {P::kMultiApModeWhenOpen, 0}})},
        {"all off, saving",
         0,
         &P::setAllSave,
         0,
         P::kSave,
         {0, 0, 0, 0},
         allBut(0, {{P::kSoundSetupWindow, 1}})},
        {"brain data only saving, one channel",
         0,
         &P::setBrainDataOnlySave,
         1,
         P::kSave,
         {1, 0, 0, 0},
         allBut(0, {{P::kSoundSetupWindow, 1}})},
        {"a channel count outside 1..4 leaves the channels",
         6,
         &P::setAll,
         0,
         P::kLoad,
         {1, 1, 0, 0},
         allBut(0, {{P::kMaxrecordingtime, 1}, {P::kEEGneurofeedback, 0}, {P::kSoundSetupWindow, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the first set-up's switches.
        DeviceConfig = 1;
        P::sharedSetPreSet().setAll(1);
        P::sharedSetPreSet().setAllSave(1);
        DeviceConfig = c.deviceConfig;
        (P::sharedSetPreSet().*c.preset)(c.on);
        EXPECT_EQ(channels(c.side), c.channels);
        EXPECT_EQ(sections(c.side), c.sections);
    }
    // The presets exclude one another.
    DeviceConfig = 1;
    P::sharedSetPreSet().setPreferenceOnly(1);
    EXPECT_EQ((std::vector<int>{setAllX, setBrainDataOnlyX, setPreferenceOnlyX}),
              (std::vector<int>{0, 0, 1}));
}

TEST_F(PresetPane, DeviceChoicesSetTheChannelSwitchesButNotAnOpenPanesBoxes) {
    SubViewController sub("SetPreSet", nullptr);
    SetPreSet* pane = sub.pane<SetPreSet>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->loadBoxes[P::kBrainDataCH2]->state(), 1);
    EXPECT_EQ(pane->outputPath(), kAllPreferencesFileName);
    static const char* const kNames[4] = {"SevDevConfig1", "SevDevConfig2", "SevDevConfig3", "SevDevConfig4"};
    const std::vector<int> expected[4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}};
    for (int config = 0; config < 4; ++config) {
        SCOPED_TRACE(kNames[config]);
        DeviceConfig = config;
        platform::NotificationCenter::defaultCenter().post(kNames[config]);
        EXPECT_EQ(channels(P::kLoad), expected[config]);
        EXPECT_EQ(channels(P::kSave), expected[config]);
    }
    EXPECT_EQ(pane->loadBoxes[P::kBrainDataCH4]->state(), 0) << "shown again when the pane loads";
    // Loading again shows the switches; re-running the set-up changes none of them.
    SubViewController again("SetPreSet", nullptr);
    EXPECT_EQ(again.pane<SetPreSet>()->loadBoxes[P::kBrainDataCH4]->state(), 1);
    EXPECT_EQ(again.pane<SetPreSet>()->saveBoxes[P::kAll]->state(), 1);
    P::sharedSetPreSet().init();
    EXPECT_EQ(channels(P::kLoad), expected[3]);
}

TEST_F(PresetPane, TheAutoSaveWorkersRequestRunsOnTheMainThreadWithoutHoldingTheWorker) {
    std::vector<bool> onMain;
    scripts->setResponder([&onMain](std::string_view) {
        onMain.push_back(platform::isMainThread());
        return 0;
    });
    std::thread worker([] { platform::NotificationCenter::defaultCenter().post("savePreSetPreference"); });
    worker.join();  // returns without the main thread having run anything
    EXPECT_TRUE(onMain.empty());
    turnRunLoop();
    EXPECT_EQ(scripts->texts(),
              std::vector<std::string>{"tell application \"Xelo\"\ntry\nsave document 1\nend try\nend tell"});
    EXPECT_EQ(onMain, std::vector<bool>{true});
}

TEST_F(PresetPane, FilesAreOpenedAndSavedAfterAConfirmationUnderTheirOwnName) {
    AMAppController menu;
    // Cancelled: nothing is written.
    platform::Alert::setAnswerPolicy([](const platform::Alert&) { return 1; });
    menu.setSavePreferenceAction(nullptr);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText,
              "Are you sure to save a preference file as current setup ?");
    EXPECT_EQ(platform::Alert::shown()[0].informativeText,
              "The file will overwrite to current preference setup. Can not undo.");
    EXPECT_EQ(platform::Alert::shown()[0].buttons, (std::vector<std::string>{"OK", "CANCEL"}));
    EXPECT_TRUE(fs::is_empty(folder));

    // OK: the all-preferences file, never the port preference file.
    std::ofstream(folder / kPortPreferenceFileName) << "port";
    platform::Alert::setAnswerPolicy([](const platform::Alert&) { return 0; });
    menu.setSavePreferenceAction(nullptr);
    EXPECT_TRUE(fs::exists(folder / kAllPreferencesFileName));
    std::ifstream port(folder / kPortPreferenceFileName);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(port), {}), "port");

    // Loading reads it back.
    doc.reset();
    menu.setLoadPreferenceAction(nullptr);
    EXPECT_EQ(platform::Alert::shown().back().messageText,
              "Are you sure to load a preference file for current setup ?");
    EXPECT_NE(doc, nullptr);

    // Without a file of its own name, the load reads the file both kinds once shared.
    fs::rename(folder / kAllPreferencesFileName, folder / kPortPreferenceFileName);
    doc.reset();
    menu.setLoadPreferenceAction(nullptr);
    EXPECT_NE(doc, nullptr);
    // A name typed in a pane serves that pane's own buttons; the menus keep the default.
    SubViewController sub("SetPreSet", nullptr);
    SetPreSet* pane = sub.pane<SetPreSet>();
    pane->outputPathTextField->userEdit("mine.plist");
    EXPECT_EQ(pane->outputPath(), "mine.plist");
    pane->selectSaveAction(nullptr);
    EXPECT_TRUE(fs::exists(folder / "mine.plist"));
    EXPECT_EQ(P::sharedSetPreSet().outputPath(), kAllPreferencesFileName);
}

TEST_F(PresetPane, TheMenusMakeThePaneFirstWhenNothingHasYet) {
    AMAppController menu;
    firstTimeOpenpreference = 1;
    platform::Alert::setAnswerPolicy([](const platform::Alert&) { return 1; });  // cancel
    menu.setLoadPreferenceAction(nullptr);
    EXPECT_EQ(firstTimeOpenpreference, 0);
    ASSERT_FALSE(scripts->texts().empty());
    EXPECT_EQ(scripts->texts().back(),
              "tell application \"Xelo\"\ntry\nclose the window \"PreSet\"\nend try\nend tell");
    EXPECT_EQ(platform::Alert::shown().size(), 1u) << "the load still asks";
}

// A note read follows the load switches it started with. Applying the note's device group
// announces the configuration, which must not switch channels off half-way; a note without
// the group leaves the device alone. Either way its four channels land in the four buffers.
TEST_F(PresetPane, ANoteReadKeepsTheLoadSwitchesItFollows) {
    settings::registerSettingsGroups();
    auto& hooks = settingsHooks();
    const auto keptSelect = hooks.setDeviceConfigSelect;
    hooks.setDeviceConfigSelect = [](int c) { SetPortView::sharedSetPortView().setDeviceConfigSelect(c); };
    auto& port = AMSerialPort::sharedAMSerialPort();
    constexpr int kLength = 50;
    auto sample = [](int channel, int i) { return 1000 * channel + i; };

    // A note of four distinct channels, made by a two-channel device configuration.
    DeviceConfig = 3;
    setRecordBufferLength(kLength);
    for (int c = 1; c <= 4; ++c)
        for (int i = 0; i < kLength; ++i) port.putIntToBuffer(c, i, sample(c, i));
    ploop = kLength;
    for (int c = 0; c < 4; ++c) P::sharedSetPreSet().setSwitch(P::kSave, P::Section(P::kBrainDataCH1 + c), 1);
    DeviceConfig = 1;
    Xelo4DrawDocument writer;
    const auto bytes = writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    ASSERT_TRUE(bytes);
    const auto written = drawDocumentDictionaryFromData(*bytes, nullptr);
    ASSERT_TRUE(written && written->find("Xelo4Device"));

    struct Case {
        const char* name;
        bool withDeviceGroup;
    } cases[] = {{"with its device group", true}, {"without a device group", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PlistValue note = *written;
        if (!c.withDeviceGroup) note.dictionary()->erase("Xelo4Device");
        port.recCleare();
        for (int ch = 0; ch < 4; ++ch)
            P::sharedSetPreSet().setSwitch(P::kLoad, P::Section(P::kBrainDataCH1 + ch), 1);
        Xelo4DrawDocument reader;
        DocumentError error;
        ASSERT_TRUE(reader.readDictionary(note, {}, &error));
        EXPECT_EQ(channels(P::kLoad), (std::vector<int>{1, 1, 1, 1}));
        for (int ch = 3; ch <= 4; ++ch)
            for (int i : {0, kLength / 2, kLength - 1})
                EXPECT_EQ(port.getIntFromBuffer(ch, i), sample(ch, i)) << "CH" << ch << " at " << i;
    }
    hooks.setDeviceConfigSelect = keptSelect;
}

// Reading a note's device group sets the preset pane up again, as the port pane's set-up
// does: the pane is back on the all-preferences file.
TEST_F(PresetPane, ANotesDeviceGroupSetsThePresetPaneUpAgain) {
    installPaneHooks();
    P::sharedSetPreSet().setOutputPath("another.plist");
    platform::PlistValue::Dictionary note;
    note.emplace(settings::deviceGroup().key, platform::PlistValue(settings::encodeGroup(settings::deviceGroup())));
    putXelo4Device(platform::PlistValue(std::move(note)), XeloversionNumber);
    EXPECT_EQ(P::sharedSetPreSet().outputPath(), kAllPreferencesFileName);
    resetSettingsHooks();
}
