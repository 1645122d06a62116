#pragma once
// The capture's own modal dialogs (the output format, the video settings) end the same way.
// Main thread only.
namespace platform {
class Window;
}

// Puts Cancel and OK (identifiers "cancel" and "ok") at the bottom right of the panel, `y`
// above its bottom edge, runs it modally and closes it; true when OK ended it.
bool runOkCancelPanel(platform::Window& panel, double y = 12);
