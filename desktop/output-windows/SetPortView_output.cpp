// [serial-output half] of the port pane: nine command rows per row 0..11 for port 2,
// whose switches send their texts once; the other settings are only stored and shown.
// The direction buttons send fixed commands; "Rules" opens the motion-command panel.
#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/output-windows/motion_panel.h"
#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/control_values.h"
#include "desktop/output/globals.h"
#include "desktop/transport/SetPortView.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"

using platform::logf;

using namespace controlvalues;

namespace {

void sendToPort2(const std::string& text) { AMSerialPort::sharedAMSerialPort().sendSerialOutSLBS(text); }

void applyPaneDefaults() {
    static constexpr int kNumbers[kBrainStates] = {50, 13, 13, 5, 5, 5, 5, 5, 5};
    static constexpr const char* kTexts[kBrainStates] = {"AHB, ALB",           "AHB, ALB",
                                                         "AHC50000, AHD50000", "AHB50000, AHC50000, AHD50000",
                                                         "AHF50000",           "AHB50000, AHC50000, AHD50000",
                                                         "AHF50000, AHB50000", "AHC50000, AHD50000",
                                                         "AHB, AHC, AHD"};
    for (int n = 0; n < kBrainStates; ++n)
        for (int r = 0; r < kOutputRows; ++r) {
            OptionOutputSendBSPX[n][r] = 0;
            OptionOutputSendBSPPXstr[n][r].store(kTexts[n]);
            OptionOutputSendBSPPXint[n][r] = kNumbers[n];
            BSConditionPX[n][r] = n == 0 ? 2 : 0;
        }
}

void showPaneSettings(SetPortView& p) {
    p.setSerialOutputON(SerialOutPX);
    p.setReturnChar(setReturnCharPX);
    p.setNewLineChar(setNewLineCharPX);
    p.setpopupSerialOutputTiming(SerialOutTimingPX);
    p.setpopupBrainChannel(brainChannelPX);
}

void connectPane(SetPortView& p) {
    using V = SetPortView;
    if (p.popupSerialOutputTiming && p.popupSerialOutputTiming->numberOfItems() == 0)
        for (const char* title : kMotionPeriodTitles) p.popupSerialOutputTiming->addItemWithTitle(title);
    if (p.popupBrainChannel) p.popupBrainChannel->setAction(&p, &V::selectpopupBrainChannel);
    if (p.popupSerialOutputTiming)
        p.popupSerialOutputTiming->setAction(&p, &V::selectpopupSerialOutputTiming);
    if (p.setSerialOutputON_) p.setSerialOutputON_->setAction(&p, &V::SerialOutputON);
    if (p.setReturnChar_) p.setReturnChar_->setAction(&p, &V::sendReturnChar);
    if (p.setNewLineChar_) p.setNewLineChar_->setAction(&p, &V::sendNewLineChar);
    for (int n = 0; n < kBrainStates; ++n) {
        V* pane = &p;
        if (auto* b = p.setOptionOutputSendBS_[n]) {
            b->setIdentifier("setOptionOutputSendBS" + std::to_string(n));
            b->setAction([pane, n](platform::Control* s) { pane->OptionOutputSendBS(n, s); });
        }
        if (auto* f = p.OptionOutputSendBSStr[n])
            f->setAction([pane, n](platform::Control* s) { pane->sendBSStr(n, s); });
        if (auto* f = p.OptionOutputSendBSInt[n])
            f->setAction([pane, n](platform::Control* s) { pane->sendBSInt(n, s); });
        if (auto* c = p.popupBSCondition[n]) {
            if (c->numberOfItems() == 0)
                for (const char* title : kPaneConditionTitles) c->addItemWithTitle(title);
            c->setAction([pane, n](platform::Control* s) { pane->selectpopupBSCondition(n, s); });
        }
    }
    if (p.setFrontButton_) p.setFrontButton_->setAction(&p, &V::FrontButton);
    if (p.setLeftButton_) p.setLeftButton_->setAction(&p, &V::LeftButton);
    if (p.setRightButton_) p.setRightButton_->setAction(&p, &V::RightButton);
    if (p.setBackButton_) p.setBackButton_->setAction(&p, &V::BackButton);
    if (p.setFlyButton_) p.setFlyButton_->setAction(&p, &V::FlyButton);
    if (p.openLS) p.openLS->setAction(&p, &V::OpenLS);
}

}  // namespace

