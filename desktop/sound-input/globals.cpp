#include "desktop/sound-input/globals.h"

float outputBuffer[kSoundBufferSize], outputBufferR[kSoundBufferSize];
float outputBufferBar[kSoundBufferSize], outputBufferBarR[kSoundBufferSize];
float outputBufferRaw[kSoundBufferSize], outputBufferRawR[kSoundBufferSize];
std::atomic<int> startGetFromBuffer{0};
std::atomic<int> startSound{0};

std::atomic<int> mSampleRateSound{44100};
std::atomic<int> fftpSound{512};
std::atomic<int> fftpXSound{9};
int setGain1NumberSound = 8;
float FFTGainAJ = 4.0f;
int ReversChannelSoundX = 0;
int ReversPolaritySoundX = 0;
int ACcutAJX = 0;
int LowFrequencyAJX = 0;
float setRecordingC1SliderX = 1.0f, setRecordingC2SliderX = 1.0f, setRecordingC3SliderX = 1.0f,
      setRecordingC4SliderX = 1.0f, setRecordingC5SliderX = 1.0f, setRecordingC8SliderX = 1.0f,
      setRecordingC10SliderX = 1.0f, setRecordingC20SliderX = 1.0f, setRecordingC30SliderX = 1.0f;
int fftp512BandSound = 1;

int SoundMonitorControllerX = 0;
WindowFrame boundsSoundMonitorControlWindow{400, 400, 636, 90};
int onlyFirstTime = 0;
int Open3DWaterFallBSSound = 0;
