#pragma once
// The output-port window (OptionPortWindow): speed, data bits, parity and CTS flow control
// of the external output port being edited (OptionPortWindowNumber 1..3), one port at a
// time. The port pane opens it for a port through "setOptionPort1Notification" ..
// "setOptionPort3Notification". Main thread only.
#include <memory>

#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

class OutputPortWindow {
  public:
    static OutputPortWindow& shared();

    // Outlets.
    platform::PopUpButton* popupOutportBPS = nullptr;
    platform::Button* setOptionOutputData6bit = nullptr;
    platform::Button* setOptionOutputData7bit = nullptr;
    platform::Button* setOptionOutputData8bit = nullptr;
    platform::Button* setOptionOutputNoParity = nullptr;
    platform::Button* setOptionOutputOddParity = nullptr;
    platform::Button* setOptionOutputEvenParity = nullptr;
    platform::Button* setOptionOutputCTSflowOFF = nullptr;
    platform::Button* setOptionOutputCTSflowON = nullptr;
    platform::TextField* portTitle = nullptr;

    platform::Window& OptionPortWindow();
    // Shows the edited port's settings (one box of each group ticked).
    void refresh();

  private:
    OutputPortWindow();
    std::unique_ptr<platform::Window> window_;
};

// Connects the window to the port setters and registers it as the interface
// "OptionPortWindow" (loading it edits port 1). Main thread, at launch.
void installOutputPortWindow();
