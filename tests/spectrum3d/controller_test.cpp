// The "WaterfallBS Window" controller headless on the virtual clock: popups by device
// configuration, buttons per selection, the brain-state show buttons and the brain-note
// handlers, move modes, animations, requests, start frequency, texture loading, opening
// and closing; the element-switch group and the 3D colour rows of the display-colour group;
// the sound window over the sound model and tables.
#include <string>
#include <vector>

#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/sound_states.h"
#include "desktop/document/settings_groups.h"
#include "desktop/editor/globals.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/settings_group.h"
#include "desktop/shell/AMAppController.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "tests/spectrum3d/window_fixture.h"

using WaterfallBSControllerTest = WaterfallBSWindowTest;

namespace {
bool shown(platform::View* v) { return v && !v->isHidden(); }
}  // namespace

TEST_F(WaterfallBSControllerTest, DisplayPopupByDeviceConfiguration) {
    DeviceConfig = 0;
    AM3DSpectrumAppController* c = open();
    ASSERT_EQ(c->popup->numberOfItems(), 10);
    EXPECT_EQ(c->popup->itemTitleAtIndex(4), "CH 1 Play only");
    EXPECT_EQ(c->popup->indexOfSelectedItem(), 2);
    EXPECT_EQ(c->popup->titleOfSelectedItem(), "CH 1");
    EXPECT_EQ(c->_glView->num, 2);
    for (platform::Button* b : c->showButtons) EXPECT_TRUE(shown(b));
    for (platform::View* v :
         {static_cast<platform::View*>(c->setViewAngleXX), static_cast<platform::View*>(c->TopField),
          static_cast<platform::View*>(c->setViewAngleXX2)})
        EXPECT_FALSE(shown(v));
    c->window()->close();

    struct Case {
        int config, items;
        bool top, middle, bottom;
    };
    for (Case k : {Case{1, 10, true, false, false}, Case{2, 14, true, false, true},
                   Case{3, 14, true, true, true}, Case{7, 14, true, true, true}}) {
        DeviceConfig = k.config;
        selectXCHNX = 0;  // the stored selection the first window applies
        AM3DSpectrumAppController* d = open();
        EXPECT_EQ(d->popup->numberOfItems(), k.items) << k.config;
        EXPECT_EQ(shown(d->setViewAngleXX), k.top) << k.config;
        EXPECT_EQ(shown(d->setViewAngleXX1), k.middle) << k.config;
        EXPECT_EQ(shown(d->MiddleField), k.middle) << k.config;
        EXPECT_EQ(shown(d->setViewAngleXX2), k.bottom) << k.config;
        // The stored selection 0: only the info button and the flat-power box.
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(shown(d->showButtons[i])) << k.config;
        EXPECT_TRUE(shown(d->showButtons[9])) << k.config;
        EXPECT_TRUE(shown(d->elementBoxes[11])) << k.config;
        d->window()->close();
    }
    DeviceConfig = 2;
    AM3DSpectrumAppController* e = open();
    EXPECT_EQ(e->popup->itemTitleAtIndex(12), "LR Brain, Heart & Coherence");
    EXPECT_EQ(e->popup2->numberOfItems(), 16);
    EXPECT_EQ(e->popup2->indexOfSelectedItem(), 2);
    EXPECT_EQ(e->popup3->numberOfItems(), 10);
    EXPECT_EQ(e->window()->title(), "WaterfallBS Window");
}

