#include "phone/core/globals.h"

#include <cstring>

namespace pulvane {

int sound1ON = 0;
int sound2ON = 0;
int sound3ON = 0;
int sound4ON = 1;
int horizontalgridON = 0;
int sendMessageON = 1;
int accelerationONX = 1;
int AccelBS = 1;
int accelerationLowPassONX = 1;
int iTuneControlONX = 0;
int getBrinRhythmONX = 0;
float animationSpeed = 0;
float animationTouchSpeed = 3;
float OpenGLEScolorMode = 0;
int BSModeA = 0;
int BSModeB = 0;
int customPickerViewSelect = 0;
int customPickerViewSelect2 = 5;
int customPickerViewSelect3 = 5;
int useWifiONX = 1;
int recodingON = 1;
int animationImagesON = 0;

int openMode = 2;
float BSoutGain = 1.0f;
float AX1 = 0, AX2 = 0, AX3 = 0;
int applicationWillResignActiveX = 0;

int bY[16] = {};
int buY[16] = {};
uint8_t bYb[64] = {};
uint8_t bXA[68] = {};
uint8_t DataOut[64] = {};
char CstrA[kCstrASize] = {};

void resetGlobals() {
    sound1ON = 0;
    sound2ON = 0;
    sound3ON = 0;
    sound4ON = 1;
    horizontalgridON = 0;
    sendMessageON = 1;
    accelerationONX = 1;
    AccelBS = 1;
    accelerationLowPassONX = 1;
    iTuneControlONX = 0;
    getBrinRhythmONX = 0;
    animationSpeed = 0;
    animationTouchSpeed = 3;
    OpenGLEScolorMode = 0;
    BSModeA = 0;
    BSModeB = 0;
    customPickerViewSelect = 0;
    customPickerViewSelect2 = 5;
    customPickerViewSelect3 = 5;
    useWifiONX = 1;
    recodingON = 1;
    animationImagesON = 0;
    openMode = 2;
    BSoutGain = 1.0f;
    AX1 = AX2 = AX3 = 0;
    applicationWillResignActiveX = 0;
    std::memset(bY, 0, sizeof bY);
    std::memset(buY, 0, sizeof buY);
    std::memset(bYb, 0, sizeof bYb);
    std::memset(bXA, 0, sizeof bXA);
    std::memset(DataOut, 0, sizeof DataOut);
    std::memset(CstrA, 0, sizeof CstrA);
}

}  // namespace pulvane
