#pragma once
// The protocol windows as the shell reaches them: the interfaces to register and the close
// command of the graph windows. Main thread only.
#include <vector>

namespace neurofeedback {
class ProtocolView;
}

// Registers "AMVeskSetting" and "MainQCLines" .. "MainQCLines5" (once at start-up).
void registerProtocolWindows();
// Closes every open protocol graph or animation window.
void closeProtocolGraphWindows();
// The protocol views whose windows are open now, oldest first (tests).
std::vector<neurofeedback::ProtocolView*> openProtocolViews();
