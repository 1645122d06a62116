// The analysis pane: its setters as one table, the restore state, the popups it builds and
// the resolution field.
#include <functional>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/preferences/SetFFTController.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "tests/preferences/fixture.h"

namespace {

using FFTPane = PreferencesTest;

SetFFTController& shared() { return SetFFTController::sharedSetFFTController(); }

}  // namespace

TEST_F(FFTPane, SettersWriteTheValuesTheEngineReads) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> expect;
    };
    const double s = 1.414213562;
    const Case cases[] = {
        {"Hanning with scaling 2 (the values after launch)", [] { shared().setwindowSelect(3); },
         [] {
             EXPECT_EQ(windSape.load(), 'n');
             EXPECT_DOUBLE_EQ(scalerX, 2.828427124);
             EXPECT_DOUBLE_EQ(scalerY, 0.78125);
         }},
        {"window 5 is the rectangle", [] { shared().setwindowSelect(5); },
         [s] {
             EXPECT_EQ(windSape.load(), 'r');
             EXPECT_EQ(windowSelectX, 5);
             EXPECT_DOUBLE_EQ(scalerX, s);
             EXPECT_DOUBLE_EQ(scalerY, 0.390625);
         }},
        {"an unknown window keeps the letter", [] { shared().setwindowSelect(8); },
         [] {
             EXPECT_EQ(windSape.load(), 'n');
             EXPECT_EQ(windowSelectX, 8);
         }},
        {"Hamming with scaling 3",
         [] {
             shared().setFFTcalculationSelect(3);
             shared().setwindowSelect(2);
         },
         [] {
             EXPECT_DOUBLE_EQ(scalerX, 50.0 / 27.0);
             EXPECT_DOUBLE_EQ(scalerY, 625.0 / 864.0);
         }},
        {"scaling 0 does not depend on the window",
         [] {
             shared().setwindowSelect(4);
             shared().setFFTcalculationSelect(0);
         },
         [s] {
             EXPECT_DOUBLE_EQ(scalerX, s);
             EXPECT_DOUBLE_EQ(scalerY, 0.390625);
         }},
        {"an unknown scaling keeps the scalers", [] { shared().setFFTcalculationSelect(4); },
         [] {
             EXPECT_DOUBLE_EQ(scalerX, 1.575);
             EXPECT_EQ(FFTcalculationSelectX, 4);
         }},
        {"size index 11 is kept, the size is not",
         [] {
             fftp512Band = 1;
             shared().setFFTpoint(11);
         },
         [] {
             EXPECT_EQ(FFTpointX, 11);
             EXPECT_EQ(fftp.load(), 256);
             EXPECT_EQ(fftpX.load(), 8);
             EXPECT_EQ(fftp512Band.load(), 0);
         }},
        {"512 points keep the 64-band mode",
         [] {
             fftp512Band = 1;
             shared().setFFTpoint(2);
         },
         [] {
             EXPECT_EQ(fftp.load(), 512);
             EXPECT_EQ(fftpX.load(), 9);
             EXPECT_EQ(fftp512Band.load(), 1);
         }},
        {"sound size", [] { shared().setFFTpoint2(9); },
         [] {
             EXPECT_EQ(fftpSound.load(), 65536);
             EXPECT_EQ(fftpXSound.load(), 16);
             EXPECT_EQ(fftp512BandSound, 0);
         }},
        {"averaging outside 1..6 is 1", [] { shared().setAverageTimeX(7); },
         [] { EXPECT_EQ(AverageTime, 1); }},
        {"averaging 6", [] { shared().setAverageTimeX(6); }, [] { EXPECT_EQ(AverageTime, 64); }},
        {"automatic gain outside 0..3 is off", [] { shared().setAutoGainX(4); },
         [] { EXPECT_EQ(AutoGain, 0); }},
        {"automatic gain 3", [] { shared().setAutoGainX(3); }, [] { EXPECT_EQ(AutoGain, 10); }},
        {"coherence outside 0..6 keeps the level", [] { shared().setCoherenceLevelX(7); },
         [] { EXPECT_DOUBLE_EQ(CoherenceLevel, 0.05); }},
        {"coherence 4", [] { shared().setCoherenceLevelX(4); },
         [] { EXPECT_DOUBLE_EQ(CoherenceLevel, 1.0); }},
        {"spectrum mode 2 turns the automatic gain on", [] { shared().setcalculationSelect(2); },
         [] {
             EXPECT_EQ(calculationSelectX, 2);
             EXPECT_EQ(AutoGain, 1);
         }},
        {"an unknown spectrum mode changes nothing",
         [] {
             AutoGain = 5;
             shared().setcalculationSelect(3);
         },
         [] {
             EXPECT_EQ(calculationSelectX, 0);
             EXPECT_EQ(AutoGain, 5);
         }},
        {"gain index outside 0..8 gives 1, never 0",
         [] {
             shared().setGain1NumberX(0);
             shared().setGain2NumberX(8);
             shared().setGain3NumberX(12);
             shared().setGain4NumberX(-1);
         },
         [] {
             EXPECT_FLOAT_EQ(displayGainX[0], 10.0f);
             EXPECT_FLOAT_EQ(displayGainX[1], 0.1f);
             EXPECT_FLOAT_EQ(displayGainX[2], 1.0f);
             EXPECT_FLOAT_EQ(displayGainX[3], 1.0f);
             EXPECT_EQ(setGain3Number, 12);
         }},
        {"set-up with 1: display gains end at 1, restore copies kept",
         [] {
             setGain1Number = 0;
             FFTpointX = 3;
             windowSelectX = 1;
             FFTcalculationSelectX = 0;
             setAutoGain = 2;
             calculationSelectX = 2;
             shared().setWindowSetup(1);
         },
         [] {
             for (auto& g : displayGainX) EXPECT_FLOAT_EQ(g, 1.0f);
             EXPECT_EQ(firstTimeSetWindowSetup, 2);
             EXPECT_EQ(FFTpointXZ, 3);
             EXPECT_EQ(windowSelectXZ, 1);
             EXPECT_EQ(FFTcalculationSelectXZ, 0);
             EXPECT_EQ(fftp.load(), 1024);
             EXPECT_EQ(windSape.load(), 't');
             EXPECT_EQ(AutoGain, 5) << "the automatic-gain popup's value wins over the spectrum mode";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetPreferenceValues();
        c.act();
        c.expect();
    }
}

TEST_F(FFTPane, LoadingThePaneBuildsItsPopupsAndAppliesTheRestoreCopiesOnce) {
    shared().setWindowSetup(1);  // the launch
    // Another window changes the size and the window (a 64-band grid, a brain-note box).
    fftp512Band = 1;
    shared().setFFTpoint(2);
    shared().setwindowSelect(0);
    setDCNumber = 4;
    setGain2Number = 7;
    setCoherenceLevel = 6;

    SubViewController first("SetFFT", nullptr);
    auto* pane = first.pane<SetFFTController>();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(first.view(), nullptr);
    EXPECT_EQ(FFTpointX, 1) << "back to the size saved at launch";
    EXPECT_EQ(fftp.load(), 256);
    EXPECT_EQ(fftp512Band.load(), 0);
    EXPECT_EQ(windSape.load(), 'n');
    EXPECT_EQ(firstTimeSetWindowSetup, 0);
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_EQ(pane->popupDC->numberOfItems(), 11);
    EXPECT_EQ(pane->popupDC->titleOfSelectedItem(), "0 .. 2 Hz");
    EXPECT_EQ(pane->popupAC->itemTitles().back(), "55 .. 70 Hz");
    EXPECT_EQ(pane->popupGain[1]->titleOfSelectedItem(), "X 0.2");
    EXPECT_EQ(pane->popupCoherenceLevel->titleOfSelectedItem(), "5.0");
    EXPECT_DOUBLE_EQ(CoherenceLevel, 5.0);
    EXPECT_EQ(pane->popupAutoGain->numberOfItems(), 4);
    EXPECT_EQ(pane->setFFTpoint_->selectedCell()->tag(), 1);
    EXPECT_EQ(pane->setwindowSelect_->selectedCell()->tag(), 3);
    EXPECT_EQ(pane->setFFTcalculationSelect_->selectedCell()->tag(), 2);
    EXPECT_EQ(pane->setDCcut_->state(), 1);

    // From now on a loading applies the current values only.
    shared().setFFTpoint(3);
    SubViewController second("SetFFT", nullptr);
    EXPECT_EQ(FFTpointX, 3);
    EXPECT_EQ(fftp.load(), 1024);
    // The process-wide instance leaves an open pane's controls as they were.
    EXPECT_EQ(pane->setFFTpoint_->selectedCell()->tag(), 1);
    EXPECT_EQ(second.pane<SetFFTController>()->setFFTpoint_->selectedCell()->tag(), 3);
}

TEST_F(FFTPane, ControlsSetTheValuesAndTheResolutionIsShown) {
    SubViewController sub("SetFFT", nullptr);
    auto* pane = sub.pane<SetFFTController>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->FrequencyResolutionField()->floatValue(), 0.46875f);
    platform::LogCapture log;
    pane->setFFTpoint_->clickCellAtRow(1, 0);  // tag 5: 4096 points
    EXPECT_EQ(fftp.load(), 4096);
    EXPECT_FLOAT_EQ(pane->FrequencyResolutionField()->floatValue(), 120.0f / 4096.0f);
    EXPECT_NE(log.text().find("0.03\n "), std::string::npos);
    pane->popupGain[0]->clickItemAtIndex(0);
    EXPECT_EQ(setGain1Number, 0);
    EXPECT_FLOAT_EQ(displayGainX[0], 10.0f);
    pane->popupAverageTime->clickItemAtIndex(3);
    EXPECT_EQ(setAverageTime, 3);
    EXPECT_EQ(AverageTime, 10);
    pane->popupAutoGain->clickItemAtIndex(1);
    EXPECT_EQ(setAutoGain, 1);
    EXPECT_EQ(AutoGain, 2);
    pane->popupAC->clickItemAtIndex(2);
    EXPECT_EQ(setACNumber, 2);
    pane->setLOGpower_->performClick();
    EXPECT_EQ(LOGpowerONed, 1);
    pane->setShowReversePolarity_->performClick();
    EXPECT_EQ(ShowReverseWaveX.load(), 1);
    pane->setcalculatePeakSelect_->clickCellAtRow(0, 2);
    EXPECT_EQ(calculatePeakSelectX, 2);
    // The port pane tells the pane when the sampling rate changes.
    SampleSpeed = 256;
    shared().setFrequencyResolutionField();
    EXPECT_FLOAT_EQ(shared().frequencyResolution(), 256.0f / 4096.0f);
}
