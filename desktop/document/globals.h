#pragma once
// Process-wide values owned by document persistence, with their values at program start.
#include <atomic>

#include <memory>
#include <string>

#include "platform/foundation/plist.h"

// 1 while a reference document (no channel data) is written; entry 98 of the general record.
extern int SaveAsPreferenceX;
// Folded version of the file being read (5.1.1.5 -> 50115).
extern int XeloversionNumber;
// The dictionary last read; every settings-group decoder reads its group from it. Main thread.
extern std::shared_ptr<const platform::PlistValue> doc;
// 1 right after a document was read: its window then reopens the saved windows.
extern int openFromBrainNote;
// Writer's byte order (1234 / 4321) and machine type of the document last read.
extern int HW_BYTEORDERX;
extern std::string HW_MACHINEStr;
// Window-open flags of the file last read; the window reopening reads and clears them.
extern int OpenPreferenceX, OpenRawwaveX, Open2DBarGraphX, Open3DWaterFallX, Open3DWaterFallBSX, OpenQTX;
// Analysis window a script works on (1 raw wave, 2 bar graph, 3 2D, 4 3D spectrum) and the
// number of frame properties it has set.
extern int graphicWindowClass, windowSetupActive;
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

// Export panel: which EEG channels the text export writes (DataExport setCH1: .. setCH4:).
extern std::atomic<int> setCH1X, setCH2X, setCH3X, setCH4X;