TEST_F(WaterfallBSControllerTest, ASingleSourceShowsItsFlagsAndElementRow) {
    AM3DSpectrumAppController* c = open();
    for (int k = 0; k < 8; ++k) brainSWX[2][bsw::BrainSWdisplayMode + k].setI(k % 3 == 0 ? 1 : 0);
    for (int col = 0; col < 12; ++col) displayModeX[2][col] = col % 2;
    c->popup->selectItemAtIndex(4);  // "CH 3": record and row 2
    c->select(c->popup);
    EXPECT_EQ(selectXCHNX, 4);
    for (platform::Button* b : c->showButtons) EXPECT_TRUE(shown(b));
    EXPECT_FALSE(shown(c->elementBoxes[11]));
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(c->showButtons[n]->intValue(), (n - 1) % 3 == 0 ? 1 : 0) << n;
    for (int col = 0; col < 12; ++col) EXPECT_EQ(c->elementBoxes[col]->intValue(), col % 2) << col;

    // A combined display: info and flat power only; the flat-power box reads row 0, the
    // row the combined displays write (never row 12 or 13).
    displayModeX[0][11] = 1;
    for (int selection : {0, 12, 13}) {
        displayModeX[0][11] = 1 - displayModeX[0][11];
        c->selectX(selection);
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(shown(c->showButtons[i])) << selection;
        EXPECT_TRUE(shown(c->showButtons[9]));
        EXPECT_TRUE(shown(c->elementBoxes[11]));
        EXPECT_EQ(c->elementBoxes[11]->intValue(), displayModeX[0][11]) << selection;
    }
    // Nothing for combined displays.
    selectXCHNX = 13;
    c->showButtons[3]->setIntValue(1);  // record 2's BS3 is off
    c->setBSButtonFromBSarray();
    EXPECT_EQ(c->showButtons[3]->intValue(), 1);
}

TEST_F(WaterfallBSControllerTest, BrainNoteHandlersActOnlyForTheSourceShown) {
    AM3DSpectrumAppController* c = open();
    const char* names[10] = {"didchangeSelectCH1BrainNote",         "didchangeSelectCH2BrainNote",
                             "didchangeSelectCH3BrainNote",         "didchangeSelectCH4BrainNote",
                             "didchangeSelectCoherenceBrainNote",   "didchangeSelectCoherence34BrainNote",
                             "didchangeSelectCoherence13BrainNote", "didchangeSelectCoherence24BrainNote",
                             "didchangeSelectCoherence14BrainNote", "didchangeSelectCoherence23BrainNote"};
    for (int row = 0; row < 10; ++row) {
        for (auto& r : brainSWX)
            for (int k = 0; k < 8; ++k) r[bsw::BrainSWdisplayMode + k].setI(0);
        c->selectX(row == 6 ? 9 : 8);  // another source: nothing happens
        platform::NotificationCenter::defaultCenter().post(names[row], nullptr);
        int any = 0;
        for (auto& r : brainSWX)
            for (int k = 0; k < 8; ++k) any += r[bsw::BrainSWdisplayMode + k].i();
        EXPECT_EQ(any, 0) << names[row];
        c->selectX(row + 2);
        platform::NotificationCenter::defaultCenter().post(names[row], nullptr);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(brainSWX[row][bsw::BrainSWdisplayMode + k].i(), 1) << names[row];
        for (int n = 1; n <= 8; ++n) EXPECT_EQ(c->showButtons[n]->intValue(), 1);
        EXPECT_EQ(c->showButtons[0]->intValue(), 1);
    }
}

TEST_F(WaterfallBSControllerTest, ShowAllOnACombinedDisplayWritesNoRecordOfItsOwn) {
    AM3DSpectrumAppController* c = open();
    for (auto& r : brainSWX)
        for (int k = 0; k < 8; ++k) r[bsw::BrainSWdisplayMode + k].setI(0);
    c->selectX(12);
    c->_glView->setDemoNumber(12);
    c->setshowBSall(1);
    // The show flags go through the view to the records the selection shows (0, 1, 4, 2,
    // 6, 7); record 9, where a clamp would have put them, stays untouched.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(brainSWX[9][bsw::BrainSWdisplayMode + k].i(), 0);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(brainSWX[3][bsw::BrainSWdisplayMode + k].i(), 0);
    EXPECT_EQ(brainSWX[6][bsw::BrainSWdisplayMode].i(), 1);
    EXPECT_EQ(c->setshowBSallX, 1);
}

