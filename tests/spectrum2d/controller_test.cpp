// The "Waterfall Window" controller headless on the virtual clock: popups by device
// configuration, peak fields and readouts, requests and their cancellation, the start
// frequency, colour and alpha animations, opening and closing several windows.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/document/settings_groups.h"
#include "desktop/editor/globals.h"
#include "desktop/settings/color_channels.h"
#include "desktop/settings/groups.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/window_menu.h"
#include "platform/appkit/menu.h"
#include "tests/spectrum2d/window_fixture.h"

using ControllerTest = WaterfallWindowTest;

TEST_F(ControllerTest, SourcePopupByDeviceConfiguration) {
    DeviceConfig = 0;
    AM2DSpectrumAppController* c = open();
    ASSERT_EQ(c->popup->numberOfItems(), 8);
    EXPECT_EQ(c->popup->indexOfSelectedItem(), 2);
    EXPECT_EQ(c->popup->titleOfSelectedItem(), "CH 1");
    EXPECT_EQ(c->popupselectX, 2);
    EXPECT_EQ(c->_glView->num, 2);
    EXPECT_FALSE(c->peakLVField->isHidden());
    EXPECT_TRUE(c->peakRVField->isHidden());
    c->window()->close();

    for (int config : {1, 2, 3, 7}) {
        DeviceConfig = config;
        AM2DSpectrumAppController* d = open();
        EXPECT_EQ(d->popup->numberOfItems(), config <= 2 ? 8 : 12) << config;
        d->window()->close();
    }
    DeviceConfig = 3;
    AM2DSpectrumAppController* e = open();
    EXPECT_EQ(e->popup->itemTitleAtIndex(11), "Coherence CH 2 & CH 3");
    EXPECT_EQ(e->popup2->numberOfItems(), 16);
    EXPECT_EQ(e->popup2->indexOfSelectedItem(), 2);
    EXPECT_EQ(e->popup3->numberOfItems(), 10);
}

TEST_F(ControllerTest, PeakFieldsBySource) {
    AM2DSpectrumAppController* c = open();
    struct Case {
        int source;
        bool left, right;
    };
    for (Case k : {Case{0, true, true}, Case{1, true, true}, Case{6, true, true}, Case{7, true, true},
                   Case{2, true, false}, Case{4, true, false}, Case{3, false, true}, Case{5, false, true},
                   Case{8, false, false}, Case{11, false, false}, Case{12, false, false}}) {
        c->selectX(k.source);
        for (platform::View* f : {c->peakLVField, c->peakLFField, c->peakLText, c->microVLText, c->HzLText})
            EXPECT_EQ(f->isHidden(), !k.left) << k.source;
        for (platform::View* f : {c->peakRVField, c->peakRFField, c->peakRText, c->microVRText, c->HzRText})
            EXPECT_EQ(f->isHidden(), !k.right) << k.source;
    }
    c->selectX(-1);  // a negative source leaves them
    EXPECT_TRUE(c->peakLVField->isHidden());
    EXPECT_EQ(selectXCHNXY, -1);
}

TEST_F(ControllerTest, ReadoutsOnEveryTick) {
    AM2DSpectrumAppController* c = open();
    SampleSpeed = 256;
    fftp = 512;
    ploop = 953216;
    PeakfftPower[2][0][0] = PeakRecord{12.0f, 10.5f, 21, 0, 12.0f};
    PeakfftPower[3][0][0] = PeakRecord{4.0f, 22.25f, 44, 0, 4.0f};
    displayGainX[2] = 3.0f;
    displayGainX[3] = 0.5f;
    c->selectX(1);  // CH3 and CH4
    ticks(1);
    EXPECT_EQ(c->textploopField()->stringValue(), "01:02:03.500");
    EXPECT_EQ(c->textFFTpointField()->stringValue(), "512");
    EXPECT_EQ(c->textSampleSpeedField()->stringValue(), "256");
    EXPECT_EQ(c->textFezField()->stringValue(), "0.5");
    EXPECT_EQ(c->textpeakLVField()->stringValue(), "4");  // 12 / 3
    EXPECT_EQ(c->textpeakLFField()->stringValue(), "10.5");
    EXPECT_EQ(c->textpeakRVField()->stringValue(), "8");  // 4 / 0.5
    EXPECT_EQ(c->textpeakRFField()->stringValue(), "22.25");
    // Sources 8..11 leave the readouts unwritten.
    c->selectX(9);
    PeakfftPower[2][0][0].value = 99.0f;
    ticks(1);
    EXPECT_EQ(c->textpeakLVField()->stringValue(), "4");
}

