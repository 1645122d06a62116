// Where values sit in the arrays, and which rows the version gates let through.
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/midi/globals.h"
#include "desktop/output/globals.h"
#include "desktop/speech/globals.h"
#include "tests/settings/settings_fixture.h"

using namespace settings;

TEST_F(SettingsTest, OutputPortElementPositions) {
    SerialOutTimingX = 3;
    OptionOutputSendBSXstr[0][5].store("rule text %d");
    BSConditionEX[8][11] = 1;
    Array a = encoded(outputPortGroup());
    for (int e = 72; e <= 83; ++e) EXPECT_EQ(text(a, e), "3");
    EXPECT_EQ(text(a, 521), "rule text %d");
    EXPECT_EQ(text(a, 731), "1");

    // A scalar row is read from channel 0 only.
    a[77] = platform::PlistValue("5");
    OptionOutputSendBSXstr[0][5].store("other");
    decodeOutputPortGroup(document("Xelo4OutputPort", a), kCurrentVersion, false);
    EXPECT_EQ(SerialOutTimingX, 3);
    EXPECT_EQ(OptionOutputSendBSXstr[0][5].get(), "rule text %d");

    // Row 70 takes every channel in turn: channel 11 remains.
    for (int c = 0; c < 12; ++c)
        a[static_cast<size_t>(70 * 12 + c)] = platform::PlistValue(c == 11 ? "7" : "5");
    decodeOutputPortGroup(document("Xelo4OutputPort", a), kCurrentVersion, false);
    EXPECT_EQ(DelayTimeSendStringX, 7);
}

TEST_F(SettingsTest, MotionAndPublishElementPositions) {
    OptionOutputSendBSPPXstrZ[6][1].store("AHF50000, AHB50000");
    OptionOutputFormatX = 1;
    Array motion = encoded(slOutputPortGroup());
    EXPECT_EQ(text(motion, 99), "AHF50000, AHB50000");
    EXPECT_EQ(text(motion, 30), "1");
    EXPECT_EQ(text(motion, 31), "1");

    OptionOutputSendBSPPXstrZ[6][1].store("x");
    OptionOutputSendBSPPXstrZ[6][2].store("entry two");
    decodeSLOutputPortGroup(document("Xelo4SLOutputPort", motion), kCurrentVersion);
    EXPECT_EQ(OptionOutputSendBSPPXstrZ[6][1].get(), "AHF50000, AHB50000");
    EXPECT_EQ(OptionOutputSendBSPPXstrZ[6][2].get(), "entry two") << "entries 2..15 are no part of the group";

    for (auto& row : BSXA)
        for (auto& v : row) v = 0;
    BSXA[3][5] = 1;
    LRVX = 0;
    Array publish = encoded(publishGroup());
    for (int c = 0; c < 12; ++c) EXPECT_EQ(text(publish, 18 * 12 + c), c == 5 ? "1" : "0");
    EXPECT_EQ(text(publish, 221), "1");
    EXPECT_EQ(text(publish, 15 * 12 + 4), "non");

    // Row 15 is never read; a scalar's other channels carry nothing.
    publish[15 * 12] = platform::PlistValue("anything");
    publish[2 * 12 + 3] = platform::PlistValue("1");
    BSXA[3][5] = 0;
    putXelo4Publish(document("Xelo4Publish", publish), 0);
    EXPECT_EQ(LRVX, 0);
    EXPECT_EQ(BSXA[3][5], 1);
}

