#pragma once
// The sound composition graph window ("AMGraphSoundMainMenu", "AMGraphSoundBMainMenu",
// "AMGraphSoundBSMainMenu", "AMGraphSoundBSBMainMenu"; "Quartz Composer RerizEreri Graph
// Window : n"): the composition graph window controller with the sound kind's profile. Its
// windows are numbered (1..11) and keep their choices, frames and compositions by number;
// line mode 0 steps and reads the sound brain states of L, R and their coherence, the bin
// modes 2..6 the L and R sound spectra and their coherence. Main thread only.
#include <memory>

#include "desktop/graphs/AMGraphAppController.h"
#include "desktop/graphs/numbered_windows.h"
#include "platform/appkit/geometry.h"

inline constexpr const char* didchangeupdateDataStorageSoundHMNotification =
    "didchangeupdateDataStorageSoundHMNotification";

// The window number list of the kind (entries 1..Open3DWaterFallBSSound, oldest first).
extern int SoundWaterFallBSWindowNumberList[kNumberedPlaces + 1];
// A frame waiting for the next window a note reopens, and its flag.
extern platform::Rect boundsWaterFallBSSoundX;
extern int setWframe3DWaterFallBSSound;

extern const NumberedWindowKind kSoundCompositionGraphWindows;
extern const CompositionGraphProfile kCompositionGraphSound;

class AMGraphSoundAppController : public AMGraphAppController {
  public:
    // The class-wide instance: no window; the note hands it the frames of the windows it
    // reopens.
    static AMGraphSoundAppController& sharedAMGraphSoundAppController();
    AMGraphSoundAppController() : AMGraphAppController(kCompositionGraphSound) {}
};

// The builders of the four interfaces.
void registerSoundCompositionGraphInterfaces();
// Open sound composition graph windows, in the order they were made.
std::vector<AMGraphAppController*> openSoundCompositionGraphs();
