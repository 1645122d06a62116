// A sound instance's brain notes and preference files: what its writer puts where the main
// build's differs, how each build reads the other's notes, the preference readers, the
// export header and the window reopening under the instance's edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/document.h"
#include "desktop/document/document_edition.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/instances/document_codecs.h"
#include "desktop/midi/globals.h"
#include "desktop/output/globals.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"
#include "tests/document/document_fixture.h"
#include "tests/document/export_fixture.h"
#include "tests/instances/edition_scope.h"
#include "tests/support/test_output.h"

using instances::Build;
using Array = platform::PlistValue::Array;

namespace {

std::string fixturePath(const std::string& name) {
    return std::string(XELO_SOURCE_DIR) + "/tests/instances/fixtures/" + name;
}

platform::Data bytesOf(const std::string& text) { return platform::Data(text.data(), text.size()); }

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A general record of `entries` entries with the version text at entry 5 and the given
// entries set; the others hold "0".
std::string recordText(const std::string& version, const std::vector<std::pair<int, std::string>>& set = {},
                       int entries = 107) {
    std::vector<std::string> e(static_cast<size_t>(entries), "0");
    e[0] = std::to_string(entries);
    if (entries > 5) e[5] = version;
    for (const auto& [i, v] : set) e[static_cast<size_t>(i)] = v;
    std::string out = "Xelo4data = (";
    for (size_t i = 0; i < e.size(); ++i) out += (i ? ", \"" : "\"") + e[i] + "\"";
    return out + ");";
}

// A group array of `rows` rows × `setups`, row 0 the count, every other element `value`
// (plus the row number, so rows differ).
std::string groupText(const char* key, int rows, int setups, int announced, int base) {
    std::string out = std::string(key) + " = (";
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < setups; ++s) {
            if (r || s) out += ", ";
            out += r == 0 ? std::to_string(announced) : "\"" + std::to_string(base + r) + "\"";
        }
    return out + ");";
}

}  // namespace

class InstanceDocument : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        resetSettingsHooks();
        settings::registerSettingsGroups();
        // The set-ups and rules as the tests of the program found them: later tests start
        // generators and outputs on them.
        platform::PlistValue::Dictionary saved;
        for (const settings::Group* g : restored())
            saved.insert_or_assign(g->key, platform::PlistValue(settings::encodeGroup(*g)));
        saved_ = platform::PlistValue(std::move(saved));
    }
    void TearDown() override {
        instances::chooseEdition(instances::editionOf(Build::xelo));
        resetSettingsHooks();
        for (const settings::Group* g : restored()) settings::decodeGroup(*g, saved_, 50115);
        OpenRawwaveSound = Open2DBarGraphSound = 0;
        DocumentTest::TearDown();
    }
    // The main build's layouts, but the peak group's without handing each timing on.
    static std::vector<const settings::Group*> restored() {
        return {instances::instanceGroupLayouts().peakMIDI, &settings::bandMIDIGroup(),
                &settings::outputPortGroup()};
    }
    platform::PlistValue saved_;
    // Only the band-MIDI and serial-output groups are written (and read).
    void onlyTheDifferingGroups() {
        for (const auto& g : settingsGroups()) *g.saveSwitch = 0;
        setBrainrhythmMIDISaveX = 1;
        setDeviceOutputPortSaveX = 1;
        setrhythmMIDIportsetupSaveX = 0;  // no port names of this machine in the notes
        bandOpened = true;
    }
    // Marks in the rows the builds write differently, and in rows both write.
    static void markRows(int controller, int extra, int shared) {
        for (int s = 0; s < kMIDISetups; ++s) {
            ControlEX[s] = controller;
            bandNote[0][s] = shared;
        }
        for (int b = 0; b < kBrainStates; ++b)
            for (int c = 0; c < kOutputRows; ++c) {
                OptionOutputXXSendBSX[b][c] = extra;
                BSNumberOutoutEX[b][c] = shared;
            }
        DelayTimeSendStringX = shared;
    }
    // Writes a note under `build`; compares it with the fixture of that name, keeping the
    // actual note in the test's output folder on a mismatch. Entry 74 (the machine) is not compared.
    platform::Data writtenNote(Build build, const std::string& fixture) {
        EditionScope edition(build);
        Xelo4DrawDocument writer;
        platform::Data bytes = writer.drawDocumentDataForGraphics({});
        auto masked = [](platform::PlistValue v) {
            auto* d = v.dictionary();
            if (!d) return v;
            auto it = d->find(Xelo4dataInfoKey);
            if (it != d->end() && it->second.array() && it->second.array()->size() > 74)
                (*it->second.array())[74] = platform::PlistValue(std::string("machine"));
            return v;
        };
        const std::string path = fixturePath(fixture);
        const std::string stored = fileText(path);
        auto expected = drawDocumentDictionaryFromData(bytesOf(stored));
        auto actual = drawDocumentDictionaryFromData(bytes);
        EXPECT_TRUE(actual.has_value());
        if (!expected || !actual || !(masked(*expected) == masked(*actual))) {
            const std::string actualPath = testOutputPath("instances", fixture + ".actual");
            std::ofstream(actualPath, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.bytes()),
                       static_cast<std::streamsize>(bytes.length()));
            ADD_FAILURE() << fixture << " differs from what is written now: see " << actualPath;
        }
        return platform::Data(stored.data(), stored.size());
    }
};

