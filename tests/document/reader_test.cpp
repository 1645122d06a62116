#include <fstream>
#include <thread>

#include "tests/document/document_fixture.h"

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/sound_display_groups.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/notification.h"

namespace {

platform::Data bytesOf(const std::string& s) { return platform::Data(s.data(), s.size()); }

GraphicPtr box(double x) {
    return graphicWithPropertyListRepresentation(platform::PlistValue::Dictionary{
        {"Class", "Xelo4Rectangle"}, {"Bounds", "{{" + std::to_string(x) + ", 5}, {20, 30}}"}});
}

}  // namespace

TEST_F(DocumentTest, SaveResetOpenRestoresEverythingAndWritingTwiceIsIdentical) {
    registerFakeGroups();
    peakOpened = bandOpened = true;
    record(1000, 0);
    setRecordingmodeX = 1;
    OpenRawwave = 1;
    boundsRawwave = {11, 22, 333, 444};
    selectCHXX = 2;
    setWRawGain = 2.5f;
    W2DAlphaValue = 0.75f;
    nameTextStr = "Jo \"the\" subject";
    Xelo4DrawDocument writer;
    writer.setGraphics({box(1), box(50)});
    auto first = writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    ASSERT_TRUE(first);
    auto second = writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    EXPECT_EQ(*first, *second);

    std::vector<std::vector<int32_t>> saved;
    for (int c = 0; c < 5; ++c) saved.push_back(channel(c, 0, 1000));
    AMSerialPort::sharedAMSerialPort().initMalloc(10);
    AMSerialPort::sharedAMSerialPort().recCleare();
    ploop = 0;
    boundsRawwave = {};
    selectCHXX = 0;
    setWRawGain = 0;
    W2DAlphaValue = 0;
    decoded.clear();

    Xelo4DrawDocument reader;
    DocumentError error;
    ASSERT_TRUE(reader.readFromData(*first, Xelo4DrawDocumentType, &error));
    EXPECT_EQ(maxploop, 1000);
    EXPECT_EQ(ploop, 1000);  // the recording-mode load switch keeps the position
    for (int c = 0; c < 5; ++c) EXPECT_EQ(channel(c, 0, 1000), saved[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(boundsRawwave, (WindowFrame{11, 22, 333, 444}));
    EXPECT_EQ(OpenRawwaveX, 1);
    EXPECT_EQ(selectCHXX, 2);
    EXPECT_FLOAT_EQ(setWRawGain, 2.5f);
    EXPECT_FLOAT_EQ(W2DAlphaValue, 0.75f);
    EXPECT_EQ(nameOpenTextStr, "Jo \"the\" subject");
    EXPECT_EQ(XeloversionNumber, 50115);
    EXPECT_EQ(RecordingFiledataTimelengthOpenTextStr, "00:00:03.906");
    ASSERT_EQ(reader.graphics().size(), 2u);
    EXPECT_EQ(reader.graphics()[1]->bounds(), (GraphicRect{50, 5, 20, 30}));
    EXPECT_EQ(decoded.size(), 26u);
    EXPECT_EQ(startToOpenData, 0);
    // The read leaves the reopening to its window, once; nothing stays raised for others.
    EXPECT_EQ(openFromBrainNote, 0);
    EXPECT_TRUE(reader.takeReadForWindow());
    EXPECT_FALSE(reader.takeReadForWindow());
    EXPECT_EQ(maxploopZ, 1000);
    // The same program state saved again gives the same bytes.
    writer.setGraphics(reader.graphics());
    ploop = 1000;
    EXPECT_EQ(*writer.dataOfType(Xelo4DrawDocumentType, nullptr), *first);
}

TEST_F(DocumentTest, GarbageChangesNothingAndReportsCodeOne) {
    record(20);
    Xelo4DrawDocument document;
    document.setGraphics({box(1)});
    auto before = channel(1, 0, 20);
    DocumentError error;
    EXPECT_FALSE(document.readFromData(bytesOf("{ this is ( not"), Xelo4DrawDocumentType, &error));
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(error.domain, "Xelo4ErrorDomain");
    EXPECT_EQ(startToOpenData, 0);
    EXPECT_EQ(document.graphics().size(), 1u);
    EXPECT_EQ(channel(1, 0, 20), before);
    EXPECT_EQ(maxploop, 20);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DocumentTest, FirstReadRunsTheLaunchSetUpOnce) {
    applicationisOpened = 0;
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    Xelo4DrawDocument a, b;
    ASSERT_TRUE(a.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    ASSERT_TRUE(b.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "initAPstart"), 1);
    EXPECT_EQ(windowColor2DNOX, 1);
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(scripts[0].substr(0, 50), "tell application \"Xelo\"\nset NameofDocument to name");
}

TEST_F(DocumentTest, ReferenceDocumentSetsTheBufferAndLoadsNoSamples) {
    record(500);
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4refType, nullptr);
    setRecModeX = 0;
    int gotoPosts = 0;
    int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "gotoStartAndPlayNotification", [&](const platform::Notification&) { ++gotoPosts; });
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4refType, nullptr));
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    EXPECT_EQ(maxploop, 500);  // entry 10: the buffer length when it was saved
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(ploopMaxRec, 500);
    EXPECT_EQ(setRecModeX, 0);
    EXPECT_EQ(gotoPosts, 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setPlay:1"), 0);
    EXPECT_EQ(SaveAsPreferenceX, 1);
}

