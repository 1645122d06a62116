#pragma once
// A private X server (Xvfb) for the tests that talk to X11 directly. Any thread.
#include <string>

class VirtualDisplay {
  public:
    // Starts Xvfb with one screen of width × height × 24 on a free display number and
    // waits until it takes connections; then, unless told not to, a window manager (openbox)
    // and waits until it manages the screen.
    VirtualDisplay(int width, int height, bool windowManager = true);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    // Whether the server runs (false when Xvfb is missing or did not start).
    bool running() const { return pid_ > 0; }
    // ":N"
    const std::string& name() const { return name_; }

  private:
    void startWindowManager();
    int pid_ = -1;
    int wm_ = -1;
    std::string name_;
};
