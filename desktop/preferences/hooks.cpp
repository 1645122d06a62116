#include "desktop/preferences/hooks.h"

#include "desktop/display-kit/pane_hooks.h"
#include "desktop/preferences/SetDisplay.h"
#include "desktop/preferences/SetFFTController.h"
#include "desktop/preferences/SetPreSet.h"
#include "desktop/settings/hooks.h"

void installPaneHooks() {
    auto& panes = paneHooks();
    panes.setFFTpoint = [](int index) { SetFFTController::sharedSetFFTController().setFFTpoint(index); };
    panes.setFFTpoint2 = [](int index) { SetFFTController::sharedSetFFTController().setFFTpoint2(index); };
    panes.setFrequencyResolutionField = [] {
        SetFFTController::sharedSetFFTController().setFrequencyResolutionField();
    };
    panes.set2Dcolor = [] { SetDisplay::sharedSetDisplay().set2Dcolor(); };
    panes.setShowGrid2DBar = [](int on) { SetDisplay::sharedSetDisplay().setShowGrid2DBar(on); };
    panes.initPresetPane = [] { SetPreSet::sharedSetPreSet().init(); };
    // A note's device group re-applies the preset pane as the port pane's set-up does.
    settingsHooks().initPresetPane = panes.initPresetPane;
}