void installPortPaneOutput() {
    auto& half = SetPortView::serialOutputHalf();
    half.applyDefaults = applyPaneDefaults;
    half.showSettings = showPaneSettings;
    half.connect = connectPane;
}

// [rule rows] ----------------------------------------------------------------------------

void SetPortView::setpopupBrainChannel(int row) {
    logf("setpopupBrainChannel set portwiew %d\n", row);
    if (row < 0 || row >= kOutputRows) return;
    brainChannelPX = row;
    select(popupBrainChannel, row);
    showRuleRow(row);
}
void SetPortView::selectpopupBrainChannel(platform::Control* sender) {
    setpopupBrainChannel(indexOf(sender));
}

// [shared switches] ----------------------------------------------------------------------

void SetPortView::setSerialOutputON(int on) {
    SerialOutPX = on != 0 ? 1 : 0;
    show(setSerialOutputON_, SerialOutPX);
    logf("setSerialOutputON state %d SerialOutPX%d\n", SerialOutPX.load(), SerialOutPX.load());
}
void SetPortView::SerialOutputON(platform::Control* sender) { setSerialOutputON(intOf(sender)); }
int SetPortView::getSerialOutputON() { return setSerialOutputON_ ? setSerialOutputON_->state() : 0; }

void SetPortView::setReturnChar(int on) {
    show(setReturnChar_, on);
    setReturnCharPX = on;
    logf("setReturnChar = %d \n", on);
}
void SetPortView::sendReturnChar(platform::Control* sender) { setReturnChar(intOf(sender)); }
int SetPortView::getReturnChar() { return setReturnCharPX.load(); }

void SetPortView::setNewLineChar(int on) {
    show(setNewLineChar_, on);
    setNewLineCharPX = on;
    logf("setNewLineChar = %d \n", on);
}
void SetPortView::sendNewLineChar(platform::Control* sender) { setNewLineChar(intOf(sender)); }
int SetPortView::getNewLineChar() { return setNewLineCharPX.load(); }

void SetPortView::setpopupSerialOutputTiming(int index) {
    SerialOutTimingPX = index;
    select(popupSerialOutputTiming, index);
    logf("setpopupSerialOutputTiming %d\n", index);
}
void SetPortView::selectpopupSerialOutputTiming(platform::Control* sender) {
    setpopupSerialOutputTiming(indexOf(sender));
}
int SetPortView::getSerialOutputTiming() { return SerialOutTimingPX.load(); }

void SetPortView::setSetAllOutputOFFSetup(int) {
    for (int n = 0; n < kBrainStates; ++n) setOptionOutputSendBS(n, 0);
    setSerialOutputON(0);
}
void SetPortView::SetAllOutputOFFSetup(platform::Control*) { setSetAllOutputOFFSetup(0); }

// [port 2 commands and panel] ------------------------------------------------------------

void SetPortView::setFrontButton(int) { sendToPort2("AHB50000"); }
void SetPortView::setLeftButton(int) { sendToPort2("AHC50000"); }
void SetPortView::setRightButton(int) { sendToPort2("AHD50000"); }
void SetPortView::setBackButton(int) { sendToPort2("AHE50000"); }
void SetPortView::setFlyButton(int) { sendToPort2("AHF50000"); }

void SetPortView::OpenLS(platform::Control*) { platform::loadNibNamed("VUdedadazeve"); }

void SetPortView::putStrToOutPort2(const std::string& text) { Output2SendTextStr.store(text); }

std::string SetPortView::outputCFStringFromC(const char* text) {
    return VUdedadazeveAppController::outputCFStringFromC(text);
}
std::string SetPortView::outputCFStringFromNSString(const std::string& text) {
    return VUdedadazeveAppController::outputCFStringFromNSString(text);
}
