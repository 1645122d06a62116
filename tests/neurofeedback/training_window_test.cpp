// The threshold-training windows headless on the virtual clock: the set-up from the
// settings (fresh custom bands, hemisphere and protocol tables), the settings actions, the
// view's presets, modes and background colour (a document's colour ends up red on screen),
// and the tick that keeps the levels moving when nothing draws.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktop/analysis/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/AMEEGSpectrumAppController.h"
#include "desktop/neurofeedback/AMEEGSpectrumGLView.h"
#include "desktop/settings/hooks.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/analysis/fixture.h"
#include "tests/neurofeedback/training_fixture.h"
#include "tests/support/test_output.h"

namespace {

void resetTrainingGlobals() {
    resetTrainingState();
    openEEGneurofeedbackWindow = 0;
    loadfromPresetEEGneurofeedbackWindow = 0;
    selectProtocolX = 0;
    selectHemisphericModeX = 0;
    sessionlength = 15;
    Costum1LowF = 8, Costum1High = 12, Costum2LowF = 13, Costum2High = 32, Costum3LowF = 33, Costum3High = 40;
    leftMax_value = rightMax_value = 10;
    leftMin_value = rightMin_value = 0;
    clientNameX = "user / client's name";
    for (float& c : clear_rgbaRawX) c = 0;
    backgroundColorX.reset();
    WinRawColorX = 0;
    positionZZE = 0;
    LevelCH1 = LevelCH2 = 0;
    ExceedsFlashX = FailstoexceedFlashX = 0;
    PColor_valueZE = FColor_valueZE = 0;
    fftp512Band = 0;
    ploopZ = 0;
    openReportX = 0;
    lightYSlider_value = lightZSlider_value = 1;
}

class TrainingWindow : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        resetTrainingGlobals();
        resetSettingsHooks();
        registerNeurofeedbackTraining();
        neurofeedback::registerSessionReportInterfaces();
    }
    void TearDown() override {
        for (AMEEGSpectrumAppController* c : openTrainingControllers()) c->window()->close();
        for (auto* r : neurofeedback::openReportWindows()) r->closeXWindow();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        platform::gl::OffscreenContext::clearCurrent();
        resetSettingsHooks();
        resetTrainingGlobals();
        AnalysisTest::TearDown();
    }
    static AMEEGSpectrumAppController* open(const char* interface = "AMEEGSpectrumSetting") {
        const size_t before = openTrainingControllers().size();
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load(interface));
        const auto all = openTrainingControllers();
        EXPECT_EQ(all.size(), before + 1);
        return all.empty() ? nullptr : all.back();
    }
    static std::string shown(AMEEGSpectrumAppController* c, Shown x) {
        platform::TextField* f = c->text(x);
        return f ? f->stringValue() : "(no field)";
    }
    static void fillLevels(double left, double right) {
        for (int i = 0; i < kSpectrumStoreSize; ++i) {
            engine().putcomplexDoubleToBuffer(kStoreA, i, left);
            engine().putcomplexDoubleToBuffer(kStoreB, i, right);
        }
    }
};

TEST_F(TrainingWindow, EveryKindOpensWithItsOwnControllerViewAndTick) {
    for (const TrainingWindowProfile& p : kTrainingWindows) {
        AMEEGSpectrumAppController* c = open(p.interface);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->window(), nullptr);
        EXPECT_EQ(c->window()->title(), p.title);
        EXPECT_TRUE(c->window()->isVisible());
        ASSERT_NE(c->glView, nullptr);
        EXPECT_TRUE(c->ticking());
        EXPECT_EQ(c->popup->itemTitles().size(), 8u);
        EXPECT_EQ(c->popup2->itemTitles().size(), 5u);
        EXPECT_EQ(c->leftMaxField(), c->displayHere[static_cast<int>(Shown::leftMax)]);
        EXPECT_EQ(c->leftMaxField()->identifier(), "displayHereleftMax");
    }
    EXPECT_EQ(std::string(kShownValues[static_cast<int>(Shown::averagelengthSession)].display),
              "displayHereavergelengthSession");
    // Closing stops the window's tick and lets its controller go.
    AMEEGSpectrumAppController* first = openTrainingControllers().front();
    auto timer = first->timer;
    first->window()->close();
    EXPECT_FALSE(timer->isValid());
    platform::RunLoop::main().advance(0.05);
    EXPECT_EQ(openTrainingControllers().size(), kTrainingWindows.size() - 1);
}

