#include "quar_fixture.h"

#include <cstring>

void resetQuar() {
    fftp = 512;
    SampleSpeed = 120;
    fftp512Band = 0;
    scalerX = 1.575;
    scalerY = 0.390625;
    DCcutONed = 0;
    setDCNumber = 0;
    ACcutONed = 0;
    setACNumber = 1;
    LOGpowerONed = 0;
    setGain1Number = setGain2Number = setGain3Number = setGain4Number = 5;
    calculationSelectX = 0;
    AverageTime = 1;
    AutoGain = 0;
    calculatePeakSelectX = 1;
    CoherenceLevel = 0.05;
    rawwaveWindowing = 0;
    autoGainRawData = 0;
    DCoffsetA = DCoffsetB = DCoffsetD = DCoffsetE = 0;
    ARawwavePP = BRawwavePP = DRawwavePP = ERawwavePP = 0;
    peakFrequencyX = 0;
    recBufferLength = 0;
    quarDisposeTable(wind);
    quarDisposeTable(sine);
    quarDisposeTable(revs);
    wind = sine = revs = nullptr;
    for (complexDouble* a : {complexDataA, complexDataB, complexDataD, complexDataE, complexDataAX, complexDataBX,
                             complexDataDX, complexDataEX, complexData0, complexData1, complexData2, complexData3,
                             complexDataC, complexDataF, complexDataG, complexDataH, complexDataI, complexDataJ})
        std::memset(a, 0, sizeof(complexDouble) * QUAR_MAX_POINTS);
    for (double* a : {complexDataAA, complexDataBB, complexDataDD, complexDataEE, complexDataPackA, complexDataPackB})
        std::memset(a, 0, sizeof(double) * QUAR_MAX_POINTS);
    std::memset(complexDataAav, 0, sizeof complexDataAav);
    std::memset(complexDataBav, 0, sizeof complexDataBav);
    std::memset(complexDataDav, 0, sizeof complexDataDav);
    std::memset(complexDataEav, 0, sizeof complexDataEav);
    std::memset(avCount, 0, sizeof avCount);
    std::memset(avPeakCount, 0, sizeof avPeakCount);
    for (peakFFT* p : {peakFFTA, peakFFTB, peakFFTD, peakFFTE}) std::memset(p, 0, sizeof(peakFFT) * 3);
    for (double* p : {peakFFTAav, peakFFTBav, peakFFTDav, peakFFTEav}) std::memset(p, 0, sizeof(double) * QUAR_RING_SLOTS);
    std::memset(PeakfftPower, 0, sizeof PeakfftPower);
    for (int* p : {datarawA, datarawB, datarawD, datarawE}) std::memset(p, 0, sizeof(int) * QUAR_MAX_POINTS);

    std::memset(brainSWX, 0, sizeof brainSWX);
    for (auto* h : {complexDataA2, complexDataB2, complexDataC2, complexDataD2, complexDataE2, complexDataF2,
                    complexDataG2, complexDataH2, complexDataI2})
        std::memset(h, 0, sizeof(double) * QUAR_HISTORY_ROWS * QUAR_BANDS);
    std::memset(peakSWfftCount, 0, sizeof peakSWfftCount);
    std::memset(peakSWcoherenceCount, 0, sizeof peakSWcoherenceCount);
    for (auto* m : {positX, positXB, positXC, positXD, positXE, positXF, positXG, positXH, positXI})
        std::memset(m, 0, sizeof(float) * QUAR_BANDS * QUAR_BANDS);

    recBufferP1 = recBufferP2 = recBufferP3 = recBufferP4 = nullptr;
    ploop = 0;
    openPort = openPort2 = openPort3 = openPort4 = 0;
    std::memset(UsePeakModeX, 0, sizeof UsePeakModeX);
    std::memset(LowFX, 0, sizeof LowFX);
    std::memset(HighFX, 0, sizeof HighFX);
}

void QuarTest::setSamples(int channel, std::vector<int32_t> samples) {
    buffers_[channel] = std::move(samples);
    int32_t** targets[4] = {&recBufferP1, &recBufferP2, &recBufferP3, &recBufferP4};
    *targets[channel] = buffers_[channel].data();
}

void QuarTest::init(int points, char w) {
    int step = 0;
    while ((1 << step) < points) ++step;
    fftp = points;
    fftinit(step, w);
}