// A read step that comes while a note is read (the playback stepper on its own thread)
// moves nothing: a reference note ends at 0, not where the clock stood, and not paused.
TEST_F(DocumentTest, ReadStepsDuringAReadMoveNothing) {
    record(500);
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4refType, nullptr);
    auto& acquisition = acquisitionHooks();
    const auto savedClock = acquisition.getLengthofTime;
    acquisition.getLengthofTime = [] { return 100000; };  // far past the end
    auto& hooks = documentHooks();
    const auto savedDate = hooks.setCalendarDate;
    int steps = 0;
    auto& stream = AMInputStream::sharedAMInputStream();
    hooks.setCalendarDate = [&] {
        std::thread([&] { stream.playStepperPass(); }).join();
        ++steps;
    };
    setRecModeX = 0;
    setPauseX = 0;
    setLoopModeX = 0;
    Xelo4DrawDocument reader;
    const bool read = reader.readFromData(bytes, Xelo4refType, nullptr);
    hooks.setCalendarDate = savedDate;
    EXPECT_TRUE(read);
    EXPECT_GE(steps, 1);
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(setPauseX, 0);
    // Once the read is over the steps run again.
    stream.playStepperPass();
    acquisition.getLengthofTime = savedClock;
    EXPECT_EQ(ploop, maxploop);
    setPauseX = 0;
}

TEST_F(DocumentTest, PlaybackStartsUnlessTheRecordingModeIsLoaded) {
    record(100);
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    setPauseX = 1;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(setPauseX, 0);
    EXPECT_GE(std::count(calls.begin(), calls.end(), "setPlay:1"), 1);
    EXPECT_EQ(gotoStartAndPlayNotificationActive, 1);
}

TEST_F(DocumentTest, BrainDataOnlyModeLoadsSamplesButNoGroupsOrWindowChoices) {
    registerFakeGroups();
    record(64);
    selectCHX = 3;
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    selectCHX = 1;
    auto saved = channel(2, 0, 64);
    AMSerialPort::sharedAMSerialPort().recCleare();
    setOpenBrainDataOnlyActionX = 1;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(selectCHX, 1);
    EXPECT_EQ(channel(2, 0, 64), saved);
    EXPECT_EQ(setOpenBrainDataOnlyActionX, 0);
}

TEST_F(DocumentTest, PreferencesOnlyModeAppliesGroupsButNoSamples) {
    registerFakeGroups();
    peakOpened = true;
    record(64);
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    AMSerialPort::sharedAMSerialPort().recCleare();
    for (const auto& g : settingsGroups()) *g.loadSwitch = 0;
    setOpenPreferencesOnlyActionX = 1;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(channel(1, 0, 4), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "Xelo4Device"), 0);
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "Xelo4Publish"), 0);
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "Xelo4Display"), 1);
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "Xelo4brainPeakMIDI"), 1);
    EXPECT_EQ(setRecordingmodeX, 1);
    EXPECT_EQ(setOpenPreferencesOnlyActionX, 0);
}

TEST_F(DocumentTest, GroupsAreAppliedInReaderOrderWithGates) {
    registerFakeGroups();
    peakOpened = bandOpened = true;
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(decoded, (std::vector<std::string>{"Xelo4Device",
                                                 "Xelo4Publish",
                                                 "Xelo4OutputPort",
                                                 "Xelo4SLOutputPort",
                                                 "Xelo4brainPeakMIDI",
                                                 "Xelo4brainRhythmeMIDI",
                                                 "Xelo4Display",
                                                 "Xelo4DisplayColor",
                                                 "Xelo4SoundWaterfallWindow",
                                                 "Xelo4SoundWindowDisplay",
                                                 "Xelo4SoundRawDisplay",
                                                 "Xelo4SoundBarDisplay",
                                                 "XeloSoundQCDisplay",
                                                 "Xelo4SoundWindowDisplayColor",
                                                 "EEGneurofeedbackWindow",
                                                 "Xelo4DisplayWaterfall",
                                                 "XeloFrontDisplay",
                                                 "XeloRerizEreriFrontDisplay",
                                                 "Xelo4DisplayBS",
                                                 "Xelo4Analyze",
                                                 "Xelo4Internet",
                                                 "Xelo4BS",
                                                 "Xelo4SoundBS",
                                                 "Xelo4SoundBSRows",
                                                 "Xelo4SoundSetup",
                                                 "Xelo4Sound"}));
    EXPECT_EQ(firsttimeAMSoundController, 1);
}

