// The 2D scene's rules as tables: gate, centring, composition lists, peak marks, band
// lines, the level panel's strips, bars and averages, rulers, frequency labels, texts.
#include <cstring>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/gl/glut.h"
#include "tests/spectrum2d/fixture.h"

using namespace scene2d;

class SceneRulesTest : public Waterfall2DTest {
  protected:
    void TearDown() override {
        SampleSpeed = 120;
        ploop = 0;
        ploopStart = 0;
        setPauseX = 0;
        LOGpowerONed = 0;
        Waterfall2DTest::TearDown();
    }
};

TEST_F(SceneRulesTest, HistoryGateInRecordAndPlayback) {
    struct Case {
        bool recording;
        int ploopNow, mark, pace;
        bool open, paused;
        GateRule want;
    };
    const Case cases[] = {
        {true, 107, 100, 8, true, false, {false, false}},  // 7 new samples: wait
        {true, 108, 100, 8, true, false, {true, true}},    // 8: step and take the mark
        {true, 108, 100, 8, false, false, {false, true}},  // closed port: no step, mark still moves
        {true, 200, 100, 8, true, true, {false, true}},    // paused
        {false, 0, 0, 8, false, false, {true, false}},     // playback steps on every pass
        {false, 0, 0, 8, false, true, {false, false}},
    };
    for (const Case& c : cases) {
        const GateRule got = historyGate(c.recording, c.ploopNow, c.mark, c.pace, c.open, c.paused);
        EXPECT_EQ(got.step, c.want.step) << c.ploopNow << " open " << c.open << " paused " << c.paused;
        EXPECT_EQ(got.mark, c.want.mark) << c.ploopNow << " open " << c.open << " paused " << c.paused;
    }
}

TEST_F(SceneRulesTest, CentringAndEyes) {
    for (auto [grid, c] : {std::pair{16, 7}, {32, 15}, {42, 20}, {64, 31}}) EXPECT_EQ(meshCentre(grid), c);
    float x = 0;
    ASSERT_TRUE(stereoEye(1, 2, x));
    EXPECT_EQ(x, -1.0f);
    ASSERT_TRUE(stereoEye(0, 3, x));
    EXPECT_EQ(x, 1.5f);
    EXPECT_FALSE(stereoEye(3, 2, x));
}

TEST_F(SceneRulesTest, SelectionsAndSourceRows) {
    EXPECT_EQ(selectionSources(1).first, 0);
    EXPECT_EQ(selectionSources(2).second, 4);
    EXPECT_FALSE(selectionSources(7).pair());
    EXPECT_EQ(selectionSources(12).first, 9);
    EXPECT_EQ(selectionSources(0).first, -1);
    EXPECT_EQ(selectionSources(13).first, -1);
    struct Case {
        int source, tow, row, channel;
    };
    for (Case c : {Case{0, 0, 2, 0}, Case{1, 0, 3, 1}, Case{2, 0, 6, 4}, Case{3, 0, 4, 2}, Case{4, 0, 5, 3},
                   Case{8, 0, 10, 8}, Case{9, 0, 11, 9}, Case{0, 1, 0, 0}, Case{1, 1, 0, 1}, Case{3, 1, 1, 2},
                   Case{4, 1, 1, 3}}) {
        const SourceRow r = sourceRow(c.source, c.tow);
        EXPECT_EQ(r.row, c.row) << c.source << "/" << c.tow;
        EXPECT_EQ(r.channel, c.channel) << c.source << "/" << c.tow;
    }
}

namespace {
std::string listOf(const FlatElement* e, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += std::to_string(e[i].kind) + "@" + std::to_string(e[i].height) + " ";
    return s;
}
std::vector<int> kinds(const FlatElement* e, std::size_t n) {
    std::vector<int> k;
    for (std::size_t i = 0; i < n; ++i) k.push_back(e[i].kind);
    return k;
}
}  // namespace

