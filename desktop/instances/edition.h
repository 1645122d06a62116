#pragma once
// The edition of a build: its profile and the few strategy objects whose behaviour differs
// between the main build and the sound instances. Each strategy has its seam in the folder
// that owns the behaviour (the shell's launch and quit, the brain-state defaults); the
// instance versions live here. The program entry chooses the edition once, before the
// launch; a null strategy is the main build's, today's code.
//
// Later strategies (rule engine, serial and MIDI layers, document codecs, switch-panel
// step) join the struct with their seams and are installed by chooseEdition() the same way.
#include "desktop/instances/profile.h"

struct BrainStateDefaultTable;
struct MIDIEdition;
struct DocumentEdition;
struct SerialLayerEdition;
struct SerialOutputEdition;
class ShellEdition;
struct WindowEdition;
struct SoundGainTable;
struct BezierProfile;
namespace settings {
struct GroupLayouts;
}

namespace instances {

struct Edition {
    const InstanceProfile* profile = &kProfiles[0];
    ShellEdition* shell = nullptr;                                // launch, quit, window closing
    const BrainStateDefaultTable* brainStateDefaults = nullptr;  // initbrainSWX, row reset
    const MIDIEdition* midi = nullptr;                            // port layer, generators
    const DocumentEdition* document = nullptr;                   // brain notes, preference files, export
    // Band-MIDI, serial-output and peak groups; built from the main layouts when first asked for.
    const settings::GroupLayouts& (*groupLayouts)() = nullptr;
    const SerialLayerEdition* serialLayer = nullptr;  // acquisition devices, Bluetooth, backups
    const SerialOutputEdition* serialOutput = nullptr;  // output lines, rule engine, output ports, motions
    // Window titles and placements (null: the main build's).
    const WindowEdition& (*windows)() = nullptr;
    // The sound input's gain steps (null: the main build's fifteen).
    const SoundGainTable* soundGains = nullptr;
    // The EEG brain-state switch panel (null: the main build's).
    const BezierProfile& (*switchPanel)() = nullptr;
};

// The edition of each build; the main build's has no strategy of its own.
const Edition& editionOf(Build build);

// Main thread, before any thread of the program starts (tests: between tests): makes the
// edition this process's. Sets the current profile and the texts the lower layers take
// from it (the self-addressed application name, the version text) and installs each
// strategy in its seam. Choosing the main build's edition puts everything back.
void chooseEdition(const Edition& edition);

// The brain-state defaults of the sound instances: BS7 and BS8 end below 30 Hz.
const BrainStateDefaultTable& instanceBrainStateDefaults();

}  // namespace instances
