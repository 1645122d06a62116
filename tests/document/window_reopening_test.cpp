#include "tests/document/document_fixture.h"

#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "platform/foundation/notification.h"

namespace {

std::vector<std::string> only(const std::vector<std::string>& calls, const char* prefix) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

}  // namespace

class WindowReopening : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        XeloversionNumber = 50115;
        applicationisOpened = 1;
    }
    Xelo4DrawDocument& shared = Xelo4DrawDocument::sharedXelo4DrawDocument();
};

TEST_F(WindowReopening, OpensSingleThenNumberedWindowsThenTheMovieInOrder) {
    QCGraphWindow = 1;
    OpenPreferenceX = OpenRawwaveX = Open2DBarGraphX = Open3DWaterFallX = Open3DWaterFallBSX = 1;
    openEEGneurofeedbackWindow = 1;
    Open3DWaterFallBSSound = 1;
    OpenRawwaveSound = 2;
    OpenRoundBrain = 1;
    boundsRawwaveSound[1] = {1, 1, 100, 100};
    boundsRawwaveSound[2] = {2, 2, 200, 200};
    RoundBrainMode[1] = 3;
    OpenQTX = 1;
    shared.windowOpingseting(0);
    EXPECT_EQ(only(calls, "load:"),
              (std::vector<std::string>{"load:AMGraphBMainMenu", "load:Preferences", "load:AMRawwaveGraph",
                                        "load:AM2DBarGraph", "load:AM2DSpectrum", "load:AM3DSpectrum",
                                        "load:AMEEGSpectrumSetting", "load:AMGraphSoundBMainMenu",
                                        "load:AMRawwaveSoundGraph", "load:AMRawwaveSoundGraph",
                                        "load:AMRoundWindow", "load:AMDrawerMovie"}));
    EXPECT_EQ(calls.front(), "closeAllWindow");
    auto frames = only(calls, "frame:SoundRawwave");
    EXPECT_EQ(frames,
              (std::vector<std::string>{"frame:SoundRawwave:1,1,100,100", "frame:SoundRawwave:2,2,200,200"}));
    EXPECT_EQ(only(calls, "mode:"), (std::vector<std::string>{"mode:RoundBrain:3"}));
    EXPECT_EQ(sleeps.size(), 1u + 1u + 2u + 1u);  // graph, sound graph, two raw waves, round window
    EXPECT_EQ(calls.back(), "PlayVideoandBrainwave");
    EXPECT_EQ(OpenRawwaveSound, 0);  // the windows count themselves up again as they open
    EXPECT_EQ(UseDidMove, 1);
    EXPECT_EQ(
        OpenPreferenceX + OpenRawwaveX + Open2DBarGraphX + Open3DWaterFallX + Open3DWaterFallBSX + OpenQTX,
        0);
}

TEST_F(WindowReopening, VeryOldFilesReopenNothing) {
    XeloversionNumber = 40301;
    OpenRawwaveX = 1;
    shared.windowOpingseting(0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(OpenRawwaveX, 1);
}

TEST_F(WindowReopening, FramesAreHandedOverOnlyFromTheirVersion) {
    XeloversionNumber = 40308;
    OpenRawwaveX = 1;
    shared.windowOpingseting(0);
    EXPECT_EQ(only(calls, "frame:"), std::vector<std::string>{});
    EXPECT_EQ(only(calls, "load:"), (std::vector<std::string>{"load:AMRawwaveGraph"}));
    calls.clear();
    XeloversionNumber = 40309;
    OpenRawwaveX = 1;
    boundsRawwave = {5, 6, 700, 800};
    shared.windowOpingseting(0);
    EXPECT_EQ(only(calls, "frame:"), (std::vector<std::string>{"frame:Rawwave:5,6,700,800"}));
}

TEST_F(WindowReopening, RoundWindowsOfOlderFilesOpenNothingButStillWait) {
    XeloversionNumber = 50029;
    OpenRoundBrain = 3;
    shared.windowOpingseting(0);
    EXPECT_TRUE(only(calls, "load:").empty());
    EXPECT_EQ(sleeps, (std::vector<double>{0.2, 0.2, 0.2}));
}

TEST_F(WindowReopening, CountsAboveElevenReopenEleven) {
    OpenRawwaveSound = 40;
    shared.windowOpingseting(0);
    EXPECT_EQ(only(calls, "load:AMRawwaveSoundGraph").size(), 11u);
}

TEST_F(WindowReopening, MissingInterfaceStopsThePass) {
    OpenRawwaveX = Open2DBarGraphX = Open3DWaterFallX = Open3DWaterFallBSX = 1;
    OpenRawwaveSound = 1;
    OpenQTX = 1;
    failingInterface = "AM2DSpectrum";
    shared.windowOpingseting(0);
    EXPECT_EQ(only(calls, "load:"),
              (std::vector<std::string>{"load:AMRawwaveGraph", "load:AM2DBarGraph", "load:AM2DSpectrum"}));
    EXPECT_NE(log.text().find("Failed to load AM2DSpectrum.nib"), std::string::npos);
    EXPECT_EQ(OpenRawwaveX, 1);
}

TEST_F(WindowReopening, ReferenceFileEndsWithTheGotoStartAndRecordNotification) {
    SaveAsPreferenceX = 1;
    int posts = 0, observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, "gotoStartAndRecNotification",
                                                              [&](const platform::Notification& n) {
                                                                  EXPECT_EQ(n.object, &shared);
                                                                  ++posts;
                                                              });
    shared.windowOpingseting(0);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(SaveAsPreferenceX, 0);
    EXPECT_EQ(gotoStartAndRecNotificationActive, 1);
}

TEST_F(WindowReopening, CompositionGraphReopensAlthoughClosingClearedItsFlag) {
    QCGraphWindow = 1;
    documentHooks().closeAllWindow = [] { QCGraphWindow = 0; };
    shared.windowOpingseting(0);
    EXPECT_EQ(only(calls, "load:"), (std::vector<std::string>{"load:AMGraphBMainMenu"}));
}

TEST_F(WindowReopening, SoundPlayersWithFilesOpenInSlotOrder) {
    RowsCountA[0] = 2;
    RowsCountA[3] = 1;
    RowsCountA[9] = 5;
    std::vector<int> openSounds;
    documentHooks().loadInterface = [&](const std::string& name, Xelo4DrawDocument&) {
        calls.push_back("load:" + name);
        openSounds.push_back(openSound);
        EXPECT_EQ(SoundOpenFromFile, 1);
        return true;
    };
    setSoundSetupSaveX = 0;
    shared.SoundOpenFromFileAction();
    EXPECT_EQ(only(calls, "load:"),
              (std::vector<std::string>{"load:AMDrawerSound", "load:AMDrawerSoundC", "load:AMDrawerSoundI"}));
    EXPECT_EQ(openSounds, (std::vector<int>{1, 4, 0}));
    EXPECT_EQ(SoundOpenFromFile, 0);
    EXPECT_EQ(setSoundSetupSaveX, 1);
}

TEST_F(WindowReopening, NoPlayerOpensWhenTheFirstSlotIsEmpty) {
    RowsCountA[3] = 1;
    setSoundSetupSaveX = 0;
    shared.SoundOpenFromFileAction();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(setSoundSetupSaveX, 0);
    EXPECT_EQ(firsttimeAMSoundController, 1);
}