TEST_F(WaterfallBSControllerTest, MoveModesAndTheStopAfterABoxIsShown) {
    AM3DSpectrumAppController* c = open();
    c->selectX(3);
    c->MoveModeXMatrix->selectCellWithTag(2);
    c->MoveModeX(c->MoveModeXMatrix);
    EXPECT_EQ(c->MoveState, 3);
    EXPECT_EQ(c->currentView()->MoveModeX, 3);
    for (platform::Slider* s : {c->setRotateSpeedUpXX, c->setRotateSpeedDownXX, c->setRotateSpeedLeftXX,
                                c->setRotateSpeedRightXX}) {
        EXPECT_EQ(s->minValue(), -10);
        EXPECT_EQ(s->maxValue(), 10);
        EXPECT_EQ(s->doubleValue(), 0);
    }
    EXPECT_FALSE(shown(c->AutoRotateField));
    EXPECT_TRUE(shown(c->BSsizeField));
    EXPECT_TRUE(shown(c->BSHFField));
    // In box mode the down slider hands on its negative value.
    c->setRotateSpeedDownXX->setDoubleValue(3);
    c->rotationSlider(c->setRotateSpeedDownXX);
    EXPECT_EQ(c->currentView()->RotateSpeedDown_value, -3);

    c->MoveModeXMatrix->selectCellWithTag(0);
    EXPECT_EQ(postsOf("setAutoStopXNotification", [&] { c->MoveModeX(c->MoveModeXMatrix); }), 1);
    EXPECT_EQ(c->setRotateSpeedDownXX->minValue(), 0);
    EXPECT_EQ(c->setRotateSpeedDownXX->doubleValue(), 10);
    EXPECT_EQ(c->setRotateSpeedLeftXX->doubleValue(), 10);
    EXPECT_EQ(c->setRotateSpeedUpXX->doubleValue(), 0);
    EXPECT_TRUE(shown(c->AutoRotateField));
    EXPECT_FALSE(shown(c->BSsizeField));
    c->setRotateSpeedDownXX->setDoubleValue(7);
    c->rotationSlider(c->setRotateSpeedDownXX);
    EXPECT_EQ(c->currentView()->RotateSpeedDown_value, 3);  // 10 - 7

    // A BS button turned on outside box editing resets the sliders and stops the turning;
    // turned off it does neither.
    c->setRotateSpeedUpXX->setDoubleValue(4);
    EXPECT_EQ(postsOf("setAutoStopXNotification", [&] { c->setshowBS(3, 1); }), 1);
    EXPECT_EQ(c->setRotateSpeedUpXX->doubleValue(), 0);
    c->setRotateSpeedUpXX->setDoubleValue(4);
    EXPECT_EQ(postsOf("setAutoStopXNotification", [&] { c->setshowBS(3, 0); }), 0);
    EXPECT_EQ(c->setRotateSpeedUpXX->doubleValue(), 4);
}

TEST_F(WaterfallBSControllerTest, ColourOffsetSawtoothStepsByOne) {
    auto& shared = AM3DSpectrumAppController::sharedAM3DSpectrumAppController();
    ColorOffsetBSMixSliderX = 35;
    setColorOffsetBSMixAnimationX = 1;
    std::vector<float> seen;
    for (int i = 0; i < 17; ++i) {
        shared.timerUpdateX();
        seen.push_back(ColorOffsetBSMixSliderX);
    }
    EXPECT_EQ(seen.front(), 36);
    EXPECT_EQ(seen[14], 50);
    EXPECT_EQ(seen[15], 0);
    EXPECT_EQ(seen[16], 1);
    // The turning mode steps by 2 as in the 2D window.
    setColorOffsetBSMixAnimationX = 3;
    ColorOffsetBSMixSliderX = 49;
    shared.timerUpdateX();
    EXPECT_EQ(ColorOffsetBSMixSliderX, 50);
    EXPECT_EQ(ColorOffsetBSMixSliderXUp, 0);
    shared.timerUpdateX();
    EXPECT_EQ(ColorOffsetBSMixSliderX, 48);
    setColorOffsetBSMixAnimationX = 0;
    ColorGainBSMixSliderX = 1.9f;
    setColorGainBSMixAnimationX = 1;
    shared.timerUpdateX();  // 2.1 is above 2: back to 0.2
    EXPECT_NEAR(ColorGainBSMixSliderX, 0.2f, 1e-5);
    setColorGainBSMixAnimationX = 0;
}

