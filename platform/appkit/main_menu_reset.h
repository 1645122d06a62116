#pragma once
// Who holds items of the main menu by pointer (the shell's menu outlets) is told before
// Application::reset() empties it, so that no one keeps pointers to items that are gone.
#include <functional>

namespace platform {

// Main thread. One action; a later call replaces it.
void setMainMenuClearedAction(std::function<void()> action);

}  // namespace platform
