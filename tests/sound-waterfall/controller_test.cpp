// The sound waterfall window's controller on a virtual clock, windows without a screen:
// numbering and titles, the close of a middle window (list, slots, title at once), the
// refused twelfth window, the readouts (time, rates, peaks and their notes), the start
// frequency, the popups, the view-mode items and the requests with their counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-control/SoundSetup.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundAppController.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/appkit/appkit.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "tests/sound-waterfall/fixture.h"

namespace {

void resetControllerState() {
    std::fill(std::begin(SoundWaterFallWindowNumberList), std::end(SoundWaterFallWindowNumberList), 0);
    Open3DWaterFallSound = 0;
    for (int* a : {selectXCHNXYSound, selectBXCHNXYSound, viewA2DXSound}) std::fill(a, a + kNumberedPlaces + 1, 0);
    for (auto& f : boundsWaterFallSound) f = {400, 400, 655, 552};
    for (auto& row : clear_rgbaASound) std::fill(std::begin(row), std::end(row), 0.0f);
    setWframeCotrol2DSound = 0;
    viewA2DSound = 0;
    W2DAlphaValueSound = 1.0f;
    delta2DSound = 0.01f;
    // No hand-overs pending: tests raise the ones they look at.
    setDemoNumber3DCASound = setDemoNumber3DCADidChangedSound = setDemoNumber3DACountSound = 0;
    setDemoNumber3DCBSound = setDemoNumber3DCBDidChangedSound = setDemoNumber3DBCountSound = 0;
    windowColor2DChangedXSound = setDemoNumber2DCCountSound = 0;
    windowColor2DNOX = 0;
    boundsSoundMonitorControlWindow = {400, 700, 636, 90};
    SoundSetupWindowRun = 1;
    openFromBrainNote = 0;
    UseDidMove = 1;
    SampleSpeed = 256;
    ploop = 0;
    FPSXXnewwaveZSound = 0;
    inputStartFrequency = 0;
    StartFrequencyXXX = 0;
}

class SoundWaterfallWindowTest : public SoundWaterfallTest {
  protected:
    void SetUp() override {
        SoundWaterfallTest::SetUp();
        platform::Application::shared().reset();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(1000.0);
        platform::NotificationCenter::defaultCenter().reset();
        static const bool registered = [] {
            registerSoundWaterfall();
            return true;
        }();
        (void)registered;
        resetControllerState();
    }
    void TearDown() override {
        while (openSoundWaterfallWindowCount() > 0) {
            openSoundWaterfallWindow(0)->window()->close();
            platform::RunLoop::main().runOnce();
        }
        resetControllerState();
        platform::RunLoop::main().reset();
        SoundWaterfallTest::TearDown();
    }
    AM2DSpectrumSoundAppController& open() {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("AM2DSpectrumSound"));
        return *openSoundWaterfallWindow(openSoundWaterfallWindowCount() - 1);
    }
    static void tick() { platform::RunLoop::main().advance(0.04); }
    static std::string text(platform::TextField* f) { return f ? f->stringValue() : "<none>"; }
};

