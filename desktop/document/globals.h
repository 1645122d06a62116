#pragma once
// Process-wide values owned by document persistence, with their values at program start.
#include <atomic>

// 1 while a document or preference file is written: no acquisition port is read or written.
extern std::atomic<int> setNoPortAccess;
// 1 while a document is being written / read; the MIDI generators and the display
// timers skip their work meanwhile.
extern std::atomic<int> startToSaveData;
extern std::atomic<int> startToOpenData;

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
// Export panel: which EEG channels the text export writes (DataExport setCH1: .. setCH4:).
extern std::atomic<int> setCH1X, setCH2X, setCH3X, setCH4X;
