#pragma once
// Process-wide acquisition values: the shape of the record buffers, the transport
// position and the acquisition port flags, with their values at program start; at the
// end, the switches and flags the reader and the buffer files read, whichever window
// or command sets them.
// All are read and written by the device reader thread, the worker threads and the
// main thread, hence atomic (relaxed order is enough: each is one independent value).
#include <atomic>
#include <stop_token>
#include <string>

#include "platform/foundation/shared_text.h"

// Record buffers (see AMSerialPort.h).
extern std::atomic<int> ploop;         // current sample index: write position / play head
extern std::atomic<int> maxploop;      // recording length in samples; channels hold at least maxploop + 1
extern std::atomic<int> ploopStart;    // index where recording or playback starts
extern std::atomic<int> SampleSpeed;   // samples per second of the device
extern std::atomic<int> DeviceConfig;  // channel configuration 0..3 = 1..4 EEG channels
extern const int MAXbuffer;            // cap on maxploop
// One past the last sample a recording or a load put into the buffers; 0: nothing recorded.
extern std::atomic<int> recordedEnd;

// Acquisition ports 1..4: 1 while open.
extern std::atomic<int> openPort, openPort2, openPort3, openPort4;

// Acquisition ports 1..4: descriptors while open (-1 when closed), the device type
// 0..3 and the older Bluetooth unit flag (20-byte records, 12-bit values).
extern std::atomic<int> fileDescriptor1, fileDescriptor2, fileDescriptor3, fileDescriptor4;
extern std::atomic<int> SelectDevice;
extern std::atomic<int> oldBluetooth;

// An atomic int whose every change wakes the threads waiting for it, so that a thread with
// nothing to do in one mode sleeps until the mode changes instead of polling.
class WakingInt {
  public:
    constexpr explicit WakingInt(int v) noexcept : value_(v) {}
    WakingInt(const WakingInt&) = delete;
    WakingInt& operator=(const WakingInt&) = delete;
    int load() const noexcept { return value_.load(); }
    operator int() const noexcept { return load(); }
    void store(int v) noexcept;
    WakingInt& operator=(int v) noexcept {
        store(v);
        return *this;
    }
    // Blocks while the value is `value`; answers false, at once, when `token` asks to stop.
    // Any thread.
    bool waitWhile(int value, std::stop_token token);

  private:
    std::atomic<int> value_;
    std::atomic<unsigned> writes_{0};  // counts changes and stop requests: what waiters wait on
};

// Transport flags.
extern WakingInt setRecModeX;          // 1 record mode, 0 play mode
extern std::atomic<int> setPauseX;     // non-zero: paused, the position holds
extern std::atomic<int> setRecX;       // 1 while the Record button is lit
extern std::atomic<int> setLoopModeX;  // non-zero: the buffer end wraps to ploopStart

// Device replies and the live-upload window (channels 1 and 2, one byte per sample;
// written by the decoders on the reader thread, read by the uploader).
extern std::atomic<double> batteryMonitor;  // last "bl" reading
extern std::atomic<unsigned char> bufferLX[1000];
extern std::atomic<unsigned char> bufferRX[1000];
// 1 = a collected batch of device bytes waits to be parsed (claimed by exchange).
extern std::atomic<int> onBuffer;

// Four-port device: ploop at the start of port 1's latest batch, and the byte gain.
extern std::atomic<int> ploopRock;
extern std::atomic<double> GainOr;

// ---- Ports, device commands, worker threads and the Bluetooth link ----------------------
// The command port: the descriptor of the acquisition port greeted last (-1: none).
extern std::atomic<int> fileDescriptorBAK;
// Serial devices walked by the last GetModemPath.
extern std::atomic<int> modemN;
// 1 while the Bluetooth link's RFCOMM channel is open.
extern std::atomic<int> openBluetooth;
// The sampling rate sent last over the Bluetooth link; re-sent when a channel opens.
extern std::atomic<int> speedX;
// Worker threads: 1 until they have been started.
extern std::atomic<int> firstTimeRun;
// Automatic save: channel-backup and document-save intervals in minutes (0 off), the
// minutes counted towards each, and whether the first document save is still due.
extern std::atomic<int> timeMX, timeMXPreSet, BackupTimer, BackupTimerPreSet, firstTimePreSet;

// While non-zero the analysis stages zeros instead of samples; panes raise it while
// they set up.
extern std::atomic<int> stopWindFunction;

