// "Xelo4SoundSetup": its texts and round trip, the rows each file version carries, a short
// count, and the values the sound analysis' lists refuse.
#include <algorithm>

#include "desktop/analysis/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/sound_setup_group.h"
#include "desktop/sound-input/globals.h"
#include "platform/foundation/log.h"
#include "tests/settings/settings_fixture.h"

namespace {

using settings::soundSetupGroup;

float* const kBandGains[] = {&setRecordingC1SliderX,  &setRecordingC2SliderX,  &setRecordingC3SliderX,
                             &setRecordingC4SliderX,  &setRecordingC5SliderX,  &setRecordingC8SliderX,
                             &setRecordingC10SliderX, &setRecordingC20SliderX, &setRecordingC30SliderX};

class SoundSetupGroupTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        startState();
    }
    void TearDown() override {
        startState();
        SettingsTest::TearDown();
    }
    // The program's start values.
    static void startState() {
        gridZSound = 64;
        fftpSound = 512;
        fftp512BandSound = 1;
        tlongESound = 0;
        setGain1NumberSound = 8;
        ReversPolaritySoundX = 0;
        ReversChannelSoundX = 0;
        ACcutAJX = 0;
        LowFrequencyAJX = 0;
        RawGainAJ = 4.28f;
        FFTGainAJ = 4.0f;
        setAllGainSliderX = 1.0f;
        for (float* g : kBandGains) *g = 1.0f;
        SoundLOGX = 0;
        InputDeviceIDX = OutputDeviceIDX = 0;
        PlayOrStopX = 0;
        SoundMonitorControllerX = 0;
        NoSoundOptput = 0;
    }
    // A saved set-up: every row differs from its start value.
    static void savedState() {
        gridZSound = 128;
        fftpSound = 4096;
        fftp512BandSound = 0;
        tlongESound = 6;
        setGain1NumberSound = 3;
        ReversPolaritySoundX = 1;
        ReversChannelSoundX = 1;
        ACcutAJX = 51;
        LowFrequencyAJX = 1;
        RawGainAJ = 1.8935f;
        FFTGainAJ = 1.771f;
        setAllGainSliderX = 0.35f;
        const float bands[] = {2.2f, 1.7f, 1.4f, 1.2f, 1.1f, 3.0f, 4.0f, 5.0f, 6.0f};
        for (size_t b = 0; b < std::size(kBandGains); ++b) *kBandGains[b] = bands[b];
        SoundLOGX = 1;
        InputDeviceIDX = 2;
        OutputDeviceIDX = 1;
        PlayOrStopX = 1;
        SoundMonitorControllerX = 1;
        NoSoundOptput = 1;
    }
    static Array saved() {
        savedState();
        Array a = encoded(soundSetupGroup());
        startState();
        return a;
    }
    static std::string row(int r) { return *settings::encodeElement(soundSetupGroup(), r, 0); }
};

}  // namespace

TEST_F(SoundSetupGroupTest, TextsAndRoundTrip) {
    const Array a = saved();
    const char* const texts[] = {"28",       "128",      "4096",     "0",        "6",        "3",
                                 "1",        "1",        "51",       "1",        "1.893500", "1.771000",
                                 "0.350000", "2.200000", "1.700000", "1.400000", "1.200000", "1.100000",
                                 "3.000000", "4.000000", "5.000000", "6.000000", "1",        "2",
                                 "1",        "1",        "1",        "1"};
    ASSERT_EQ(a.size(), std::size(texts));
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(*a[i].string(), texts[i]) << "row " << i;

    traces();
    auto parsed = platform::parsePlist(platform::writePlist(document("Xelo4SoundSetup", a)));
    ASSERT_TRUE(parsed);
    putXelo4SoundSetup(*parsed, kCurrentVersion);
    EXPECT_EQ(difference(encoded(soundSetupGroup()), a), "");
    EXPECT_EQ(setAllGainSliderX, 0.35f);
    EXPECT_EQ(traces(), "totalNumberOfInfoX putXelo4SoundSetup=28\n") << "no row prints";
}

// Rows 1..22 come from every file that has the group; the monitor's rows only from the
// versions that wrote them.
TEST_F(SoundSetupGroupTest, EachVersionRestoresTheRowsItCarries) {
    struct Case {
        int version;
        bool monitorRows;   // 23..26
        bool outputSwitch;  // 27
    };
    const Case cases[] = {{40967, false, false}, {40968, true, false}, {50024, true, false}, {50025, true, true}};
    const Array a = saved();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        startState();
        const Array before = encoded(soundSetupGroup());
        putXelo4SoundSetup(document("Xelo4SoundSetup", a), c.version);
        for (int r = 1; r <= 22; ++r) EXPECT_EQ(row(r), *a[static_cast<size_t>(r)].string()) << r;
        for (int r = 23; r <= 26; ++r)
            EXPECT_EQ(row(r), *(c.monitorRows ? a : before)[static_cast<size_t>(r)].string()) << r;
        EXPECT_EQ(row(27), *(c.outputSwitch ? a : before)[27].string());
    }
}

TEST_F(SoundSetupGroupTest, ACountOfFiveRestoresRowsOneToFourOnly) {
    Array a = saved();
    a[0] = platform::PlistValue("5");
    const Array before = encoded(soundSetupGroup());
    putXelo4SoundSetup(document("Xelo4SoundSetup", a), kCurrentVersion);
    const Array now = encoded(soundSetupGroup());
    for (size_t r = 1; r < now.size(); ++r) EXPECT_EQ(now[r], (r <= 4 ? a : before)[r]) << r;
}

// The bin count, the FFT size, the FFT list entry and the gain step size or index the
// sound analysis' arrays: a value outside their lists keeps the current one.
TEST_F(SoundSetupGroupTest, ValuesOutsideTheirListsKeepTheCurrentOneWithOneLogLine) {
    struct Case {
        int row;
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {2, "100", false},   {2, "1000", false}, {2, "65536", false}, {2, "-512", false}, {2, "128", true},
        {2, "32768", true},  {1, "96", false},   {1, "64", true},     {1, "128", true},   {5, "15", false},
        {5, "-1", false},    {5, "0", true},     {5, "14", true},     {4, "11", false},   {4, "-1", false},
        {4, "0", true},      {4, "10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
        // Current values that no case stores.
        gridZSound = 128;
        fftpSound = 2048;
        tlongESound = 5;
        setGain1NumberSound = 3;
        Array a = encoded(soundSetupGroup());
        const std::string current = row(c.row);
        a[static_cast<size_t>(c.row)] = platform::PlistValue(c.text);
        platform::LogCapture log;
        putXelo4SoundSetup(document("Xelo4SoundSetup", a), kCurrentVersion);
        EXPECT_EQ(row(c.row), c.taken ? std::string(c.text) : current);
        const std::string lines = log.text();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), c.taken ? 0 : 1) << lines;
    }
    fftpSound = 2048;
    Array a = encoded(soundSetupGroup());
    a[2] = platform::PlistValue("1000");
    platform::LogCapture log;
    putXelo4SoundSetup(document("Xelo4SoundSetup", a), kCurrentVersion);
    EXPECT_EQ(log.text(), "Xelo4SoundSetup: fftpSound 1000 is not in its list; it stays 2048\n");
}
