// "EEGneurofeedbackWindow": the row layout, the texts and colour older files lack, the
// outcome switches, short groups and a client's name that looks like a format.
#include <string>
#include <utility>
#include <vector>

#include "desktop/document/settings_groups.h"
#include "desktop/document/window_state.h"
#include "tests/settings/settings_fixture.h"

using namespace settings;

namespace {

class NeurofeedbackGroup : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        settingsHooks().setBackgroundColorAColorV = [this](int c, float v) {
            components.emplace_back(c, v);
            clear_rgbaRawX[c] = v;
        };
        loadfromPresetEEGneurofeedbackWindow = 0;
        saved = {clientNameX, ExceedsXSoundFileName, InRangeXSoundFileName, FailsToExceedXSoundFileName};
    }
    void TearDown() override {
        clientNameX = saved[0];
        ExceedsXSoundFileName = saved[1];
        InRangeXSoundFileName = saved[2];
        FailsToExceedXSoundFileName = saved[3];
        loadfromPresetEEGneurofeedbackWindow = 0;
        SettingsTest::TearDown();
    }
    // A stored group: the current values with some rows replaced.
    static Array stored(std::initializer_list<std::pair<int, const char*>> rows) {
        Array a = encoded(neurofeedbackGroup());
        for (const auto& [row, value] : rows) a[static_cast<size_t>(row)] = platform::PlistValue(value);
        return a;
    }
    static void put(Array a, int version) {
        putEEGneurofeedbackWindow(document("EEGneurofeedbackWindow", std::move(a)), version);
    }
    std::vector<std::pair<int, float>> components;
    std::vector<std::string> saved;
};

TEST_F(NeurofeedbackGroup, RowsHoldTheirValuesInTheirFormats) {
    Costum1LowF = 9;
    Costum3High = 44;
    selectProtocolX = 2;
    leftMax_value = 12.5f;
    rightMin_value = -0.25f;
    onInRangeSoundX = 1;
    offFailstoexceedFlashX = 1;
    clientNameX = "Ada";
    clear_rgbaRawX[0] = 1.0f, clear_rgbaRawX[1] = 0.5f, clear_rgbaRawX[2] = 0.25f, clear_rgbaRawX[3] = 0.75f;
    const Array a = encoded(neurofeedbackGroup());
    const std::pair<int, const char*> expected[] = {
        {0, "28"},         {1, "9"},         {6, "44"},        {8, "2"},    {11, "12.500000"},
        {14, "-0.250000"}, {16, "1"},        {19, "1"},        {20, "Ada"}, {24, "0.750000"},
        {25, "0.250000"},  {26, "0.500000"}, {27, "1.000000"},
    };
    for (const auto& [row, value] : expected) EXPECT_EQ(text(a, row), value) << "row " << row;
    traces();
    EXPECT_EQ(*getEEGneurofeedbackWindow(20), "Ada");
    EXPECT_EQ(traces(), "getEEGneurofeedbackWindow begin\nclient's name:Ada\n");
    EXPECT_EQ(*getEEGneurofeedbackWindow(27), "1.000000");
    EXPECT_EQ(traces(), "getEEGneurofeedbackWindow begin\neeg redComponent=1.000000\n");
    EXPECT_FALSE(getEEGneurofeedbackWindow(28));
}

TEST_F(NeurofeedbackGroup, ColoursGoToTheBarViewAlphaFirstRedLast) {
    put(stored({{24, "0.1"}, {25, "0.2"}, {26, "0.3"}, {27, "0.4"}}), kCurrentVersion);
    const std::vector<std::pair<int, float>> expected = {{3, 0.1f}, {2, 0.2f}, {1, 0.3f}, {0, 0.4f}};
    EXPECT_EQ(components, expected);
    EXPECT_EQ(loadfromPresetEEGneurofeedbackWindow, 1);
}