TEST_F(SoundWaterfallWindowTest, NumbersTitlesAndTheCloseOfAMiddleWindow) {
    AM2DSpectrumSoundAppController& w1 = open();
    AM2DSpectrumSoundAppController& w2 = open();
    AM2DSpectrumSoundAppController& w3 = open();
    EXPECT_EQ(Open3DWaterFallSound, 3);
    EXPECT_EQ(w1.window()->title(), "RerizEreri WaterFall Window : 1");
    EXPECT_EQ(w3.window()->title(), "RerizEreri WaterFall Window : 3");
    EXPECT_EQ(forGL, 3);
    // Below the sound monitor, 635 x 300.
    EXPECT_EQ(w1.window()->frame().size.width, 635);
    EXPECT_EQ(w1.window()->frame().size.height, 300);
    // Window 3's own choices, frame and colour, in slot 3.
    w3.popup->selectItemAtIndex(6);
    w3.popup->sendAction();
    w3.window()->setFrame(platform::NSMakeRect(30, 40, 640, 310));
    EXPECT_EQ(selectXCHNXYSound[3], 6);
    EXPECT_EQ(boundsWaterFallSound[3].x, 30);
    clear_rgbaASound[0][3] = 0.25f;
    displayMode2DXSound[2][3] = 1;

    const int n1 = w1.window()->windowNumber(), n3 = w3.window()->windowNumber();
    w2.window()->close();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(Open3DWaterFallSound, 2);
    EXPECT_EQ(SoundWaterFallWindowNumberList[1], n1);
    EXPECT_EQ(SoundWaterFallWindowNumberList[2], n3);
    // At once, without moving: window 3 is number 2, titled so, with its values in slot 2.
    EXPECT_EQ(w3.windowListReturn(), 2);
    EXPECT_EQ(w3.window()->title(), "RerizEreri WaterFall Window : 2");
    EXPECT_EQ(selectXCHNXYSound[2], 6);
    EXPECT_EQ(boundsWaterFallSound[2].x, 30);
    EXPECT_FLOAT_EQ(clear_rgbaASound[0][2], 0.25f);
    EXPECT_EQ(displayMode2DXSound[2][2], 1);
    w3.window()->setFrame(platform::NSMakeRect(50, 60, 640, 310));
    EXPECT_EQ(boundsWaterFallSound[2].x, 50);
    displayMode2DXSound[2][2] = displayMode2DXSound[2][3] = 0;
}