TEST_F(SceneRulesTest, ElementListsFollowTheFlags) {
    FlatElement out[kMaxElements];
    int flags[12] = {};
    EXPECT_EQ(sourceElements(0, 0, flags, 0, out), 0u);
    flags[2] = 1;  // level frames
    ASSERT_EQ(sourceElements(0, 0, flags, 0, out), 11u);
    EXPECT_EQ(kinds(out, 11), (std::vector<int>{3, 4, 4, 4, 4, 3, 4, 4, 4, 4, 3}));
    EXPECT_EQ(out[10].height, 20.0f);
    flags[3] = 1;  // drawn wide
    sourceElements(0, 0, flags, 0, out);
    EXPECT_EQ(out[1].kind, 14);
    std::memset(flags, 0, sizeof flags);
    flags[4] = 1;  // time labels by layout and side
    for (auto [source, tow, kind] :
         {std::tuple{0, 0, 13}, {0, 1, 213}, {3, 1, 213}, {1, 1, 113}, {4, 1, 113}}) {
        ASSERT_EQ(sourceElements(source, tow, flags, 0, out), 1u);
        EXPECT_EQ(out[0].kind, kind);
        EXPECT_EQ(out[0].height, 21.0f);
    }
    // Rulers and labels on, the defaults of a channel: base ruler, labels, two upper rulers.
    std::memset(flags, 0, sizeof flags);
    flags[0] = flags[1] = 1;
    const std::size_t n = sourceElements(1, 0, flags, 0, out);
    EXPECT_EQ(listOf(out, n), "5@0.000000 15@0.000000 6@10.000000 6@20.000000 ");
    // Coherence on both scales.
    for (int& f : flags) f = 1;
    const std::size_t low = sourceElements(2, 0, flags, 0, out);
    EXPECT_EQ(
        listOf(out, low),
        "3@0.000000 14@1.250000 3@2.500000 14@3.750000 3@5.000000 123@0.000000 124@1.250000 "
        "123@2.500000 124@3.750000 123@5.000000 13@6.000000 5@0.000000 15@0.000000 6@2.500000 6@5.000000 "
        "21@10.000000 ");
    const std::size_t high = sourceElements(5, 0, flags, 1, out);
    EXPECT_EQ(out[1].height, 2.5f);
    EXPECT_EQ(out[10].height, 12.0f);
    EXPECT_EQ(out[13].height, 10.0f);
    EXPECT_EQ(out[high - 1].kind, 22);
    // Floors and amplitude labels: channels only, in order.
    FlatElement floors[4];
    ASSERT_EQ(sourceFloors(0, 0, flags, 3.5f, floors), 4u);
    EXPECT_EQ(listOf(floors, 4), "1@3.500000 1@5.000000 1@10.000000 11@10.000000 ");
    EXPECT_EQ(sourceFloors(2, 0, flags, 3.5f, floors), 0u);
}

TEST_F(SceneRulesTest, PeakMarksFromStartFrequencyTen) {
    struct Case {
        int start, bin;
        float power;
        bool drawn;
        float y;
    };
    for (Case c : {Case{10, 73, 1, true, 0}, Case{10, 63, 1, true, 10}, Case{10, 5, 1, false, 68},
                   Case{0, -1, 1, true, 64}, Case{0, 64, 1, false, -1}, Case{0, 30, 0.2f, false, 33},
                   Case{0, 30, 0.21f, true, 33}}) {
        float y = 0;
        EXPECT_EQ(peakMarkY(c.start, c.bin, c.power, y), c.drawn) << c.start << "/" << c.bin;
        EXPECT_EQ(y, c.y);
    }
    EXPECT_EQ(peakMarkSize(0), 2.0f);
    EXPECT_EQ(peakMarkSize(1), 1.5f);
    EXPECT_EQ(peakMarkSize(2), 1.0f);
    EXPECT_EQ(peakMarkSize(3), 2.0f);
    EXPECT_EQ(markPalette(0, 5, 0), 1);  // ramp 5 marks with ramp 1, as ramp 0
    EXPECT_EQ(markPalette(0, 0, 3), 1);
    EXPECT_EQ(markPalette(1, 0, 3), 4);
    EXPECT_EQ(markPalette(2, 3, 3), 0);
}

TEST_F(SceneRulesTest, BandLinesAtTheFivePairs) {
    for (auto [rate, size] : {std::pair{120, 256}, {240, 512}, {480, 1024}, {960, 2048}, {1920, 4096}}) {
        EXPECT_TRUE(bandLinesShown(0, 0, rate, size));
        EXPECT_FALSE(bandLinesShown(1, 0, rate, size));
    }
    EXPECT_FALSE(bandLinesShown(0, 0, 256, 256));
    EXPECT_FALSE(bandLinesShown(0, 0, 120, 512));
    EXPECT_TRUE(bandLinesShown(0, 1, 256, 512));
    EXPECT_FALSE(bandLinesShown(3, 1, 256, 512));
}

TEST_F(SceneRulesTest, StripsHoldingThePeak) {
    struct Case {
        float hz;
        bool bands;
        int code;
    };
    for (Case c : {Case{1, false, 0}, Case{4, false, 1}, Case{12.5f, false, 3}, Case{42, false, 0},
                   Case{0, false, 0}, Case{15.5f, false, 5}, Case{50, false, 8}, Case{65.5f, false, 0},
                   Case{16, true, 4}, Case{19, true, 6}, Case{15.5f, true, 4}, Case{-1, true, 0}}) {
        EXPECT_EQ(peakBandOf(c.hz, c.bands), c.code) << c.hz << (c.bands ? " in 64-band" : "");
    }
    EXPECT_FALSE(stripHolds(0, false, 42));
    EXPECT_TRUE(stripHolds(0, false, 1));
    EXPECT_FALSE(stripHolds(5, true, 16));
}