// [writer] ---------------------------------------------------------------------------------

TEST_F(InstanceDocument, GeneralRecordOfTheInstance) {
    EditionScope edition(Build::xelosoundC);
    struct Case {
        int entry;
        const char* text;
    };
    // No window open: the fixed frames, the movie path and the graph's options.
    const Case cases[] = {
        {5, "5.0.7.3"}, {48, "655"},  {49, "552"}, {50, "400"}, {51, "400"}, {77, "655"}, {78, "552"},
        {89, "636"},    {90, "90"},   {91, "400"}, {92, "400"}, {81, "5"},   {82, "3"},   {83, "3"},
        {84, "1"},      {85, "0"},    {86, "0"},   {87, "3"},   {88, "0"},
        {72, "/Users/Shared/Xelo.mov"},
    };
    for (const Case& c : cases) EXPECT_EQ(getXelo4Data(c.entry), c.text) << "entry " << c.entry;

    // Frames are truncated toward zero, not rounded.
    OpenRawwave = 1;
    boundsRawwave = WindowFrame{-12.7f, 3.2f, 655.9f, 300.5f};
    EXPECT_EQ(getXelo4Data(52), "655");
    EXPECT_EQ(getXelo4Data(54), "-12");
}

TEST_F(InstanceDocument, EntryFifteenNamesOnlyDeviceTypeZeroTheLink) {
    const char* instance[] = {"1", "0", "0", "0"};
    const char* main[] = {"1", "0", "1", "1"};
    for (int device = 0; device < 4; ++device) {
        SelectDevice = device;
        {
            EditionScope edition(Build::xelosoundC);
            EXPECT_EQ(getXelo4Data(15), instance[device]) << "instance, device " << device;
        }
        EXPECT_EQ(getXelo4Data(15), main[device]) << "main, device " << device;
    }
}

TEST_F(InstanceDocument, InstanceNoteCarriesItsOwnGroupLengths) {
    onlyTheDifferingGroups();
    setrhythmMIDIportsetupSaveX = 0;
    for (auto& name : MIDIportEXstr) name = "port";
    for (Build build : {Build::xelosoundC, Build::xelo}) {
        EditionScope edition(build);
        const bool instance = build != Build::xelo;
        Xelo4DrawDocument writer;
        auto d = parse(writer.drawDocumentDataForGraphics({}));
        const auto* band = d.find("Xelo4brainRhythmeMIDI");
        const auto* output = d.find("Xelo4OutputPort");
        ASSERT_TRUE(band && band->array() && output && output->array());
        EXPECT_EQ(band->array()->size(), instance ? 7353u : 7482u);
        EXPECT_EQ(output->array()->size(), instance ? 960u : 1068u);
        EXPECT_EQ(*band->array()->at(0).string(), instance ? "57" : "58");
        EXPECT_EQ(*output->array()->at(11).string(), instance ? "80" : "89");
        // Row 3 with the port switch off: the label, then "Xelo" for every set-up.
        EXPECT_EQ(*band->array()->at(3 * 129).string(), "MIDIportEX:");
        for (int s = 1; s <= 128; ++s) ASSERT_EQ(*band->array()->at(3 * 129 + s).string(), "Xelo") << s;
    }
}

