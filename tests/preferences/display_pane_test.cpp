// The display pane: the families' rules (materials, peak hold, grid, modes), the colour
// ramps typed, slid and animated, the held colours, the transparency fields and a fresh
// load showing what is stored.
#include <functional>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/front_windows.h"
#include "desktop/preferences/SetDisplay.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/shell/media_browser.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/notification.h"
#include "tests/preferences/fixture.h"

namespace {

class DisplayPane : public PreferencesTest {
  protected:
    // A freshly loaded pane (its interface instance).
    SetDisplay& load() {
        subs.push_back(std::make_unique<SubViewController>("SetDisplay", nullptr));
        SetDisplay* p = subs.back()->pane<SetDisplay>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    std::vector<std::unique_ptr<SubViewController>> subs;
};

using D = SetDisplay;

}  // namespace

TEST_F(DisplayPane, PopupIndexesBecomeTheValuesTheDisplaysRead) {
    struct Case {
        const char* name;
        void (SetDisplay::*setter)(int);
        int index;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"material 0 is preset 1", &D::setTopMaterial, 0, [] { EXPECT_EQ(setTopMaterialX, 1); }},
        {"material 13 is preset 1", &D::setBSMaterial, 13, [] { EXPECT_EQ(setBSMaterialX, 1); }},
        {"material 14 is preset 3", &D::setPeakWFMaterial, 14, [] { EXPECT_EQ(setPeakWFMaterialX, 3); }},
        {"material -1 is preset 3", &D::setBSTopMaterial, -1, [] { EXPECT_EQ(setBSTopMaterialX, 3); }},
        {"2D material keeps its index", &D::set2DMaterial, 0,
         [] {
             EXPECT_EQ(set2DMaterialX, 0);
             EXPECT_EQ(setMaterialX, 1);
         }},
        {"2D material 7", &D::set2DMaterial, 7,
         [] {
             EXPECT_EQ(set2DMaterialX, 7);
             EXPECT_EQ(setMaterialX, 7);
         }},
        {"peak-hold width 3", &D::setPeakHoldSize2DBar, 3, [] { EXPECT_EQ(PeakHoldSize2DBarX, 4.0); }},
        {"peak-hold width 6 leaves the width", &D::setPeakHoldSize2DBar, 6,
         [] {
             EXPECT_EQ(PeakHoldSize2DBarX, 10.0);
             EXPECT_EQ(setPeakHoldSize2DBarX, 6);
         }},
        {"peak-hold width 7 is 2", &D::setPeakHoldSize2DBar, 7, [] { EXPECT_EQ(PeakHoldSize2DBarX, 2.0); }},
        {"grid 1 is 10", &D::setGridSize2DBar, 1, [] { EXPECT_EQ(GridSize2DBarX, 10); }},
        {"grid 3 is 2", &D::setGridSize2DBar, 3, [] { EXPECT_EQ(GridSize2DBarX, 2); }},
        {"peak-hold mode 0 is 0", &D::setPeakHoldMode, 0, [] { EXPECT_EQ(PeakHoldModeX, 0); }},
        {"peak-hold mode 3 is 5", &D::setPeakHoldMode, 3, [] { EXPECT_EQ(PeakHoldModeX, 5); }},
        {"peak-hold mode 9 is 0", &D::setPeakHoldMode, 9, [] { EXPECT_EQ(PeakHoldModeX, 0); }},
        {"raw-wave gain 6 is 64", &D::setAutoGainRawwave, 6, [] { EXPECT_EQ(AutoGainRawwaveX, 64); }},
        {"raw-wave gain 7 is 0", &D::setAutoGainRawwave, 7, [] { EXPECT_EQ(AutoGainRawwaveX, 0); }},
        {"peak size 2 stays", &D::setPeakSize, 2, [] { EXPECT_EQ(setPeakSizeX, 2); }},
        {"peak size 5 is 3", &D::setPeakWFSize, 5, [] { EXPECT_EQ(setPeakWFSizeX, 3); }},
        {"mode tag 2", &D::setHorizontalLineMode, 2, [] { EXPECT_EQ(setHorizontalLineModeX, 2); }},
        {"mode tag outside 0..3 leaves the mode", &D::setBSPeakMode, 4, [] { EXPECT_EQ(setBSPeakModeX, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPreferenceValues();
        (SetDisplay::sharedSetDisplay().*c.setter)(c.index);
        c.expect();
    }
}

TEST_F(DisplayPane, APaneLoadShowsTheStoredChoicesAndDerivesTheValuesAgain) {
    SetDisplay& first = load();
    first.materialPopups[D::kTopMaterial]->clickItemAtIndex(0);
    first.materialPopups[D::kMaterial]->clickItemAtIndex(0);
    EXPECT_EQ(setTopMaterialX, 1);
    EXPECT_EQ(setMaterialX, 1);
    first.switches[D::kDrawBothside]->performClick();
    EXPECT_EQ(DrawBothside, 0);
    PeakHoldModeX = 1;  // disagrees with its index 0, as a file can leave it
    WQTAlphaValue = 0.25f;

    SetDisplay& again = load();
    EXPECT_EQ(again.materialPopups[D::kTopMaterial]->titleOfSelectedItem(), "1: diffuse reflection");
    EXPECT_EQ(again.materialPopups[D::kMaterial]->titleOfSelectedItem(), "0: Regular");
    EXPECT_EQ(again.materialPopups[D::kMaterial]->numberOfItems(), 13);
    EXPECT_EQ(again.switches[D::kDrawBothside]->state(), 0);
    EXPECT_EQ(PeakHoldModeX, 0) << "derived again from the index";
    EXPECT_EQ(again.valuePopups[D::kGridSize2DBar]->titleOfSelectedItem(), "X 20");
    EXPECT_EQ(again.valuePopups[D::kPeakHoldMode]->numberOfItems(), 5);
    EXPECT_EQ(again.sizePopups[D::kPeakWFSize]->titleOfSelectedItem(), "Mini");
    EXPECT_EQ(again.rampPopups[D::kColorOffset]->titleOfSelectedItem(), "default");
    EXPECT_EQ(again.rampPopups[D::kColorGainBSMix]->itemTitleAtIndex(4), "Color Animation: 0.2..5.0..0.2");
    EXPECT_FLOAT_EQ(again.rampSliders[D::kColorGain]->floatValue(), 1.88f);
    EXPECT_EQ(again.modeMatrices[D::kHorizontalLineMode]->selectedCell()->tag(), 1);
    EXPECT_FLOAT_EQ(again.alphaDisplays[D::kAlphaQTMovie]->floatValue(), 0.25f);
    EXPECT_EQ(stopWindFunction.load(), 0);
}

TEST_F(DisplayPane, ColourRampsTypedSlidAndAnimated) {
    SetDisplay& p = load();
    std::vector<std::string> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name : {WaterfallupdateNotification, WaterfallBSupdateNotification})
        center.addObserver(this, name,
                           [&posted](const platform::Notification& n) { posted.push_back(n.name); });

    p.rampFields[D::kColorGain]->userEdit("7");
    EXPECT_FLOAT_EQ(ColorGainSliderX, 5.0f);
    EXPECT_EQ(setColorGainAnimationX, 5);
    EXPECT_FLOAT_EQ(p.rampSliders[D::kColorGain]->floatValue(), 5.0f);
    p.rampFields[D::kColorOffsetBSMix]->userEdit("-3");
    EXPECT_FLOAT_EQ(ColorOffsetBSMixSliderX, 0.0f);
    p.rampFields[D::kColorOffset]->userEdit("250");
    EXPECT_FLOAT_EQ(ColorOffsetSliderX, 100.0f);
    EXPECT_TRUE(posted.empty()) << "typing posts nothing";

    // "default" puts the value back and moves slider and field.
    p.rampPopups[D::kColorGain]->clickItemAtIndex(0);
    EXPECT_EQ(setColorGainAnimationX, 0);
    EXPECT_FLOAT_EQ(ColorGainSliderX, 1.88f);
    EXPECT_FLOAT_EQ(p.rampSliders[D::kColorGain]->floatValue(), 1.88f);
    EXPECT_FLOAT_EQ(p.rampDisplays[D::kColorGain]->floatValue(), 1.88f);
    p.rampPopups[D::kColorGain]->clickItemAtIndex(3);
    EXPECT_EQ(setColorGainAnimationX, 3);
    // Moving a slider ends the animation and tells the waterfalls.
    p.rampSliders[D::kColorGain]->setDoubleValue(2.5);
    p.rampSliders[D::kColorGain]->sendAction();
    EXPECT_EQ(setColorGainAnimationX, 5);
    EXPECT_FLOAT_EQ(ColorGainSliderX, 2.5f);
    p.rampSliders[D::kColorOffsetBSMix]->setDoubleValue(40);
    p.rampSliders[D::kColorOffsetBSMix]->sendAction();
    EXPECT_EQ(posted, (std::vector<std::string>{"Waterfallupdate", "WaterfallBSupdate"}));
    // A mode outside 0..5 is 0 and leaves the value.
    p.setColorOffsetBSMixAnimation(9);
    EXPECT_EQ(setColorOffsetBSMixAnimationX, 0);
    EXPECT_FLOAT_EQ(ColorOffsetBSMixSliderX, 40.0f);
    center.removeObserver(this);
}

TEST_F(DisplayPane, ColoursAreHeldPerPaneAndANewBarGraphStartsWithItsGrid) {
    SetDisplay& p = load();
    const platform::Color red{1, 0, 0, 1};
    p.colorWells[D::kGridColor]->userPick(red);
    EXPECT_EQ(std::vector<float>(GridColorX, GridColorX + 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(std::vector<float>(GridColorSoundX, GridColorSoundX + 4), (std::vector<float>{1, 0, 0, 1}));
    GridColorX[0] = 0.5f;
    p.setGridColor(red);  // the colour already held: nothing happens
    EXPECT_EQ(GridColorX[0], 0.5f);
    p.setGridColor1({0, 0, 1, 0.5});
    EXPECT_EQ(std::vector<float>(GridColorYSound, GridColorYSound + 4), (std::vector<float>{0, 0, 1, 0.5f}));
    p.setPeakHoldColor({0, 1, 0, 1});
    p.set2Dcolor();
    EXPECT_EQ(PeakHoldColorX[1], 1.0f);

    // A bar graph being made: the process-wide pane holds no colour.
    ShowGrid2DBarX = 0;
    SetDisplay& shared = SetDisplay::sharedSetDisplay();
    shared.set2Dcolor();
    shared.setShowGrid2DBar(1);
    EXPECT_EQ(std::vector<float>(PeakHoldColorX, PeakHoldColorX + 4), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(ShowGrid2DBarX, 1);
}

TEST_F(DisplayPane, TransparencyIsClampedShownAndSentToTheWindowKind) {
    SetDisplay& p = load();
    struct Case {
        D::Alpha row;
        const char* typed;
        float shown;
        float* sentTo;  // null: only shown
        const char* trace;
    } cases[] = {
        {D::kAlphaRawwave, "1.5", 1.0f, &WRawAlphaValue, nullptr},
        {D::kAlpha2DBargraph, "0.25", 0.25f, &WBarAlphaValue, "sendTextAlpha2DBargraphField = 0.250000\n"},
        {D::kAlpha3DWaterFall, "-2", 0.0f, &W2DAlphaValue, "sendTextAlpha3DWaterFallField = 0.000000\n"},
        {D::kAlpha3DWaterFallBSMix, "0.5", 0.5f, &W3DAlphaValue,
         "sendTextAlpha3DWaterFallBSMixField = 0.500000\n"},
        {D::kAlphaQTMovie, "0.75", 0.75f, &WQTAlphaValue, "WQTAlphaValue in setWindowAlphaValue =0.750000\n"},
        {D::kAlphaCubicTunnel, "0.125", 0.125f, &WnewaveAlphaValue,
         "sendTextAlphaCubicTunnelField = 0.125000\n"},
        {D::kAlphaGlidewave, "3", 1.0f, nullptr, "sendTextAlphaGlidewaveField = 1.000000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        platform::LogCapture log;
        p.alphaFields[c.row]->userEdit(c.typed);
        EXPECT_FLOAT_EQ(p.alphaDisplays[c.row]->floatValue(), c.shown);
        if (c.sentTo) {
            EXPECT_FLOAT_EQ(*c.sentTo, c.shown);
        }
        if (c.trace) {
            EXPECT_NE(log.text().find(c.trace), std::string::npos) << log.text();
        }
    }
}

TEST_F(DisplayPane, FrontRawWaveButtonsSetTheModeBeforeTheWindowLoads) {
    SetDisplay& p = load();
    platform::LogCapture log;
    p.selectOpenFrontRawave(2);
    EXPECT_EQ(WindowModeX, 2);
    // The front window opens in that mode.
    const auto windows = openFrontControllers(FrontKind::Brain);
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.back()->view->BrainWindow, 2);
    windows.back()->itsWindow->close();
    // The movie button opens the media browser.
    bool browser = false;
    platform::InterfaceRegistry::shared().add("MainMenuB", [&browser] { browser = true; });
    p.selectOpenAV(nullptr);
    EXPECT_TRUE(browser);
    registerMediaBrowserInterfaces();
}
