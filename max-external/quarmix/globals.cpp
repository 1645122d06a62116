// Quarmix's settings and arrays, with the values they hold at load.
#include "max-external/include/quarmix.h"

extern "C" {

int fftp = 512;
int SampleSpeed = 120;
int fftp512Band = 0;
double scalerX = 1.575;
double scalerY = 0.390625;
int DCcutONed = 0;
int setDCNumber = 0;
int ACcutONed = 0;
int setACNumber = 1;
int LOGpowerONed = 0;
int setGain1Number = 5;
int setGain2Number = 5;
int setGain3Number = 5;
int setGain4Number = 5;
int calculationSelectX = 0;
int AverageTime = 1;
int AutoGain = 0;
int calculatePeakSelectX = 1;
double CoherenceLevel = 0.05;
int rawwaveWindowing = 0;
int autoGainRawData = 0;
double DCoffsetA = 0, DCoffsetB = 0, DCoffsetD = 0, DCoffsetE = 0;
double ARawwavePP = 0, BRawwavePP = 0, DRawwavePP = 0, ERawwavePP = 0;
float peakFrequencyX = 0;
QuarHandle wind = nullptr, sine = nullptr, revs = nullptr;
int recBufferLength = 0;

complexDouble complexDataA[QUAR_MAX_POINTS], complexDataB[QUAR_MAX_POINTS], complexDataD[QUAR_MAX_POINTS],
    complexDataE[QUAR_MAX_POINTS];
complexDouble complexDataAX[QUAR_MAX_POINTS], complexDataBX[QUAR_MAX_POINTS], complexDataDX[QUAR_MAX_POINTS],
    complexDataEX[QUAR_MAX_POINTS];
double complexDataAA[QUAR_MAX_POINTS], complexDataBB[QUAR_MAX_POINTS], complexDataDD[QUAR_MAX_POINTS],
    complexDataEE[QUAR_MAX_POINTS];
complexDouble complexData0[QUAR_MAX_POINTS], complexData1[QUAR_MAX_POINTS], complexData2[QUAR_MAX_POINTS],
    complexData3[QUAR_MAX_POINTS];
complexDouble complexDataC[QUAR_MAX_POINTS], complexDataF[QUAR_MAX_POINTS], complexDataG[QUAR_MAX_POINTS],
    complexDataH[QUAR_MAX_POINTS], complexDataI[QUAR_MAX_POINTS], complexDataJ[QUAR_MAX_POINTS];
double complexDataAav[QUAR_RING_SLOTS][QUAR_MAX_POINTS], complexDataBav[QUAR_RING_SLOTS][QUAR_MAX_POINTS],
    complexDataDav[QUAR_RING_SLOTS][QUAR_MAX_POINTS], complexDataEav[QUAR_RING_SLOTS][QUAR_MAX_POINTS];
int avCount[4];
peakFFT peakFFTA[3], peakFFTB[3], peakFFTD[3], peakFFTE[3];
double peakFFTAav[QUAR_RING_SLOTS], peakFFTBav[QUAR_RING_SLOTS], peakFFTDav[QUAR_RING_SLOTS],
    peakFFTEav[QUAR_RING_SLOTS];
int avPeakCount[4];
peakSWFFT PeakfftPower[8][128][3];
int datarawA[QUAR_MAX_POINTS], datarawB[QUAR_MAX_POINTS], datarawD[QUAR_MAX_POINTS], datarawE[QUAR_MAX_POINTS],
    datarawF[QUAR_MAX_POINTS];
double complexDataPackA[QUAR_MAX_POINTS], complexDataPackB[QUAR_MAX_POINTS];

}  // extern "C"
