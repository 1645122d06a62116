#pragma once
// Process-wide values owned by document persistence, with their values at program start.
#include <atomic>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/plist.h"

// 1 while a reference document (no channel data) is written; entry 98 of the general record.
extern int SaveAsPreferenceX;
// Folded version of the file being read (5.1.1.5 -> 50115).
extern int XeloversionNumber;
// The dictionary last read; every settings-group decoder reads its group from it. Main thread.
extern std::shared_ptr<const platform::PlistValue> doc;
// 1 while the windows a note or preference file saved are being reopened: they take
// their frames and settings from what was read. Raised by the reading (the sound monitor)
// and by the window of a note just read; down again when either ends.
extern int openFromBrainNote;
// Lowers openFromBrainNote when it goes out of scope: a read ends with it down.
struct LowerOpenFromBrainNote {
    LowerOpenFromBrainNote() = default;
    LowerOpenFromBrainNote(const LowerOpenFromBrainNote&) = delete;
    LowerOpenFromBrainNote& operator=(const LowerOpenFromBrainNote&) = delete;
    ~LowerOpenFromBrainNote() { openFromBrainNote = 0; }
};
// Writer's byte order (1234 / 4321) and machine type of the document last read.
extern int HW_BYTEORDERX;
extern std::string HW_MACHINEStr;
// Window-open flags of the file last read; the window reopening reads and clears them.
extern int OpenPreferenceX, OpenRawwaveX, Open2DBarGraphX, Open3DWaterFallX, Open3DWaterFallBSX, OpenQTX;
// Analysis window a script works on (1 raw wave, 2 bar graph, 3 2D, 4 3D spectrum) and the
// number of frame properties it has set.
extern int graphicWindowClass, windowSetupActive;
// The file name of the brain note whose window was loaded last (the editor sets it; the
// movie window finds a movie beside that note).
extern std::string documentNameX;
// Posted by the switch panel's "none" choice: the first brain-note window goes to its
// Note page.
inline constexpr const char* setNoneBrainNoteNotification = "setNoneBrainNoteNotification";
// Recording texts of the document last opened (the transport panel shows them).
extern std::string dataTimeOpenTextStr, RecordingFiledataTimelengthOpenTextStr, nameOpenTextStr,
    XeloversionOpenTextStr, infoOpenTextStr, comment1OpenTextStr, comment2OpenTextStr,
    totalchannelnumberOpenTextStr;
// Preset pane: save switches (1 = write that part) and load switches (1 = apply it when
// reading) of brain notes and preference files.
extern int setRecordingmodeSaveX, setMaxrecordingtimeSaveX, setDeviceSaveX, setDevicePublishSaveX,
    setDeviceOutputPortSaveX, setDisplaySaveX, setDisplayWaterfallSaveX, setDisplayBSSaveX, setAnalyzeSaveX,
    setInternetSaveX, setBrainpeakMIDISaveX, setBrainrhythmMIDISaveX, setEEGneurofeedbackSaveX,
    setBrainSwitchMixerSetupSaveX, setSoundSetupSaveX, setSoundSetupWindowSaveX;
extern int setMaxrecordingtimeX, setDeviceportsetupX, setDeviceX, setDevicePublishX, setDeviceOutputPortX,
    setDisplayX, setDisplayWaterfallX, setDisplayBSX, setAnalyzeX, setInternetX, setBrainpeakMIDIX,
    setBrainrhythmMIDIX, setpeakMIDIportsetupX, setrhythmMIDIportsetupX, setEEGneurofeedbackX,
    setBrainSwitchMixerSetupX, setSoundX, setSoundSetupWindowX;
// Automatic port set-up and multi-application mode when a document is opened.
extern int setDisableAutoPortSetupWhenOpenX, setAutoPortSetupWhenOpenFileSaveX,
    setMultiApModeWhenOpenFileSaveX;
// Preset pane sub-switches of saving: port set-up rows of the device group written with
// their values, MIDI port names written with the two MIDI groups (1 = on).
extern int setDeviceportsetupSaveX, setpeakMIDIportsetupSaveX, setrhythmMIDIportsetupSaveX;

