#include "desktop/network/globals.h"

#include "desktop/midi/hooks.h"

std::atomic<int> sendToIphoneX{0};
std::atomic<int> PlaymodeX{1};

namespace {
// The band MIDI engine hands its levels on to the phone link only while the link takes
// them: the link says so where its switches live, for every program that has them.
[[maybe_unused]] const bool bandLevelsAsked = [] {
    midiShellHooks().phoneTakesBandLevels = [] { return sendToIphoneX.load() != 0 && PlaymodeX.load() == 0; };
    return true;
}();
}  // namespace

std::string UploadFTPaddressX, usernameX, passwordX, upStreamNameX = "Xelo4up.txt", DownloadHTTPaddressX,
                                                     downStreamNameX = "Xelo4up.txt";

int iPhoneConnect = 0;
int XYZiPhoneX = 0, ABCiPhoneX = 0;
float XSlider_valueX = 0, YSlider_valueX = 0;
float EyedeltaLSlider_valueX = 0, EyedeltaHSlider_valueX = 0, ThetaLSlider_valueX = 0;
float ThetaHSlider_valueX = 0, AlphaLSlider_valueX = 0, AlphaHSlider_valueX = 0, BetaLSlider_valueX = 0,
      BetaHSlider_valueX = 0, ZSlider_valueX = 0;
int SoundControlX = 0, SpeedControlX = 0, UseBSONX = 0;
float BSoutGain = 1.0f;
int VolumeDowniTuneX = 5;
int bYXbak = 0, bYYbak = 0, bYZbak = 0;
int bYY[16];
int firsttimeOpenServer = 1;
int PeerDisconnected = 1;
int iPhoneAutoReconnect = 1;
std::string iPhoneConnectionMessage = "iPhoneConnectionMessage";
std::string senderName;
std::atomic<int> sendToIphoneY{0};
int firsttimeAMSoundControllerX = 0;
int needUpdataS = 0;

uint8_t bXA[68];
int bY[16];
int buY[16];
int bYb[256];
int BSModeA = 0, BSModeB = 0, BSModeAX = 0, BSModeBX = 0;
uint8_t DataOut[64];

char CstrInputName[256];
char CstrTmpName[256];
int kNetworkEvents = 31;
std::atomic<int> upComplete{0};
std::atomic<int> uploadComplete{1};
std::atomic<int> uploadPoint{0};
std::atomic<int> firsttimemainCFFTP{1};
std::atomic<int> UploadStart{0};

std::atomic<int> DownLoadStart{0};
int DownLoadStartZ = 0, UploadZ = 0, UploadErrorZ = 0, DownLoadZ = 0, DownLoadErrorZ = 0;
int firsttimeSetInternet = 1;
int firstTimeOpenSetInternet = 1;
int downloadPointZ = 0;
const char* const setuploadNotification = "setuploadNotification";