TEST_F(SceneRulesTest, LevelBarsScaleOnEveryRow) {
    struct Case {
        int row;
        float power;
        double y, height;
    };
    for (Case c : {Case{0, 50, -4.5, 20}, Case{2, 50, -4.5, 20}, Case{1, 50, 48, 20.5}, Case{3, 50, 48, 20.5},
                   Case{3, 0, 68, 0.5}}) {
        double y = 0, h = 0;
        levelBar(c.row, c.power, y, h);
        EXPECT_DOUBLE_EQ(y, c.y) << c.row;
        EXPECT_DOUBLE_EQ(h, c.height) << c.row;
    }
}

TEST_F(SceneRulesTest, RunningAveragesWaitTwoTransforms) {
    fftp = 256;
    ploopStart = 1000;
    countloop[1][5] = 3;
    peakAmpTotal[1][5] = 9.0;
    ploop = 1000 + 511;  // inside the window: raw value, sums cleared in modes 2 and 3
    resetAveragesIfEarly(1);
    EXPECT_EQ(countloop[1][5], 3);
    resetAveragesIfEarly(2);
    EXPECT_EQ(countloop[1][5], 0);
    EXPECT_EQ(averagedValue(1, 5, 4.0), 4.0);
    ploop = 1000 + 512;  // exactly 2 x fftp: neither resets nor adds
    countloop[1][5] = 1;
    peakAmpTotal[1][5] = 2.0;
    resetAveragesIfEarly(3);
    EXPECT_EQ(averagedValue(1, 5, 4.0), 4.0);
    EXPECT_EQ(countloop[1][5], 1);
    ploop = 1000 + 513;  // past it: add and average
    EXPECT_EQ(averagedValue(1, 5, 4.0), 3.0);
    setPauseX = 1;  // paused: held
    EXPECT_EQ(averagedValue(1, 5, 100.0), 3.0);
    EXPECT_EQ(countloop[1][5], 2);
    countloop[1][5] = 0;
    peakAmpTotal[1][5] = 0;
}

TEST_F(SceneRulesTest, RulerMarks) {
    int marks[kMaxRulerMarks];
    std::size_t n = rulerMarks(512, 1, 0, marks);
    EXPECT_EQ(std::vector<int>(marks, marks + n), (std::vector<int>{64, 53, 43, 33, 24, 21, 18, 12, 7, 1}));
    SampleSpeed = 120;
    EXPECT_FLOAT_EQ(binsPerHz(256, 120), 2.1333333f);
    n = rulerMarks(256, 0, 0, marks);
    ASSERT_GE(n, 3u);
    EXPECT_EQ(marks[0], 64);
    EXPECT_EQ(marks[1], 59);  // 2 Hz: 63 - 4
    EXPECT_EQ(marks[n - 1], 0);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_GE(marks[i], 0);
        EXPECT_LE(marks[i], 64);
    }
    n = rulerMarks(256, 0, 10, marks);
    EXPECT_EQ(marks[1], 56);  // 2 and 4 Hz (69, 65) lie past 64: 8 Hz at 63 - 17 + 10 comes first
    EXPECT_EQ(marks[2], 47);  // 12 Hz at 62 - 25 + 10
    EXPECT_EQ(labelSpacing(0, 800), 6.0f);
    EXPECT_EQ(labelSpacing(2, 800), 4.0f);
    EXPECT_EQ(labelSpacing(3, 699), 8.0f);
}

TEST_F(SceneRulesTest, FrequencyLabelsOfferedAndDrawnAt256Per256) {
    SampleSpeed = 256;
    LabelOffer offers[kMaxLabels];
    const std::size_t n = frequencyLabels(256, 0, 0, offers);
    std::vector<int> points, kindsOffered;
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back(offers[i].point);
        kindsOffered.push_back(offers[i].kind);
    }
    EXPECT_EQ(points, (std::vector<int>{64, 62, 59, 55, 50, 48, 43, 34, 23, 4, 0}));
    EXPECT_EQ(kindsOffered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 50, 9}));
    float last = 64.0f + 6.0f;
    std::vector<int> drawn;
    for (std::size_t i = 0; i < n; ++i)
        if (labelPasses(last, 6.0f, offers[i].kind, offers[i].point, 0)) {
            drawn.push_back(offers[i].point);
            last = static_cast<float>(offers[i].point);
        }
    EXPECT_EQ(drawn, (std::vector<int>{64, 55, 48, 34, 23, 4, 0}));
    // The very first pass holds back the label at 64; at 120 samples/s "2" always passes.
    EXPECT_FALSE(labelPasses(64.0f, 6.0f, 0, 64, 0));
    SampleSpeed = 120;
    EXPECT_TRUE(labelPasses(64.0f, 6.0f, 1, 62, 0));
    EXPECT_FALSE(labelPasses(64.0f, 6.0f, 1, 62, 5));
    // 64-band layout.
    const std::size_t b = frequencyLabels(512, 1, 0, offers);
    ASSERT_EQ(b, 10u);
    EXPECT_EQ(offers[1].point, 54);  // 2 Hz is band 10
    EXPECT_EQ(offers[9].point, 1);   // 60 Hz is band 63
}

