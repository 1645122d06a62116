#pragma once
// The input event monitor: a window with one check box per kind of mouse, tablet and
// keyboard event; each ticked kind is logged to standard error, one line per event, for
// the events meant for other programs and, when asked, for this program's own events
// while it is in front. Plain functions over process-wide state. Main thread only.
#include <cstdint>

#include "platform/gui/input_events.h"

// This program is in front.
extern bool gApplicationActive;
// Also log this program's events while it is in front.
extern bool gProcessForegroundEvents;
// The handler on the monitor target (other programs' events) and the command handler on
// the application target, installed once for all monitor windows.
extern platform::gui::EventHandlerRef sHandler;
extern platform::gui::EventHandlerRef fHandler;

// Opens one more monitor window ("mainEventMonitor") and installs the handlers unless they
// are installed already. 0 when
// done; 1, with nothing shown or installed, when the window cannot be made or there is
// no source of other programs' events (no display; logged).
int DomainEventMonitor();
int InstallMyEventHandlers();

int CmdHandler(const platform::gui::InputEvent& event);
int MonitorHandler(const platform::gui::InputEvent& event);
int SuspendResumeHandler(const platform::gui::InputEvent& event);

// Registers the interface "mainEventMonitor". Safe to call more than once.
void registerEventMonitorInterface();
// The open monitor windows (tests).
size_t eventMonitorWindowCount();