// A document reopens the set-up window through the document's own loader.
TEST_F(TrainingWindow, ADocumentReopensTheSetUpWindow) {
    EXPECT_TRUE(
        documentHooks().loadInterface("AMEEGSpectrumSetting", Xelo4DrawDocument::sharedXelo4DrawDocument()));
    ASSERT_EQ(openTrainingControllers().size(), 1u);
    EXPECT_EQ(openTrainingControllers().front()->window()->title(), "Threshold Training Set-up");
}

TEST_F(TrainingWindow, TheFirstWindowOfAFreshProgramTakesTheDefaultBandsAndADocumentsStay) {
    Costum1LowF = 1, Costum1High = 2, Costum2LowF = 3, Costum2High = 4, Costum3LowF = 5, Costum3High = 6;
    AMEEGSpectrumAppController* c = open();
    EXPECT_EQ(openEEGneurofeedbackWindow, 1);
    const std::pair<Shown, const char*> fresh[] = {{Shown::Costum1LowF, "8"},  {Shown::Costum1HighF, "12"},
                                                   {Shown::Costum2LowF, "13"}, {Shown::Costum2HighF, "32"},
                                                   {Shown::Costum3LowF, "33"}, {Shown::Costum3HighF, "40"}};
    for (const auto& [field, text] : fresh) EXPECT_EQ(shown(c, field), text);

    // After a document: its bands stay, and so do its client name and colour.
    Costum2LowF = 14, Costum2High = 30;
    openEEGneurofeedbackWindow = 0;
    loadfromPresetEEGneurofeedbackWindow = 1;
    clientNameX = "Ada";
    c = open();
    EXPECT_EQ(shown(c, Shown::Costum2LowF), "14");
    EXPECT_EQ(shown(c, Shown::Costum2HighF), "30");
    EXPECT_EQ(shown(c, Shown::clientName), "Ada");
    EXPECT_EQ(openEEGneurofeedbackWindow, 0);
}

struct HemisphereCase {
    int mode;
    int source;
    int layout;
    const char* popupTitle;
    const char* text;
};
void PrintTo(const HemisphereCase& c, std::ostream* os) { *os << "mode" << c.mode; }

class Hemispheres : public TrainingWindow, public ::testing::WithParamInterface<HemisphereCase> {};