TEST_F(SceneRulesTest, KeyCharacters) {
    struct Case {
        int code;
        int c;
    };
    for (Case k :
         {Case{0, 'a'},    Case{1000, 'A'}, Case{2000, 0},   Case{999, 0},    Case{36, '\n'},  Case{49, ' '},
          Case{67, '*'},   Case{69, '+'},   Case{75, '/'},   Case{78, '-'},   Case{81, '='},   Case{82, '0'},
          Case{89, '7'},   Case{90, 0},     Case{91, '8'},   Case{92, '9'},   Case{10, 0},     Case{48, 0},
          Case{1019, '@'}, Case{1039, '"'}, Case{1043, '<'}, Case{1047, '>'}, Case{1049, ' '}, Case{1036, 0},
          Case{1050, 0},   Case{-1, 0},     Case{42, '\\'},  Case{39, '\''}}) {
        EXPECT_EQ(convertIntToASCII(k.code), k.c) << k.code;
    }
}

TEST_F(SceneRulesTest, TimeStampsAndTheRing) {
    char text[32];
    timeStampText(953216, 256, text, sizeof text);
    EXPECT_STREQ(text, "01:02:03.500");
    timeStampText(0, 120, text, sizeof text);
    EXPECT_STREQ(text, "00:00:00.000");
    timeStampText(-5, 120, text, sizeof text);
    EXPECT_STREQ(text, "00:00:00.000");
    model->setupTimeNumberZ(11);
    model->setupTimeNumberZ(22);
    EXPECT_EQ(timeRecZ[0], 22);
    EXPECT_EQ(timeRecZ[1], 22);
    EXPECT_EQ(timeRecZ[2], 11);
    EXPECT_EQ(timeRecZ[3], 0);
    EXPECT_EQ(timeRecZ[129], 0);
    model->initPositionZ();
}

TEST_F(SceneRulesTest, FontsByWidth) {
    EXPECT_EQ(outputSSZFont(799), GLUT_BITMAP_HELVETICA_10);
    EXPECT_EQ(outputSSZFont(800), GLUT_BITMAP_HELVETICA_12);
    EXPECT_EQ(outputSSZFont(1299), GLUT_BITMAP_HELVETICA_12);
    EXPECT_EQ(outputSSZFont(1300), GLUT_BITMAP_HELVETICA_18);
}

TEST_F(SceneRulesTest, PowerScaleTexts) {
    char text[48];
    displayGainX[0] = 0.5f;
    for (auto [level, want] : {std::pair{0, "0 microV"}, {1, "20 microV"}, {2, "40 microV"}}) {
        ASSERT_TRUE(powerNumberText(0, level, 0, text, sizeof text));
        EXPECT_STREQ(text, want);
    }
    // Every channel reads its own gain, CH4 included.
    displayGainX[2] = 2.0f;
    displayGainX[3] = 5.0f;
    powerNumberText(3, 2, 0, text, sizeof text);
    EXPECT_STREQ(text, "4 microV");
    powerNumberText(2, 2, 0, text, sizeof text);
    EXPECT_STREQ(text, "10 microV");
    LOGpowerONed = 1;
    powerNumberText(3, 1, 0, text, sizeof text);
    EXPECT_STREQ(text, "0.200000 microV");
    powerNumberText(0, 0, 1, text, sizeof text);
    EXPECT_STREQ(text, "90 degree");
    EXPECT_FALSE(powerNumberText(0, 3, 1, text, sizeof text));
    displayGainX[1] = 0.0f;  // a stored gain of 0 shows 0, not a division by zero
    LOGpowerONed = 0;
    powerNumberText(1, 2, 0, text, sizeof text);
    EXPECT_STREQ(text, "0 microV");
    ASSERT_TRUE(legendText(11, 3, text, sizeof text));
    EXPECT_STREQ(text, "4 microV");
    ASSERT_TRUE(legendText(26, 0, text, sizeof text));
    EXPECT_STREQ(text, "CH 1 L <Average %> CH 2 R");
    fftp512Band = 1;
    legendText(4, 0, text, sizeof text);
    EXPECT_STREQ(text, "BetaL 13..19Hz");
    EXPECT_FALSE(legendText(9, 0, text, sizeof text));
}
