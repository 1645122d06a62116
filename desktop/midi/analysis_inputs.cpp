#include "desktop/midi/analysis_inputs.h"

#include <atomic>

#include "desktop/analysis/AMFFT.h"
#include "desktop/midi/hooks.h"

float MIDIAnalysisInputs::peakFFTband(int source, float lowF, float highF, int mode) {
    return AMFFT::sharedAMFFT().peakFFTband(source, lowF, highF, mode);
}

float MIDIAnalysisInputs::peakFFTbandF() { return ::peakFFTbandF(); }

void MIDIAnalysisInputs::waven3DBSQC(int) {}

bool MIDIAnalysisInputs::brainStateRecord(int, int, int, float&, float&) { return false; }

bool MIDIAnalysisInputs::brainStateBest(int, int, float&) { return false; }

bool MIDIAnalysisInputs::brainStateRange(int, int, float&, float&) { return false; }

namespace {
std::atomic<MIDIAnalysisInputs*> installed{nullptr};
}

MIDIAnalysisInputs& midiAnalysisInputs() {
    static MIDIAnalysisInputs real;
    MIDIAnalysisInputs* fake = installed.load(std::memory_order_acquire);
    return fake ? *fake : real;
}

void setMIDIAnalysisInputs(MIDIAnalysisInputs* inputs) { installed.store(inputs, std::memory_order_release); }

MIDIShellHooks& midiShellHooks() {
    static MIDIShellHooks hooks;
    return hooks;
}
