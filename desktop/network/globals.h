#pragma once
// Process-wide values owned by the phone, web and update links, with their values at
// program start.
#include <atomic>
#include <cstdint>
#include <string>

// The send-to-phone switch of the phone link panel.
extern std::atomic<int> sendToIphoneX;
// What the phone link's blocks carry: 0 band levels, 1 EEG spectrum, 2 sound spectrum.
extern std::atomic<int> PlaymodeX;

// Live web link settings (main thread; the upload thread gets copies through setAllText).
// The password is kept out of documents: see desktop/settings/credentials.h.
extern std::string UploadFTPaddressX, usernameX, passwordX, upStreamNameX, DownloadHTTPaddressX,
    downStreamNameX;

// ---- Phone link (main thread) -------------------------------------------------------------

// Link state code 0..6 (messages in AMSoundControllerX).
extern int iPhoneConnect;
// Set by every failure; the 0.3 s timer then sets the link up again and clears it.
extern int PeerDisconnected;
// 1: failures and the connection show no alert panel.
extern int iPhoneAutoReconnect;
// The message of the current state code.
extern std::string iPhoneConnectionMessage;
// The published service name (empty until published).
extern std::string senderName;
// The shell's menu toggle, copied into sendToIphoneX on request.
extern std::atomic<int> sendToIphoneY;
extern int firsttimeAMSoundControllerX;
// Written by callFromOutSide; nothing reads it.
extern int needUpdataS;

// Camera values the phone sends for the 2D waterfall (read by its view on every redraw):
// XYZiPhoneX 1 or 3 lets the rotation values turn the camera, ABCiPhoneX 1 or 3 lets the
// band values (0..255) shift it and set its distance.
extern int XYZiPhoneX, ABCiPhoneX;
extern float XSlider_valueX, YSlider_valueX;
extern float EyedeltaLSlider_valueX, EyedeltaHSlider_valueX, ThetaLSlider_valueX;

// ---- Phone link panel (main thread) -------------------------------------------------------

// The band values BS4..BS8 and the Z rotation as last shown on the panel (BS1..BS3, X and Y
// above); the phone server composition reads all eleven.
extern float ThetaHSlider_valueX, AlphaLSlider_valueX, AlphaHSlider_valueX, BetaLSlider_valueX,
    BetaHSlider_valueX, ZSlider_valueX;
// 1: a choice of the command popup runs its music-player command.
extern int SoundControlX;
// 1: the link's 0.3 s timer feeds the live brain states into the band sliders.
extern int SpeedControlX;
// The use-BS switch, and the factor between band slider values and link values it chooses
// (1.0 on, 0.25 off): link value = slider value * BSoutGain.
extern int UseBSONX;
extern float BSoutGain;
// The music player's volume step 0..10 (the volume is ten times it).
extern int VolumeDowniTuneX;
// The last X, Y and Z rotation the link acted on.
extern int bYXbak, bYYbak, bYZbak;
// The band values of the last brain-state refresh.
extern int bYY[16];
// 1 until the phone server composition window has started the phone link.
extern int firsttimeOpenServer;

// Receiver tables: the last record, set values and releases by index, the last block.
extern uint8_t bXA[68];
extern int bY[16];
extern int buY[16];
extern int bYb[256];
// Row group and row of the last record, and as of the last channel-change notification.
extern int BSModeA, BSModeB, BSModeAX, BSModeBX;
// The outgoing data block sent with every record.
extern uint8_t DataOut[64];

// ---- URL loader and FTP client ------------------------------------------------------------

// The address of saveXelo4 and the path of the last file written by save: or saveXelo4.
extern char CstrInputName[256];
extern char CstrTmpName[256];
// FTP: the stream events every client asks for (open, bytes, can accept, error, end).
extern int kNetworkEvents;
// Last upload state (1 open or completed, 0 after an error); read by other threads.
extern std::atomic<int> upComplete;
// The previous upload has completed.
extern std::atomic<int> uploadComplete;
// The sample index carried by the last block sent, read back from the block.
extern std::atomic<int> uploadPoint;
// The next mainCFFTP runs the calling thread's run loop until its transfer ends.
extern std::atomic<int> firsttimemainCFFTP;
// The live upload's switch; an upload error clears it.
extern std::atomic<int> UploadStart;

// ---- Live web link (the Internet pane) -----------------------------------------------------

// The download switch; read by the download and re-sync timers.
extern std::atomic<int> DownLoadStart;
// Remembered switch and indicator states, restoring a pane loaded again (UploadStartZ lives
// with acquisition, whose parser reads it).
extern int DownLoadStartZ, UploadZ, UploadErrorZ, DownLoadZ, DownLoadErrorZ;
// The upload thread and the timers are still to be made (once per process).
extern int firsttimeSetInternet;
// The pane has not been loaded from its interface yet.
extern int firstTimeOpenSetInternet;
// The sample index shown by the previous download cycle.
extern int downloadPointZ;
// Posted (object: the pane) each time upload is switched on.
extern const char* const setuploadNotification;