// [cross reading] --------------------------------------------------------------------------

// A main-build note read by the instance: the controller row and the third rule set are
// skipped, the rows both builds know are applied.
TEST_F(InstanceDocument, MainNoteReadByTheInstance) {
    onlyTheDifferingGroups();
    markRows(77, 5, 60);
    const platform::Data note = writtenNote(Build::xelo, "main-5.1.1.5.brainnote");
    markRows(1, 2, 3);
    EditionScope edition(Build::xelosoundC);
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(note, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(XeloversionNumber, 50115);
    EXPECT_EQ(ControlEX[0], 1);
    EXPECT_EQ(ControlEX[127], 1);
    EXPECT_EQ(OptionOutputXXSendBSX[8][11], 2);
    EXPECT_EQ(bandNote[0][127], 60);
    EXPECT_EQ(BSNumberOutoutEX[8][11], 60);
    EXPECT_EQ(DelayTimeSendStringX, 60);
}

// An instance note read by the main build: it keeps its controllers (the row is read only
// from newer writers) and applies the 80 output rows the note has.
TEST_F(InstanceDocument, InstanceNoteReadByTheMainBuild) {
    onlyTheDifferingGroups();
    markRows(77, 5, 60);
    const platform::Data note = writtenNote(Build::xelosoundC, "instance-5.0.7.3.brainnote");
    markRows(1, 2, 3);
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(note, Xelo4DrawDocumentType, nullptr));
    EXPECT_EQ(XeloversionNumber, 50073);
    EXPECT_EQ(ControlEX[0], 1);
    EXPECT_EQ(OptionOutputXXSendBSX[0][0], 2);
    EXPECT_EQ(bandNote[0][0], 60);
    EXPECT_EQ(BSNumberOutoutEX[8][11], 60);
    EXPECT_EQ(DelayTimeSendStringX, 60);
}

// [decoders] -------------------------------------------------------------------------------

// A 40600 preference file: the older layout, of which the instance applies rows 0..51 only.
TEST_F(InstanceDocument, OlderOutputLayoutAppliesItsFiftyTwoRows) {
    const std::string text = "{ Xelo5 = 505; " + recordText("4.6.0.0") + " " +
                             groupText("Xelo4OutputPort", 89, 12, 89, 1000) + " }";
    std::ofstream(folder / "prefs" / "older.plist") << text;
    for (Build build : {Build::xelosoundC, Build::xelo}) {
        EditionScope edition(build);
        const bool instance = build != Build::xelo;
        markRows(1, 2, 3);
        BSConditionX[8][0] = 0;
        BSConditionEX[0][0] = 0;
        Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForAllPreference("older.plist");
        EXPECT_EQ(XeloversionNumber, 40600);
        EXPECT_EQ(BSConditionX[8][0], 1042);                      // row 42
        EXPECT_EQ(OptionOutputSendBSXstr[8][11].get(), "1051");  // row 51
        EXPECT_EQ(BSConditionEX[0][0], instance ? 0 : 1052);
        EXPECT_EQ(DelayTimeSendStringX, instance ? 3 : 1070);
        EXPECT_EQ(BSNumberOutoutEX[8][11], instance ? 3 : 1079);
        EXPECT_EQ(OptionOutputXXSendBSX[8][11], instance ? 2 : 1088);
    }
}

