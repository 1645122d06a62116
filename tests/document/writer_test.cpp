#include <cstring>
#include <fstream>
#include <map>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "tests/document/document_fixture.h"

namespace {

std::vector<std::string> keysOf(const platform::PlistValue& v) {
    std::vector<std::string> keys;
    for (const auto& [k, _] : *v.dictionary()) keys.push_back(k);
    return keys;
}

std::vector<int32_t> samplesOf(const platform::PlistValue& document, int channel) {
    const auto* d = document.find(Xelo4dataCHInfoKeys[channel])->data();
    std::vector<int32_t> v(d->length() / 4);
    std::memcpy(v.data(), d->bytes(), v.size() * 4);
    return v;
}

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(DocumentTest, FullSaveHoldsVersionRecordChannelsAndGraphics) {
    record(300, 20);
    setBrainDataCH2SaveX = 0;
    setBrainDataCH4SaveX = 0;
    std::filesystem::path backups = folder / "XeloBackups";
    { std::ofstream(backups / "CH2DATA.xelo") << "old"; }
    Xelo4DrawDocument document;
    auto g = graphicWithPropertyListRepresentation(
        platform::PlistValue::Dictionary{{"Class", "Xelo4Rectangle"}, {"Bounds", "{{10, 20}, {30, 40}}"}});
    auto d = parse(document.drawDocumentDataForGraphics({g}));
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"Xelo4data", "Xelo4dataCH0", "Xelo4dataCH1",
                                                   "Xelo4dataCH3", "Xelo4graphicsList", "Xelo5"}));
    EXPECT_EQ(*d.find("Xelo5")->string(), "505");
    EXPECT_EQ(entry(d, 0), "107");
    EXPECT_EQ(entry(d, 9), "300");
    EXPECT_EQ(samplesOf(d, 1), channel(1, 20, 320));
    EXPECT_EQ(d.find(Xelo4dataCHInfoKeys[0])->data()->length(), 4u * 300);
    EXPECT_EQ(d.find(Xelo4GraphicsListKey)->array()->size(), 1u);
    EXPECT_EQ(fileText(backups / "CH2DATA.xelo"), "old");
    EXPECT_FALSE(std::filesystem::exists(backups / "CH4DATA.xelo"));
    std::string ch3 = fileText(backups / "CH3DATA.xelo");
    ASSERT_EQ(ch3.size(), 4u * 300);
    EXPECT_EQ(std::memcmp(ch3.data(), channel(3, 20, 320).data(), ch3.size()), 0);
    EXPECT_EQ(startToSaveData, 0);
    EXPECT_EQ(setNoPortAccess, 0);
}

TEST_F(DocumentTest, SaveRestoresPauseAndClearsMarks) {
    for (int pause : {0, 1}) {
        setPauseX = pause;
        Xelo4DrawDocument document;
        document.drawDocumentDataForGraphics({});
        EXPECT_EQ(setPauseX, pause);
    }
    StartRecordVideoandBrainwaveX = 1;
    BrainWaveOnly = 1;
    OpenQT = 1;
    Xelo4DrawDocument document;
    document.drawDocumentDataForGraphics({});
    EXPECT_EQ(StartRecordVideoandBrainwaveX, 0);
    EXPECT_EQ(OpenQT, 0);
}

