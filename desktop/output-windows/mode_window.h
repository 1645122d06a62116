#pragma once
// The output-mode window (OptionOutPutWindow): the serial brain-state output's main switch
// and period, the report lines and their formats, the number formats, the line endings and
// pause, and the rules of one row (popupBrainChannel): for BS0..BS8 the send switch, the
// condition and its number, the rule text, the else switch and text, the number switch and
// the suffix switch and text. With it the format and help windows. The port pane opens it
// through "setOptionModeNotification". Main thread only.
#include <array>
#include <memory>

#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

class OutputModeWindow {
  public:
    static OutputModeWindow& shared();

    // Outlets of the settings.
    platform::Button* setSerialOutputON = nullptr;
    platform::PopUpButton* popupSerialOutputTiming = nullptr;
    platform::Button* setOptionOutputSendRawdata = nullptr;
    platform::Button* setOptionOutputSendCoherence = nullptr;
    platform::Button* setOptionOutputSendLRCoherence = nullptr;
    platform::Button* setOptionOutput64 = nullptr;
    std::array<platform::Button*, 4> setOptionOutputFormat{};       // formats 1..4
    std::array<platform::Button*, 2> setOptionBrainRhythmFormat{};  // formats 1..2
    platform::Button* setSendNumberOnly63 = nullptr;
    platform::Button* setSendNumberOnly255 = nullptr;
    platform::PopUpButton* popupBrainChannel = nullptr;
    platform::TextField* OptionOutputDelayTimeStr = nullptr;
    platform::Button* setReturnChar = nullptr;
    platform::Button* setNewLineChar = nullptr;
    // Outlets of the rules, one per brain state.
    std::array<platform::Button*, 9> setOptionOutputSendBS{};
    std::array<platform::PopUpButton*, 9> popupBSCondition{};
    std::array<platform::TextField*, 9> OptionOutputSendBSInt{};
    std::array<platform::TextField*, 9> OptionOutputSendBSStr{};
    std::array<platform::Button*, 9> setOptionOutputXSendBS{};
    std::array<platform::TextField*, 9> OptionOutputSendBSXStr{};
    std::array<platform::Button*, 9> setNumberOutputXSendBS{};
    std::array<platform::Button*, 9> setOptionOutputXXSendBS{};
    std::array<platform::TextField*, 9> OptionOutputXXSendBSStr{};

    platform::Window& OptionOutPutWindow();
    platform::Window& FormatWindow();
    platform::Window& HelpWindow();
    // Shows the settings and the edited row's rules.
    void refresh();

  private:
    OutputModeWindow();
    void buildSettings(platform::View& v, double top);
    void buildRules(platform::View& v, double top);
    std::unique_ptr<platform::Window> window_, format_, help_;
};

// Connects the window to the output-mode and rule setters and registers it as the
// interface "OptionOutPutWindow". Main thread, at launch.
void installOutputModeWindow();