// Old files and live web blocks: the last sample stored in channels 1 and 2 (stand-in for
// a missing sample at a window edge), the index of the last received block and of the
// last applied one.
extern std::atomic<int> BrainN0, BrainN1;
extern std::atomic<int> downloadPoint;
extern std::atomic<int> numberOutZ;

// Recording, transport and port state that brain notes and preference files carry.
#include <memory>
#include <string>
extern std::atomic<int> maxploopZ;                  // copy of maxploop taken at the end of a document read
extern std::atomic<int> ploopMaxRec, ploopMaxRecX;  // length of the loaded recording and its copy
extern std::atomic<int> samplingModeX, samplingModeXZ;  // sampling-mode index 0..10 and its saved copy
extern std::atomic<int> BlueToothIOX;                   // 1 when the device is reached over Bluetooth
extern std::atomic<int> setAutoPortONfromPortONActionXXX;
// EEG test phase shift in degrees; the next test sine (sinwaveTest) uses it.
extern std::atomic<int> PhaseN;
extern std::atomic<int> gotoStartAndPlayNotificationActive, gotoStartAndRecNotificationActive;
inline constexpr const char* gotoStartAndPlayNotification = "gotoStartAndPlayNotification";
inline constexpr const char* gotoStartAndRecNotification = "gotoStartAndRecNotification";

// Port pane (main thread): device paths and menu names of the ports opened at start.
inline constexpr int kPortTextSize = 1024;
extern char AutoPortONfullpassName[kPortTextSize], AutoPortONmenuName[kPortTextSize],
    AutoSerialPortONfullpassName[kPortTextSize], AutoSerialPortONmenuName[kPortTextSize];
extern char bsdPathX[kPortTextSize];
extern std::string setBxeloCFstr, setOutPortstr;  // port names the pane shows ("no port")

// Transport panel texts of the current recording (main thread).
extern std::string nameTextStr, infoTextStr, comment1TextStr, comment2TextStr, MaxTimeTextStr;
extern std::string XeloversionTextStr;  // the program's version text
// ==== Transport, port set-up pane, recording information, battery and noise watch ========
// Written by the transport panel (TypeTextHere) and the port pane (SetPortView). Scalars
// are atomic; texts and names are written on the main thread only.

// [transport]
extern std::atomic<int> setPlayX;         // 1 while the Play button is lit (initial 0)
extern std::atomic<int> needupdatePloop;  // 1: the next tick moves ploop to ploopMaxRec (initial 1)
extern std::atomic<int> setupSlider;      // 1: the next manual move first takes the clock over (initial 1)
// The playback clock, in seconds of the wall clock (TypeTextHere::mtimeatNewwaveAX).
extern std::atomic<double> StartTimeDouble, PauseTimeDouble, PlayTimeDouble, waitTime, TimeSlider;
// Notification gates: the poster raises one, the handler acts while it is 1 and lowers it.
extern std::atomic<int> RecNotificationActive, PauseNotificationActive, PlayNotificationActive;
extern std::atomic<int> firsttimeSetCalander;  // 1: the next date refresh near the start takes the start date
// [tick]
extern std::atomic<int> CutoffFNumberX, CutoffFNumberOpenX;  // high-cut Hz shown (initial 40)
extern std::atomic<float> FilterHCRatioXZ;  // high-cut ratio of the opened recording (0.3333)
extern std::atomic<int> autoReONportX;      // automatic-reconnect request
// [recording information] Main thread. "?" until filled.
extern std::string currentTimePointTextStr, StartTimeTextStr, totalchannelnumberTextStr;
extern std::string CstrS;           // recording-start date text, at most 39 bytes
extern std::atomic<int> StartTime;  // time of day of the recording start, seconds on the 12-hour clock
// [battery and noise]
extern std::atomic<float> WarningValue;                         // low-battery level in volts (5.2)
extern std::atomic<int> offSerialByManualy, onSerialByManualy;  // the user closed / opened port 1 by hand
extern std::atomic<int> showConnectionMonitorWindow;            // 1 while the connection monitor is open
extern std::atomic<int> firstTimeSet;                           // 1 until the first battery check took ploopA
extern std::atomic<int> ploopA;
extern std::atomic<int> setNoiseCheckX, noiseCount, Manynoise;
extern std::atomic<float> setTextcutOffFrequncyX;  // high-cut saved while the noise watch forces 60 Hz

// [device] Device type, channel configuration, sampling mode and cut-off.
extern std::atomic<int> SelectOutDevice;           // 0
extern std::atomic<float> FilterHCRatioX;          // 0.3333
extern std::atomic<int> setFilterHCRatio;          // 0
extern std::atomic<float> setTextcutOffFrequncyA;  // 40.0 Hz

