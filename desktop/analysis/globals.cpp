#include "desktop/analysis/globals.h"

int firstTimeRunFFT = 1;

std::atomic<double> DCoffsetA{0.0}, DCoffsetB{0.0}, DCoffsetD{0.0}, DCoffsetE{0.0};
std::atomic<double> DCoffsetASound{0.0}, DCoffsetBSound{0.0};

PeakSlot peakFFTA[3], peakFFTB[3], peakFFTD[3], peakFFTE[3];
PeakSlot peakFFTASound[3], peakFFTBSound[3];

double complexDataAav[kRingSlots][kRingBins], complexDataBav[kRingSlots][kRingBins],
    complexDataDav[kRingSlots][kRingBins], complexDataEav[kRingSlots][kRingBins];
double complexDataAavSound[kRingSlots][kRingBins], complexDataBavSound[kRingSlots][kRingBins];
double peakFFTAav[kRingSlots], peakFFTBav[kRingSlots], peakFFTDav[kRingSlots], peakFFTEav[kRingSlots];
double peakFFTAavSound[kRingSlots], peakFFTBavSound[kRingSlots];
std::atomic<int> avCount[4], avPeakCount[4];
std::atomic<int> avCountSound[2], avPeakCountSound[2];

SwappedTable wind;
SwappedTable wind2;
std::atomic<int> stratFFTinit{0};

std::atomic<float> peakFrequencyX{0.0f};
double complexDataPackA[kMaxFFTPoints], complexDataPackB[kMaxFFTPoints];

int datarawA[kMaxFFTPoints], datarawB[kMaxFFTPoints], datarawD[kMaxFFTPoints], datarawE[kMaxFFTPoints];
double ARawwavePP = 0.0, BRawwavePP = 0.0, DRawwavePP = 0.0, ERawwavePP = 0.0;

float outputBuffer2[kMaxFFTPoints], outputBuffer2R[kMaxFFTPoints];
std::atomic<float> PPvoltSound{0.0665f};
