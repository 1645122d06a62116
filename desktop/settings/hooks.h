#pragma once
// What the settings-group decoders ask of other subsystems after a group is stored: the
// port pane's re-apply steps (device group, output-port groups), the preset pane and
// the peak MIDI generator's timing. Each starts as the real call where that subsystem
// is below the settings (the MIDI generator), else as a harmless default; the windows
// point the rest at the real panes (installTransportHooks). Tests install recorders.
// Main thread only.
#include <functional>
#include <string>

struct SettingsHooks {
    // Port pane (SetPortView).
    std::function<void(int mode)> setsamplingF;
    std::function<void(int config)> setDeviceConfigSelect;
    std::function<void(int type)> setDeviceSelect;
    std::function<void(int port, int state)> setonSerial;  // acquisition port 1..4
    std::function<void(int state)> setoffSerialOutX;       // external output port 1
    std::function<void(int state)> setonSerialOutX;
    // Preset pane (SetPreSet::init).
    std::function<void()> initPresetPane;
    // Application controller: the Preferences window on a tab.
    std::function<void(int tab)> showPanelX;
    // Transport panel.
    std::function<void()> setCalendarDate;
    // Peak MIDI generator: one set-up's send interval from its timing choice.
    std::function<void(int setup, int choice)> settlongX;
    // Neurofeedback bar view: one background component (0 red .. 3 alpha); until the view
    // exists the component is only stored.
    std::function<void(int component, float value)> setBackgroundColorAColorV;
    // Whether the user lets a file's Internet group send the uploads to `address` as `user`
    // (and, with `storesPassword`, keep the password it carries). By default an alert asks
    // while windows are shown; without them nobody can agree, and the answer is no.
    std::function<bool(const std::string& address, const std::string& user, bool storesPassword)>
        agreeToInternetAccount;
};

SettingsHooks& settingsHooks();
void resetSettingsHooks();  // tests
