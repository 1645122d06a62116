#pragma once
// Points the windows' pane hooks (desktop/display-kit/pane_hooks.h) at the shared analysis,
// display and preset panes. The shell calls it once at start-up; tests that drive a window
// whose steps reach a pane call it too. Main thread.
void installPaneHooks();