TEST_F(SoundWaterfallWindowTest, ATwelfthWindowIsRefused) {
    for (int i = 0; i < 11; ++i) open();
    ASSERT_EQ(Open3DWaterFallSound, 11);
    platform::LogCapture log;
    EXPECT_TRUE(platform::InterfaceRegistry::shared().load("AM2DSpectrumSound"));
    EXPECT_EQ(Open3DWaterFallSound, 11);
    EXPECT_EQ(openSoundWaterfallWindowCount(), 11u);
    EXPECT_NE(log.text().find("RerizEreri WaterFall Window: 11 windows are open"), std::string::npos);
    std::vector<int> numbers;
    for (size_t i = 0; i < openSoundWaterfallWindowCount(); ++i)
        numbers.push_back(openSoundWaterfallWindow(i)->windowListReturn());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(SoundWaterfallWindowTest, ReadoutsOfTimeRatesAndPeaks) {
    AM2DSpectrumSoundAppController& w = open();
    open();
    ploop = 953216;
    FPSXXnewwaveZSound = 30;
    PeakfftPowerSound[0][0][0].value = 4;
    displayGainXSound[0] = 2;
    struct Case {
        float hz;
        const char* note;
        const char* name;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 13 kHz is note 128: its number, and no name (never the one an earlier peak left).
    const Case cases[] = {{440, "69", "A4"}, {5, "0", " "},  {13000, "128", " "}, {0, "0", " "},
                          {-3, "0", " "},    {nan, "0", " "}, {861.33f, "81", "A5"}};
    for (const Case& c : cases) {
        PeakfftPowerSound[0][0][0].hz = c.hz;
        PeakfftPowerSound[1][0][0].hz = c.hz;
        tick();
        EXPECT_EQ(text(w.textpeakLNOTEField()), c.note) << c.hz;
        EXPECT_EQ(text(w.textpeakLCODEField()), c.name) << c.hz;
        EXPECT_EQ(text(w.textpeakRCODEField()), c.name) << c.hz;
    }
    EXPECT_EQ(text(w.textploopField()), "01:02:03.500");
    EXPECT_EQ(text(w.textFFTpointField()), "512");
    EXPECT_EQ(text(w.textSampleSpeedField()), "44100");
    EXPECT_EQ(text(w.textFezField()), "86.1328");
    EXPECT_EQ(text(w.textFPSField()), "15.0") << "the shared meter over the two open windows";
    // In volts, on the EEG waterfall's scale: the staging's own factors come off with the
    // gain (the readout said 79.6 V for a 300 mV tone).
    EXPECT_NEAR(std::stod(text(w.textpeakLVField())), 4.0 / 2 / AMFFT::soundStagingScale(), 1e-6);
    for (platform::View* v : w.rightPeakViews) EXPECT_FALSE(v->isHidden());
    PeakfftPowerSound[0][0][0] = PeakfftPowerSound[1][0][0] = SoundPeakGroup{};
}

TEST_F(SoundWaterfallWindowTest, StartFrequencyEntry) {
    AM2DSpectrumSoundAppController& w = open();
    struct Case {
        const char* typed;
        int bin;
        const char* shown;
    };
    const Case cases[] = {{"-5", 0, "0"}, {"1000", 11, "1000"}, {"30000", 192, "16537"}};
    for (const Case& c : cases) {
        w.displayHereStartFrequency->setStringValue(c.typed);
        w.sendTextStartFrequencyField(w.displayHereStartFrequency);
        EXPECT_EQ(StartFrequencyXXX, c.bin) << c.typed;
        EXPECT_EQ(text(w.displayHereStartFrequency), c.shown) << c.typed;
    }
    // A stored bin shown again: kept to the last start bin; a rate of 0 gives bin 0.
    EXPECT_EQ(startBandOfBin(500).bin, 192);
    EXPECT_EQ(static_cast<int>(startBandOfBin(11).hz), 947);
    mSampleRateSound = 0;
    EXPECT_EQ(startBandOfBin(11).bin, 0);
    EXPECT_EQ(startBandOfFrequency(1000).bin, 0);
    mSampleRateSound = 44100;
}

TEST_F(SoundWaterfallWindowTest, PopupsAndViewItems) {
    AM2DSpectrumSoundAppController& w = open();
    EXPECT_EQ(w.popup->itemTitles(), kSoundWaterfallSources);
    EXPECT_EQ(w.popup3->itemTitles(), kWaterfallViewItems);
    ASSERT_EQ(w.popup2->numberOfItems(), 10);
    EXPECT_EQ(w.popup2->itemTitleAtIndex(0), "All Band 512 Point FFT");
    EXPECT_EQ(w.popup2->itemTitleAtIndex(9), "32768 Point FFT (86.13 Hz)");
    // Full view: the settings go to it; a close puts every window back to the normal view.
    w.selectX3(1);
    EXPECT_EQ(viewA2DSound, 1);
    EXPECT_EQ(w.currentView(), w._gl2View);
    EXPECT_TRUE(w._glView->isHidden());
    EXPECT_EQ(viewA2DXSound[1], 1);
    w.selectX3(4);
    EXPECT_FLOAT_EQ(w.window()->alphaValue(), 0.6f);
    EXPECT_EQ(selectBXCHNXYSound[1], 4);
    platform::LogCapture log;
    w.selectX3(11);
    EXPECT_NE(log.text().find("Invalid item"), std::string::npos);
    w.window()->close();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(viewA2DSound, 0);
}

TEST_F(SoundWaterfallWindowTest, RequestsRunOnTheirCountOfTicksUnlessADocumentCancelsThem) {
    AM2DSpectrumSoundAppController& w = open();
    AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setDemoNumberAto3DC(3);
    EXPECT_EQ(setDemoNumber3DACountSound, 3);
    w.popup->selectItemAtIndex(0);
    tick();
    EXPECT_EQ(w.popupselectX, 3);
    EXPECT_EQ(w._glView->oneBrainwave, 4);
    tick();
    tick();
    EXPECT_EQ(setDemoNumber3DACountSound, 0);
    // A document being read cancels everything pending on the next tick.
    w.selectX(1);
    AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setDemoNumberAto3DC(6);
    AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setDemoNumberBto3DC(2);
    AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setWindowColorValue();
    windowColor2DNOX = 1;
    tick();
    EXPECT_EQ(w.popupselectX, 1);
    EXPECT_EQ(setDemoNumber3DACountSound + setDemoNumber3DBCountSound + setDemoNumber2DCCountSound, 0);
    EXPECT_EQ(windowColor2DNOX, 0);
    // The view hands a view-mode request of 10 and above to the controllers.
    w._glView->setDemoNumberB(12);
    EXPECT_EQ(setDemoNumber3DCBSound, 2);
    EXPECT_EQ(setDemoNumber3DBCountSound, 3);
    setDemoNumber2BDidChangedSound = 0;
}

TEST_F(SoundWaterfallWindowTest, FFTSizesTheWideRangeAndTheTwoLists) {
    AM2DSpectrumSoundAppController& w = open();
    struct Case {
        int item, allBand, points;
        const char* trace;
    };
    const Case cases[] = {{0, 1, 512, "select2 2"}, {1, 0, 128, "select2 0"}, {4, 0, 1024, "select2 3"},
                          {9, 0, 32768, "select2 8"}};
    for (const Case& c : cases) {
        platform::LogCapture log;
        w.popup2->selectItemAtIndex(c.item);
        w.popup2->sendAction();
        EXPECT_EQ(tlongESound, c.item);
        EXPECT_EQ(fftp512BandSound.load(), c.allBand) << c.item;
        EXPECT_EQ(fftpSound.load(), c.points) << c.item;
        EXPECT_NE(log.text().find(c.trace), std::string::npos) << c.item;
    }
    // 128 bins never run at 128 points or all-band: switching on moves to 256 points.
    struct Wide {
        int allBand, points;
        int points128, item;
    };
    const Wide wides[] = {{0, 128, 256, 2}, {1, 512, 256, 2}, {0, 1024, 1024, -1}};
    for (const Wide& c : wides) {
        fftp512BandSound = c.allBand;
        fftpSound = c.points;
        gridZSound = 64;
        w.popup2->selectItemAtIndex(5);
        w.setWideFrequencyRange->setIntValue(1);
        w.DrawSurfaceLineX(w.setWideFrequencyRange);
        EXPECT_EQ(gridZSound.load(), 128) << c.points;
        EXPECT_EQ(fftpSound.load(), c.points128) << c.points;
        EXPECT_EQ(w.popup2->indexOfSelectedItem(), c.item < 0 ? 5 : c.item) << c.points;
        if (c.item >= 0) {
            EXPECT_EQ(fftp512BandSound.load(), 0);
        }
    }
    // The popup refilled for 128 bins at item 0 or 1 moves to item 2 and 256 points.
    tlongESound = 1;
    w.setFFTPointPopup(128);
    EXPECT_EQ(w.popup2->itemTitleAtIndex(0), "-");
    EXPECT_EQ(w.popup2->itemTitleAtIndex(3), "512 Point FFT (11025 Hz)");
    EXPECT_EQ(tlongESound, 2);
    EXPECT_EQ(fftpSound.load(), 256);
    EXPECT_EQ(w.popup2->indexOfSelectedItem(), 2);
    w.setFFTPointPopup(100);  // another grid: the list stays
    EXPECT_EQ(w.popup2->itemTitleAtIndex(0), "-");
    gridZSound = 64;
    fftpSound = 512;
    fftp512BandSound = 1;
    tlongESound = 0;
}

TEST_F(SoundWaterfallWindowTest, FlagsAreKeptPerWindowAndTheSharedSettingsComeBack) {
    open();
    open();
    AM2DSpectrumSoundAppController& w3 = open();
    for (auto& row : displayMode2DXSound) std::fill(std::begin(row), std::end(row), 0);
    w3.flagBoxes[2]->setIntValue(1);
    w3.flagBoxes[2]->sendAction();
    for (int w = 0; w < 12; ++w) EXPECT_EQ(displayMode2DXSound[2][w], w == 3 ? 1 : 0) << w;
    EXPECT_EQ(w3.flagState(2), 1);
    // The source's popup applies the window's column of flags.
    displayMode2DXSound[4][3] = 1;
    w3.popup->selectItemAtIndex(2);
    w3.popup->sendAction();
    EXPECT_EQ(w3.flagBoxes[4]->intValue(), 1);
    EXPECT_EQ(displayMode2DXSound[10][3], 2);

    // A stored start bin past the last one is sent kept and shown as its frequency; the
    // stored value stays, however often the settings come back.
    StartFrequencyXXX = 500;
    displayUnnModeX = 1;
    NoteLabelX = 2;
    w3.setGlobalall();
    w3.setGlobalall();
    EXPECT_EQ(StartFrequencyXXX, 500);
    EXPECT_EQ(text(w3.displayHereStartFrequency), "16537");
    EXPECT_EQ(w3.setDrawMode->selectedCell()->tag(), 1) << "the draw mode survives the texture step";
    EXPECT_EQ(displayUnnModeX, 1);
    EXPECT_EQ(w3.setNoteLavel->selectedCell()->tag(), 2);
    StartFrequencyXXX = 0;
    displayUnnModeX = 3;
    NoteLabelX = 0;
    for (auto& row : displayMode2DXSound) std::fill(std::begin(row), std::end(row), 0);
}

TEST_F(SoundWaterfallWindowTest, AFrameFromADocumentPlacesTheNextWindow) {
    // What a reopening note sends before it loads the window.
    AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setWframe({120, 200, 700, 320});
    AM2DSpectrumSoundAppController& w = open();
    EXPECT_EQ(w.window()->frame(), platform::NSMakeRect(120, 200, 700, 320));
    EXPECT_EQ(setWframeCotrol2DSound, 0);
    EXPECT_EQ(boundsWaterFallSound[1].x, 120);
    EXPECT_EQ(boundsWaterFallSound[1].width, 700);
    // The next one opens below the monitor again, beside the first one's title.
    AM2DSpectrumSoundAppController& w2 = open();
    EXPECT_EQ(w2.window()->frame().size.width, 635);
    EXPECT_EQ(w2.window()->title(), "RerizEreri WaterFall Window : 2");
}

TEST(SoundWaterfallDrawers, TheLeftDrawerIsTheWaterfallsAndAbsentDrawersIgnoreEverything) {
    platform::Window window(platform::NSMakeRect(0, 0, 635, 300), platform::NSStandardWindowMask, "drawers");
    std::unique_ptr<FourDrawerController> d = makeSoundWaterfallDrawers();
    d->myParentWindow = &window;
    d->leftDrawer = window.addDrawer({300, 300}, platform::RectEdge::MinX);
    d->awakeFromNib();
    EXPECT_EQ(d->leftDrawer->minContentSize(), (platform::Size{230, 230}));
    EXPECT_EQ(d->leftDrawer->maxContentSize(), (platform::Size{300, 300}));
    // Never made: toggles and resizes find nothing.
    d->toggleBottomDrawer(nullptr);
    d->toggleUpperRightDrawer(nullptr);
    d->windowDidResize();
    EXPECT_EQ(d->bottomDrawer(), nullptr);
    EXPECT_EQ(d->upperRightDrawer(), nullptr);
    // Made, the right drawers share 300 in tens within 50..250.
    d->setupUpperRightDrawer();
    d->setupLowerRightDrawer();
    struct Case {
        double asked, width, other;
    };
    for (const Case& c : {Case{123, 130, 170}, Case{20, 50, 250}, Case{280, 250, 50}}) {
        const platform::Size got = d->drawerWillResizeContents(*d->upperRightDrawer(), {c.asked, 150});
        EXPECT_EQ(got.width, c.width) << c.asked;
        EXPECT_EQ(d->lowerRightDrawer()->contentSize().width, c.other) << c.asked;
    }
}

}  // namespace