// The rows a 40800 writer already had: the solo rows above 40707, nothing newer.
TEST_F(InstanceDocument, BandAndPeakRowsOfA40800File) {
    EditionScope edition(Build::xelosoundC);
    std::vector<int> timings;
    settingsHooks().settlongX = [&](int setup, int) { timings.push_back(setup); };
    const std::string text = "{ " + groupText("Xelo4brainRhythmeMIDI", 57, 129, 57, 100) + " " +
                             groupText("Xelo4brainPeakMIDI", 49, 129, 49, 500) + " }";
    auto document = platform::parsePlist(text);
    ASSERT_TRUE(document);
    setSoloBandX = 0;
    setMIDIbandBSMaxFsliderSaveX = 0;
    bandNote[0][0] = 0;
    setSoloX = 0;
    putXelo4brainRhythmMIDI(*document, 40800);
    putXelo4brainPeakMIDI(*document, 40800);
    EXPECT_EQ(setSoloBandX, 147);
    EXPECT_EQ(setMIDIbandBSMaxFsliderSaveX, 0);
    EXPECT_EQ(bandNote[0][0], 0);
    EXPECT_EQ(setSoloX, 548);
    // Peak row 4 is stored, the generator is not told set-up by set-up.
    EXPECT_EQ(SendMIDItimingX[127], 504);
    EXPECT_TRUE(timings.empty());
}

// A group that announces more rows than it holds: the rows present are applied.
TEST_F(InstanceDocument, GroupCountBeyondTheArray) {
    EditionScope edition(Build::xelosoundC);
    const std::string text = "{ " + groupText("Xelo4brainRhythmeMIDI", 5, 129, 57, 100) + " }";
    auto document = platform::parsePlist(text);
    ASSERT_TRUE(document);
    SendMIDItimingEX[0] = 0;
    MIDIoutONEX[0] = 0;
    putXelo4brainRhythmMIDI(*document, 50073);
    EXPECT_EQ(SendMIDItimingEX[0], 104);
    EXPECT_EQ(MIDIoutONEX[0], 0);
}

// [readers] --------------------------------------------------------------------------------

// The general record's version gates, read by the instance as by the main build.
TEST_F(InstanceDocument, RecordGatesOfTheInstanceReader) {
    EditionScope edition(Build::xelosoundC);
    struct Case {
        const char* version;
        int entry;
        std::string text;
        std::function<int()> value;
        int expected;
    };
    const std::vector<Case> cases = {
        {"40308", 52, "321", [] { return static_cast<int>(boundsRawwave.width); }, 655},
        {"40309", 52, "321", [] { return static_cast<int>(boundsRawwave.width); }, 321},
        {"50027", 81, "9", [] { return LineModeX; }, 5},
        {"50028", 81, "9", [] { return LineModeX; }, 9},
        {"50029", 105, "2", [] { return OpenRoundBrain; }, 0},
        {"50030", 105, "2", [] { return OpenRoundBrain; }, 2},
        {"40997", 98, "1", [] { return SaveAsPreferenceX; }, 0},
        {"40998", 98, "1", [] { return SaveAsPreferenceX; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " entry " + std::to_string(c.entry));
        OpenRoundBrain = 0;
        LineModeX = 0;
        const std::string text = "{ Xelo5 = 505; " + recordText(c.version, {{c.entry, c.text}}) + " }";
        Xelo4DrawDocument reader;
        ASSERT_TRUE(reader.readFromData(bytesOf(text), Xelo4DrawDocumentType, nullptr));
        EXPECT_EQ(c.value(), c.expected);
        SaveAsPreferenceX = 0;
    }
}

// Old files keep the buffer length of entry 10 in the instance; the main build takes the
// recorded length for files up to 40976.
TEST_F(InstanceDocument, OldFilesKeepTheirBufferLengthInTheInstance) {
    const std::string text = "{ Xelo5 = 505; " + recordText("40900", {{9, "100"}, {10, "5000"}}) + " }";
    std::ofstream(folder / "prefs" / "old.plist") << text;
    setMaxrecordingtimeX = 1;
    for (Build build : {Build::xelosoundC, Build::xelo}) {
        EditionScope edition(build);
        const bool instance = build != Build::xelo;
        maxploop = 1;
        log.clear();
        Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForAllPreference("old.plist");
        EXPECT_EQ(maxploop, instance ? 5000 : 100);
        EXPECT_NE(log.text().find(instance ? "maxploop Open=5000\n" : "maxploop Open =100\n"), std::string::npos);
        maxploop = 1;
        openFromBrainNote = 1;
        maxploopZ = 5000;
        Xelo4DrawDocument::sharedXelo4DrawDocument().windowOpingseting(0);
        EXPECT_EQ(maxploop, instance ? 5000 : 100);
        openFromBrainNote = 0;
    }
}

// A sound monitor that cannot be built again ends the read, which still answers success:
// the generators, held while the read ran, send again.
TEST_F(InstanceDocument, ReadEndedByTheSoundMonitorAnswersSuccess) {
    clearSettingsGroups();
    EditionScope edition(Build::xelosoundC);
    Xelo4DrawDocument writer;
    auto bytes = *writer.dataOfType(Xelo4DrawDocumentType, nullptr);
    SoundMonitorControllerX = 1;
    onlyFirstTime = 1;
    failingInterface = "PlayThroughAM";
    Xelo4DrawDocument reader;
    EXPECT_TRUE(reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr));
    EXPECT_NE(log.text().find("Failed to load PlayThroughAM.nib"), std::string::npos);
    EXPECT_EQ(startToOpenData, 0);
}