TEST_F(WaterfallBSControllerTest, AlphaModeTwoFromOneGivesTheWindowValuesWithinZeroToOne) {
    AM3DSpectrumAppController* c = open();
    c->selectX3(8);  // "Alpha Animation 1.0 .. 0.2"
    EXPECT_EQ(c->AlphaAnime3D, 2);
    W3DAlphaValue = 1.0f;
    delta3D = 0.01f;
    c->timerUpdateX();
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 1.0f);
    EXPECT_FLOAT_EQ(W3DAlphaValue, 1.01f);
    EXPECT_FLOAT_EQ(delta3D, -0.01f);
    c->timerUpdateX();
    // The stored 1.01 reaches the window as 1.0.
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 1.0f);
    double lowest = 1;
    for (int i = 0; i < 200; ++i) {
        c->timerUpdateX();
        EXPECT_LE(c->window()->alphaValue(), 1.0);
        lowest = std::min(lowest, c->window()->alphaValue());
    }
    EXPECT_NEAR(lowest, 0.2, 0.011);
    c->selectX3(4);
    EXPECT_EQ(selectBXCHNX, 4);
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 0.6f);
}

TEST_F(WaterfallBSControllerTest, StartFrequencyFortyHertzAt256PointsAnd120Samples) {
    AM3DSpectrumAppController* c = open();
    fftp = 256;
    SampleSpeed = 120;
    c->displayHereStartFrequency->setStringValue("40");
    c->sendTextStartFrequencyField(c->displayHereStartFrequency);
    EXPECT_EQ(c->currentView()->StartFrequencyXX, 64);
    EXPECT_EQ(c->displayHereStartFrequency->stringValue(), "29");
}

TEST_F(WaterfallBSControllerTest, RequestsRunFiveTicksUnlessADocumentCancelsThem) {
    AM3DSpectrumAppController* c = open();
    auto& shared = AM3DSpectrumAppController::sharedAM3DSpectrumAppController();
    shared.setDemoNumberAto3DBSC(7);
    EXPECT_EQ(setDemoNumber3DBSACount, 5);
    for (int i = 0; i < 5; ++i) {
        c->selectX(0);
        c->timerUpdateX();
        EXPECT_EQ(c->popupselectX, 7) << i;
    }
    EXPECT_EQ(setDemoNumber3DBSACount, 0);
    c->selectX(0);
    c->timerUpdateX();
    EXPECT_EQ(c->popupselectX, 0);

    shared.setDemoNumberAto3DBSC(5);
    shared.setDemoNumberBto3DBSC(3);
    windowColor3DNOX = 1;
    c->timerUpdateX();
    EXPECT_EQ(c->popupselectX, 0);
    EXPECT_EQ(setDemoNumber3DBSACount, 0);
    EXPECT_EQ(setDemoNumber3DBSBCount, 0);
    EXPECT_EQ(windowColor3DNOX, 0);

    // The view's camera request above 9 reaches the controller as a view item.
    shared.setDemoNumberBto3DBSC(4);  // "Alpha 0.6"
    c->timerUpdateX();
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 0.6f);

    windowColor = platform::Color{0, 1, 0, 1};
    shared.setWindowColorValue(0);
    c->timerUpdateX();
    EXPECT_EQ(c->backgroundColorWell->color(), (platform::Color{0, 1, 0, 1}));
    EXPECT_EQ(c->currentView()->backgroundColor(), (platform::Color{0, 1, 0, 1}));
    windowColor.reset();
}

