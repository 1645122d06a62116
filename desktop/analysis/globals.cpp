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
std::atomic<int> SoundPhaseN{0};

std::atomic<int> fftp{256};
std::atomic<int> fftpX{8};
std::atomic<char> windSape{'n'};
double scalerX = 1.575;
double scalerY = 0.390625;
int setGain1Number = 5, setGain2Number = 5, setGain3Number = 5, setGain4Number = 5;
int LOGpowerONed = 0;
int DCcutONed = 1, setDCNumber = 0, ACcutONed = 0, setACNumber = 1;
int calculationSelectX = 0;
int AverageTime = 1;
int AutoGain = 0;
int calculatePeakSelectX = 1;
double CoherenceLevel = 0.05;
std::atomic<float> displayGainX[4] = {1.0f, 1.0f, 1.0f, 1.0f};
std::atomic<int> fftp512Band{0};
int rawwaveWindowing = 0;
int autoGainRawData = 0;
int setCoherenceLevel = 1;
int setAverageTime = 0;
int setAutoGain = 0;
int FFTpointX = 1;
int windowSelectX = 3;
int FFTcalculationSelectX = 2;

#define XELO_DEFINE_RANGE_FLOAT(name) std::atomic<float> name[kMIDISetups], name##Z[kMIDISetups];
#define XELO_DEFINE_RANGE_INT(name) std::atomic<int> name[kMIDISetups], name##Z[kMIDISetups];
XELO_PEAK_RANGE_FLOAT_ARRAYS(XELO_DEFINE_RANGE_FLOAT)
XELO_PEAK_RANGE_INT_ARRAYS(XELO_DEFINE_RANGE_INT)

float outputBuffer[kSoundBufferSize], outputBufferR[kSoundBufferSize];
float outputBufferBar[kSoundBufferSize], outputBufferBarR[kSoundBufferSize];
float outputBufferRaw[kSoundBufferSize], outputBufferRawR[kSoundBufferSize];
std::atomic<int> startGetFromBuffer{0};
std::atomic<int> startGetFromBufferRaw{0};
std::atomic<int> startSound{0};
std::atomic<int> mSampleRateSound{44100};
std::atomic<int> fftpSound{512};
std::atomic<int> fftpXSound{9};
int setGain1NumberSound = 8;
float FFTGainAJ = 4.0f;
float RawGainAJ = 4.28f;
int ReversChannelSoundX = 0;
std::atomic<int> ReversPolaritySoundX{0};
int ACcutAJX = 0;
int LowFrequencyAJX = 0;
float setRecordingC1SliderX = 1.0f, setRecordingC2SliderX = 1.0f, setRecordingC3SliderX = 1.0f,
      setRecordingC4SliderX = 1.0f, setRecordingC5SliderX = 1.0f, setRecordingC8SliderX = 1.0f,
      setRecordingC10SliderX = 1.0f, setRecordingC20SliderX = 1.0f, setRecordingC30SliderX = 1.0f;
std::atomic<int> fftp512BandSound{1};

PeakRecord PeakfftPowerFV[kPeakSlots][64][3];
PeakRecord PeakfftPower[kPeakSlots][128][3];
SoundPeakGroup PeakfftPowerSound[8][128][3] = {};

Relaxed<float> SoundPowerOutA[128] = {};
Relaxed<float> SoundPowerOutB[128] = {};
std::atomic<int> gridZSound{64};
