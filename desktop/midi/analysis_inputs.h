#pragma once
// What the MIDI generators read of the analysis besides the peak records: band
// queries of the spectral engine, the brain-state count step and its tables, and the
// brain-state frequency limits. One implementation reads the real engines; tests
// install a fake. Any thread.

class MIDIAnalysisInputs {
  public:
    virtual ~MIDIAnalysisInputs() = default;
    // Level of a band of source 0..9 (mode 1 strongest value, 0 band power).
    virtual float peakFFTband(int source, float lowF, float highF, int mode);
    // Frequency (Hz) of the strongest value found by the last band query.
    virtual float peakFFTbandF();
    // Runs the brain-state count step of row 0..9.
    virtual void waven3DBSQC(int row);
    // Word 0 (value) and word 1 (Hz) of rank 0..2 of brain state 0..11 in row 0..9
    // of the count tables (rows 0..3 channels, 4..9 pairs). False outside the tables.
    virtual bool brainStateRecord(int row, int state, int rank, float& value, float& hz);
    // The best value of brain state 1..8 in row 0..9 (band source of the band generator).
    virtual bool brainStateBest(int row, int state, float& value);
    // Frequency-low and frequency-high limits of brain state 1..8 in row 0..9.
    virtual bool brainStateRange(int row, int state, float& lowHz, float& highHz);
};

MIDIAnalysisInputs& midiAnalysisInputs();
// Tests: installs a fake (null restores the real engines). The caller keeps it alive.
void setMIDIAnalysisInputs(MIDIAnalysisInputs* inputs);