TEST_F(WaterfallBSControllerTest, TextureSlidersAndTheReloadStages) {
    AM3DSpectrumAppController* c = open();
    c->setMaxTextuerSlider(1);
    EXPECT_FALSE(shown(c->setColorMapXX));
    EXPECT_FALSE(shown(c->setDynamicTextureXX));
    EXPECT_EQ(c->setColorMapXX->maxValue(), 1.0);
    c->setMaxTextuerSlider(12);
    EXPECT_TRUE(shown(c->setColorMapXX));
    EXPECT_EQ(c->setDynamicTextureXX->minValue(), 1.0);
    EXPECT_EQ(c->setDynamicTextureXX->maxValue(), 12.0);
    EXPECT_EQ(c->displayHereTextureNumber->stringValue(), "12");

    // Loading: the window closes (reload stage 10) and the browser is asked for.
    c->selectX3(1);  // the full view
    EXPECT_EQ(c->viewA3D, 1);
    platform::LogCapture log;
    c->LoadTextuerX(nullptr);
    EXPECT_EQ(LoadTextuerF, 1);
    EXPECT_EQ(MaxTextureDN, 1);
    EXPECT_EQ(reloadTexture, 10);
    EXPECT_EQ(viewA3DX, 1);
    EXPECT_EQ(Open3DWaterFallBS, 0);
    EXPECT_NE(log.text().find("Failed to load MainMenuB.nib"), std::string::npos);
    platform::RunLoop::main().advance(0.1);
    // The browser reopens the window: it restores the view and the texture modes (stage 2) ...
    AM3DSpectrumAppController* d = open();
    EXPECT_EQ(d->viewA3D, 1);
    EXPECT_EQ(reloadTexture, 2);
    EXPECT_EQ(d->DrawModeXMatrix->selectedCell()->tag(), 4);
    EXPECT_EQ(d->TextureModeXMatrix->selectedCell()->tag(), 2);
    // ... and its first tick ends the reload.
    d->timerUpdateX();
    EXPECT_EQ(reloadTexture, 0);
    EXPECT_EQ(AM3DSpectrumGLView::sharedAM3DSpectrumGLView().displayUnnMode, 4);
    EXPECT_EQ(AM3DSpectrumGLView::sharedAM3DSpectrumGLView().textureMode, 2);
}

TEST_F(WaterfallBSControllerTest, OpenAndCloseCountByOne) {
    AM3DSpectrumAppController* first = open();
    EXPECT_EQ(Open3DWaterFallBS, 1);
    EXPECT_EQ(ShowWindow3DWaterFallBS.load(), 1);
    selectXCHNX = 9;
    AM3DSpectrumAppController* second = open();
    EXPECT_EQ(Open3DWaterFallBS, 2);
    EXPECT_EQ(second->popupselectX, 0);  // only the first window restores the selection
    platform::NotificationCenter::defaultCenter().post("WaterfallBSFrontWindowNotification", nullptr);
    EXPECT_TRUE(second->window()->isMiniaturized());
    platform::NotificationCenter::defaultCenter().post("WaterfallBSCloseWindowNotification", nullptr);
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(Open3DWaterFallBS, 0);  // the close notification closes every window
    EXPECT_EQ(openWaterfallBSWindowCount(), 0u);
    first = open();
    second = open();
    second->window()->close();
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(Open3DWaterFallBS, 1);
    FPSXXnewwave = 24.0;
    first->timerUpdateX();
    EXPECT_EQ(first->textFPSField()->stringValue(), "24.0");
    first->window()->close();
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(Open3DWaterFallBS, 0);
    EXPECT_EQ(openWaterfallBSWindowCount(), 0u);

    // The first window restores the stored selection, view and transparency.
    selectXCHNX = 8;
    selectBXCHNX = 5;
    viewA3DXX = 1;
    AM3DSpectrumAppController::sharedAM3DSpectrumAppController().setWframe({40, 50, 900, 640});
    AM3DSpectrumAppController* c = open();
    EXPECT_EQ(c->popup->indexOfSelectedItem(), 8);
    EXPECT_EQ(c->viewA3D, 1);
    EXPECT_FALSE(shown(c->_glView));
    EXPECT_FLOAT_EQ(static_cast<float>(c->window()->alphaValue()), 0.4f);
    EXPECT_EQ(c->window()->frame().size.width, 900);
    EXPECT_EQ(boundsWaterFallBS.width, 900);
}

