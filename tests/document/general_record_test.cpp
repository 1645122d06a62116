#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "tests/document/document_fixture.h"

using Array = platform::PlistValue::Array;

namespace {

Array recordWith(std::initializer_list<std::pair<int, std::string>> entries, int count = 107,
                 const char* versionText = "5.1.1.5") {
    Array a;
    for (int i = 0; i < 107; ++i) a.emplace_back(std::string("0"));
    a[0] = platform::PlistValue(std::to_string(count));
    a[5] = platform::PlistValue(std::string(versionText));
    for (const auto& [i, t] : entries) a[static_cast<size_t>(i)] = platform::PlistValue(t);
    return a;
}

}  // namespace

TEST_F(DocumentTest, RecordWithSwitchesOffStoresFixedValues) {
    record(100);
    setRecordingmodeSaveX = 0;
    setMaxrecordingtimeSaveX = 0;
    setPauseX = 1;
    setRecModeX = 0;
    Array r = generalRecord();
    ASSERT_EQ(r.size(), 107u);
    EXPECT_EQ(*r[0].string(), "107");
    EXPECT_EQ(*r[9].string(), "0");
    EXPECT_EQ(*r[10].string(), "432000");
    EXPECT_EQ(*r[11].string(), "0");
    EXPECT_EQ(*r[12].string(), "1");
    EXPECT_EQ(*r[13].string(), "0");
    EXPECT_EQ(*r[14].string(), "0");
    EXPECT_FALSE(getXelo4Data(107));
    EXPECT_FALSE(getXelo4Data(-1));
}

TEST_F(DocumentTest, RecordWithoutMovieWindowStoresDefaultFramesAndPath) {
    OpenQT = 0;
    ploopSyncX = 1;
    Array r = generalRecord();
    EXPECT_EQ(*r[47].string(), "0");
    EXPECT_EQ(*r[48].string(), "655");
    EXPECT_EQ(*r[49].string(), "552");
    EXPECT_EQ(*r[50].string(), "400");
    EXPECT_EQ(*r[51].string(), "400");
    EXPECT_EQ(*r[72].string(), "/Users/Shared/Xelo.mov");
    EXPECT_EQ(*r[73].string(), std::to_string(hostByteOrder()));
    EXPECT_EQ(*r[5].string(), "5.1.1.5");
}

TEST_F(DocumentTest, FramesAreStoredWidthHeightXYTruncated) {
    OpenRawwave = 1;
    boundsRawwave = {10.9f, -20.5f, 655.7f, 300.2f};
    setWRawGain = 10;
    Array r = generalRecord();
    EXPECT_EQ(*r[52].string(), "655");
    EXPECT_EQ(*r[53].string(), "300");
    EXPECT_EQ(*r[54].string(), "10");
    EXPECT_EQ(*r[55].string(), "-20");
    EXPECT_EQ(*r[40].string(), "10.000000");
}

TEST_F(DocumentTest, OldDocumentsGetDefaultsForGatedEntries) {
    boundsRawwave = {1, 2, 3, 4};
    NomalQTSizeR = {1, 2, 3, 4};
    Array r =
        recordWith({{52, "900"}, {53, "800"}, {54, "7"}, {55, "6"}, {72, "/movie.mov"}}, 107, "4.3.0.8");
    takeRecordVersion(r);
    applyGeneralRecord(r, RecordWalk::Document, false);
    EXPECT_EQ(XeloversionNumber, 40308);
    EXPECT_EQ(boundsRawwave, (WindowFrame{400, 400, 655, 552}));
    EXPECT_EQ(NomalQTSizeR, (WindowFrame{400, 400, 655, 552}));
    EXPECT_EQ(outCHAR.get(), "/Users/Shared/Xelo.mov");

    Array current =
        recordWith({{52, "900"}, {53, "800"}, {54, "7"}, {55, "6"}, {72, "/movie.mov"}}, 107, "4.3.0.9");
    applyGeneralRecord(current, RecordWalk::Document, false);
    EXPECT_EQ(boundsRawwave, (WindowFrame{7, 6, 900, 800}));
    EXPECT_EQ(outCHAR.get(), "/movie.mov");
}

TEST_F(DocumentTest, GraphAndSoundMonitorEntriesDefaultBelowTheirVersions) {
    Array graph =
        recordWith({{81, "1"}, {82, "1"}, {83, "1"}, {84, "1"}, {85, "0"}, {86, "1"}, {87, "1"}, {88, "1"}},
                   107, "5.0.2.7");
    applyGeneralRecord(graph, RecordWalk::Document, false);
    EXPECT_EQ((std::vector<int>{LineModeX, BrainChannelX, FontSizeX, TopSideImageONXX, ColorImageX,
                                QCGraphWindow, QCgraphWithText}),
              (std::vector<int>{5, 3, 3, 0, 1, 0, 3}));
    Array monitor = recordWith({{89, "10"}, {90, "20"}, {91, "30"}, {92, "40"}}, 107, "5.0.2.3");
    applyGeneralRecord(monitor, RecordWalk::Document, false);
    EXPECT_EQ(boundsSoundMonitorControlWindow, (WindowFrame{400, 400, 636, 90}));
    Array newer = recordWith({{89, "10"}, {90, "20"}, {91, "30"}, {92, "40"}}, 107, "5.0.2.4");
    applyGeneralRecord(newer, RecordWalk::Document, false);
    EXPECT_EQ(boundsSoundMonitorControlWindow, (WindowFrame{30, 40, 10, 20}));
}

