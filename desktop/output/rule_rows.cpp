#include "desktop/output/rule_rows.h"

#include <cstdlib>
#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/output/control_values.h"

using namespace controlvalues;

namespace {

bool validState(int n) { return n >= 0 && n < kBrainStates; }

int rowWithin(int row, int rows) { return row >= 0 && row < rows ? row : -1; }

}  // namespace

const RuleTable kMotionRuleTable{
    [](int n, int r) -> std::atomic<int>& { return OptionOutputSendBSPXZ[n][r]; },
    [](int n, int r) -> SharedText& { return OptionOutputSendBSPPXstrZ[n][r]; },
    [](int n, int r) -> std::atomic<int>& { return OptionOutputSendBSPPXintZ[n][r]; },
    [](int n, int r) -> std::atomic<int>& { return BSConditionPXZ[n][r]; },
    [] { return rowWithin(brainChannelPXZ.load(), kMotionChannels); },
};

const RuleTable kPaneRuleTable{
    [](int n, int r) -> std::atomic<int>& { return OptionOutputSendBSPX[n][r]; },
    [](int n, int r) -> SharedText& { return OptionOutputSendBSPPXstr[n][r]; },
    [](int n, int r) -> std::atomic<int>& { return OptionOutputSendBSPPXint[n][r]; },
    [](int n, int r) -> std::atomic<int>& { return BSConditionPX[n][r]; },
    [] { return rowWithin(brainChannelPX.load(), kOutputRows); },
};

void RuleRows::setOptionOutputSendBS(int n, int value) {
    const int row = table_.editedRow();
    if (!validState(n) || row < 0) return;
    table_.sendOn(n, row) = value;
    show(setOptionOutputSendBS_[size_t(n)], value);
    if (value != 0) AMSerialPort::sharedAMSerialPort().sendSerialOutSLBS(table_.text(n, row).get());
}
void RuleRows::OptionOutputSendBS(int n, platform::Control* sender) {
    setOptionOutputSendBS(n, intOf(sender));
}
int RuleRows::getOptionOutputSendBS(int n) {
    const int row = table_.editedRow();
    return validState(n) && row >= 0 ? table_.sendOn(n, row).load() : 0;
}

void RuleRows::sendBSStr(int n, platform::Control* sender) {
    const int row = table_.editedRow();
    if (!validState(n) || row < 0 || !sender) return;
    std::string text = sender->stringValue().c_str();  // up to a zero byte, as a C string
    if (text.size() > kMaxOutputTextBytes) text.resize(kMaxOutputTextBytes);
    if (auto* f = OptionOutputSendBSStr[size_t(n)]) f->setStringValue(text);
    table_.text(n, row).store(text);
}

void RuleRows::sendBSInt(int n, platform::Control* sender) {
    const int row = table_.editedRow();
    if (!validState(n) || row < 0 || !sender) return;
    if (auto* f = OptionOutputSendBSInt[size_t(n)]) f->setStringValue(sender->stringValue());
    // The number as typed; the motion rules' peak-stability test takes it within its samples.
    table_.number(n, row) = static_cast<int>(std::strtol(sender->stringValue().c_str(), nullptr, 10));
}

void RuleRows::setpopupBSCondition(int n, int code) {
    const int row = table_.editedRow();
    if (!validState(n) || row < 0) return;
    table_.condition(n, row) = code;
    select(popupBSCondition[size_t(n)], code);
}
void RuleRows::selectpopupBSCondition(int n, platform::Control* sender) {
    setpopupBSCondition(n, indexOf(sender));
}
int RuleRows::getpopupBSCondition(int n) {
    const int row = table_.editedRow();
    return validState(n) && row >= 0 ? table_.condition(n, row).load() : 0;
}

void RuleRows::showRuleRow(int row) {
    for (int n = 0; n < kBrainStates; ++n) setOptionOutputSendBS(n, table_.sendOn(n, row));
    for (int n = 0; n < kBrainStates; ++n) {
        if (auto* f = OptionOutputSendBSStr[size_t(n)]) f->setStringValue(table_.text(n, row).get());
        if (auto* f = OptionOutputSendBSInt[size_t(n)])
            f->setStringValue(std::to_string(table_.number(n, row).load()));
    }
    for (int n = 0; n < kBrainStates; ++n) setpopupBSCondition(n, table_.condition(n, row));
}
