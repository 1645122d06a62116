#pragma once
// The input gain steps of the sound analysis (`setGain1NumberSound` is an index into them):
// one table per build. The main build has fifteen steps, from gain 400 down to 0.01; a
// sound instance has thirteen, without 400 and 200, so that the same step means another
// gain in the two builds. Documents keep the raw step; every reader here maps it through
// the table of the build that reads it, and a step the table lacks (13 or 14 from a
// main-build file in an instance) gives gain 1, never a read past the table.
//
// The sound set-up window lists the same rows: its entry title and the power figure shown
// beside it. The main build's table is the default; an instance installs its own from the
// program entry, before any thread reads it.
#include <span>

struct SoundGainStep {
    double gain;        // the factor the analysis and the sound displays apply
    const char* title;  // the set-up window's entry ("X 1000")
    float power;        // the figure the window shows beside it (0.2)
};

struct SoundGainTable {
    std::span<const SoundGainStep> steps;
};

// The two builds' tables.
const SoundGainTable& mainSoundGainTable();
const SoundGainTable& instanceSoundGainTable();

// The table in force. Null puts the main build's back.
const SoundGainTable& soundGainTable();
void setSoundGainTable(const SoundGainTable* table);

// The number of steps, whether a step has a row, and the gain of a step (1 without a row).
int soundGainStepCount();
bool validSoundGainStep(int step);
double soundGainOfStep(int step);
