#include "desktop/midi/analysis_inputs.h"

#include <atomic>

#include "desktop/analysis/AMFFT.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/midi/hooks.h"

float MIDIAnalysisInputs::peakFFTband(int source, float lowF, float highF, int mode) {
    return AMFFT::sharedAMFFT().peakFFTband(source, lowF, highF, mode);
}

float MIDIAnalysisInputs::peakFFTbandF() { return ::peakFFTbandF(); }

void MIDIAnalysisInputs::waven3DBSQC(int row) {
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(row);
}

bool MIDIAnalysisInputs::brainStateRecord(int row, int state, int rank, float& value, float& hz) {
    if (!isBrainSWRow(row) || state < 0 || state >= kCountSlots || rank < 0 || rank >= kCountPlaces)
        return false;
    const BSCountRecord& r =
        row < 4 ? peakSWfftCount[row][state][rank] : peakSWcoherenceCount[row][state][rank];
    value = r.level;
    hz = r.hz;
    return true;
}

bool MIDIAnalysisInputs::brainStateBest(int row, int state, float& value) {
    float hz = 0;
    return brainStateRecord(row, state, 0, value, hz);
}

bool MIDIAnalysisInputs::brainStateRange(int row, int state, float& lowHz, float& highHz) {
    if (!isBrainSWRow(row) || !isBrainSWState(state)) return false;
    lowHz = brainSWX[row][bsw::FLX + state - 1].f();
    highHz = brainSWX[row][bsw::FHX + state - 1].f();
    return true;
}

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