TEST_F(SettingsTest, MIDIElementPositions) {
    SetupPopupX = 5;
    LowFX[0] = 2.5f;
    Array peak = encoded(peakMIDIGroup());
    for (int s = 1; s <= 128; ++s) EXPECT_EQ(text(peak, 129 + s), "5");
    EXPECT_EQ(text(peak, 129), "SetupPopupX:");
    EXPECT_EQ(text(peak, 34 * 129), "LowFX:");
    EXPECT_EQ(text(peak, 34 * 129 + 1), "2.500000");

    peak[34 * 129 + 7] = platform::PlistValue("12.500000");
    putXelo4brainPeakMIDI(document("Xelo4brainPeakMIDI", peak), kCurrentVersion);
    EXPECT_FLOAT_EQ(LowFX[6], 12.5f);
    EXPECT_EQ(SetupPopupX, 5);

    // Band 3: range in rows 26 and 27, channel in row 16, level in row 40, note in row 51.
    bandLowF[2][0] = 7.5f;
    bandHighF[2][0] = 9.5f;
    bandChannel[2][0] = 11;
    bandOut[2][0] = 3.25f;
    bandNote[2][0] = 64;
    Array band = encoded(bandMIDIGroup());
    EXPECT_EQ(text(band, 26 * 129 + 1), "7.500000");
    EXPECT_EQ(text(band, 27 * 129 + 1), "9.500000");
    EXPECT_EQ(text(band, 16 * 129 + 1), "11");
    EXPECT_EQ(text(band, 40 * 129 + 1), "3.250000");
    EXPECT_EQ(text(band, 51 * 129 + 1), "64");
    EXPECT_EQ(text(band, 51 * 129), "bandNote3X:");
    EXPECT_EQ(text(band, 45 * 129), "bandOut8X:");
}

TEST_F(SettingsTest, PortNamesFollowTheirSwitches) {
    setpeakMIDIportsetupSaveX = 0;
    MIDIportXstr[3] = "Synth";
    Array peak = encoded(peakMIDIGroup());
    for (int s = 1; s <= 128; ++s) EXPECT_EQ(text(peak, 3 * 129 + s), "Xelo");
    MIDIportX[3] = 9;
    putXelo4brainPeakMIDI(document("Xelo4brainPeakMIDI", peak), kCurrentVersion);
    EXPECT_EQ(MIDIportXstr[3], "Xelo");
    EXPECT_EQ(MIDIportX[3], 0);

    setrhythmMIDIportsetupX = 0;
    MIDIportEXstr[2] = "Keep";
    MIDIportEX[2] = 4;
    Array band = encoded(bandMIDIGroup());
    band[3 * 129 + 3] = platform::PlistValue("Other");
    putXelo4brainRhythmMIDI(document("Xelo4brainRhythmeMIDI", band), kCurrentVersion);
    EXPECT_EQ(MIDIportEXstr[2], "Keep");
    EXPECT_EQ(MIDIportEX[2], 4);
}

TEST_F(SettingsTest, BrainStateElementPositions) {
    TargetBrainCH = 5;
    brainSWX[2][bsw::FHX + 3].setF(12.5f);
    brainSWX[2][bsw::TargetBrainCHX].setI(2);
    BSMixerSpeechTextStr[4] = "100% sure %s";
    Array a = encoded(brainStateGroup());
    for (int b = 0; b < 8; ++b) EXPECT_EQ(text(a, elementIndex(13, 0, b)), "TargetBrainCH:");
    for (int k = 1; k < 9; ++k)
        for (int b = 0; b < 8; ++b) EXPECT_EQ(text(a, elementIndex(13, k, b)), "5");
    EXPECT_EQ(text(a, elementIndex(8, 3, 3)), "12.500000");  // record 2 is k = 3
    for (int b = 0; b < 8; ++b) EXPECT_EQ(text(a, elementIndex(1, 3, b)), "2");
    EXPECT_EQ(text(a, elementIndex(23, 5, 0)), "100% sure %s");

    // Records 8 and 9 are neither written nor read.
    brainSWX[8][bsw::PLX].setF(1.5f);
    brainSWX[9][bsw::PLX].setF(2.5f);
    brainSWX[2][bsw::FHX + 3].setF(0.0f);
    BSMixerSpeechTextStr[4] = "";
    putXelo4BS(document("Xelo4BS", a), kCurrentVersion);
    EXPECT_FLOAT_EQ(brainSWX[2][bsw::FHX + 3].f(), 12.5f);
    EXPECT_EQ(BSMixerSpeechTextStr[4], "100% sure %s");
    EXPECT_FLOAT_EQ(brainSWX[8][bsw::PLX].f(), 1.5f);
    EXPECT_FLOAT_EQ(brainSWX[9][bsw::PLX].f(), 2.5f);
}

