#pragma once
// Shared set-up of the analysis tests: every setting at its start value, record
// buffers cleared and long enough for the largest transform, the engine's store,
// rings and records cleared, and a window table built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/midi/globals.h"

inline void restoreAnalysisDefaults() {
    fftp = 256;
    fftpX = 8;
    windSape = 'n';
    scalerX = 1.575;
    scalerY = 0.390625;
    setGain1Number = setGain2Number = setGain3Number = setGain4Number = 5;
    LOGpowerONed = 0;
    DCcutONed = 1;
    setDCNumber = 0;
    ACcutONed = 0;
    setACNumber = 1;
    calculationSelectX = 0;
    AverageTime = 1;
    AutoGain = 0;
    calculatePeakSelectX = 1;
    CoherenceLevel = 0.05;
    rawwaveWindowing = 0;
    autoGainRawData = 0;
    std::fill(std::begin(UsePeakModeX), std::end(UsePeakModeX), 0);
    std::fill(std::begin(LowFX), std::end(LowFX), 0.0f);
    std::fill(std::begin(HighFX), std::end(HighFX), 0.0f);
    SampleSpeed = 120;
    ploop = 0;
    stopWindFunction = 0;
    openPort = openPort2 = openPort3 = openPort4 = 0;
    fftp512Band = 0;
    maxBScount = 64;
    coherenceSWoffset = 5.0f;
    // Sound input.
    fftpSound = 512;
    fftpXSound = 9;
    mSampleRateSound = 44100;
    setGain1NumberSound = 8;
    FFTGainAJ = 4.0f;
    ReversChannelSoundX = 0;
    ReversPolaritySoundX = 0;
    ACcutAJX = 0;
    LowFrequencyAJX = 0;
    for (float* g : {&setRecordingC1SliderX, &setRecordingC2SliderX, &setRecordingC3SliderX,
                     &setRecordingC4SliderX, &setRecordingC5SliderX, &setRecordingC8SliderX,
                     &setRecordingC10SliderX, &setRecordingC20SliderX, &setRecordingC30SliderX}) {
        *g = 1.0f;
    }
    fftp512BandSound = 1;
    startGetFromBuffer = 0;
    startSound = 0;
    std::fill(std::begin(outputBuffer), std::end(outputBuffer), 0.0f);
    std::fill(std::begin(outputBufferR), std::end(outputBufferR), 0.0f);
}

class AnalysisTest : public ::testing::Test {
  public:
    void SetUp() override {
        restoreAnalysisDefaults();
        AMSerialPort::sharedAMSerialPort().initMalloc(140000);
        AMSerialPort::sharedAMSerialPort().recCleare();
        engine().resetForTesting();
        engine().fftinit(8, 'r');
        engine().fftinit2(9, 'r');
    }

    static AMFFT& engine() { return AMFFT::sharedAMFFT(); }

    // Fills record channel `channel` (1..4) at 0..count-1 with f(i).
    static void fillChannel(int channel, int count, const std::function<double(int)>& f) {
        auto& port = AMSerialPort::sharedAMSerialPort();
        for (int i = 0; i < count; ++i) port.putIntToBuffer(channel, i, static_cast<int>(std::lround(f(i))));
    }

    // Factor that makes a staged record sample (rectangle window, gain step 5) enter the
    // transform with its own value.
    static double unitScaler() { return 4.0 * 32768.0 / 32767.0; }

    static double magnitude(int type, int bin) { return engine().getcomplexDoubleFromBuffer(type, bin).x; }
};
