#pragma once
// File revisions that changed what a reader takes from a document. Every gate is a lower
// bound on the folded version of the file being read.
namespace version {
inline constexpr int kQuarterScaleChannels = 40100;  // <=: channel values 1..4 stored at a quarter
inline constexpr int kReopensNoWindows = 40301;      // <=: no window is reopened
inline constexpr int kSoundAllPreferences = 40306;   // all-preferences reader applies "Xelo4Sound"
inline constexpr int kLegacyChannelArrays = 40309;   // <=: channels as arrays of decimal strings
inline constexpr int kWindowFrames = 40309;          // entries 48..72 read, frames handed to windows
inline constexpr int kOldOutputPortFirst = 40508;    // older "Xelo4OutputPort" layout ..
inline constexpr int kOldOutputPortLast = 40704;     // .. up to this one
inline constexpr int kSLOutputPortAllPreferences = 40604;
inline constexpr int kByteOrderRecorded = 40605;      // entries 73..75; samples swapped by entry 73
inline constexpr int kMultiApMode = 40608;            // entry 76
inline constexpr int kSoundWindows = 40953;           // entries 93..95, "Xelo4SoundSetup", "Xelo4Sound"
inline constexpr int kSoundDisplays = 40955;          // entry 97, the sound display groups
inline constexpr int kNeurofeedback = 40956;          // "EEGneurofeedbackWindow"
inline constexpr int kSoundBrainStates = 40959;       // "Xelo4SoundBS"
inline constexpr int kBufferFromRecording = 40976;    // <=: maxploop ends as the recorded length
inline constexpr int kDeviceGroups = 40998;           // entry 98; device and output-port groups
inline constexpr int kSoundCompositionGraph = 50023;  // entry 96, "XeloSoundQCDisplay"
inline constexpr int kSoundMonitorFrame = 50024;      // entries 89..92
inline constexpr int kSoundMonitorReopen = 50025;
inline constexpr int kCompositionGraph = 50028;  // entries 77..88
inline constexpr int kWindowScales = 50030;      // entries 99..106, round windows
inline constexpr int kFrontDisplays = 50031;     // "XeloFrontDisplay", "XeloRerizEreriFrontDisplay"
}  // namespace version
