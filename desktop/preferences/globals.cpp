#include "desktop/preferences/globals.h"

std::atomic<int> ShowReverseWaveX{0};
std::atomic<int> ReversPolarityX{0};

std::atomic<int> setBrainDataCH1SaveX{1}, setBrainDataCH2SaveX{1}, setBrainDataCH3SaveX{0}, setBrainDataCH4SaveX{0};
std::atomic<int> setBrainDataCH1X{1}, setBrainDataCH2X{1}, setBrainDataCH3X{0}, setBrainDataCH4X{0};
std::atomic<int> setRecordingmodeX{0};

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
float displayGainX[4] = {1.0f, 1.0f, 1.0f, 1.0f};

int rawwaveWindowing = 0;
int autoGainRawData = 0;
