#pragma once
#include <functional>
#include <string>
#include <string_view>

// The level publisher: on each period it posts every switched-on peak and brain-state
// level whose value changed since it was last posted (level_notification.h).
//
// Symbols: "peakLV" "peakRV" (values of CH1, CH2), "peakLF" "peakRF" (their frequencies),
// "peak2LV" "peak2RV" "peak2LF" "peak2RF" (CH3, CH4), "BS<n>V<r>" / "BS<n>F<r>" (value and
// frequency of brain state n of row r, r = 0..9).

// Where the levels come from: one source for EEG mode (RerizEreriModeX 0), one for sound
// mode (1). Called on the publishing thread.
class LevelSource {
  public:
    virtual ~LevelSource() = default;
    // Peak i: 0 CH1 (left), 1 CH2 (right), 2 CH3, 3 CH4; strongest peak's value and Hz.
    virtual float peakValue(int i) = 0;
    virtual float peakFrequency(int i) = 0;
    // Runs the brain-state step of row 0..9, refreshing its counts.
    virtual void runBrainStateStep(int row) = 0;
    // Value and Hz of the best band of brain state 0..8 on row 0..9, unscaled.
    virtual float brainStateValue(int row, int state) = 0;
    virtual float brainStateFrequency(int row, int state) = 0;
    // Factor applied to a brain-state value when it is posted (the change test uses the
    // unscaled value).
    virtual float postScale(int /*row*/) { return 1.0f; }
};

// Any thread. Installs the source of a mode (0 EEG, 1 sound); null: that mode posts
// nothing. The EEG source reading the analysis and brain-state tables is the default.
void setLevelSource(int mode, LevelSource* source);
LevelSource* levelSource(int mode);
LevelSource& eegLevelSource();

// Publishing thread: one run.
void needupdateNotification();

// Any thread. Whether a level of the symbol may go out now, by the switches the publisher
// itself follows: publishing on, and for a peak symbol ("peakLV" ..) its switch, for a
// brain-state symbol ("BS3V1", "BS3F1") its state's switch on its row. Other symbols follow
// the publishing switch alone.
bool levelSwitchedOn(std::string_view symbol);
// Posts the level (SendNotification) when levelSwitchedOn(symbol): levels that come from
// outside the analysis (the phone link) go out only as the publisher's own would.
void sendSwitchedLevel(const std::string& symbol, double level);
// The period index the publishing thread sleeps by after each run, and its period.
int setDistributeTiming();
double distributePeriodSeconds(int index);  // 1, 0.5, 0.333, 0.25, 0.2, 0.1, 0.01; other 1

// The set-up window, when the program has one (the window layer installs these; empty:
// the switches only store). Main thread.
struct LevelWindowHooks {
    // Shows the window in its EEG (0) or sound (1) variant and fills its row pop-up for the
    // device's channels.
    std::function<void(int variant)> show;
    // Shows the stored switches on the window's controls.
    std::function<void()> refresh;
    // Ticks the Distribute ON (1) or OFF (0) menu item and unticks the other.
    std::function<void(int on)> tickMenu;
};
LevelWindowHooks& levelWindowHooks();

// Main thread: the set-up window's switches; each shows the stored value on the window.
void setPublishAll(int on);
void setLRV(int on);
void setLRF(int on);
void setLR2V(int on);
void setLR2F(int on);
void setBS(int state, int on);  // setBS0: .. setBS8: (row XelochannelY)
void setAllBSON(int state);
void setpopupXelochannel(int row);
void setpopupDistributeTiming(int index);
void setAllPublishMode();
// The set-up window's variants: EEG (source mode 0) and sound (source mode 1); each
// applies the stored settings to the window.
void ShowPulviNotificationsSetup();
void ShowPulviNotificationsSetup2();
// Observer of "setShowPulviNotifications" (the sound monitor's menu item).
void DistributeShowPulviQ();
// Menu items and their notifications.
void setONDistributePulviNotifications();
void setOFFDistributePulviNotifications();
void setShowPulviNotificationsSetup();
// Tick the menu items (observers of "setDistributeON/OFFMenuItemXNotification").
void setDistributeONMenuItemX();
void setDistributeOFFMenuItemX();
void DistributeONXQ();
void DistributeOFFXQ();
// Registers DistributeONXQ / DistributeOFFXQ for "setDistributeONXNotification" and
// "setDistributeOFFXNotification" on the default centre (once).
void installLevelPublisherObservers();
// Clears every brain-state flag and the last-posted values (controller's first start).
void resetLevelPublisher();