TEST_F(SettingsTest, VersionFolding) {
    struct Case {
        const char* text;
        int folded;
    };
    const Case cases[] = {{"5.1.1.5", 50115}, {"4.6.4", 40604},   {"4.6.0.4", 40604},
                          {"4.9.5.2", 40952}, {"4.9.5.3", 40953}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(foldVersion(c.text).number, c.folded) << c.text;
}

// Each gated row: the last version that must not read it and the first that must.
TEST_F(SettingsTest, VersionGatesAtTheirBoundaries) {
    struct Gate {
        const Group* group;
        int row;
        int firstVersion;
    };
    const Gate gates[] = {
        {&analyzeGroup(), 19, 40953},    {&analyzeGroup(), 20, 40953},    {&peakMIDIGroup(), 48, 40708},
        {&bandMIDIGroup(), 47, 40708},   {&bandMIDIGroup(), 48, 40903},   {&bandMIDIGroup(), 49, 40984},
        {&bandMIDIGroup(), 56, 40984},   {&bandMIDIGroup(), 57, 50080},   {&brainStateGroup(), 14, 40702},
        {&brainStateGroup(), 15, 40702}, {&brainStateGroup(), 16, 40903}, {&brainStateGroup(), 17, 40903},
        {&brainStateGroup(), 18, 40955}, {&brainStateGroup(), 19, 40968}, {&brainStateGroup(), 36, 40968},
        {&brainStateGroup(), 37, 40968}, {&brainStateGroup(), 38, 40982},
    };
    for (const Gate& gate : gates) {
        const Group& g = *gate.group;
        SCOPED_TRACE(std::string(g.key) + " row " + std::to_string(gate.row));
        const int valueSetup = g.labelled ? (g.shape == Shape::Records ? 8 : 1) : 0;
        fill(g, 1);
        Array stored = encoded(g);
        fill(g, 2);
        const std::string before = *encodeElement(g, gate.row, valueSetup);
        ASSERT_NE(before, text(stored, gate.row * g.setups + valueSetup));
        settings::decodeGroup(g, document(g.key, stored), gate.firstVersion - 1);
        EXPECT_EQ(*encodeElement(g, gate.row, valueSetup), before);
        EXPECT_EQ(*encodeElement(g, 1, valueSetup), text(stored, g.setups + valueSetup))
            << "ungated rows apply";
        settings::decodeGroup(g, document(g.key, stored), gate.firstVersion);
        EXPECT_EQ(*encodeElement(g, gate.row, valueSetup), text(stored, gate.row * g.setups + valueSetup));
    }
}

TEST_F(SettingsTest, ScalarsReadThroughTheRealReader) {
    Array peak = encoded(peakMIDIGroup());
    for (int s = 1; s <= 128; ++s) peak[static_cast<size_t>(48 * 129 + s)] = platform::PlistValue("2.900000");
    setSoloX = 0;
    putXelo4brainPeakMIDI(document("Xelo4brainPeakMIDI", peak), kCurrentVersion);
    EXPECT_EQ(setSoloX, 2) << "read as a real and truncated";

    Array analysis = encoded(analyzeGroup());
    analysis[1] = platform::PlistValue("-3");
    analysis[0] = platform::PlistValue("5");
    setGain4Number = 6;
    putXelo4Analyze(document("Xelo4Analyze", analysis), kCurrentVersion);
    EXPECT_EQ(DCcutONed, -3);
    EXPECT_EQ(setGain4Number, 6) << "a count of 5 applies rows 1..4 only";
}