TEST_F(DocumentTest, MissingBackupFolderIsCreatedPrivate) {
    record(10);
    const auto backups = folder / "XeloBackups";
    std::filesystem::remove_all(backups);
    int beeps = platform::beepCount();
    Xelo4DrawDocument document;
    auto d = parse(document.drawDocumentDataForGraphics({}));
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_TRUE(d.find("Xelo4dataCH4"));
    EXPECT_EQ(std::filesystem::status(backups).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(fileText(backups / "CH0DATA.xelo").size(), 4u * 10);
}

TEST_F(DocumentTest, UnusableBackupFolderBeepsOncePerFileAndStillSaves) {
    record(10);
    const auto backups = folder / "XeloBackups";
    std::filesystem::remove_all(backups);
    { std::ofstream(backups) << "a file where the folder belongs"; }
    int beeps = platform::beepCount();
    Xelo4DrawDocument document;
    auto d = parse(document.drawDocumentDataForGraphics({}));
    EXPECT_EQ(platform::beepCount() - beeps, 5);
    EXPECT_TRUE(d.find("Xelo4dataCH4"));
}

TEST_F(DocumentTest, OverlongSpanIsCutToTheCapAfterTheStartPoint) {
    // Channel configuration 2: the cap is MAXbuffer / 2; only channel 0 is stored here.
    setBrainDataCH1SaveX = setBrainDataCH2SaveX = setBrainDataCH3SaveX = setBrainDataCH4SaveX = 0;
    DeviceConfig = 2;
    const int cap = MAXbuffer / 2;
    auto& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(cap + 200);
    ploopStart = 100;
    ploop = 100 + cap + 1;
    port.putIntToBuffer(0, 100, 77);
    port.putIntToBuffer(0, 100 + cap - 1, 78);
    const int oldMax = maxploop;
    Xelo4DrawDocument document;
    auto d = parse(document.drawDocumentDataForGraphics({}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0],
              "Data file will clip to save, Start time to max file size.|Can not save all data ( max 4 hour "
              "4ch when "
              "120Hz sampling )");
    EXPECT_EQ(ploop, 100 + cap);
    EXPECT_EQ(maxploop, oldMax);
    EXPECT_EQ(entry(d, 9), std::to_string(cap));
    const auto* data = d.find("Xelo4dataCH0")->data();
    ASSERT_EQ(data->length(), 4u * cap);
    int32_t first, last;
    std::memcpy(&first, data->bytes(), 4);
    std::memcpy(&last, data->bytes() + data->length() - 4, 4);
    EXPECT_EQ(first, 77);
    EXPECT_EQ(last, 78);
}

TEST_F(DocumentTest, SpanEqualToTheCapIsSavedWithoutAlert) {
    setBrainDataCH1SaveX = setBrainDataCH2SaveX = setBrainDataCH3SaveX = setBrainDataCH4SaveX = 0;
    DeviceConfig = 2;
    AMSerialPort::sharedAMSerialPort().initMalloc(MAXbuffer / 2);
    ploop = MAXbuffer / 2;
    Xelo4DrawDocument document;
    document.drawDocumentDictionaryForGraphics({});
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(ploop, MAXbuffer / 2);
}

TEST_F(DocumentTest, ReferenceSaveHasNoChannelsAndClearsItsSwitch) {
    record(50);
    Xelo4DrawDocument document;
    auto d = parse(*document.dataOfType(Xelo4refType, nullptr));
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"Xelo4data", "Xelo4graphicsList", "Xelo5"}));
    EXPECT_EQ(entry(d, 98), "1");
    EXPECT_EQ(SaveAsPreferenceX, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "XeloBackups" / "CH0DATA.xelo"));
    // A brain note right after a SetSaveAsPreference is a full save again.
    document.SetSaveAsPreference();
    auto full = parse(*document.dataOfType(Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(entry(full, 98), "0");
    EXPECT_TRUE(full.find("Xelo4dataCH0"));
    EXPECT_EQ(calls.front(), "StartToSave:1");
    EXPECT_EQ(calls.back(), "StartToSave:0");
}

TEST_F(DocumentTest, CopyOfSelectedGraphicsHasExactlyThreeKeys) {
    record(10);
    registerFakeGroups();
    copyModeA = 1;
    Xelo4DrawDocument document;
    auto a = graphicWithPropertyListRepresentation(
        platform::PlistValue::Dictionary{{"Bounds", "{{0, 0}, {5, 5}}"}});
    auto b = graphicWithPropertyListRepresentation(
        platform::PlistValue::Dictionary{{"Bounds", "{{9, 9}, {5, 5}}"}});
    auto d = parse(document.drawDocumentDataForGraphics({a, b}));
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"Xelo4data", "Xelo4graphicsList", "Xelo5"}));
    EXPECT_EQ(d.find(Xelo4GraphicsListKey)->array()->size(), 2u);
}

TEST_F(DocumentTest, GroupsFollowSaveSwitchesAndOpenedGenerators) {
    registerFakeGroups();
    Xelo4DrawDocument document;
    auto all = parse(document.drawDocumentDataForGraphics({}));
    EXPECT_FALSE(all.find("Xelo4brainPeakMIDI"));  // generator never opened
    EXPECT_FALSE(all.find("Xelo4brainRhythmeMIDI"));
    for (const auto& g : settingsGroups()) {
        if (g.opened != GroupSwitch::Always) continue;
        const auto* v = all.find(g.key);
        ASSERT_TRUE(v) << g.key;
        EXPECT_EQ(static_cast<int>(v->array()->size()), g.elements) << g.key;
    }
    peakOpened = true;
    setDisplaySaveX = 0;
    auto some = parse(document.drawDocumentDataForGraphics({}));
    EXPECT_TRUE(some.find("Xelo4brainPeakMIDI"));
    EXPECT_FALSE(some.find("Xelo4Display"));
    EXPECT_FALSE(some.find("XeloFrontDisplay"));
    EXPECT_TRUE(some.find("Xelo4DisplayWaterfall"));
}