TEST_F(DocumentTest, PeakGeneratorIsOpenedBeforeItsGroupWhenTheDocumentHadItOpen) {
    registerFakeGroups();
    peakOpened = true;
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    peakOpened = false;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "openPeakGenerator"), calls.end());
    EXPECT_TRUE(peakOpened);
}

TEST_F(DocumentTest, DocumentOpenedAfterTheStartPointPlacesItsSamplesThere) {
    record(1000);
    auto saved = channel(1, 0, 1000);
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    AMSerialPort::sharedAMSerialPort().initMalloc(600);
    AMSerialPort::sharedAMSerialPort().recCleare();
    for (int i = 0; i < 500; ++i) AMSerialPort::sharedAMSerialPort().putIntToBuffer(1, i, 9);
    ploopStart = 500;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(maxploop, 1500);
    EXPECT_EQ(ploopStart, 0);
    EXPECT_EQ(channel(1, 500, 1500), saved);
    EXPECT_EQ(channel(1, 0, 3), (std::vector<int32_t>{9, 9, 9}));
}

TEST_F(DocumentTest, ChannelOneIsCopiedIntoChannelThreeWithTwoChannelConfigurations) {
    record(50);
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    auto ch1 = channel(1, 0, 50);
    DeviceConfig = 0;
    setBrainDataCH3X = 0;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(channel(3, 0, 50), ch1);
}

// From version 40953 each reader names itself before the sound set-up group, whether or
// not its load switch then takes the group.
TEST_F(DocumentTest, SoundSetupGroupTraceLines) {
    registerFakeGroups();
    struct Case {
        bool allPreferences;
        const char* version;
        int loadSwitch;
        bool line, applied;
    };
    const Case cases[] = {
        {false, "4.9.5.2", 1, false, false}, {false, "4.9.5.3", 1, true, true},
        {false, "4.9.5.3", 0, true, false},  {true, "4.9.5.2", 1, false, false},
        {true, "4.9.5.3", 1, true, true},    {true, "4.9.5.3", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.allPreferences ? "all preferences " : "brain note ") + c.version + " switch " +
                     std::to_string(c.loadSwitch));
        const std::string text = std::string("{ Xelo5 = 505; Xelo4data = (107, a, b, c, d, ") + c.version +
                                 "); Xelo4SoundSetup = (28); }";
        setSoundSetupWindowX = c.loadSwitch;
        decoded.clear();
        log.clear();
        if (c.allPreferences) {
            std::ofstream(folder / "prefs" / "sound.plist") << text;
            Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForAllPreference("sound.plist");
        } else {
            Xelo4DrawDocument reader;
            ASSERT_TRUE(reader.readFromData(bytesOf(text), Xelo4DrawDocumentType, nullptr));
        }
        const char* line = c.allPreferences ? "put setSound only up 40953-C\n" : "put setSound only up 40953-A\n";
        EXPECT_EQ(log.text().find(line) != std::string::npos, c.line);
        EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "Xelo4SoundSetup"), c.applied ? 1 : 0);
    }
}

// The sound composition-graph windows' group only from version 50023 on: an older file that
// holds it leaves the windows' frames and choices as they are.
TEST_F(DocumentTest, SoundCompositionGraphGroupAppliesFrom50023) {
    SettingsGroupCodec codec;
    codec.decode = [](const platform::PlistValue& d) { putXeloSoundQCDisplay(d, XeloversionNumber); };
    registerSettingsGroup("XeloSoundQCDisplay", std::move(codec));
    std::string elements = "11";
    for (int i = 1; i < 132; ++i) elements += ", " + std::to_string(i / 12 + 1);
    setDisplayX = 1;
    for (const char* version : {"50022", "50023"}) {
        SCOPED_TRACE(version);
        boundsWaterFallBSSound[3] = {1, 2, 3, 4};
        setupLineModeX[3] = 9;
        QCgraphNumberX[3] = 9;
        const std::string text = std::string("{ Xelo5 = 505; Xelo4data = (107, a, b, c, d, ") + version +
                                 "); XeloSoundQCDisplay = (" + elements + "); }";
        Xelo4DrawDocument reader;
        ASSERT_TRUE(reader.readFromData(bytesOf(text), Xelo4DrawDocumentType, nullptr));
        const bool applied = std::string_view(version) == "50023";
        EXPECT_EQ(boundsWaterFallBSSound[3], applied ? (WindowFrame{4, 5, 2, 3}) : (WindowFrame{1, 2, 3, 4}));
        EXPECT_EQ(setupLineModeX[3], applied ? 6 : 9);
        EXPECT_EQ(QCgraphNumberX[3], applied ? 11 : 9);
    }
}