TEST_F(DocumentTest, WalkStopsAtTheCountAndAtTheArrayEnd) {
    nameOpenTextStr = "before";
    OpenRoundBrain = 2;
    Array shortCount = recordWith({{4, "name"}, {105, "5"}}, 50);
    applyGeneralRecord(shortCount, RecordWalk::Document, false);
    EXPECT_EQ(nameOpenTextStr, "name");
    EXPECT_EQ(OpenRoundBrain, 2);

    Array longCount = recordWith({{105, "5"}}, 110);
    longCount.emplace_back(std::string("extra"));
    applyGeneralRecord(longCount, RecordWalk::Document, false);
    EXPECT_EQ(OpenRoundBrain, 5);

    Array truncated = recordWith({{4, "cut"}}, 107);
    truncated.resize(5);
    applyGeneralRecord(truncated, RecordWalk::Document, false);  // no element past the end
    EXPECT_EQ(nameOpenTextStr, "cut");
}

TEST_F(DocumentTest, WindowCountsAreClampedToEleven) {
    Array r =
        recordWith({{93, "40"}, {94, "-3"}, {105, "12"}, {106, "11"}, {18, "99"}, {26, "40"}, {27, "-1"}});
    applyGeneralRecord(r, RecordWalk::Document, false);
    EXPECT_EQ(OpenRawwaveSound, 11);
    EXPECT_EQ(Open2DBarGraphSound, 0);
    EXPECT_EQ(OpenRoundBrain, 11);
    EXPECT_EQ(OpenRoundRerizEreri, 11);
    EXPECT_EQ(MaxTimeActionX, 9);
    EXPECT_EQ(selectXCHNXY, 11);
    EXPECT_EQ(selectXCHNX, 0);
}

TEST_F(DocumentTest, BrainDataOnlyWalkLeavesWindowEntriesAlone) {
    selectCHXX = 1;
    boundsRawwave = {1, 2, 3, 4};
    boundsQCGraphWindow = {1, 2, 3, 4};
    Array r = recordWith({{24, "3"}, {52, "900"}, {77, "900"}, {9, "55"}});
    applyGeneralRecord(r, RecordWalk::Document, true);
    EXPECT_EQ(selectCHXX, 1);
    EXPECT_EQ(boundsRawwave, (WindowFrame{1, 2, 3, 4}));
    EXPECT_EQ(ploopMaxRec, 55);
    // The all-preferences walk applies 24..35 and 48..71 whatever the mode, not 77..92.
    applyGeneralRecord(r, RecordWalk::AllPreferences, true);
    EXPECT_EQ(selectCHXX, 3);
    EXPECT_EQ(boundsRawwave.width, 900);
    EXPECT_EQ(boundsQCGraphWindow, (WindowFrame{1, 2, 3, 4}));
}

TEST_F(DocumentTest, TextsWithPercentSignsAndNonAsciiSurviveASave) {
    nameTextStr = "100% %d %s \"quoted\" \xc3\xa9l\xc3\xa8ve";
    comment1TextStr = "line one\nline two";
    Xelo4DrawDocument document;
    platform::Data bytes = document.drawDocumentDataForGraphics({});
    for (size_t k = 0; k < bytes.length(); ++k) ASSERT_LT(bytes.bytes()[k], 0x80);
    auto parsed = parse(bytes);
    applyGeneralRecord(*parsed.find(Xelo4dataInfoKey)->array(), RecordWalk::Document, false);
    EXPECT_EQ(nameOpenTextStr, nameTextStr);
    EXPECT_EQ(comment1OpenTextStr, comment1TextStr);
}

// The writer and the reader walk one table: what the program writes, it reads back into
// the same places, every frame to its own window.
TEST_F(DocumentTest, ARecordTheProgramWroteReadsBackIntoTheSamePlaces) {
    WindowFrame* frames[] = {
        &NomalQTSizeR,      &boundsRawwave,    &boundsBargraph,      &boundsWaterFall,
        &boundsWaterFallBS, &boundsPreference, &boundsQCGraphWindow, &boundsSoundMonitorControlWindow};
    OpenQT = 1;
    OpenRawwave = Open2DBarGraph = Open3DWaterFall = Open3DWaterFallBS = OpenPreference = 1;
    QCGraphWindow = 1;
    SoundMonitorControllerX = 1;
    for (int k = 0; k < 8; ++k) *frames[k] = {float(10 + k), float(20 + k), float(300 + k), float(200 + k)};
    LineModeX = 2;
    FontSizeX = 4;
    setWRawSoundGain = 7;
    selectXCHNX = 9;
    OpenRoundBrain = 3;
    putoutCHAR("/movie/here.mov");
    const Array written = generalRecord();

    for (auto* fr : frames) *fr = {};
    LineModeX = FontSizeX = selectXCHNX = OpenRoundBrain = 0;
    setWRawSoundGain = 0;
    putoutCHAR("");
    takeRecordVersion(written);
    applyGeneralRecord(written, RecordWalk::Document, false);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(*frames[k], (WindowFrame{float(10 + k), float(20 + k), float(300 + k), float(200 + k)}))
            << k;
    EXPECT_EQ(LineModeX, 2);
    EXPECT_EQ(FontSizeX, 4);
    EXPECT_EQ(setWRawSoundGain, 7);
    EXPECT_EQ(selectXCHNX, 9);
    EXPECT_EQ(OpenRoundBrain, 3);
    EXPECT_EQ(outCHAR.get(), "/movie/here.mov");
}