TEST_F(DocumentTest, GroupWithWrongElementCountIsLeftOut) {
    registerSettingsGroup("Xelo4Analyze", {[] { return platform::PlistValue::Array{"21", "1"}; }, {}, {}});
    Xelo4DrawDocument document;
    auto d = parse(document.drawDocumentDataForGraphics({}));
    EXPECT_FALSE(d.find("Xelo4Analyze"));
    EXPECT_NE(log.text().find("Xelo4Analyze"), std::string::npos);
}

TEST_F(DocumentTest, CopyFormTakesAllChannelsAndNoGraphicsOrFrontDisplays) {
    record(40);
    registerFakeGroups();
    setBrainDataCH2SaveX = 0;
    readyForCopy = 1;
    Xelo4DrawDocument document;
    auto d = parse(document.drawDocumentDataForGraphicsX());
    EXPECT_EQ(readyForCopy, 0);
    EXPECT_FALSE(d.find(Xelo4GraphicsListKey));
    EXPECT_FALSE(d.find("XeloFrontDisplay"));
    EXPECT_FALSE(d.find("Xelo4dataCH2"));
    EXPECT_TRUE(d.find("Xelo4Display"));
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(
            std::filesystem::exists(folder / "XeloBackups" / ("CH" + std::to_string(c) + "DATA.xelo")));
}

// A brain note or reference saved to a file is streamed as it is made; the file holds
// exactly the bytes of the same document made in memory, and the backups are the same.
TEST_F(DocumentTest, SavedFileHoldsExactlyTheDocumentsBytes) {
    registerFakeGroups();
    peakOpened = bandOpened = true;
    nameTextStr = "Jo \"the\" subject";
    const auto backups = folder / "XeloBackups";
    for (const char* type : {Xelo4DrawDocumentType, Xelo4refType}) {
        SCOPED_TRACE(type);
        std::filesystem::remove_all(backups);
        record(3001, 17);  // a start point, and a length that is no multiple of four
        setBrainDataCH3SaveX = 0;
        Xelo4DrawDocument document;
        document.setGraphics({graphicWithPropertyListRepresentation(platform::PlistValue::Dictionary{
            {"Class", "Xelo4Rectangle"}, {"Bounds", "{{10, 20}, {30, 40}}"}})});
        const auto bytes = document.dataOfType(type, nullptr);
        ASSERT_TRUE(bytes);
        std::map<std::string, std::string> inMemoryBackups;
        for (int c = 0; c < 5; ++c) {
            const auto path = backups / ("CH" + std::to_string(c) + "DATA.xelo");
            inMemoryBackups[path.string()] = fileText(path);
            std::filesystem::remove(path);
        }
        record(3001, 17);
        const auto path = (folder / "saved.xelo").string();
        DocumentError error;
        ASSERT_TRUE(document.saveToFile(path, type, &error)) << error.localizedFailureReason;
        const std::string saved = fileText(path);
        EXPECT_EQ(saved.size(), bytes->length());
        EXPECT_TRUE(saved ==
                    std::string_view(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()));
        for (const auto& [backup, text] : inMemoryBackups) EXPECT_TRUE(fileText(backup) == text) << backup;
        EXPECT_EQ(startToSaveData, 0);
        setBrainDataCH3SaveX = 1;
    }
}

TEST_F(DocumentTest, AFailedStreamedSaveKeepsTheRecordingAndTheOldFile) {
    record(100);
    const auto path = folder / "taken";
    std::filesystem::create_directory(path);
    std::ofstream(path / "inside") << "x";
    setBufferZeroNewBrainNoteAction = 1;
    Xelo4DrawDocument document;
    DocumentError error;
    EXPECT_FALSE(document.saveToFile(path.string(), Xelo4DrawDocumentType, &error));
    EXPECT_EQ(error.code, 3);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(setBufferZeroNewBrainNoteAction, 0);
    EXPECT_EQ(channel(1, 0, 3),
              (std::vector<int32_t>{sampleValue(1, 0), sampleValue(1, 1), sampleValue(1, 2)}));
    EXPECT_EQ(startToSaveData, 0);
}
