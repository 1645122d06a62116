#pragma once
// The phone program's process-wide values: the settings the settings file keeps, the
// values derived from them, and the peer link's receive and send tables. Everything here
// is read and written on the main thread only (the phone's code runs on its main run loop),
// so they are plain values.
#include <cstdint>

namespace pulvane {

// ---- Settings (one per key of the settings file) --------------------------------------------
extern int sound1ON;                // "CH1SoundSWKey": touch screens play their sounds
extern int sound2ON;                // "CH2SoundSWKey": display mode 0, the brain mesh alone
extern int sound3ON;                // "CH3SoundSWKey": display mode 1, mesh and touch animation
extern int sound4ON;                // "CH4SoundSWKey": display mode 2, touch animation only
extern int horizontalgridON;        // "HorizontalGridSWKey"
extern int sendMessageON;           // "BSMaxOUTSWKey": touch values span 0..255 (else 0..63)
extern int accelerationONX;         // "AccelerometerSWKey": send accelerometer records
extern int AccelBS;                 // "TouchAnimationSWKey": the accelerometer moves pieces 1..3
extern int accelerationLowPassONX;  // "LowPassFilterSWKey"
extern int iTuneControlONX;         // "iTuneControlSWKey"
extern int getBrinRhythmONX;        // "GetBrainRhythmSWKey"
extern float animationSpeed;        // "AnimationSpeedKey", 0..3
extern float animationTouchSpeed;   // "TouchSpeedKey", 0..3
extern float OpenGLEScolorMode;     // "kOpenGLEScolorModeKey", 0..5
extern int BSModeA;                 // "BSModeAKey": 0 channel, 1 coherence
extern int BSModeB;                 // "BSModeBKey": 0..3
extern int customPickerViewSelect;   // "customPickerViewSelectKey": the "Touch" picker's row
extern int customPickerViewSelect2;  // "customPickerViewSelect2Key": the "BS" picker's row
extern int customPickerViewSelect3;  // "customPickerViewSelect3Key": the "Rotation" picker's row
extern int useWifiONX;              // "kuseWifiSWKey": run the peer link
extern int recodingON;              // "krecodingONSWKey": show the record-and-play panel
extern int animationImagesON;       // the touch screens' image-animation switch (no key)

// ---- Derived and launch values --------------------------------------------------------------
extern int openMode;      // display mode 0, 1 or 2, fixed at launch
extern float BSoutGain;   // 1.0 while "BSMaxOUTSWKey" is on, else 0.25
extern float AX1, AX2, AX3;  // the last accelerometer values a record was considered for
extern int applicationWillResignActiveX;

// ---- Peer link tables -----------------------------------------------------------------------
// bY[k - 1]: the last value received for index k; buY[k - 1]: 1 once a release for k came.
extern int bY[16];
extern int buY[16];
// The desktop's last 64-byte data block and the last record read.
extern uint8_t bYb[64];
extern uint8_t bXA[68];
// The data area of every press and release record the phone writes (all zero).
extern uint8_t DataOut[64];
// The text the text screen hands to the link, zero-terminated.
constexpr int kCstrASize = 256;
extern char CstrA[kCstrASize];

// Puts every value above back to its value at the program's start (tests start clean).
void resetGlobals();

}  // namespace pulvane
