#include <gtest/gtest.h>

#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/rawwave.h"
#include "desktop/preferences/SetFFTController.h"
#include "tests/analysis/fixture.h"

namespace {

using RawWave = AnalysisTest;

TEST_F(RawWave, PlainQuarterSamplesAndPeakToPeak) {
    DCcutONed = 0;
    fillChannel(1, 256, [](int i) { return 100 + (i * 200) / 255; });  // 100 .. 300
    getARawwave(256);
    for (int i : {0, 17, 255}) EXPECT_EQ(datarawA[i], (100 + (i * 200) / 255) / 4) << i;
    EXPECT_DOUBLE_EQ(ARawwavePP, 75.0 / 2.55);
}

TEST_F(RawWave, EarlyPositionStartsAtTheFirstSample) {
    DCcutONed = 0;
    fillChannel(2, 300, [](int i) { return 4 * i; });
    getBRawwave(10);
    EXPECT_EQ(datarawB[0], 0);
    EXPECT_EQ(datarawB[255], 255);
}

TEST_F(RawWave, WindowOnlyWhileAPortOfTheChannelIsOpen) {
    DCcutONed = 0;
    rawwaveWindowing = 1;
    engine().fftinit(8, 'n');
    fillChannel(4, 256, [](int) { return 4000; });
    getERawwave(256);
    EXPECT_EQ(datarawE[0], 1000);  // playback: no port open, no window
    openPort4 = 1;
    getERawwave(256);
    EXPECT_EQ(datarawE[0], 0);  // Hanning starts at 0
    EXPECT_EQ(datarawE[128], static_cast<int>(imulD(4000, windtbl(256, 'n')[128]) * 0.25));
    openPort4 = 0;
    openPort = 1;  // port 1 counts for every channel
    getERawwave(256);
    EXPECT_EQ(datarawE[0], 0);
    engine().fftinit(8, '?');  // no table: weight 0
    getERawwave(256);
    EXPECT_EQ(datarawE[128], 0);
}

TEST_F(RawWave, DcOffsetAndAutomaticGain) {
    fillChannel(3, 256, [](int i) { return i % 2 == 0 ? 100 : 0; });
    DCoffsetD = 20.0;
    getDRawwave(256);
    EXPECT_EQ(datarawD[0], 25 - 10);
    EXPECT_EQ(datarawD[1], -10);
    DCcutONed = 0;
    autoGainRawData = 1;
    getDRawwave(256);
    EXPECT_EQ(datarawD[0], 50);  // largest value 25 doubled
    // Nothing above 0: left as it is rather than dividing by zero.
    AMSerialPort::sharedAMSerialPort().recCleare();
    getDRawwave(256);
    EXPECT_EQ(datarawD[0], 0);
    // All samples zero with the DC cut on: shifted by half the offset.
    DCcutONed = 1;
    autoGainRawData = 0;
    getDRawwave(256);
    EXPECT_EQ(datarawD[0], 10);
}

TEST_F(RawWave, LargestSizeFillsEveryEntry) {
    DCcutONed = 0;
    fftp = 65536;
    fillChannel(1, 65536, [](int i) { return (i % 1000) * 4; });
    getARawwave(65536);
    EXPECT_EQ(datarawA[65535], 535);
}

using AnalysisPane = AnalysisTest;

TEST_F(AnalysisPane, TransformSizeRebuildsTheWindow) {
    auto& pane = SetFFTController::sharedSetFFTController();
    fftp512Band = 1;
    pane.setFFTpoint(2);
    EXPECT_EQ(fftp.load(), 512);
    EXPECT_EQ(fftpX.load(), 9);
    EXPECT_EQ(fftp512Band.load(), 1);
    EXPECT_EQ(wind.load()->size(), 512u);
    EXPECT_FLOAT_EQ(pane.frequencyResolution(), 120.0f / 512.0f);
    pane.setFFTpoint(9);
    EXPECT_EQ(fftp.load(), 65536);
    EXPECT_EQ(fftpX.load(), 16);
    EXPECT_EQ(fftp512Band.load(), 0);
    EXPECT_EQ(wind.load()->size(), 65536u);
    pane.setFFTpoint(10);  // outside the popup: nothing changes
    EXPECT_EQ(fftp.load(), 65536);

    fftp512BandSound = 1;
    pane.setFFTpoint2(0);
    EXPECT_EQ(fftpSound.load(), 128);
    EXPECT_EQ(fftpXSound.load(), 7);
    EXPECT_EQ(fftp512BandSound, 0);
    EXPECT_EQ(wind2.load()->size(), 128u);
}

TEST_F(AnalysisPane, WindowChoiceAndCalculationScale) {
    auto& pane = SetFFTController::sharedSetFFTController();
    const double r = 1.414213562;
    struct Case {
        int window, calculation;
        char letter;
        double scaler;
    } cases[] = {
        {0, 0, 'r', r},
        {1, 1, 't', 1.0},
        {2, 2, 'm', 1.8518518518518519 * r},
        {3, 2, 'n', 2 * r},
        {4, 3, 'b', 2.380952380952381},
        {5, 3, 'r', 1.0},
        {1, 3, 't', 2.0},
    };
    for (const auto& c : cases) {
        pane.setFFTcalculationSelect(c.calculation);
        pane.setwindowSelect(c.window);
        EXPECT_EQ(windSape.load(), c.letter);
        EXPECT_DOUBLE_EQ(scalerX, c.scaler) << c.window << "/" << c.calculation;
        EXPECT_EQ(*wind.load(), windtbl(256, c.letter));
    }
}

TEST_F(AnalysisPane, ChoiceTables) {
    auto& pane = SetFFTController::sharedSetFFTController();
    const int averages[] = {1, 2, 5, 10, 20, 32, 64, 1};
    for (int i = 0; i < 8; ++i) {
        pane.setAverageTimeX(i);
        EXPECT_EQ(AverageTime, averages[i]) << i;
    }
    const int gains[] = {1, 2, 5, 10, 0};
    for (int i = 0; i < 5; ++i) {
        pane.setAutoGainX(i);
        EXPECT_EQ(AutoGain, gains[i]) << i;
    }
    pane.setcalculationSelect(2);
    EXPECT_EQ(calculationSelectX, 2);
    EXPECT_EQ(AutoGain, 1);
    pane.setcalculationSelect(1);
    EXPECT_EQ(AutoGain, 0);
    pane.setcalculationSelect(7);
    EXPECT_EQ(calculationSelectX, 1);
    pane.setcalculatePeakSelect(2);
    pane.setcalculatePeakSelect(5);
    EXPECT_EQ(calculatePeakSelectX, 2);
    const double levels[] = {0.01, 0.05, 0.1, 0.5, 1.0, 2.0, 5.0};
    for (int i = 0; i < 7; ++i) {
        pane.setCoherenceLevelX(i);
        EXPECT_EQ(CoherenceLevel, levels[i]);
    }
    pane.setCoherenceLevelX(9);
    EXPECT_EQ(CoherenceLevel, 5.0);
    setGain1Number = 0;
    setGain2Number = 8;
    setGain3Number = 4;
    setGain4Number = 12;
    pane.DisplayGain();
    EXPECT_FLOAT_EQ(displayGainX[0], 10.0f);
    EXPECT_FLOAT_EQ(displayGainX[1], 0.1f);
    EXPECT_FLOAT_EQ(displayGainX[2], 1.5f);
    EXPECT_FLOAT_EQ(displayGainX[3], 1.0f) << "an index from outside the popup gives gain 1, never 0";
}

}  // namespace