// [port pane]
extern std::atomic<int> firsttimeSetPortViw;  // 0 until the first pane init ran the start-up
extern std::atomic<int> firsttimeSetPort;     // 1 until the pane's interface loaded once
extern std::atomic<int> openPortZ, openPort2Z, openPort3Z, openPort4Z;  // pending re-opens
extern std::atomic<int> stateOnSerialOut1X, stateOnSerialOut2X, stateOnSerialOut3X;
extern std::atomic<int> firstTimesetonSerialOUTX, firstTimesetonSerialOUT2X, firstTimesetonSerialOUT3X;  // 1
// Ports chosen in the pane's pop-ups: index of the item (-1: none) and its title.
extern std::atomic<int> setBxeloPNumber, setXelo1PNumber, setXelo2PNumber, setXelo3PNumber, setXelo4PNumber,
    setNxeloPNumber, setOutPortNumber, setOutPort2Number, setOutPort3Number, setOutNPortNumber;
extern std::string setXelo1Pstr, setXelo2Pstr, setXelo3Pstr, setXelo4Pstr, setNxeloPstr, setOutPort2str,
    setOutPort3str, setOutNPortstr;  // "no port"
// Remembered menu names and device paths of external ports 2 and 3.
extern char AutoSerialPortON2menuName[kPortTextSize], AutoSerialPortON2fullpassName[kPortTextSize],
    AutoSerialPortON3menuName[kPortTextSize], AutoSerialPortON3fullpassName[kPortTextSize];
extern std::atomic<int> stateGetINPort;  // 1: the next enumeration lists the ports anew
// Request of a loaded file to open external output port 1 (the device group's row 26).
extern std::atomic<int> openPort5Z;

// ==== Switches and flags the data road reads, whichever window or command sets them ====
// [polarity] The analysis pane sets them; samples are stored and read with them.
extern std::atomic<int> ShowReverseWaveX;  // 0 normal, 1 channel 4 negated
extern std::atomic<int> ReversPolarityX;   // 1 = channels 2 and 4 inverted when read

// [recording switches] The preset pane sets them. Which channels are saved to and loaded
// from preference and backup files, and whether documents carry the transport state.
extern std::atomic<int> setBrainDataCH1SaveX, setBrainDataCH2SaveX, setBrainDataCH3SaveX,
    setBrainDataCH4SaveX;
extern std::atomic<int> setBrainDataCH1X, setBrainDataCH2X, setBrainDataCH3X, setBrainDataCH4X;
extern std::atomic<int> setRecordingmodeX;
// 1 while only the brain data of a document or backup is opened (every channel loads).
extern std::atomic<int> setOpenBrainDataOnlyActionX;

// [end of buffer] The decoders act on these when the position reaches the buffer end.
// 1 while a movie-and-brain-wave recording must be ended and saved at the buffer end.
extern std::atomic<int> AutoSaveX;
// Passes through the buffer in loop mode while recording.
extern std::atomic<int> loopCount;
// 1 while a movie-and-brain-wave recording started from the menu runs.
extern std::atomic<int> startRecordVideoandBrainwaveByMenuXXX;
// The movie window is open (OpenQT) and the movie follows the position (ploopSyncX).
extern std::atomic<int> OpenQT;
extern std::atomic<int> ploopSyncX;
// Scratch path: the media browser puts the selected file's path here before opening it;
// a document brings the movie's path. The download thread reads it while the main thread
// may replace it, so it is a shared text swapped whole (at most 1,023 bytes).
constexpr int kPathBufferSize = 1024;
extern platform::SharedText<kPathBufferSize - 1> outCHAR;

// [document input and output] While a document is written or read the data road holds off.
// 1 while a document or preference file is written: no acquisition port is read or written.
extern std::atomic<int> setNoPortAccess;
// 1 while a document is being written / read; the MIDI generators and the display
// timers skip their work meanwhile.
extern std::atomic<int> startToSaveData;
extern std::atomic<int> startToOpenData;

// [live upload] The decoders keep these for the network link.
// Non-zero while the live web upload runs: the decoders then keep the upload window.
extern std::atomic<int> UploadStartZ;
// First sample index of the upload window (ploop - 999 when a block is sent).
extern std::atomic<int> ploopRockNet;
// The received live web block (2,200 bytes used).
extern unsigned char bufferLRX[2208];

// [external output ports] External output ports 1..3: 1 while open. The worker threads
// started here serve them; their descriptors and line settings live with the outputs.
extern std::atomic<int> openPort5, openPort6, openPort7;
