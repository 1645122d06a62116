#include "tests/document/document_fixture.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/groups.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/test_output.h"

namespace {

// Every value of every settings group as the process starts: taken before the first test,
// put back before each document test. Notes and preference files an earlier test of the
// same process read, and the MIDI and output tests, leave those rows changed, and a note
// written after them would differ from one a fresh process writes.
class GroupStartValues : public ::testing::Environment {
  public:
    void SetUp() override {
        ints_.clear();
        reals_.clear();
        texts_.clear();
        forEachCell([this](const settings::Row& row, int a, int b) {
            if (row.getI) ints_.push_back(row.getI(a, b));
            if (row.getF) reals_.push_back(row.getF(a, b));
            if (row.getS) texts_.push_back(row.getS(a, b));
        });
    }
    void restore() const {
        size_t i = 0, f = 0, t = 0;
        forEachCell([&](const settings::Row& row, int a, int b) {
            if (row.getI && i < ints_.size()) {
                if (row.setI) row.setI(a, b, ints_[i]);
                ++i;
            }
            if (row.getF && f < reals_.size()) {
                if (row.setF) row.setF(a, b, reals_[f]);
                ++f;
            }
            if (row.getS && t < texts_.size()) {
                if (row.setS) row.setS(a, b, texts_[t]);
                ++t;
            }
        });
    }

  private:
    // Each stored (instance, slot) of each row, as the groups' encoder walks them; the labels
    // of labelled groups are no values.
    template <class F>
    static void forEachCell(F&& f) {
        for (const settings::Group* g : settings::allGroups())
            for (size_t r = 0; r < g->rows.size(); ++r) {
                const settings::Row& row = g->rows[r];
                const int setups = settings::setupsOf(*g, static_cast<int>(r));
                for (int s = 0; s < setups; ++s) {
                    int a = 0, b = 0;
                    switch (g->shape) {
                        case settings::Shape::Single: break;
                        case settings::Shape::Setups:
                        case settings::Shape::Mixed:
                            if (g->labelled && s == 0) continue;
                            a = g->labelled ? s - 1 : s;
                            break;
                        case settings::Shape::Records:
                            if (s / settings::kSlots == 0) continue;
                            a = s / settings::kSlots - 1;
                            b = s % settings::kSlots;
                            break;
                    }
                    f(row, a, b);
                }
            }
    }
    std::vector<int> ints_;
    std::vector<float> reals_;
    std::vector<std::string> texts_;
};

GroupStartValues* const groupStartValues =
    static_cast<GroupStartValues*>(::testing::AddGlobalTestEnvironment(new GroupStartValues));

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
    // What the general record both writes and, read back, sets: any note or preference file
    // an earlier test read changed it, and a note written after it would differ from the
    // one a fresh process writes. Back to the values the program starts with.
    MaxTimeActionX = 4;
    showAMRawwaveGraphFront = showAM2DBarGarphFront = showAM2DSpectrumFront = showFFTPanelFront = 0;
    showQTFront = 0;
    setWRawGain = setWBarGain = 10.0f;
    setWRawTime = setWBarFrequency = 0;
    W2DAlphaValue = W3DAlphaValue = WQTAlphaValue = 1.0f;
    setWRawSoundGain = setWBarSoundGain = 10.0f;
    setWRawSoundTime = setWBarSoundFrequency = 0;
    selectXCHNXYSound[0] = 0;
    LineModeX = 5;
    BrainChannelX = 3;
    FontSizeX = 3;
    TopSideImageONXX = 0;
    ColorImageX = 1;
    QCgraphWithText = 3;
}

}  // namespace

void DocumentTest::SetUp() {
    folder = testFolder("document");
    std::filesystem::create_directories(folder / "prefs");
    std::filesystem::create_directories(folder / "XeloBackups");
    groupStartValues->restore();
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