TEST_F(ControllerTest, RequestsRunThreeTicksUnlessADocumentCancelsThem) {
    AM2DSpectrumAppController* c = open();
    AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setDemoNumberAto3DC(4);
    EXPECT_EQ(setDemoNumber3DACount, 3);
    c->selectX(0);
    ticks(1);
    EXPECT_EQ(c->popupselectX, 4);
    EXPECT_LE(setDemoNumber3DACount, 2);  // every ticking controller counts it down
    ticks(3);
    EXPECT_EQ(setDemoNumber3DACount, 0);
    c->selectX(0);
    ticks(1);
    EXPECT_EQ(c->popupselectX, 0);  // applied no more

    AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setDemoNumberAto3DC(5);
    AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setDemoNumberBto3DC(3);
    windowColor2DNOX = 1;
    ticks(1);
    EXPECT_EQ(c->popupselectX, 0);
    EXPECT_EQ(setDemoNumber3DACount, 0);
    EXPECT_EQ(setDemoNumber3DBCount, 0);
    EXPECT_EQ(windowColor2DNOX, 0);

    // The brain-note colour: copied to the well and the surface.
    windowColor = platform::Color{1, 0, 0, 1};
    AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setWindowColorValue(0);
    ticks(1);
    EXPECT_EQ(c->backgroundColorWell->color(), (platform::Color{1, 0, 0, 1}));
    ASSERT_TRUE(c->_glView->backgroundColor());
    EXPECT_EQ(*c->_glView->backgroundColor(), (platform::Color{1, 0, 0, 1}));
    windowColor.reset();
}

TEST_F(ControllerTest, StartFrequencyIsClampedAndWrittenBack) {
    AM2DSpectrumAppController* c = open();
    fftp = 256;
    SampleSpeed = 256;
    struct Case {
        const char* typed;
        int bin;
        const char* shown;
    };
    for (Case k : {Case{"-5", 0, "0"}, Case{"20", 20, "20"}, Case{"64", 64, "64"}, Case{"65", 64, "64"},
                   Case{"2000", 64, "64"}}) {
        c->displayHereStartFrequency->setStringValue(k.typed);
        c->sendTextStartFrequencyField(c->displayHereStartFrequency);
        EXPECT_EQ(c->_glView->StartFrequencyXX, k.bin) << k.typed;
        EXPECT_EQ(c->displayHereStartFrequency->stringValue(), k.shown) << k.typed;
    }
    // 120 samples/s, 256 points: 2.13 bins per hertz.
    SampleSpeed = 120;
    c->displayHereStartFrequency->setStringValue("10");
    c->sendTextStartFrequencyField(c->displayHereStartFrequency);
    EXPECT_EQ(c->_glView->StartFrequencyXX, 21);
}

TEST_F(ControllerTest, ColourAnimations) {
    auto& shared = AM2DSpectrumAppController::sharedAM2DSpectrumAppController();
    struct Case {
        int mode;
        float start;
        std::vector<float> gains;
    };
    // The gain steps by 0.2: modes 1, 2 restart at 0.2, modes 3, 4 turn at the top.
    for (const Case& k : {Case{1, 1.8f, {2.0f, 0.2f, 0.4f}}, Case{3, 1.8f, {2.0f, 2.0f, 1.8f}},
                          Case{2, 4.6f, {4.8f, 5.0f, 0.2f}}, Case{0, 1.0f, {1.0f, 1.0f}}}) {
        ColorGainSliderX = k.start;
        ColorGainSliderXUp = 1;
        setColorGainAnimationX = k.mode;
        for (float want : k.gains) {
            shared.timerUpdateX();
            EXPECT_NEAR(ColorGainSliderX, want, 1e-5) << "mode " << k.mode;
        }
    }
    setColorGainAnimationX = 0;
    // The offset steps by 2: mode 3 turns at 50 and again at 0.
    ColorOffsetSliderX = 48;
    setColorOffsetAnimationX = 3;
    std::vector<float> offsets;
    for (int i = 0; i < 3; ++i) {
        shared.timerUpdateX();
        offsets.push_back(ColorOffsetSliderX);
    }
    EXPECT_EQ(offsets, (std::vector<float>{50, 50, 48}));
    ColorOffsetSliderX = 1;
    ColorOffsetSliderXUp = 0;
    shared.timerUpdateX();
    EXPECT_EQ(ColorOffsetSliderX, 0);
    EXPECT_EQ(ColorOffsetSliderXUp, 1);
    setColorOffsetAnimationX = 1;
    ColorOffsetSliderX = 50;
    shared.timerUpdateX();
    EXPECT_EQ(ColorOffsetSliderX, 0);
}