TEST_P(Hemispheres, ChooseTheDisplaySourceAndText) {
    const HemisphereCase& k = GetParam();
    selectHemisphericModeX = k.mode;
    AMEEGSpectrumAppController* c = open();
    EXPECT_EQ(c->popup->indexOfSelectedItem(), k.source);
    EXPECT_EQ(c->popup->titleOfSelectedItem(), k.popupTitle);
    EXPECT_EQ(c->glView->num, k.source);
    EXPECT_EQ(c->glView->oneBrainwave, k.layout);
    EXPECT_EQ(shown(c, Shown::hemispheres), k.text);
    EXPECT_EQ(c->selectXHemisphericMode->selectedCell()->tag(), k.mode);
    // The window set-up chose camera preset 0.
    EXPECT_EQ(c->glView->positionZX, 0);
    EXPECT_EQ(positionZZE, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Hemispheres,
                         ::testing::Values(HemisphereCase{0, 1, 2, "2 LR Brain", ""},
                                           HemisphereCase{1, 4, 5, "CH 3", "Left hemisphere"},
                                           HemisphereCase{2, 5, 6, "CH 4", "Right hemisphere"}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST_F(TrainingWindow, HemisphereAndProtocolOutsideTheirTablesChangeNothing) {
    selectHemisphericModeX = 3;
    selectProtocolX = 7;
    AMEEGSpectrumAppController* c = open();
    EXPECT_EQ(c->glView->oneBrainwave, 1);
    EXPECT_EQ(shown(c, Shown::protocolName), "");
    selectHemisphericModeX = -1;
    selectProtocolX = -1;
    c->setupEEGSpectrum();
    EXPECT_EQ(c->glView->oneBrainwave, 1);
    EXPECT_EQ(shown(c, Shown::lowFqNumber), "");
}

TEST_F(TrainingWindow, ProtocolsShowTheirNameAndBandOnBothSides) {
    struct Case {
        int protocol;
        const char *name, *low, *high;
    };
    Costum2LowF = 14;
    const Case cases[] = {{0, "Beta", "16", "32"},       {1, "SMR", "13", "15"},
                          {2, "Alpha-Theta", "5", "12"}, {3, "Full spectrum", "1", "40"},
                          {5, "Costum 2", "14", "32"},   {6, "Costum 3", "33", "40"}};
    openEEGneurofeedbackWindow = 1;  // keep the edited band
    AMEEGSpectrumAppController* c = open();
    for (const Case& k : cases) {
        c->selectXProtocol->clickCellAtRow(k.protocol, 0);
        SCOPED_TRACE(k.name);
        EXPECT_EQ(selectProtocolX, k.protocol);
        EXPECT_EQ(shown(c, Shown::protocolName), k.name);
        EXPECT_EQ(shown(c, Shown::lowFqNumber), k.low);
        EXPECT_EQ(shown(c, Shown::lowFqNumberR), k.low);
        EXPECT_EQ(shown(c, Shown::highFqNumber), k.high);
        EXPECT_EQ(shown(c, Shown::highFqNumberR), k.high);
    }
}

TEST_F(TrainingWindow, LeftThresholdsMoveBothSidesAndRightOnesOnlyTheirOwn) {
    AMEEGSpectrumAppController* c = open();
    c->leftMaxSlider->setDoubleValue(14);
    c->leftMaxSlider->sendAction();
    EXPECT_EQ(leftMax_value, 14.0f);
    EXPECT_EQ(rightMax_value, 14.0f);
    EXPECT_EQ(c->rightMaxSlider->doubleValue(), 14.0);
    EXPECT_EQ(shown(c, Shown::rightMax), "14");

    c->rightMaxSlider->setDoubleValue(6);
    c->rightMaxSlider->sendAction();
    EXPECT_EQ(rightMax_value, 6.0f);
    EXPECT_EQ(leftMax_value, 14.0f);
    EXPECT_EQ(c->leftMaxSlider->doubleValue(), 14.0);

    // Typed: the low thresholds follow the same way; text that is no number gives 0.
    c->leftMinField()->userEdit("3.5");
    EXPECT_EQ(leftMin_value, 3.5f);
    EXPECT_EQ(rightMin_value, 3.5f);
    EXPECT_EQ(c->rightMinSlider->doubleValue(), 3.5);
    c->rightMinField()->userEdit("lots");
    EXPECT_EQ(rightMin_value, 0.0f);
    EXPECT_EQ(leftMin_value, 3.5f);
}

TEST_F(TrainingWindow, TypedSettingsReachTheirGlobals) {
    AMEEGSpectrumAppController* c = open();
    c->clientNameField()->userEdit("%s%n client");
    EXPECT_EQ(clientNameX, "%s%n client");
    c->sessionlengthField()->userEdit("20");
    EXPECT_EQ(sessionlength, 20);
    c->Costum3HighFField()->userEdit("44");
    EXPECT_EQ(Costum3High, 44);
    c->selectXHemisphericMode->clickCellAtRow(1, 0);
    EXPECT_EQ(selectHemisphericModeX, 1);
    EXPECT_EQ(shown(c, Shown::hemispheres), "Left hemisphere");
    EXPECT_EQ(c->popup->titleOfSelectedItem(), "CH 3");
}

TEST_F(TrainingWindow, DrawModeThreeBringsColourModeOneAndColourModesKeepSmoothShading) {
    AMEEGSpectrumGLView view;
    view.setTextureModeX(0);
    view.setDrawModeX(1);
    EXPECT_EQ(view.displayUnnMode, 1);
    EXPECT_EQ(view.textureMode, 0);
    view.setDrawModeX(3);
    EXPECT_EQ(view.textureMode, 1);
    view.setTextureModeX(0);
    EXPECT_EQ(view.displayUnnMode, 3);
    EXPECT_EQ(view.textureMode, 0);
    view.setTextureModeX(4);
    EXPECT_EQ(view.textureMode, 0);
}

TEST_F(TrainingWindow, CameraPresetsFollowTheLayoutAndUnknownOnesLeaveTheCamera) {
    struct Case {
        int source, preset;
        TrainingCamera camera;
    };
    const Case cases[] = {
        {1, 2, {60.25f, 52.25f, -6, 6, 106.75f}}, {0, 1, {89.75f, 44.5f, -2, -6, 108.75f}},
        {1, 3, {122.25f, 52.75f, 8, 4, 110.75f}}, {4, 1, {89.5f, 56.25f, 2, -2, 74.75f}},
        {7, 3, {123, 51.75f, -2, 6, 78.75f}},     {5, 0, {90, 0, -2, -32, 126.75f}},
    };
    AMEEGSpectrumGLView view;
    for (const Case& k : cases) {
        view.setDemoNumber(k.source);
        view.setPositionZ(k.preset);
        SCOPED_TRACE(std::to_string(k.source) + "/" + std::to_string(k.preset));
        EXPECT_EQ(view.sphi, k.camera.sphi);
        EXPECT_EQ(view.stheta, k.camera.stheta);
        EXPECT_EQ(view.Xposition, k.camera.Xposition);
        EXPECT_EQ(view.Yposition, k.camera.Yposition);
        EXPECT_EQ(view.sdepth, k.camera.sdepth);
        EXPECT_EQ(positionZZE, k.preset);
    }
    view.setPositionZ(7);
    EXPECT_EQ(view.sdepth, 126.75f);
    EXPECT_EQ(view.positionZX, 7);
    // A display source of 8 or more keeps the layout.
    view.setDemoNumber(8);
    EXPECT_EQ(view.num, 8);
    EXPECT_EQ(view.oneBrainwave, 6);
}

// Buttons choose presets; the reset button applies the current one again.
TEST_F(TrainingWindow, CameraButtonsAndResetApplyPresets) {
    selectHemisphericModeX = 1;
    AMEEGSpectrumAppController* c = open();
    platform::Button b;
    b.setTag(2);
    c->button(&b);
    EXPECT_EQ(c->glView->sdepth, 78.75f);
    c->glView->sdepth = 10;
    c->ResetPositionX(nullptr);
    EXPECT_EQ(c->glView->sdepth, 78.75f);
}

class TrainingDrawing : public TrainingWindow {
  protected:
    void SetUp() override {
        TrainingWindow::SetUp();
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
    }
    static platform::ImageRGBA render(AMEEGSpectrumGLView& view) {
        platform::ImageRGBA img;
        EXPECT_TRUE(view.renderContent(img));
        return img;
    }
};

// The set-up's choices survive the view's first drawing, which clears the 64-band mode.
TEST_F(TrainingDrawing, TheFirstDrawingKeepsTheSetUpsChoicesAndLeavesTheSixtyFourBandMode) {
    selectHemisphericModeX = 1;
    fftp512Band = 1;
    AMEEGSpectrumAppController* c = open();
    EXPECT_FALSE(c->glView->processFunc());
    EXPECT_EQ(fftp512Band.load(), 0) << "the view's start settings ran at the set-up";
    fftp512Band = 1;
    render(*c->glView);
    EXPECT_EQ(fftp512Band.load(), 1) << "they run once";
    EXPECT_EQ(c->glView->oneBrainwave, 5);
    EXPECT_EQ(c->glView->positionZX, 0);
    EXPECT_EQ(c->glView->sdepth, 126.75f);

    // A view drawn without a set-up runs its start settings at the first drawing.
    AMEEGSpectrumGLView plain(platform::NSMakeRect(0, 0, 200, 100));
    fftp512Band = 1;
    render(plain);
    EXPECT_EQ(fftp512Band.load(), 0);
    EXPECT_EQ(plain.oneBrainwave, 1);
    EXPECT_EQ(plain.positionZX, 1);
    EXPECT_EQ(PColor_valueZE, 1.0f);
}

// A document's background rows, alpha 1, blue 0, green 0, red 1, in the decoder's order:
// the shared view makes the colour on red, the next set-up's well takes it, the view
// clears to opaque red.
TEST_F(TrainingDrawing, ADocumentsBackgroundColourPaintsTheTrainingViewRed) {
    const std::pair<int, float> rows[] = {{3, 1.0f}, {2, 0.0f}, {1, 0.0f}, {0, 1.0f}};
    for (const auto& [channel, value] : rows) settingsHooks().setBackgroundColorAColorV(channel, value);
    ASSERT_TRUE(backgroundColorX);
    EXPECT_EQ(*backgroundColorX, (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(WinRawColorX, 0);
    loadfromPresetEEGneurofeedbackWindow = 1;
    AMEEGSpectrumAppController* c = open();
    EXPECT_EQ(c->backgroundColorWell->color(), (platform::Color{1, 0, 0, 1}));
    const auto img = render(*c->glView);
    platform::writePNG(img, testOutputPath("neurofeedback", "setup-view-document-red.png"));
    const auto corner = img.at(3, 3);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 0);
    EXPECT_EQ(corner[3], 255);
    EXPECT_EQ(clear_rgbaRawX[0], 1.0f);
    EXPECT_EQ(clear_rgbaRawX[3], 1.0f);

    // A preset clear colour replaces it until the next background colour.
    c->glView->setColor(2);
    EXPECT_EQ(render(*c->glView).at(3, 3)[1], 255);
}

TEST_F(TrainingWindow, TheSharedViewMakesAColourEveryFourthComponent) {
    AMEEGSpectrumGLView& shared = AMEEGSpectrumGLView::sharedAMEEGSpectrumGLView();
    // A cycle that ends on another channel makes none, but still starts the count again.
    for (int channel : {3, 2, 1, 1}) shared.setBackgroundColorA(channel, 0.5f);
    EXPECT_FALSE(backgroundColorX);
    EXPECT_EQ(WinRawColorX, 0);
    for (int channel : {3, 2, 1, 0}) shared.setBackgroundColorA(channel, 0.25f);
    ASSERT_TRUE(backgroundColorX);
    EXPECT_EQ(*backgroundColorX, (platform::Color{0.25, 0.25, 0.25, 0.25}));
    // A channel outside 0..3 counts without writing past the components.
    shared.setBackgroundColorA(9, 1.0f);
    EXPECT_EQ(WinRawColorX, 1);
}

// Without drawing (no display, a hidden window) the tick still refreshes the levels in the
// smooth-shaded mode, so a session counts headless; in the other modes they stand.
TEST_F(TrainingWindow, TheTickRefreshesTheLevelsWhenTheViewDoesNotDraw) {
    selectProtocolX = 3;
    AMEEGSpectrumAppController* c = open("AMEEGSpectrum");
    fillLevels(6, 9);
    platform::RunLoop::main().advance(0.025);
    EXPECT_EQ(LevelCH1, 6.0);
    EXPECT_EQ(LevelCH2, 9.0);
    c->glView->setDrawModeX(0);
    fillLevels(1, 2);
    platform::RunLoop::main().advance(0.025);
    EXPECT_EQ(LevelCH1, 6.0);
    EXPECT_EQ(LevelCH2, 9.0);
}

// The frame rate comes from the double-precision meter: drawing every 10 ms reads about 100.
TEST_F(TrainingDrawing, TheFrameRateReadsTheDrawingRate) {
    AMEEGSpectrumGLView view(platform::NSMakeRect(0, 0, 160, 100));
    for (int i = 0; i < 60; ++i) {
        platform::RunLoop::main().advance(0.01);
        render(view);
    }
    EXPECT_NEAR(FPSXXnewwaveZE, 100.0, 10.0);
}

// Start from the set-up: one hemisphere opens "AMEEGSpectrum1"; the training window's tick
// compares every 120 samples and counts, the Set-up button goes back and clears the counts.
TEST_F(TrainingWindow, StartCountsInTheTrainingWindowAndSetUpGoesBack) {
    selectHemisphericModeX = 1;
    selectProtocolX = 3;
    openEEGneurofeedbackWindow = 1;
    AMEEGSpectrumAppController* setup = open();
    platform::gl::OffscreenContext::clearCurrent();
    setup->EEGSpectrumX(nullptr);
    platform::RunLoop::main().advance(0.001);
    auto open = openTrainingControllers();
    ASSERT_EQ(open.size(), 1u);
    AMEEGSpectrumAppController* training = open.front();
    EXPECT_EQ(training->window()->title(), "Threshold Training, One Hemisphere");
    EXPECT_EQ(ShowBarDisplay, 1);
    EXPECT_EQ(FullspectrumneurofeedbackCount, 1);
    EXPECT_EQ(training->glView->oneBrainwave, 5);
    EXPECT_EQ(shown(training, Shown::hemispheres), "Left hemisphere");

    // Headless: the tick refreshes the level itself and compares it every 120 samples.
    fillLevels(12, 3);
    for (int step = 1; step <= 3; ++step) {
        ploop = step * 120;
        platform::RunLoop::main().advance(0.02);
    }
    EXPECT_EQ(TotalCountExceeds, 3);
    EXPECT_EQ(TotalCountInRange + TotalCountFailsToExceed, 0);
    EXPECT_EQ(ExceedsFlashX, 1);
    EXPECT_EQ(shown(training, Shown::ploop), "360");
    EXPECT_EQ(shown(training, Shown::sessionZlength), "14");

    training->EEGSpectrumSettingX(nullptr);
    platform::RunLoop::main().advance(0.001);
    open = openTrainingControllers();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front()->window()->title(), "Threshold Training Set-up");
    EXPECT_EQ(ShowBarDisplay, 0);
    EXPECT_EQ(TotalCountExceeds, 0);
}

// A session of no minutes ends at the first tick: the window closes, the report opens.
TEST_F(TrainingWindow, TheEndOfTheSessionClosesTheWindowAndOpensTheReport) {
    auto timer = open("AMEEGSpectrum")->timer;
    sessionlength = 0;
    platform::RunLoop::main().advance(0.015);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(openTrainingControllers().empty());
    EXPECT_EQ(openReportX, 1);
    ASSERT_EQ(neurofeedback::openReportWindows().size(), 1u);
    EXPECT_EQ(neurofeedback::openReportWindows().front()->protocol(), 0);
}

TEST_F(TrainingWindow, FeedbackControlsReachTheSessionsSettings) {
    AMEEGSpectrumAppController* c = open();
    EXPECT_EQ(c->DefaultSoundButton->title(), "Default Sound : ON");
    c->NewSoundButton->performClick();
    EXPECT_EQ(setNewXSoundX, 1);
    EXPECT_EQ(c->NewSoundButton->title(), "New Sound : ON");
    EXPECT_EQ(shown(c, Shown::ExceedsSound), "Hero.aiff");
    c->onXExceedsSound->performClick();
    EXPECT_EQ(onExceedsSoundX, 1);
    c->offXFailstoexceedFlash->performClick();
    EXPECT_EQ(offFailstoexceedFlashX, 1);
    // The next window takes the file set.
    c = open();
    EXPECT_EQ(c->DefaultSoundButton->title(), "Default Sound");
    EXPECT_EQ(c->onXExceedsSound->state(), 1);
    EXPECT_EQ(c->offXFailstoexceedFlash->state(), 1);
}

}  // namespace
