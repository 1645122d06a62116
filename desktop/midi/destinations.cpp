#include "desktop/midi/destinations.h"

#include <algorithm>
#include <cstring>

#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/globals.h"
#include "platform/foundation/log.h"

const MIDIGeneratorArrays& peakGeneratorArrays() {
    static const MIDIGeneratorArrays arrays{
        MIDIportX, MIDIportXstr, MIDIportXstrZ, strX, &SetupNX, "setSetupPopup SetMIDI = %d\n", false};
    return arrays;
}

const MIDIGeneratorArrays& bandGeneratorArrays() {
    static const MIDIGeneratorArrays arrays{MIDIportEX, MIDIportEXstr, MIDIportEXstrZ,
                                            strEX,      &SetupBandNX,  "setSetupPopup SetMIDIband = %d\n",
                                            true};
    return arrays;
}

int strCompX(std::string_view a, std::string_view b) { return a == b ? 1 : 0; }

std::string outputCFStringFromC(const char* text) {
    if (!text) return {};
    return std::string(text, strnlen(text, 511));
}

void initPortStr(const MIDIGeneratorArrays& g) {
    for (auto& name : strMIDIport) name = "Xelo";
    for (int s = 0; s < kMIDISetups; ++s) g.portName[s] = g.portNameZ[s] = "Xelo";
}

void setGetOutMIDIPort(const MIDIGeneratorArrays& g) {
    for (auto& name : strMIDIport) name = "Xelo";
    auto& b = platform::midi::backend();
    int n = b.destinationCount();
    findPortCountE.store(n);
    int dlsNumber = 1;
    for (int i = 0; i < n; ++i) {
        auto ref = b.destination(i);
        std::string name = b.endpointName(ref);
        if (i < kMIDIPortSlots) gDestX[i].store(ref);
        std::string shown =
            strCompX(name, "DLSMusicDevice") ? name + ":" + std::to_string(dlsNumber++) : name;
        if (shown.size() > 255) shown.resize(255);
        if (i < kMIDIPortSlots) strMIDIport[i] = shown;
        if (g.traceListing) platform::logf("name=%s \n", shown.c_str());
    }
}

void convertPortNameToInt(const MIDIGeneratorArrays& g) {
    setGetOutMIDIPort(g);
    int n = findPortCountE.load();
    for (int s = 0; s < kMIDISetups; ++s) {
        int found = n > 0 ? n - 1 : 0;
        for (int j = 0; j < kMIDIPortSlots; ++j) {
            if (strCompX(g.portName[s], strMIDIport[j])) {
                found = j;
                break;
            }
        }
        g.portIndex[s].store(found);
    }
}

int midiPortIndex(const MIDIGeneratorArrays& g, int setup) {
    // An index past the 24 slots stays as it is: the writers send it to no device (and
    // publish it when it is the last listed), where 0 would reach a real, wrong one.
    int index = g.portIndex[clampSetup(setup)].load(std::memory_order_relaxed);
    return index >= 0 && index < findPortCountE.load(std::memory_order_relaxed) ? index : 0;
}

void setGetSetup(const MIDIGeneratorArrays& g) {
    for (int s = 0; s < kMIDISetups; ++s) g.setupNames[s] = std::to_string(s + 1);
    setSetupPopup(g);
}

void setSetupPopup(const MIDIGeneratorArrays& g) {
    // The menu itself belongs to the window; the model keeps only the trace.
    platform::logf(g.popupTrace, g.currentSetup->load());
}