// Document opening and saving (the shell's commands set them).
extern std::atomic<int> DataSwap;  // 1 = reverse the byte order of samples loaded from documents
extern int MaxTimeActionX;         // index of the chosen maximum recording time
extern int BrainWaveOnly;          // 1 while the recording has no movie
extern int OpenQTZ, ploopSyncXZ;   // saved copies of the movie-open and movie-follows flags
extern int StartRecordVideoandBrainwaveX;
extern int setBufferZeroNewBrainNoteAction;  // the next save clears the buffers and makes a new note
// 1: the next brain-note window that loads runs the document's window set-up once.
extern int BufferZeroNewBrainNoteCloseW;
extern int scriptWindow;  // the brain-note window's script window is open (the shell's close sets 0)
// Date names of the recording start: the base name (the video capture window's movie), the
// movie file name as a string and as C text with its NUL.
extern std::string stringDateTime, stringDateTime2;
extern char stringDateTime4X[64];
extern int applicationisOpened;  // 1 once the launch set-up has run
// Open modes, set by the open commands and cleared by the next read.
extern int setOpenPreferencesOnlyActionX, setOpenPreferencesOnlyAndPortActionX, setOpenPortRecordingActionX;
extern int openSound;  // the sound-player slot the shell opens next
// [media browser hand-over] What the media browser hands the sound player it opens next.
// Full paths and names of the chosen folder's items, first entries in folder order.
extern std::vector<std::string> soundNameArrayX, soundNameArrayS;
extern int LastRowsCount;    // folder items handed over last [0]
extern int openFromSFolder;  // 1: the player takes soundNameArrayX; 0: the file in outCHAR [0]
// Name (last path component) of the item the media browser showed last (at most 255 bytes);
// a player reopened by a document puts its folder's name there.
extern char outCHARs[256];
extern int SoundBlockX;      // blocks a player divides its list into, 1..12 [1]
extern int PlaySoundBlockX;  // block a player plays from, 1..SoundBlockX [1]

// ==== Recorded-data text export ==========================================================
// The export settings: the export window sets them, the device set-up the four channel
// switches; they live for the process and are kept in no file. Main thread only, except the
// channel switches.
extern std::atomic<int> setCH1X, setCH2X, setCH3X, setCH4X;  // channels CH1..CH4 exported
extern int ploopStartB;                                      // export start: first sample index
extern int ploopB;                                           // export end: one past the last sample
extern int Sall;  // kind: 3 raw samples, 4 spectra or coherence, 5 band averages
// Kind switches (one on at a time, the export window sees to that).
extern int setSamplingdataInIntegerX, setSamplingdataInMicroVX, setFrequencyBandpowerIntegerX,
    setFrequencyBandpowerX, setCoherenceBandX, setFrequencyBandpowerAverageX, setCoherenceBandAverageX;
extern int showbit;           // 1 = integer form of raw samples and spectra, 0 = value form
extern int NuParLine;         // column choice 1..5 (16, 32, 64, 128, the "other..." count)
extern int ExNuLineNumber;    // the "other..." column count
extern int NParLineNu;        // columns per data line of the current export
extern int DeChar;            // delimiter choice 1..7 (Tab, space, ".", ",", ":", ";", "other...")
extern char ExDelChaer[256];  // byte 1 is the "other..." delimiter
extern char DPeChar;          // delimiter of the current export
// Line prefix switches: line number, sample number, time from the export start, time in
// the record buffer.
extern int ShowLiNumber, ShowSaNumber, ShowRelativeTime, ShowBufferTime;
extern std::string nameTextStrX;  // export title
// Time texts of the export start and end and of the buffer length (none until the window
// sets them; none writes nothing).
extern std::string StartTimeTextStrX, EndTimeTextStrX, MaxTimeTextStrX;
extern char fftwind;         // window letter of the export's transform
extern int fftpoint, fftpA;  // log2 and size of the export's transform
extern float gainC;          // divisor of each sample before the transform
// Run state of one export: start, end, next free byte of ExportBuffer.
extern int TBegin, maxRecn, currentP;
// The export text: the latest export from its first byte. Allocated by the first export
// (null before), then kept for the process.
inline constexpr int kExportBufferSize = 276480000;
extern char* ExportBuffer;
// Export window: titles of the chosen pop-up items and the texts typed into the two
// "other..." fields (none at start).
extern std::string NumberColumnStrX, DeliCharStrX, NumberColumnTextStrX, DeliCharTextStrX;