TEST_F(WaterfallBSControllerTest, WithoutFramesTheTickStepsTheModel) {
    // Headless: the views draw nothing, the outputs' entry is off while the window is open,
    // so the window's tick runs the step itself.
    AM3DSpectrumAppController* c = open();
    AM3DSpectrum::sharedAM3DSpectrum().setInput(&input);
    c->selectX(2);
    c->_glView->setDemoNumber(2);
    setRecX = 0;
    input.magnitudeReads = 0;
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(0);
    EXPECT_EQ(input.magnitudeReads, 0);
    c->timerUpdateX();
    c->timerUpdateX();
    EXPECT_GE(input.magnitudeReads, 64);
    AM3DSpectrum::sharedAM3DSpectrum().setInput(nullptr);
}

TEST_F(WaterfallBSControllerTest, OpenersInTheWindowMenu) {
    AMAppController& app = AMAppController::sharedAMAppController();
    app.showFFTPanelFrontStereo(nullptr);
    ASSERT_EQ(openWaterfallBSWindowCount(), 1u);
    EXPECT_EQ(stereoView3D, 1);
    EXPECT_EQ(showFFTPanelFront, 1);
    EXPECT_EQ(openWaterfallBSWindow(0)->window()->level(), platform::NSStatusWindowLevel);
    app.showFFTPanel(nullptr);
    EXPECT_EQ(stereoView3D, 0);
    EXPECT_EQ(showFFTPanelFront, 0);
    EXPECT_EQ(openWaterfallBSWindowCount(), 2u);
}

// ---- settings groups ----------------------------------------------------------------------------

TEST_F(WaterfallBSControllerTest, ElementSwitchGroupRoundTrip) {
    const SettingsGroupCodec* codec = settingsGroupCodec("Xelo4DisplayBS");
    ASSERT_NE(codec, nullptr);
    for (auto& row : displayModeX)
        for (int& f : row) f = 0;
    displayModeX[2][5] = 1;
    const platform::PlistValue::Array saved = codec->encode();
    ASSERT_EQ(saved.size(), 156u);
    EXPECT_EQ(*saved[41].string(), "1");
    EXPECT_EQ(*saved[0].string(), "13");
    EXPECT_EQ(getXelo4DisplayBS(3, 5), "1");
    displayModeX[2][5] = 0;
    platform::PlistValue::Dictionary d;
    d["Xelo4DisplayBS"] = platform::PlistValue(saved);
    codec->decode(platform::PlistValue(d));
    EXPECT_EQ(displayModeX[2][5], 1);
    displayModeX[2][5] = 0;
}

TEST_F(WaterfallBSControllerTest, DisplayColourRowsFiveToEightAreTheBackground) {
    settings::registerSettingsGroups();
    registerWaterfall3D();  // after the groups: the 3D rows go to the view
    const SettingsGroupCodec* codec = settingsGroupCodec("Xelo4DisplayColor");
    ASSERT_NE(codec, nullptr);
    AM3DSpectrumGLView& shared = AM3DSpectrumGLView::sharedAM3DSpectrumGLView();
    for (int i : {3, 2, 1, 0}) shared.setBackgroundColorA(i, 0.125f * (i + 1));
    const platform::PlistValue::Array saved = codec->encode();
    ASSERT_GE(saved.size(), 9u);
    // Rows 5..8: alpha, blue, green, red.
    EXPECT_EQ(std::stof(*saved[5].string()), 0.5f);
    EXPECT_EQ(std::stof(*saved[8].string()), 0.125f);
    platform::PlistValue::Array changed = saved;
    changed[6] = platform::PlistValue(std::string("0.75"));
    platform::PlistValue::Dictionary d;
    d["Xelo4DisplayColor"] = platform::PlistValue(changed);
    WinBSColor = 2;  // a block cut short elsewhere does not shift this one
    codec->decode(platform::PlistValue(d));
    EXPECT_FLOAT_EQ(shared.getBackgroundColor(2), 0.75f);
    ASSERT_TRUE(shared.hasBackgroundColor());
    EXPECT_FLOAT_EQ(static_cast<float>(shared.backgroundColor().blue), 0.75f);
}

