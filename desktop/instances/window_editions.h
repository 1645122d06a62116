#pragma once
// The sound instances' window titles and placements: each instance's windows carry its
// letter, and the windows of its sound monitor stand below its own control window, which
// starts where the profile puts it (side by side on wide screens).
#include "desktop/display-kit/window_edition.h"
#include "desktop/instances/profile.h"

namespace instances {

// The window edition of a build (the main build's is the default).
const WindowEdition& windowEditionOf(Build build);

}  // namespace instances