TEST_F(ControllerTest, AlphaAnimationGivesTheWindowValuesInsideZeroToOne) {
    AM2DSpectrumAppController* c = open();
    c->selectX3(7);  // 1.0 .. 0.0
    EXPECT_EQ(c->AlphaAnime2D, 1);
    W2DAlphaValue = 0.995f;
    delta2D = 0.01f;
    double lowest = 1, highest = 0;
    for (int i = 0; i < 250; ++i) {
        c->timerUpdateX();
        lowest = std::min(lowest, c->window()->alphaValue());
        highest = std::max(highest, c->window()->alphaValue());
    }
    EXPECT_GE(lowest, 0.0);
    EXPECT_LE(highest, 1.0);
    EXPECT_LT(lowest, 0.02);
    EXPECT_GT(highest, 0.98);
    c->selectX3(3);  // Alpha 0.8, no animation
    EXPECT_EQ(c->AlphaAnime2D, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 0.8f);
    EXPECT_EQ(selectBXCHNXY, 3);
    c->selectX3(10);  // reachable only by request: mode 4 animates nothing
    c->timerUpdateX();
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 0.8f);
    c->selectX3(1);
    EXPECT_EQ(c->viewA2D, 1);
    EXPECT_TRUE(c->_glView->isHidden());
    EXPECT_FALSE(c->_gl2View->isHidden());
    EXPECT_EQ(c->currentView(), c->_gl2View);
}

TEST_F(ControllerTest, TwoWindowsOpenAndCloseCountingByOne) {
    AM2DSpectrumAppController* first = open();
    EXPECT_EQ(Open3DWaterFall, 1);
    EXPECT_EQ(ShowWindow3DWaterFall, 1);
    EXPECT_EQ(first->window()->title(), "Waterfall Window");
    AM2DSpectrumAppController* second = open();
    EXPECT_EQ(Open3DWaterFall, 2);
    second->window()->close();
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(Open3DWaterFall, 1);  // the open window keeps its frame-rate readout
    FPSXXnewwaveZ = 24.0;
    ticks(1);
    EXPECT_EQ(first->textFPSField()->stringValue(), "24.0");
    first->window()->close();
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(Open3DWaterFall, 0);
    EXPECT_EQ(openWaterfallWindowCount(), 0u);
}

TEST_F(ControllerTest, TheFirstWindowRestoresTheStoredState) {
    selectXCHNXY = 6;
    selectBXCHNXY = 4;  // Alpha 0.6
    viewA2DX = 1;
    fftp512Band = 1;
    displayMode2DX[6][2] = 1;
    displayMode2DX[6][11] = 1;
    AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setWframe({40, 50, 900, 640});
    AM2DSpectrumAppController* c = open();
    EXPECT_EQ(c->popup->indexOfSelectedItem(), 6);
    EXPECT_EQ(c->popupselectX, 6);
    EXPECT_EQ(c->viewA2D, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 0.6f);
    EXPECT_EQ(c->setFFT512Band->intValue(), 1);
    EXPECT_EQ(c->elementBoxes[2]->intValue(), 1);   // level frames
    EXPECT_EQ(c->elementBoxes[10]->intValue(), 1);  // high coherence
    EXPECT_EQ(c->window()->frame().origin.x, 40);
    EXPECT_EQ(c->window()->frame().size.width, 900);
    EXPECT_EQ(boundsWaterFall.width, 900);
    // A second window starts on the popup's first source in normal view.
    AM2DSpectrumAppController* d = open();
    EXPECT_EQ(d->popupselectX, 0);
    EXPECT_EQ(d->viewA2D, 0);
}

TEST_F(ControllerTest, ElementBoxesWriteTheCurrentRow) {
    AM2DSpectrumAppController* c = open();
    c->selectX(3);
    c->elementBoxes[6]->performClick();  // floor at 5
    EXPECT_EQ(displayMode2DX[3][6], 1);
    EXPECT_EQ(c->elementState(6), 1);
    c->setCoherenceHigh(1);
    EXPECT_EQ(displayMode2DX[3][11], 1);
    c->selectX(5);
    c->setshowDisplayall(5);
    EXPECT_EQ(c->elementBoxes[6]->intValue(), 0);
    // The speed popup sets the history speed of the surface: at 256 samples/s "X 1" is 8.
    SampleSpeed = 256;
    c->popup2->selectItemAtIndex(2);
    c->select2(c->popup2);
    EXPECT_EQ(tploop, 8);
    c->popup2->selectItemAtIndex(6);
    c->select2(c->popup2);
    EXPECT_EQ(tploop, 256);
    EXPECT_EQ(tlongE, 6);
}

