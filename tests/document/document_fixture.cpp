#include "tests/document/document_fixture.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"

#include <unistd.h>
#include "tests/support/test_output.h"

namespace {

const char* kindName(WindowKind k) {
    static const char* names[] = {
        "CompositionGraph", "Preferences",           "Rawwave",      "Bargraph",      "Spectrum2D",
        "Spectrum3D",       "SoundCompositionGraph", "SoundRawwave", "SoundBargraph", "SoundWaterfall",
        "RoundBrain",       "RoundRerizEreri"};
    return names[static_cast<int>(k)];
}

std::string frameText(const WindowFrame& f) {
    char b[96];
    std::snprintf(b, sizeof b, "%g,%g,%g,%g", f.x, f.y, f.width, f.height);
    return b;
}

void resetGlobals() {
    ploop = 0;
    ploopStart = 0;
    SampleSpeed = 256;
    DeviceConfig = 3;
    SelectDevice = 0;
    setPauseX = 0;
    setRecModeX = 1;
    setLoopModeX = 0;
    tploop = 4;
    setNoPortAccess = 0;
    ploopMaxRec = 0;
    recordedEnd = 0;
    ploopMaxRecX = 0;
    maxploopZ = 0;
    setBrainDataCH1SaveX = setBrainDataCH2SaveX = setBrainDataCH3SaveX = setBrainDataCH4SaveX = 1;
    setBrainDataCH1X = setBrainDataCH2X = setBrainDataCH3X = setBrainDataCH4X = 1;
    setRecordingmodeX = 0;
    setRecordingmodeSaveX = setMaxrecordingtimeSaveX = 1;
    setMaxrecordingtimeX = 1;
    setDeviceportsetupX = 0;
    for (const auto& g : settingsGroups()) *g.saveSwitch = 1, *g.loadSwitch = 1;
    setpeakMIDIportsetupX = setrhythmMIDIportsetupX = 1;
    setDisableAutoPortSetupWhenOpenX = 0;
    setAutoPortSetupWhenOpenFileSaveX = 0;
    setMultiApModeWhenOpenFileSaveX = 0;
    SaveAsPreferenceX = 0;
    startToSaveData = 0;
    startToOpenData = 0;
    XeloversionNumber = 0;
    doc.reset();
    openFromBrainNote = 0;
    applicationisOpened = 1;
    DataSwap = 0;
    BrainWaveOnly = 0;
    OpenQT = 0;
    OpenQTZ = 0;
    ploopSyncX = 0;
    ploopSyncXZ = 0;
    StartRecordVideoandBrainwaveX = 0;
    setBufferZeroNewBrainNoteAction = 0;
    setOpenBrainDataOnlyActionX = 0;
    setOpenPreferencesOnlyActionX = 0;
    setOpenPreferencesOnlyAndPortActionX = 0;
    setOpenPortRecordingActionX = 0;
    copyModeA = 0;
    OpenPreference = OpenRawwave = Open2DBarGraph = Open3DWaterFall = Open3DWaterFallBS = 0;
    OpenPreferenceX = OpenRawwaveX = Open2DBarGraphX = Open3DWaterFallX = Open3DWaterFallBSX = OpenQTX = 0;
    QCGraphWindow = 0;
    openEEGneurofeedbackWindow = 0;
    OpenRawwaveSound = Open2DBarGraphSound = Open3DWaterFallSound = Open3DWaterFallBSSound = 0;
    OpenRoundBrain = OpenRoundRerizEreri = 0;
    SoundMonitorControllerX = 0;
    onlyFirstTime = 0;
    firsttimeAMSoundController = 0;
    for (int& r : RowsCountA) r = 0;
    SoundOpenFromFile = 0;
    UseDidMove = 1;
    nameTextStr = "Subject";
    infoTextStr = "info";
    comment1TextStr = "first comment";
    comment2TextStr = "second comment";
    MaxTimeTextStr = "8 hour";
    XeloversionTextStr = "5.1.1.5";
}

}  // namespace

