#pragma once
// The nine command rules BS0..BS8 of one row, as both the motion-command panel and the port
// pane's own command rows edit them: per rule a send switch (switched on, it sends the
// rule's text on port 2 once), the text, a number and a condition code. The values live in
// process-wide tables [state][row]; which row is edited is the window's row setting. A
// window's controls, where it has them, show what is set. Main thread.
#include <array>
#include <atomic>

#include "desktop/output/globals.h"
#include "platform/appkit/controls.h"

// Where one family of rules is kept.
struct RuleTable {
    std::atomic<int>& (*sendOn)(int state, int row);
    SharedText& (*text)(int state, int row);
    std::atomic<int>& (*number)(int state, int row);
    std::atomic<int>& (*condition)(int state, int row);
    // The row edited; -1 when the row setting names none.
    int (*editedRow)();
};
// The motion-command panel's rules (entries by brainChannelPXZ) and the port pane's rows
// (by brainChannelPX).
extern const RuleTable kMotionRuleTable;
extern const RuleTable kPaneRuleTable;

class RuleRows {
  public:
    explicit RuleRows(const RuleTable& table) : table_(table) {}

    // Rule n = 0..8 of the edited row; nothing (or 0) for another n or no row.
    void setOptionOutputSendBS(int n, int value);  // when on, sends the rule's text once
    void OptionOutputSendBS(int n, platform::Control* sender);
    int getOptionOutputSendBS(int n);
    void sendBSStr(int n, platform::Control* sender);  // the first 511 bytes
    void sendBSInt(int n, platform::Control* sender);
    void setpopupBSCondition(int n, int code);
    void selectpopupBSCondition(int n, platform::Control* sender);
    int getpopupBSCondition(int n);

    // ---- Controls (null where the window has none) ---------------------------------------
    std::array<platform::Button*, kBrainStates> setOptionOutputSendBS_{};
    std::array<platform::TextField*, kBrainStates> OptionOutputSendBSStr{};
    std::array<platform::TextField*, kBrainStates> OptionOutputSendBSInt{};
    std::array<platform::PopUpButton*, kBrainStates> popupBSCondition{};

  protected:
    // Row `row` (already the edited one) on the controls; its switched-on rules send their
    // texts again.
    void showRuleRow(int row);

  private:
    const RuleTable& table_;
};