TEST_F(ControllerTest, OpenersOfTheApplicationController) {
    AMAppController& app = AMAppController::sharedAMAppController();
    app.showAM2DSpectrumFrontStereo(nullptr);
    ASSERT_EQ(openWaterfallWindowCount(), 1u);
    EXPECT_EQ(stereoView, 1);
    EXPECT_EQ(openWaterfallWindow(0)->window()->level(), platform::NSStatusWindowLevel);
    app.showAM2DSpectrum(nullptr);
    ASSERT_EQ(openWaterfallWindowCount(), 2u);
    EXPECT_EQ(stereoView, 0);
    EXPECT_EQ(showAM2DSpectrumFront, 0);
    EXPECT_EQ(openWaterfallWindow(1)->window()->level(), platform::NSNormalWindowLevel);
    // The Window menu's commands open them too.
    platform::Menu& menu = installWindowMenu();
    const int stereoItem = menu.indexOfItemWithTitle("Waterfall Window in Stereo");
    ASSERT_GE(stereoItem, 0);
    EXPECT_EQ(menu.itemAtIndex(stereoItem)->tag(), kWindowCommandTag);
    EXPECT_GE(menu.indexOfItemWithTitle("Waterfall Window in Front"), 0);
    ASSERT_TRUE(menu.performActionForItemAtIndex(stereoItem));
    EXPECT_EQ(openWaterfallWindowCount(), 3u);
    EXPECT_EQ(stereoView, 1);
    platform::Application::shared().mainMenu().removeAllItems();
    // The clear command reaches the whole history.
    AM2DSpectrum::sharedAM2DSpectrum().complexDataA3B[3][3] = 2.0;
    timeRecZ[100] = 5;
    app.setClear3DWaterFallImageAction(nullptr);
    EXPECT_EQ(AM2DSpectrum::sharedAM2DSpectrum().complexDataA3B[3][3], 0.0);
    EXPECT_EQ(timeRecZ[100], 0);
}

// Rows 1..4 of "Xelo4DisplayColor" (alpha, blue, green, red) are the 2D background: a
// document's colour reaches the view, and a save writes the view's colour.
TEST_F(ControllerTest, DisplayColourRowsOneToFourAreTheBackground) {
    settings::registerSettingsGroups();
    registerWaterfall2D();  // after the groups: the 2D rows go to the view
    const SettingsGroupCodec* codec = settingsGroupCodec("Xelo4DisplayColor");
    ASSERT_NE(codec, nullptr);
    AM2DSpectrumGLView& shared = AM2DSpectrumGLView::sharedAM2DSpectrumGLView();
    float kept[4];
    std::copy(std::begin(clear_rgbaA), std::end(clear_rgbaA), kept);

    platform::PlistValue::Array rows = codec->encode();
    ASSERT_GE(rows.size(), 5u);
    for (int r = 1; r <= 4; ++r) rows[r] = platform::PlistValue(std::string(r == 1 || r == 4 ? "1" : "0"));
    platform::PlistValue::Dictionary d;
    d["Xelo4DisplayColor"] = platform::PlistValue(rows);
    WinColor = 2;  // a block cut short elsewhere does not shift this one
    codec->decode(platform::PlistValue(d));
    ASSERT_TRUE(shared.backgroundColor());
    EXPECT_EQ(*shared.backgroundColor(), (platform::Color{1, 0, 0, 1}));
    const float red[4] = {1, 0, 0, 1};
    EXPECT_TRUE(std::equal(std::begin(red), std::end(red), std::begin(clear_rgbaA)));

    shared.setBackgroundColor(platform::Color{0, 0.5, 0.25, 1});
    const platform::PlistValue::Array saved = codec->encode();
    const float written[4] = {std::stof(*saved[1].string()), std::stof(*saved[2].string()),
                              std::stof(*saved[3].string()), std::stof(*saved[4].string())};
    const float expected[4] = {1, 0.25f, 0.5f, 0};
    for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(written[r], expected[r]) << "row " << r + 1;

    std::copy(std::begin(kept), std::end(kept), std::begin(clear_rgbaA));
    resetFourCallColors();
}