void DocumentTest::SetUp() {
    folder = testFolder("document");
    std::filesystem::create_directories(folder / "prefs");
    std::filesystem::create_directories(folder / "XeloBackups");
    resetGlobals();
    clearSettingsGroups();
    resetDocumentHooks();
    auto& h = documentHooks();
    auto note = [this](std::string s) { calls.push_back(std::move(s)); };
    h.getdataTimeTextStr = [] { return std::string("Thu 17/12/2026 07:00:00 PM"); };
    h.getcurrentTimePointTextStrX = [] { return std::string(" 00:00:04.000"); };
    h.setCalendarDate = [note] { note("setCalendarDate"); };
    h.needupdatePloop = [note] { note("needupdatePloop"); };
    h.setPlay = [note](int v) { note("setPlay:" + std::to_string(v)); };
    h.setRec = [note](int v) { note("setRec:" + std::to_string(v)); };
    h.setGotoBeginning = [note](int v) { note("setGotoBeginning:" + std::to_string(v)); };
    h.StartToSave = [note](int v) { note("StartToSave:" + std::to_string(v)); };
    h.setonSerialX = [note](int) { note("setonSerialX"); };
    h.setonSerialOutX = [note](int) { note("setonSerialOutX"); };
    h.setAutoPortON = [note] { note("setAutoPortON"); };
    h.setMaxTime = [note] { note("setMaxTime"); };
    h.initAPstart = [note] { note("initAPstart"); };
    h.offAllMaxTime = [note] { note("offAllMaxTime"); };
    h.showNoPortWarning = [this, note] {
        note("showNoPortWarning");
        return noPortAnswer;
    };
    h.showWarning = [this, note] {
        note("showWarning");
        return warningAnswer;
    };
    h.showAlert = [this](const std::string& t, const std::string& m) { alerts.push_back(t + "|" + m); };
    h.closeAllWindow = [note] { note("closeAllWindow"); };
    h.PlayVideoandBrainwave = [note] { note("PlayVideoandBrainwave"); };
    h.showGraphWindow = [note](int k) { note("showGraphWindow:" + std::to_string(k)); };
    h.SimpleRunAppleScript = [this](const std::string& s) {
        scripts.push_back(s);
        return 0;
    };
    h.loadInterface = [this, note](const std::string& name, Xelo4DrawDocument&) {
        note("load:" + name);
        return name != failingInterface;
    };
    h.setWframe = [note](WindowKind k, const WindowFrame& f) {
        note(std::string("frame:") + kindName(k) + ":" + frameText(f));
    };
    h.drawRectWindowMode = [note](WindowKind k, int m) {
        note(std::string("mode:") + kindName(k) + ":" + std::to_string(m));
    };
    h.peakMIDIOpened = [this] { return peakOpened; };
    h.bandMIDIOpened = [this] { return bandOpened; };
    h.openPeakGenerator = [this, note](bool) {
        peakOpened = true;
        note("openPeakGenerator");
    };
    h.openBandGenerator = [this, note](bool) {
        bandOpened = true;
        note("openBandGenerator");
    };
    h.afterPeakGroup = [note](bool) { note("afterPeakGroup"); };
    h.afterBandGroup = [note](bool) { note("afterBandGroup"); };
    h.setWindowSetup = [note] { note("setWindowSetup"); };
    h.sleep = [this](double s) { sleeps.push_back(s); };
    h.preferencesFolder = [this] { return (folder / "prefs").string(); };
    h.backupsFolder = [this] { return (folder / "XeloBackups").string(); };
    // No samples of an earlier test may linger in the buffers.
    AMSerialPort::sharedAMSerialPort().initMalloc(4000);
    AMSerialPort::sharedAMSerialPort().recCleare();
    AMSerialPort::sharedAMSerialPort().initMalloc(0);
    HW_BYTEORDERX = 0;
}

void DocumentTest::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    clearSettingsGroups();
    resetDocumentHooks();
    AMSerialPort::sharedAMSerialPort().initMalloc(0);
}

void DocumentTest::record(int n, int start) {
    auto& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(start + n);
    ploopStart = start;
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < start + n; ++i) port.putIntToBuffer(c, i, sampleValue(c, i));
    ploop = start + n;
}

std::vector<int32_t> DocumentTest::channel(int c, int from, int to) {
    std::vector<int32_t> v;
    for (int i = from; i < to; ++i) v.push_back(AMSerialPort::sharedAMSerialPort().getIntFromBuffer(c, i));
    return v;
}

platform::PlistValue DocumentTest::parse(const platform::Data& bytes) {
    auto v = drawDocumentDictionaryFromData(bytes);
    EXPECT_TRUE(v.has_value());
    return v ? *v : platform::PlistValue();
}

std::string DocumentTest::entry(const platform::PlistValue& document, int i) {
    const auto* record = document.find(Xelo4dataInfoKey);
    if (!record || !record->array() || static_cast<size_t>(i) >= record->array()->size()) return "<none>";
    return *record->array()->at(static_cast<size_t>(i)).string();
}

void DocumentTest::registerFakeGroups() {
    for (const auto& g : settingsGroups()) {
        std::string key = g.key;
        int elements = g.elements;
        SettingsGroupCodec codec;
        codec.encode = [key, elements] {
            platform::PlistValue::Array a;
            for (int i = 0; i < elements; ++i) a.emplace_back(i == 0 ? key : std::to_string(i));
            return a;
        };
        codec.decode = [this, key](const platform::PlistValue&) { decoded.push_back(key); };
        if (key == "Xelo4OutputPort")
            codec.decodeOld = [this, key](const platform::PlistValue&) { decoded.push_back(key + "(old)"); };
        registerSettingsGroup(key, std::move(codec));
    }
}