TEST_F(DocumentTest, SoundMonitorThatCannotReloadFailsTheRead) {
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    SoundMonitorControllerX = 1;
    onlyFirstTime = 1;
    failingInterface = "PlayThroughAM";
    Xelo4DrawDocument reader;
    EXPECT_FALSE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_NE(log.text().find("Failed to load PlayThroughAM.nib"), std::string::npos);
    EXPECT_EQ(startToOpenData, 0);
    EXPECT_EQ(SoundMonitorControllerX, 0);
}

TEST_F(DocumentTest, AutomaticPortSetUpAsksAndWritesThePortPreference) {
    setAutoPortSetupWhenOpenFileSaveX = 1;
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    noPortAnswer = 1;
    openPort = 1;
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showNoPortWarning"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setAutoPortON"), calls.end());
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs" / kPortPreferenceFileName));
    EXPECT_NE(log.text().find("no PortPreference file"), std::string::npos);
    openPort = 0;
    // With the file there, the saved ports are opened without asking.
    calls.clear();
    Xelo4DrawDocument again;
    ASSERT_TRUE(again.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setonSerialX"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "showNoPortWarning"), calls.end());
}

TEST_F(DocumentTest, PreferencesOnlyBufferLengthFollowsTheVersionRule) {
    struct Case {
        const char* version;
        int maxploop;
    };
    for (const Case& c : {Case{"4.9.7.7", 5000}, Case{"4.9.7.6", 300}}) {
        std::string text =
            std::string("{ Xelo4data = (11, a, b, c, d, ") + c.version + ", e, f, g, 300, 5000); }";
        setOpenPreferencesOnlyActionX = 1;
        setMaxrecordingtimeX = 1;
        Xelo4DrawDocument reader;
        ASSERT_TRUE(
            reader.readFromData(platform::Data(text.data(), text.size()), Xelo4DrawDocumentType, nullptr));
        EXPECT_EQ(maxploop, c.maxploop) << c.version;
    }
}

TEST_F(DocumentTest, PortPreferenceAppliesOnlyItsEntries) {
    std::string text =
        "{ XeloautoPortON = (0); Xelo4data = (25, date, length, max, name, 5.1.1.5, info, c1, c2, 7, 432000, "
        "0, 1, 0, 4, "
        "1, 1, 1, 2, 1, 1, 1, 1, 1, 3); }";
    std::ofstream(folder / "prefs" / "port.plist") << text;
    selectCHXX = 0;
    Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForPortPreference("port.plist");
    EXPECT_EQ(nameOpenTextStr, "name");
    EXPECT_EQ(ploopMaxRec, 7);
    EXPECT_EQ(MaxTimeActionX, 2);
    EXPECT_EQ(OpenRawwaveX, 0);  // entry 20 is not a port-preference entry
    EXPECT_EQ(selectCHXX, 0);
}

// A recording of several megabytes of text saved to a file and opened from it: every
// channel comes back, read across many pieces of the file.
TEST_F(DocumentTest, LargeRecordingSavedToAFileOpensWhole) {
    record(300000);
    std::vector<std::vector<int32_t>> saved;
    for (int c = 0; c < 5; ++c) saved.push_back(channel(c, 0, 300000));
    const std::string path = (folder / "large.xelo").string();
    Xelo4DrawDocument writer;
    ASSERT_TRUE(writer.saveToFile(path, Xelo4DrawDocumentType, nullptr));
    AMSerialPort::sharedAMSerialPort().initMalloc(10);
    AMSerialPort::sharedAMSerialPort().recCleare();
    Xelo4DrawDocument reader;
    DocumentError error;
    platform::ProgressPanel::clearShown();
    ASSERT_TRUE(reader.openFile(path, Xelo4DrawDocumentType, &error)) << error.localizedDescription;
    EXPECT_EQ(maxploop, 300000);
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(channel(c, 0, 300000) == saved[static_cast<size_t>(c)]) << c;
    // A panel said how far the read had come, never going back, and went at the end.
    const auto& shown = platform::ProgressPanel::shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front().title, "Opening large.xelo");
    EXPECT_FALSE(shown.back().fraction);
    double last = 0;
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        ASSERT_TRUE(shown[i].fraction);
        EXPECT_GE(*shown[i].fraction, last);
        last = *shown[i].fraction;
    }
    // The opened note keeps no copy of the recording.
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->find(Xelo4dataCHInfoKeys[1])->data()->empty());
}
