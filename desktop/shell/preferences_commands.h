#pragma once
// What the shell adds for the Preferences window. Main thread only.
#include "desktop/document/window_frame.h"

// The frame the openers ask for: tab 1 and tab 6 have fixed frames; the others cascade 20
// points right and down per open window (number: numberPreferences) from (200, H - 600)
// on a main screen H points high, starting again once they would reach its bottom.
WindowFrame preferencesFrame(int tab, int number, int screenHeight);

// Registers the Preferences interfaces and fills the hooks that open the window (window
// commands of other subsystems, settings groups, the document reader's saved frame).
void installPreferencesHooks();
