#pragma once
// What both generators share about destinations and set-up names: the listing into
// strMIDIport / gDestX / findPortCountE, the name-to-index mapping, the validated
// index, the set-up naming and the text conversions. Each generator passes the table
// of its own arrays. Main thread, except midiPortIndex (any thread).
#include <atomic>
#include <string>
#include <string_view>

struct MIDIGeneratorArrays {
    std::atomic<int>* portIndex;     // MIDIportX / MIDIportEX
    std::string* portName;           // MIDIportXstr / MIDIportEXstr
    std::string* portNameZ;          // their saved twins
    std::string* setupNames;         // strX / strEX
    std::atomic<int>* currentSetup;  // SetupNX / SetupBandNX
    const char* popupTrace;          // "setSetupPopup SetMIDI = %d\n" / "... SetMIDIband = %d\n"
    bool traceListing;               // the band generator prints each destination name
};

const MIDIGeneratorArrays& peakGeneratorArrays();
const MIDIGeneratorArrays& bandGeneratorArrays();

// 1 when both texts have the same length and the same bytes.
int strCompX(std::string_view a, std::string_view b);
// Immutable copy of a C text, at most 511 bytes.
std::string outputCFStringFromC(const char* text);

void initPortStr(const MIDIGeneratorArrays& g);
void setGetOutMIDIPort(const MIDIGeneratorArrays& g);
void convertPortNameToInt(const MIDIGeneratorArrays& g);
// The set-up's destination index when it is below the listed count, else 0; an index
// past the 24 slots reaches no device. Any thread.
int midiPortIndex(const MIDIGeneratorArrays& g, int setup);
void setGetSetup(const MIDIGeneratorArrays& g);
void setSetupPopup(const MIDIGeneratorArrays& g);

// Brings a set-up number from a document, a control or a stored value into 0..127.
inline int clampSetup(int s) { return s < 0 ? 0 : s > 127 ? 127 : s; }