TEST_F(NeurofeedbackGroup, AnOlderFileKeepsTextsAndColour) {
    clientNameX = "kept";
    put(stored({{1, "21"}, {10, "30"}, {12, "2.5"}, {19, "1"}, {20, "new name"}, {21, "/x.aiff"}, {27, "1"}}),
        40960);
    EXPECT_EQ(Costum1LowF, 21);
    EXPECT_EQ(sessionlength, 30);
    EXPECT_FLOAT_EQ(leftMin_value, 2.5f);
    EXPECT_EQ(offFailstoexceedFlashX, 1);
    EXPECT_EQ(clientNameX, "kept");
    EXPECT_EQ(ExceedsXSoundFileName, saved[1]);
    EXPECT_TRUE(components.empty());
    const std::string log = traces();
    EXPECT_NE(log.find("client's name:kept\n"), std::string::npos) << log;
    EXPECT_NE(log.find("FailsToExceedXSoundFileName:" + saved[3] + "\n"), std::string::npos) << log;
    EXPECT_EQ(loadfromPresetEEGneurofeedbackWindow, 1);
    // From the gate on the texts are read.
    put(stored({{20, "new name"}}), 40968);
    EXPECT_EQ(clientNameX, "new name");
}

TEST_F(NeurofeedbackGroup, AnyNonZeroSwitchesASoundOn) {
    const std::pair<const char*, int> cases[] = {{"7", 1}, {"0", 0}, {"-3", 1}, {"1", 1}, {"x", 0}};
    for (const auto& [stored16, value] : cases) {
        SCOPED_TRACE(stored16);
        put(stored({{16, stored16}}), kCurrentVersion);
        EXPECT_EQ(onInRangeSoundX, value);
    }
}

TEST_F(NeurofeedbackGroup, ACountOf24SendsNoColour) {
    put(stored({{0, "24"}, {9, "2"}, {23, "/f.aiff"}, {24, "0.5"}, {27, "0.5"}}), kCurrentVersion);
    EXPECT_EQ(selectHemisphericModeX, 2);
    EXPECT_EQ(FailsToExceedXSoundFileName, "/f.aiff");
    EXPECT_TRUE(components.empty());
    EXPECT_EQ(loadfromPresetEEGneurofeedbackWindow, 1);
}

TEST_F(NeurofeedbackGroup, AMissingGroupChangesNothingButRaisesThePresetFlag) {
    clearSettingsGroups();
    registerSettingsGroups();
    selectProtocolX = 3;
    const Array before = encoded(neurofeedbackGroup());
    EXPECT_TRUE(applySettingsGroup("EEGneurofeedbackWindow",
                                   platform::PlistValue(platform::PlistValue::Dictionary{})));
    EXPECT_EQ(difference(encoded(neurofeedbackGroup()), before), "");
    EXPECT_EQ(loadfromPresetEEGneurofeedbackWindow, 1);
    EXPECT_NE(traces().find("totalNumberOfInfoX putEEGneurofeedbackWindow=0\n"), std::string::npos);
    clearSettingsGroups();
}

TEST_F(NeurofeedbackGroup, ANameLikeAFormatStaysTheSameCharacters) {
    clientNameX = "%d %s %n 100%";
    const Array a = encoded(neurofeedbackGroup());
    clientNameX = "other";
    traces();
    put(a, kCurrentVersion);
    EXPECT_EQ(clientNameX, "%d %s %n 100%");
    EXPECT_NE(traces().find("client's name:%d %s %n 100%\n"), std::string::npos);
    getEEGneurofeedbackWindow(20);
    EXPECT_EQ(traces(), "getEEGneurofeedbackWindow begin\nclient's name:%d %s %n 100%\n");
}

TEST_F(NeurofeedbackGroup, ValuesAreStoredUnchecked) {
    put(stored({{8, "9"}, {9, "-1"}, {10, "-5"}, {2, "40"}, {5, "10"}}), kCurrentVersion);
    EXPECT_EQ(selectProtocolX, 9);
    EXPECT_EQ(selectHemisphericModeX, -1);
    EXPECT_EQ(sessionlength, -5);
    EXPECT_EQ(Costum2LowF, 40);
    EXPECT_EQ(Costum2High, 10);
}

}  // namespace