// The instance reads its own port preference file, never the main build's.
TEST_F(InstanceDocument, PortPreferenceOfTheInstanceIsItsOwn) {
    std::ofstream(folder / "prefs" / kPortPreferenceFileName)
        << "{ XeloautoPortON = (1); XeloautoPortONfullpassName = (\"/dev/ttyUSB0\"); }";
    EditionScope edition(Build::xelosoundC);
    ASSERT_EQ(portPreferenceFileName(), "com.tandor.XelosoundC.prefs.plist");
    setAutoPortSetupWhenOpenFileSaveX = 1;
    const std::string text = "{ Xelo5 = 505; " + recordText("5.0.7.3", {{75, "1"}}) + " }";
    Xelo4DrawDocument reader;
    ASSERT_TRUE(reader.readFromData(bytesOf(text), Xelo4DrawDocumentType, nullptr));
    EXPECT_NE(log.text().find("no PortPreference file\n"), std::string::npos);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showNoPortWarning"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "setonSerialX"), calls.end());
}

// Only 1 says the port settings were found: 2 emptied the port texts as 0 does, and an
// answer of 2 would open a port at an empty path.
TEST_F(InstanceDocument, PortFlagOtherThanOneAnswersNotFound) {
    for (Build build : {Build::xelosoundC, Build::xelo}) {
        EditionScope edition(build);
        for (const char* flag : {"0", "2", "-1"}) {
            SCOPED_TRACE(flag);
            std::ofstream(folder / "prefs" / portPreferenceFileName())
                << "{ XeloautoPortON = (" << flag << "); XeloautoPortONfullpassName = (\"/dev/ttyUSB0\"); }";
            EXPECT_EQ(Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForPortPreference(portPreferenceFileName()),
                      0);
            EXPECT_STREQ(AutoPortONfullpassName, "");
            EXPECT_STREQ(AutoPortONmenuName, "no port");
        }
    }
}

// [reopening] ------------------------------------------------------------------------------