// ---- the sound window -------------------------------------------------------------------------

namespace {

void resetSoundWaterfallBSGlobals() {
    resetWaterfallBSWindowGlobals();
    soundWaterfallBSOpen = 0;
    soundWaterfallBSShown = 0;
    for (BSCountTable* t : {&peakSWfftCount, &peakSWcoherenceCount, &peakSoundSWfftCount,
                            &peakSoundSWcoherenceCount})
        for (auto& row : *t)
            for (auto& slot : row)
                for (auto& rec : slot) rec = BSCountRecord{};
}

class SoundWaterfallBSControllerTest : public InterfaceWindowTest<AM3DSpectrumAppController, Waterfall3DTest> {
  protected:
    SoundWaterfallBSControllerTest()
        : InterfaceWindowTest({"AM3DSpectrumSound", openSoundWaterfallBSWindowCount, openSoundWaterfallBSWindow,
                               resetSoundWaterfallBSGlobals, prepare, release}) {}
    void TearDown() override {
        AM3DSpectrum::sharedAM3DSpectrumSound().setInput(nullptr);
        InterfaceWindowTest::TearDown();
    }

  private:
    static void prepare() {
        initbrainSWX();
        for (int row = 0; row < ssw::Rows; ++row) defaultSoundRow(row);
        registerWaterfall3D();
    }
    static void release() {
        setWaterfallBSControls(&AM3DSpectrumAppController::sharedAM3DSpectrumAppController());
    }
};

bool anyLevel(const BSCountTable& t) {
    for (const auto& row : t)
        for (const auto& slot : row)
            for (const auto& rec : slot)
                if (rec.level != 0.0f) return true;
    return false;
}

}  // namespace

TEST_F(SoundWaterfallBSControllerTest, TheSoundWindowStepsTheSoundModelIntoTheSoundTablesOnly) {
    AM3DSpectrumAppController* c = open();
    EXPECT_EQ(c->window()->title(), "RerizEreri WaterFallBS Window");
    EXPECT_EQ(c->_glView->model().sources().power, &peakSoundSWfftCount);
    EXPECT_EQ(c->_gl3View->model().sources().power, &peakSoundSWfftCount);
    EXPECT_EQ(soundWaterfallBSOpen, 1);
    EXPECT_EQ(soundWaterfallBSShown.load(), 1);
    EXPECT_EQ(Open3DWaterFallBS, 0);
    EXPECT_EQ(ShowWindow3DWaterFallBS.load(), 0);
    // The sound sources, whatever the device's channels; nothing that edits the EEG side.
    std::vector<std::string> items;
    for (int i = 0; i < c->popup->numberOfItems(); ++i) items.push_back(c->popup->itemTitleAtIndex(i));
    EXPECT_EQ(items, kSoundWaterfallBSSources);
    EXPECT_EQ(c->setFFT512Band, nullptr);

    // A tone on the left input: the window's tick (no frames headless) steps the sound model.
    input.mag = [](int type, int bin) { return type == 14 && bin == 20 ? 10.0 : 0.0; };
    AM3DSpectrum::sharedAM3DSpectrumSound().setInput(&input);
    fftpSound = 512;
    mSampleRateSound = 44100;
    setRecX = 0;
    c->selectX(2);
    c->_glView->setDemoNumber(2);
    for (int t = 0; t < 4; ++t) c->timerUpdateX();
    EXPECT_GT(peakSoundSWfftCount[0][0][0].level.load(), 0.0f);  // BS0 of the left input
    EXPECT_FALSE(anyLevel(peakSWfftCount));
    EXPECT_FALSE(anyLevel(peakSWcoherenceCount));

    c->window()->close();
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(soundWaterfallBSOpen, 0);
    EXPECT_EQ(soundWaterfallBSShown.load(), 0);
}
