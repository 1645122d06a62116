#pragma once
// What the live web link and the download window ask of the windows above them (the
// transport panel, the image auto-save) and of the desktop (opening a finished archive).
// The shell installs them at start-up; each starts harmless. Main thread only.
#include <functional>
#include <string>

struct WebLinkHooks {
    // Switches the transport to play mode.
    std::function<void()> setPlay = [] {};
    // The image auto-save pauses while the download window exists (1) and goes on (0).
    std::function<void(int)> setTimerPause = [](int) {};
    // The download window's frame becomes the screen area the window-image auto-save copies.
    std::function<void(float x, float y, float width, float height)> setSelectSizeR = [](float, float, float,
                                                                                         float) {};
    // Hands a finished archive to the desktop's opener: 0 when it was handed over. By
    // default xdg-open, spawned without a shell.
    std::function<int(const std::string& path)> openArchive;
};

WebLinkHooks& webLinkHooks();
// Back to the defaults (tests).
void resetWebLinkHooks();
