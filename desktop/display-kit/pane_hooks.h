#pragma once
// What the windows ask of the Preferences panes. The panes sit above the windows (they
// act on them and host the transport's panes), so a window reaches a pane only through
// these; the shell points them at the panes' shared instances (installPaneHooks, in
// desktop/preferences/hooks.h).
// Each starts empty: a window built without the panes (a test) leaves the pane's values
// as they are. Main thread only.
#include <functional>

struct PaneHooks {
    // Analysis pane (SetFFTController): the EEG and the sound transform size by index, and
    // the frequency resolution shown after a sampling change.
    std::function<void(int index)> setFFTpoint;
    std::function<void(int index)> setFFTpoint2;
    std::function<void()> setFrequencyResolutionField;
    // Display pane (SetDisplay): the peak-hold colour and the bar-graph grid switch a view
    // takes when it loads its display.
    std::function<void()> set2Dcolor;
    std::function<void(int on)> setShowGrid2DBar;
    // Preset pane (SetPreSet::init): the first port-pane set-up sets the presets up.
    std::function<void()> initPresetPane;
};

PaneHooks& paneHooks();
void resetPaneHooks();  // tests