TEST_F(InstanceDocument, SoundWindowsReopenAtTheirFramesOneAfterAnother) {
    EditionScope edition(Build::xelosoundC);
    XeloversionNumber = 50073;
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing" : "all load");
        calls.clear();
        sleeps.clear();
        OpenRawwaveSound = 3;
        Open2DBarGraphSound = 1;
        for (int i = 1; i <= 3; ++i) boundsRawwaveSound[i] = WindowFrame{10.0f * i, 20, 300, 200};
        boundsBargraphSound[1] = WindowFrame{1, 2, 3, 4};
        failingInterface = failing ? "AMRawwaveSoundGraph" : "";
        Xelo4DrawDocument::sharedXelo4DrawDocument().windowOpingseting(0);
        std::vector<std::string> expected = {"closeAllWindow"};
        if (failing) {
            expected.insert(expected.end(), {"frame:SoundRawwave:10,20,300,200", "load:AMRawwaveSoundGraph"});
        } else {
            for (int i = 1; i <= 3; ++i) {
                expected.push_back("frame:SoundRawwave:" + std::to_string(10 * i) + ",20,300,200");
                expected.push_back("load:AMRawwaveSoundGraph");
            }
            expected.insert(expected.end(), {"frame:SoundBargraph:1,2,3,4", "load:AM2DBarGraphSound"});
        }
        EXPECT_EQ(calls, expected);
        const std::vector<double> paused = failing ? std::vector<double>{} : std::vector<double>(4, 0.2);
        EXPECT_EQ(sleeps, paused);
        EXPECT_EQ(UseDidMove, 1);
    }
}

// [export header] --------------------------------------------------------------------------

class InstanceExport : public ExportTest {
  protected:
    void TearDown() override {
        instances::chooseEdition(instances::editionOf(Build::xelo));
        ExportTest::TearDown();
    }
    // The header alone, for a recording of `samples` samples.
    static std::string header(int samples) {
        exportText(0, 1);  // makes the buffer
        currentP = 0;
        TBegin = 0;
        maxRecn = samples;
        DataExport::sharedDataExport().WriteFileComent();
        return std::string(ExportBuffer, static_cast<size_t>(currentP));
    }
};

TEST_F(InstanceExport, HeaderOfTheInstance) {
    EditionScope edition(Build::xelosoundC);
    SampleSpeed = 256;
    std::string text = header(1234567);
    EXPECT_EQ(text.substr(0, 1), "\r");
    EXPECT_NE(text.find("\rTitle of the Export Brain Data:\t\t\tExport Brain Data\r"), std::string::npos);
    EXPECT_NE(text.find("Xelo4 version:\t\t\t5.0.7.3\r"), std::string::npos);
    const std::string block = "01234567  Sampling\r00004822  Seconds\r" + std::string(218, '.') + "\r";
    EXPECT_NE(text.find(block), std::string::npos);

    struct Case {
        int device;
        int mode;
        const char* lines;
    };
    const Case cases[] = {
        {0, 1, "Bluetooth:\t\t\t\rSampling frequency in Hz:\t\t\t256\rCutoff frequency in Hz:\t\t\t40\r"},
        {0, 99, "Bluetooth:\t\t\t\rSampling frequency in Hz:\t\t\t120\rCutoff frequency in Hz:\t\t\t40\r"},
        {2, 1, "USB serial:\t\t\t\rSampling frequency in Hz:\t\t\t120\rCutoff frequency in Hz:\t\t\t40\r"},
        {7, 1, "USB serial:\t\t\t\rSampling frequency in Hz:\t\t\t120\rCutoff frequency in Hz:\t\t\t40\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        SelectDevice = c.device;
        samplingModeXZ = c.mode;
        text = header(10);
        // The current device's lines follow the version line.
        EXPECT_NE(text.find(std::string("Xelo4 version:\t\t\t5.0.7.3\r") + c.lines), std::string::npos);
    }
}

TEST_F(InstanceExport, RawExportHasNoBandFftOrResolutionLines) {
    EditionScope edition(Build::xelosoundC);
    SampleSpeed = 256;
    const std::string text = exportText(0, 16);
    EXPECT_NE(text.find("Raw Data ASCII File Output:\r"), std::string::npos);
    for (const char* absent : {"8 band =", "256 point FFT", "Hz par Point"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
}
