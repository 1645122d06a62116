#pragma once
// What the document codecs of one build do in their own way. The main build's edition is
// the default; the sound instances install theirs (desktop/instances) from the program
// entry, before any document is read or written. Main thread only.

// The acquisition link a `SelectDevice` value stands for, as general-record entry 15 and the
// export header's device lines name it.
enum class DeviceLink { Bluetooth, Serial, None };

struct DocumentEdition {
    DeviceLink (*deviceLink)(int selectDevice);
    // Files up to the version that still took the buffer length from the recording end a
    // reading (and a window reopening) with the buffer as long as the recording.
    bool bufferFromOldRecordings;
    // The preference readers' closing trace of the buffer length ("%d" once).
    const char* maxploopTrace;
    // A reading that the sound monitor's reopening ended answers success: the document's
    // settings and recording were applied by then.
    bool readEndedBySoundMonitorSucceeds;
};

// The main build's edition, and the one in force.
const DocumentEdition& mainDocumentEdition();
const DocumentEdition& documentEdition();
// Null puts the main build's back.
void setDocumentEdition(const DocumentEdition* edition);
