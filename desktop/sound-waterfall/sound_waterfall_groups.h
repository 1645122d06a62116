#pragma once
// The sound waterfall's three settings groups: "Xelo4SoundWindowDisplay" (per window
// number), "Xelo4SoundWaterfallWindow" (the shared drawing settings) and
// "Xelo4SoundWindowDisplayColor" (the backgrounds of the three sound views per number).
// Main thread only.
#include "desktop/settings/settings_group.h"
#include "platform/foundation/plist.h"

inline constexpr int kSoundWindowDisplayRows = 20;
inline constexpr int kSoundWaterfallWindowRows = 17;
inline constexpr int kSoundWindowDisplayColorRows = 17;

const settings::Group& soundWindowDisplayGroup();
const settings::Group& soundWaterfallWindowGroup();
const settings::Group& soundWindowDisplayColorGroup();

// The decoders for a writer of `version`.
void putXelo4SoundWindowDisplay(const platform::PlistValue& document, int version);
void putXelo4SoundWaterfallWindow(const platform::PlistValue& document, int version);
void putXelo4SoundWindowDisplayColor(const platform::PlistValue& document, int version);

// The three groups into the documents' settings-group registry.
void registerSoundWaterfallGroups();
