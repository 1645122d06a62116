// The sound waterfall's drawing rules as tables: colour entries, mark sizes and
// thresholds, pair placement, the panel's stripes, references and averages, and every
// label text (fonts by width, millivolts, the frequency edge, peak and time labels).
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/sound-waterfall/scene_rules_sound.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/gl/glut.h"
#include "tests/sound-waterfall/fixture.h"

namespace {

std::string text(bool (*f)(int, int, char*, std::size_t), int a, int b) {
    char out[64] = "unchanged";
    return f(a, b, out, sizeof out) ? std::string(out) : std::string("<none>");
}

std::string power(int source, int step, int degree, int logFlag) {
    char out[64];
    return soundscene::powerNumberText(source, step, degree, logFlag, out, sizeof out) ? std::string(out)
                                                                                     : std::string("<none>");
}

class SoundDrawRulesTest : public SoundWaterfallTest {
  protected:
    void TearDown() override {
        setGain1NumberSound = 8;
        LOGpowerONed = 0;
        setPeakSizeXSound = 1;
        setPeakWFSizeXZSound = 1;
        SampleSpeed = 120;
        inputStartFrequency = 0;
        SoundWaterfallTest::TearDown();
    }
};

TEST_F(SoundDrawRulesTest, SurfaceColoursFollowTheColumnCount) {
    struct Case {
        int source, textureMode;
        float h;
        int column, high, columns;
        SurfaceColor::Kind kind;
        int entry, level;
    };
    const Case cases[] = {
        {0, 0, 2.0f, 5, 0, 128, SurfaceColor::Ramp, 55, 0},     // 35 + 10 h
        {2, 0, 1.0f, 5, 1, 128, SurfaceColor::Ramp, 55, 0},     // coherence high: 35 + 20 h
        {2, 0, 1.0f, 5, 0, 128, SurfaceColor::Ramp, 75, 0},     // coherence: 35 + 40 h
        {7, 0, 1.0f, 5, 2, 128, SurfaceColor::Ramp, 75, 0},     // only 1 is the high range
        {0, 1, 12.0f, 0, 0, 128, SurfaceColor::Blend, 238, -20},  // 1.88 x 127; 100 - 120
        {0, 1, 12.0f, 0, 0, 64, SurfaceColor::Blend, 118, -20},   // 1.88 x 63
        {2, 1, 2.0f, 27, 0, 128, SurfaceColor::Blend, 188, 40},   // 1.88 x 100; 20 h
        {0, 2, 5.0f, 3, 0, 128, SurfaceColor::None, 0, 0},
    };
    for (const Case& c : cases) {
        const SurfaceColor got = surfaceColor2D(c.source, c.textureMode, c.h, c.column, c.high, c.columns);
        EXPECT_EQ(got.kind, c.kind) << c.source << " " << c.textureMode;
        EXPECT_EQ(got.entry, c.entry) << c.source << " " << c.textureMode << " " << c.columns;
        EXPECT_EQ(got.level, c.level) << c.source << " " << c.textureMode;
    }
    // Height 12 in colour mode 1 is a brightness below 0, which the kit holds at 0.
    reInitColorXZZ();
    auto& kit = displaykit::colorRampKit(displaykit::RampKit::XZ);
    EXPECT_EQ(kit.blendMaterial(238, -20, 1).diffuse, kit.blendMaterial(238, 0, 1).diffuse);
}

TEST_F(SoundDrawRulesTest, MarkSizesThresholdsAndPairs) {
    const float sizes[] = {2.0f, 1.5f, 1.0f, 2.0f, 2.0f, 1.0f, 1.0f};
    for (int code = 0; code <= 6; ++code) EXPECT_EQ(soundscene::markSizeOfCode(code), sizes[code]) << code;
    EXPECT_EQ(soundscene::markSizeOfCode(-1), 1.0f);
    setPeakSizeXSound = 2;
    EXPECT_EQ(soundscene::markSize(), 1.0f);
    setPeakSizeXSound = 7;  // outside 0..4: the fallback code decides
    setPeakWFSizeXZSound = 3;
    EXPECT_EQ(soundscene::markSize(), 2.0f);

    // Column of a mark: start + columns - 1 - bin; drawn above 0.2, for -1 < y <= columns.
    struct Mark {
        int start, bin, columns;
        float power;
        bool drawn;
        float y;
    };
    const Mark marks[] = {
        {0, 20, 128, 0.21f, true, 107}, {0, 20, 128, 0.2f, false, 107}, {0, 128, 128, 1, false, -1},
        {0, -1, 128, 1, true, 128},     {0, -2, 128, 1, false, 129},    {0, 0, 64, 1, true, 63},
        {1, -1, 64, 1, false, 65},      {2, 65, 64, 1, true, 0},
    };
    for (const Mark& m : marks) {
        float y = 0;
        EXPECT_EQ(scene2d::peakMarkY(m.start, m.bin, m.power, y, m.columns), m.drawn) << m.bin << " " << m.columns;
        EXPECT_EQ(y, m.y);
    }

    struct Pair {
        int selection, columns;
        bool drawn;
        float first, second;
    };
    const Pair pairs[] = {{1, 64, true, 34, -40}, {1, 128, true, 64, -70}, {1, 96, false, 0, 0},
                          {2, 128, true, 34, -40}, {2, 96, true, 34, -40}, {3, 64, false, 0, 0}};
    for (const Pair& p : pairs) {
        float a = 0, b = 0;
        EXPECT_EQ(soundscene::pairDistances(p.selection, p.columns, a, b), p.drawn) << p.selection << " " << p.columns;
        if (p.drawn) {
            EXPECT_EQ(a, p.first);
            EXPECT_EQ(b, p.second);
        }
    }
    EXPECT_EQ(scene2d::meshCentre(64), 31);
    EXPECT_EQ(scene2d::meshCentre(128), 63);
}

TEST_F(SoundDrawRulesTest, PanelStripesAndHeldAverages) {
    struct Stripe {
        float hz;
        bool bandMode;
        int band;
    };
    for (Stripe s : {Stripe{1, false, 0}, Stripe{4, false, 1}, Stripe{42, false, 0}, Stripe{65, false, 8},
                     Stripe{45, false, 0}, Stripe{16, true, 4}, Stripe{16, false, 5}})
        EXPECT_EQ(scene2d::peakBandOf(s.hz, s.bandMode), s.band) << s.hz;
    EXPECT_FALSE(scene2d::bandStrip(5, true).shown);  // 64-band mode has no band 5
    // Every source's value bar follows its peak value, sources 2 and 3 as 0 and 1.
    for (int row : {0, 1, 2, 3}) {
        double y = 0, h = 0;
        scene2d::levelBar(row, 50.0f, y, h);
        EXPECT_DOUBLE_EQ(y, row % 2 == 0 ? -4.5 : 48.0) << row;
        EXPECT_DOUBLE_EQ(h, row % 2 == 0 ? 20.0 : 20.5) << row;
    }

    // The sound sums, past 2 x fftpSound samples: added while running, held while paused.
    for (auto& row : countloopSound)
        for (int& c : row) c = 0;
    for (auto& row : peakAmpTotalSound)
        for (double& t : row) t = 0;
    const scene2d::Averages a{&countloopSound[0][0], &peakAmpTotalSound[0][0], 128, fftpSound.load()};
    ploopStart = 0;
    ploop = 2 * fftpSound.load() + 1;
    setPauseX = 0;
    EXPECT_DOUBLE_EQ(scene2d::averagedValue(a, 1, 5, 4.0), 4.0);
    EXPECT_DOUBLE_EQ(scene2d::averagedValue(a, 1, 5, 8.0), 6.0);
    setPauseX = 1;
    EXPECT_DOUBLE_EQ(scene2d::averagedValue(a, 1, 5, 100.0), 6.0);
    EXPECT_EQ(countloopSound[1][5], 2);
    setPauseX = 0;
    scene2d::resetAveragesIfEarly(a, 2);  // late enough: kept
    EXPECT_EQ(countloopSound[1][5], 2);
    ploop = 2 * fftpSound.load() - 1;
    EXPECT_DOUBLE_EQ(scene2d::averagedValue(a, 1, 5, 100.0), 100.0);  // too early: raw values
    scene2d::resetAveragesIfEarly(a, 1);  // modes 0 and 1 keep the sums
    EXPECT_EQ(countloopSound[1][5], 2);
    scene2d::resetAveragesIfEarly(a, 3);
    EXPECT_EQ(countloopSound[1][5], 0);
    EXPECT_EQ(peakAmpTotalSound[1][5], 0.0);
    ploop = 0;
}

TEST_F(SoundDrawRulesTest, PanelAndLevelLabelTexts) {
    // Fonts of the width-dependent writer.
    EXPECT_EQ(outputSSZFont(799), GLUT_BITMAP_HELVETICA_10);
    EXPECT_EQ(outputSSZFont(800), GLUT_BITMAP_HELVETICA_12);
    EXPECT_EQ(outputSSZFont(1299), GLUT_BITMAP_HELVETICA_12);
    EXPECT_EQ(outputSSZFont(1300), GLUT_BITMAP_HELVETICA_18);

    fftp512BandSound = 0;
    EXPECT_EQ(text(soundscene::legendText, 4, 0), "4778..5513Hz");
    EXPECT_EQ(text(soundscene::legendText, 6, 0), "7718..10290Hz");
    fftp512BandSound = 1;
    EXPECT_EQ(text(soundscene::legendText, 4, 0), "4778..6983Hz");
    EXPECT_EQ(text(soundscene::legendText, 6, 0), "7350..10290Hz");
    EXPECT_EQ(text(soundscene::legendText, 0, 0), "0..368Hz");
    EXPECT_EQ(text(soundscene::legendText, 8, 0), "18375..22050Hz");
    EXPECT_EQ(text(soundscene::legendText, 9, 0), "<none>");
    EXPECT_EQ(text(soundscene::legendText, 27, 0), "CH 3 L <Average %> CH 4 R");
    EXPECT_EQ(text(soundscene::legendText, 12, 0), "60 degree");
    displayGainXSound[2] = 4.0f;
    EXPECT_EQ(text(soundscene::legendText, 10, 2), "2 V");
    EXPECT_EQ(text(soundscene::legendText, 11, 2), "5 V");
    displayGainXSound[2] = 0.0f;  // no gain: no number to divide into
    EXPECT_EQ(text(soundscene::legendText, 11, 2), "0 V");
    LOGpowerONed = 1;
    EXPECT_EQ(text(soundscene::legendText, 10, 2), "1 V");
    EXPECT_EQ(text(soundscene::legendText, 11, 2), "10 V");

    // Millivolts: linear by the gain's divisor, logarithmic as plain decimals.
    setGain1NumberSound = 14;
    EXPECT_EQ(power(0, 0, 0, 0), "0.00 m V");
    EXPECT_EQ(power(1, 1, 0, 0), "1000.00 m V");
    EXPECT_EQ(power(0, 2, 0, 0), "2000.00 m V");
    setGain1NumberSound = 9;
    EXPECT_EQ(power(0, 0, 0, 1), "0.002 m V");
    EXPECT_EQ(power(0, 1, 0, 1), "0.2 m V");
    EXPECT_EQ(power(1, 2, 0, 1), "20 m V");
    setGain1NumberSound = 0;
    EXPECT_EQ(power(0, 0, 0, 1), "0.0000025 m V");
    EXPECT_EQ(power(0, 2, 0, 1), "0.025 m V");
    setGain1NumberSound = 14;
    EXPECT_EQ(power(0, 2, 0, 1), "1000 m V");
    EXPECT_EQ(power(2, 1, 0, 0), "<none>");  // sources 2 and 3 have no millivolt scale
    EXPECT_EQ(power(0, 1, 0, 2), "<none>");
    setGain1NumberSound = 15;
    EXPECT_EQ(power(0, 1, 0, 0), "100.00 m V");  // divisor 1.0
    EXPECT_EQ(power(0, 1, 0, 1), "<none>");
    EXPECT_EQ(power(3, 0, 1, 0), "90 degree");
    EXPECT_EQ(power(0, 2, 1, 1), "0 degree");
}

TEST_F(SoundDrawRulesTest, FrequencyEdgeLabels) {
    auto texts = [](const soundscene::EdgeLabels& l) {
        std::string s;
        for (std::size_t i = 0; i < l.count; ++i)
            s += std::string(l.labels[i].text) + "@" + std::to_string(static_cast<int>(l.labels[i].y)) + " ";
        return s;
    };
    EXPECT_EQ(texts(soundscene::edgeLabels(64, 0, 44100, 0, 800)),
              "22048 Hz@0 13089@8 7923@16 4391@24 3013@32 1892@40 1205@48 603@56 0@64 ");
    // Entry 1: steps of 44100 / 16 = 2756.25 from a start put back to 0.
    const auto one = soundscene::edgeLabels(64, 1, 44100, 300, 800);
    EXPECT_TRUE(one.resetStart);
    EXPECT_EQ(texts(one), "22050@0 19293@8 16537@16 13781@24 11025@32 8268@40 5512@48 2756@56 0@64 Hz@0 ");
    EXPECT_EQ(one.labels[9].x, -5.5f);
    const auto wide = soundscene::edgeLabels(64, 1, 44100, 0, 1200);
    EXPECT_STREQ(wide.labels[1].text, "19293.75");
    EXPECT_STREQ(wide.labels[7].text, "2756.25");
    EXPECT_STREQ(soundscene::edgeLabels(64, 1, 44100, 0, 1199).labels[7].text, "2756");
    // Entry 4 from a typed start: 44100 / 128 per step above 1000 Hz.
    const auto four = soundscene::edgeLabels(64, 4, 44100, 1000, 800);
    EXPECT_FALSE(four.resetStart);
    EXPECT_STREQ(four.labels[0].text, "3756");
    EXPECT_STREQ(four.labels[8].text, "1000");
    EXPECT_STREQ(soundscene::edgeLabels(64, 10, 44100, 5, 800).labels[0].text, "5");  // step 0
    EXPECT_EQ(soundscene::edgeLabels(64, -1, 44100, 0, 800).count, 0u);
    EXPECT_EQ(soundscene::edgeLabels(96, 1, 44100, 0, 800).count, 0u);
    // 128 columns: entries 0..2 all step by SR / 16; 3..9 by SR / 2^(n + 2).
    for (int n : {0, 1, 2}) {
        const auto l = soundscene::edgeLabels(128, n, 44100, 0, 800);
        EXPECT_STREQ(l.labels[7].text, "2756") << n;
        EXPECT_EQ(l.labels[7].y, 112.0f);
        EXPECT_EQ(l.labels[0].x, -5.0f);
        EXPECT_EQ(l.labels[9].x, -8.0f);
    }
    EXPECT_STREQ(soundscene::edgeLabels(128, 3, 44100, 0, 800).labels[7].text, "1378");
    EXPECT_STREQ(soundscene::edgeLabels(128, 9, 44100, 0, 800).labels[7].text, "21");
    // Markers keep 6 apart in the pair layouts, 4 otherwise, twice that below 700 pixels.
    EXPECT_EQ(scene2d::labelSpacing(0, 699), 12.0f);
    EXPECT_EQ(scene2d::labelSpacing(1, 700), 6.0f);
    EXPECT_EQ(scene2d::labelSpacing(2, 699), 8.0f);
}

TEST_F(SoundDrawRulesTest, PeakAndTimeLabels) {
    auto peaks = [](float a, float b, float c, float d) {
        const float hz[4] = {a, b, c, d};
        for (int r = 0; r < 4; ++r) PeakfftPowerSound[1][8 + r][0].hz = hz[r];
    };
    auto label = [](int mode) {
        char out[64] = "unchanged";
        return soundscene::peakLabelText(mode, 2, 1, out, sizeof out) ? std::string(out) : std::string("<none>");
    };
    peaks(440, 440, 440, 440);
    EXPECT_EQ(label(1), "69:69:69:69");
    EXPECT_EQ(label(2), "A4:A4:A4:A4");
    EXPECT_EQ(label(3), "440:440:440:440");
    EXPECT_EQ(label(0), "<none>");
    EXPECT_EQ(label(4), "<none>");
    peaks(440, 261.63f, 8.66f, 12543.9f);
    EXPECT_EQ(label(1), "69:60:1:127");
    EXPECT_EQ(label(2), "A4:C4:C#/Db-1:G9");
    peaks(440, 0, 440, 440);  // a zero frequency: no note
    EXPECT_EQ(label(1), "  ");
    EXPECT_EQ(label(3), "  ");
    peaks(440, 8.1f, 440, 440);  // below note 1
    EXPECT_EQ(label(2), "  ");
    peaks(440, 13289.75f, 440, 440);  // note 128: a number, but no name
    EXPECT_EQ(label(1), "69:128:69:69");
    EXPECT_EQ(label(2), "  ");
    EXPECT_EQ(label(3), "440:13289:440:440");
    peaks(440, -5, 440, 440);
    EXPECT_EQ(label(1), "  ");
    EXPECT_EQ(soundscene::noteOfFrequency(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(soundscene::noteOfFrequency(std::numeric_limits<double>::quiet_NaN()), 0);

    char out[32];
    timeRecZSound[8] = 921600;
    soundscene::timeLabelText(1, 256, out, sizeof out);
    EXPECT_STREQ(out, "1:00:00");
    timeRecZSound[16] = 1000;
    soundscene::timeLabelText(2, 256, out, sizeof out);
    EXPECT_STREQ(out, "0:00:03");
    soundscene::timeLabelText(1, 0, out, sizeof out);
    EXPECT_STREQ(out, "0:00:00");
    timeRecZSound[128] = 3600 * 256 * 12 + 256 * 61;
    soundscene::timeLabelText(16, 256, out, sizeof out);
    EXPECT_STREQ(out, "12:01:01");
}

}  // namespace
