// Device type, channel configuration, sampling mode, buffer length and cut-off.
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/settings_group.h"
#include "desktop/transport/hooks.h"
#include "tests/transport/fixture.h"

namespace {

class DeviceSettings : public TransportTest {
  protected:
    SetPortView& shared = SetPortView::sharedSetPortView();

    // Entries of a record channel as allocated now.
    size_t channelLength(int channel) {
        auto hold = port.holdBuffers();
        return port.recBufferLength(channel);
    }
};

TEST_F(DeviceSettings, SamplingModeTable) {
    const int rates[] = {128, 256, 512, 1024, 120, 240, 480, 960, 1200, 1440, 1920};
    for (int mode = 0; mode < 11; ++mode) {
        SCOPED_TRACE(mode);
        shared.setsamplingF(4);
        shared.setsamplingF(mode);
        EXPECT_EQ(SampleSpeed, rates[mode]);
        EXPECT_EQ(samplingModeX, mode);
        EXPECT_EQ(maxploop, std::min(3600 * rates[mode], MAXbuffer));
    }
}

TEST_F(DeviceSettings, BufferLengthKeepsTheRecordingTimeUpToTheCap) {
    shared.setsamplingF(10);
    EXPECT_EQ(maxploop, 6912000);
    EXPECT_EQ(SampleSpeed, 1920);
    EXPECT_GE(channelLength(4), 6912001u);
    shared.setsamplingF(4);
    EXPECT_EQ(maxploop, 432000);

    // Two hours at 120/s: the cap shortens the recording time for good.
    shared.setMaxTimeAction(5);
    EXPECT_EQ(maxploop, 7200 * 120);
    shared.setsamplingF(10);
    EXPECT_EQ(maxploop, 6912000);
    shared.setsamplingF(4);
    EXPECT_EQ(maxploop, 432000);

    // Mode 0 from one hour: tploop by the speed index.
    for (int speedIndex : {0, 1}) {
        tlongE = speedIndex;
        shared.setsamplingF(0);
        EXPECT_EQ(maxploop, 3600 * 128);
        EXPECT_EQ(tploop, 4);
        shared.setsamplingF(4);
    }
    tlongE = 6;
    shared.setsamplingF(8);
    EXPECT_EQ(tploop, 10 * 128);
    tlongE = 2;
}

TEST_F(DeviceSettings, AnUnknownModeKeepsTheRateButStillReallocates) {
    port.putIntToBuffer(0, 10, 7);
    shared.setsamplingF(11);
    EXPECT_EQ(samplingModeX, 11);
    EXPECT_EQ(SampleSpeed, 120);
    EXPECT_EQ(maxploop, 432000);
    EXPECT_EQ(port.getIntFromBuffer(0, 10), 49) << "the marker channel is cleared";
}

TEST_F(DeviceSettings, ShrinkingTheBuffersKeepsThePositionsInside) {
    shared.setsamplingF(10);
    ploop = 6000000;
    ploopStart = 5000000;
    shared.setsamplingF(4);
    EXPECT_EQ(maxploop, 432000);
    EXPECT_EQ(ploop, 432000);
    EXPECT_EQ(ploopStart, 432000);
    EXPECT_GE(channelLength(1), 432001u);
}

TEST_F(DeviceSettings, MaximumTimeGrowsTheChannelsWithIt) {
    struct Case {
        int speed, index, expected;
    };
    for (Case c : {Case{120, 9, 6912000}, Case{120, 0, 180 * 120}, Case{1920, 4, 6912000},
                   Case{1920, 9, 6912000}, Case{120, 42, 432000}}) {
        SCOPED_TRACE(c.index);
        SampleSpeed = c.speed;
        if (maxploop != 432000) port.initMalloc(432000);
        shared.setMaxTimeAction(c.index);
        EXPECT_EQ(maxploop, c.expected);
        EXPECT_GE(channelLength(2), static_cast<size_t>(c.expected) + 1);
    }
    SampleSpeed = 120;
    MaxTimeActionX = 1;
    shared.setMaxTime();
    EXPECT_EQ(maxploop, 300 * 120);
    ploop = maxploop.load();
    port.putIntToBuffer(1, ploop, 5);  // the last write index stays inside
    EXPECT_EQ(port.getIntFromBuffer(1, ploop - 1), 0);
}

TEST_F(DeviceSettings, CutOffRatioAndFrequency) {
    auto pane = SetPortView::loadInterface();
    pane->popupFilterHCRatio->clickItemAtIndex(1);
    EXPECT_FLOAT_EQ(FilterHCRatioX, 0.16665f);
    EXPECT_NEAR(setTextcutOffFrequncyA, 19.998f, 1e-4);
    EXPECT_EQ(setFilterHCRatio, 1);
    pane->setFilterHCRatioX(0);
    EXPECT_NEAR(setTextcutOffFrequncyA, 39.996f, 1e-4);

    struct Typed {
        const char* text;
        float ratio;
        int item;
    };
    for (Typed t :
         {Typed{"5", 1.0f, 3}, Typed{"0.3333", 0.3333f, 0}, Typed{"0.3", 0.3f, 3}, Typed{"0.01", 0.1f, 3}}) {
        SCOPED_TRACE(t.text);
        pane->FilterHCRatioFieldX->userEdit(t.text);
        EXPECT_FLOAT_EQ(FilterHCRatioX, t.ratio);
        EXPECT_EQ(setFilterHCRatio, t.item);
        EXPECT_EQ(pane->popupFilterHCRatio->indexOfSelectedItem(), t.item);
    }

    pane->setTextcutOffFrequncy(60.0f);
    EXPECT_FLOAT_EQ(FilterHCRatioX, 0.5f);
    EXPECT_EQ(setFilterHCRatio, 3);
    pane->setTextcutOffFrequncy(5.0f);
    EXPECT_FLOAT_EQ(setTextcutOffFrequncyA, 5.0f);
    EXPECT_EQ(pane->displayHerecutOffFrequncy->stringValue(), "12");
    EXPECT_FLOAT_EQ(FilterHCRatioX, 0.1f);
    pane->cutOffFrequncyFieldX->userEdit("40");
    EXPECT_NEAR(FilterHCRatioX, 0.33333f, 1e-5);
    EXPECT_EQ(setFilterHCRatio, 0);
}

TEST_F(DeviceSettings, DeviceTypeShowsItsControls) {
    auto pane = SetPortView::loadInterface();
    DeviceConfig = 1;
    pane->setDeviceSelect(1);
    EXPECT_EQ(SelectDevice, 1);
    EXPECT_FALSE(pane->popupXeloP[0]->isHidden());
    EXPECT_FALSE(pane->popupXeloP[1]->isHidden());
    EXPECT_TRUE(pane->popupXeloP[2]->isHidden());
    EXPECT_TRUE(pane->popupBxeloP->isHidden());
    EXPECT_FALSE(pane->setonSerial2X_->isHidden());
    EXPECT_TRUE(pane->setonSerial3X_->isHidden());
    EXPECT_FALSE(pane->CHOFF[1]->isHidden());
    EXPECT_TRUE(pane->CHOFF[2]->isHidden());
    EXPECT_TRUE(pane->setsamplingF_->isHidden());
    EXPECT_FALSE(pane->CommentUSB->isHidden());

    pane->setDeviceSelect(7);  // unknown: the stored type stays
    EXPECT_EQ(SelectDevice, 1);
    pane->setDeviceSelect(0);
    EXPECT_FALSE(pane->popupBxeloP->isHidden());
    EXPECT_FALSE(pane->popupFilterHCRatio->isHidden());
    EXPECT_TRUE(pane->CHOFF[1]->isHidden());
    pane->setDeviceSelect(2);
    EXPECT_TRUE(pane->popupFilterHCRatio->isHidden());
    EXPECT_FALSE(pane->setsamplingF_->isHidden());
}

TEST_F(DeviceSettings, ChannelConfigurationTellsTheExportAndThePresetPane) {
    auto pane = SetPortView::loadInterface();
    PostRecorder posts({"SevDevConfig1", "SevDevConfig4"});
    const bool hidden = pane->popupXeloP[3]->isHidden();
    pane->setDeviceConfigSelect(3);
    EXPECT_EQ(DeviceConfig, 3);
    EXPECT_EQ(posts.count("SevDevConfig4"), 1);
    EXPECT_EQ(setCH1X + setCH2X + setCH3X + setCH4X, 4);
    EXPECT_EQ(pane->popupXeloP[3]->isHidden(), hidden);
    pane->setDeviceConfigSelect(0);
    EXPECT_EQ(posts.count("SevDevConfig1"), 1);
    EXPECT_EQ(setCH2X, 0);
    pane->setDeviceConfigSelect(9);
    EXPECT_EQ(DeviceConfig, 0);
    EXPECT_EQ(posts.posted.size(), 2u);
}

TEST_F(DeviceSettings, PaneActionsRestartRecordingOnlyInRecordMode) {
    auto pane = SetPortView::loadInterface();
    setRecModeX = 0;
    ploop = 900;
    pane->setsamplingF_->clickCellAtRow(0, 0);  // mode 0
    EXPECT_EQ(ploop, 900);
    EXPECT_EQ(samplingModeXZ, 0);
    setRecModeX = 1;
    pane->setsamplingF_->clickCellAtRow(4, 0);  // mode 4
    EXPECT_EQ(ploop, 0);
    // Choosing the USB serial device forces mode 4 first.
    pane->setsamplingF_->clickCellAtRow(0, 0);
    pane->setDeviceSelect_->clickCellAtRow(1, 0);
    EXPECT_EQ(SelectDevice, 1);
    EXPECT_EQ(samplingModeX, 4);
    EXPECT_EQ(SampleSpeed, 120);
}

}  // namespace

// A brain note sets 1920/s while the pane's own selection was 120/s: the next record
// preparation keeps the note's rate.
TEST_F(DeviceSettings, ARestoredSamplingRateSurvivesTheRecordPreparation) {
    installTransportHooks();
    SelectDevice = 0;
    samplingModeX = 10;
    auto elements = settings::encodeGroup(settings::deviceGroup());
    shared.setsamplingF(4);
    samplingModeXZ = 4;
    platform::PlistValue::Dictionary note;
    note.emplace("Xelo4Device", platform::PlistValue(std::move(elements)));
    putXelo4Device(platform::PlistValue(std::move(note)), 50115);
    EXPECT_EQ(SampleSpeed, 1920);
    TypeTextHere::sharedTypeTextHere().selectsetRec(nullptr);
    EXPECT_EQ(samplingModeX, 10);
    EXPECT_EQ(SampleSpeed, 1920);
}
