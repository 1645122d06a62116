#pragma once
// How one build titles and places the windows in which the main build and the sound
// instances differ. Several programs run side by side, so an instance's single windows carry
// its title suffix (" : C") and its numbered windows its letter, and the windows of the
// sound monitor stand where the instance's control window stands. The main build's edition
// is the default; a sound instance installs its own (desktop/instances) from the program
// entry, before any window opens. Main thread.
#include <string>
#include <string_view>
#include <vector>

// Where the sound monitor control window starts, by the main screen's width W: over1920
// when W > 1920, over1680 when W > 1680, otherwise the last; `logged` writes "up 1920" or
// "up 1680" to the log.
struct MonitorOrigins {
    int over1920;
    int over1680;
    int otherwise;
    bool logged;
};

struct WindowEdition {
    std::string_view titleSuffix;  // after a single window's title; empty in the main build
    // A numbered window's title: window 1 and window n ("%@" is the kind's title).
    std::string_view numberedTitleFirst;
    std::string_view numberedTitleOther;
    // The sound monitor control window's starting x (null: at the screen's left, x = 3).
    const MonitorOrigins* monitorOrigins;
    // The brain-note window of a sound instance: its first window opens the sound monitor
    // control window, it stands below that window and its channel pop-up lists these
    // entries (null: the EEG channels by device configuration, at the screen's left).
    const std::vector<std::string>* noteChannelEntries;
    // The publish set-ups stand below the sound monitor control window and carry the
    // title suffix; the sound one offers the sound channels only, without the left-right
    // switches.
    bool soundPublishSetups;
    // [EEG windows] The composition graph runs the brain-state steps of its rows while the
    // switch panel is shown too (else the panel steps them alone).
    bool graphStepsUnderSwitchPanel;
    // The composition graph's background colour becomes the one the next bar-graph window
    // takes (else the graph keeps it to itself).
    bool graphColourToBarGraphs;
    // The 3D brain-state window initialises and draws the 3-D model.
    bool eegModel;
    // [sound windows] Decimals of the sound waterfall's linear millivolt level labels.
    int soundLevelDecimals;
};

// The main build's edition, and the one in force.
const WindowEdition& mainWindowEdition();
const WindowEdition& windowEdition();
// Null puts the main build's back. The edition must outlive its use.
void setWindowEdition(const WindowEdition* edition);

// A single window's title in this build ("Sound Setup Window" -> "Sound Setup Window : C").
std::string editionTitle(std::string_view title);
// A numbered window's title ("RerizEreri BarGraph Window", 3 -> "... : C : 3").
std::string editionNumberedTitle(std::string_view kind, int number);
