// The interfaces "EnterText" (the transport panel) and "SetPort" (the port pane): their
// control models, outlets and actions, and registerTransportInterfaces().
#include <mutex>

#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/transport/AMshowMS.h"
#include "desktop/transport/BluetoothExplorerWindow.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/interface.h"

using platform::Button;
using platform::ButtonType;
using platform::Control;
using platform::LevelIndicator;
using platform::Matrix;
using platform::NSMakeRect;
using platform::PopUpButton;
using platform::Slider;
using platform::Stepper;
using platform::TextField;
using platform::View;

namespace {

// Places controls in rows from the top of a view, within a column from `left` to `right`;
// a control that does not fit the rest of its row starts the next one.
class Layout {
  public:
    Layout(View& root, double right, double top, double left = 0)
        : root_(root), left_(left + 10), right_(right), y_(top - 28), x_(left + 10) {}
    void newRow(double height = 26) {
        y_ -= height;
        x_ = left_;
    }
    template <class T, class... Args>
    T* add(double w, Args&&... args) {
        fit(w);
        auto* v = root_.add<T>(NSMakeRect(x_, y_, w, 22), std::forward<Args>(args)...);
        x_ += w + 6;
        return v;
    }
    TextField* label(double w, std::string text) {
        fit(w);
        auto* v = static_cast<TextField*>(
            root_.addSubview(TextField::label(NSMakeRect(x_, y_, w, 22), std::move(text))));
        x_ += w + 6;
        return v;
    }
    TextField* field(double w) { return add<TextField>(w, std::string(), false); }

  private:
    void fit(double w) {
        if (x_ > left_ && x_ + w > right_ - 10) newRow();
    }
    View& root_;
    double left_;
    double right_;
    double y_;
    double x_;
};

template <class Owner>
Button* button(Layout& layout, double w, const char* title, Owner* owner, void (Owner::*action)(Control*),
               ButtonType type = ButtonType::MomentaryPush) {
    auto* b = layout.add<Button>(w, title, type);
    b->setAction(owner, action);
    return b;
}

// The device row reads the same for the live device and for the opened recording.
void deviceRow(Layout& l, TextField*& bluetooth, TextField*& sampling, TextField*& samplingNumber,
               TextField*& hz, TextField*& cutoff, TextField*& cutoffNumber, TextField*& hz2) {
    bluetooth = l.label(70, "Bluetooth:");
    sampling = l.label(60, "Sampling");
    samplingNumber = l.field(50);
    hz = l.label(20, "Hz");
    cutoff = l.label(50, "Cut-off");
    cutoffNumber = l.field(40);
    hz2 = l.label(20, "Hz");
}

void buildTransportPanel(TypeTextHere& p) {
    p.view = std::make_unique<View>(NSMakeRect(0, 0, 640, 620));
    Layout l(*p.view, 640, 620);
    // Transport controls.
    p.setGotoBeginningButton = button(l, 40, "|<", &p, &TypeTextHere::selectsetGotoBeginning);
    p.setRecButton = button(l, 40, "?", &p, &TypeTextHere::selectsetRec, ButtonType::PushOnPushOff);
    p.setPlayButton = button(l, 40, "?", &p, &TypeTextHere::selectsetPlay, ButtonType::PushOnPushOff);
    p.setPauseButton = button(l, 40, "?", &p, &TypeTextHere::selectsetPause, ButtonType::PushOnPushOff);
    p.setLoopModeButton = button(l, 40, "?", &p, &TypeTextHere::selectsetLoopMode, ButtonType::PushOnPushOff);
    p.CurrentText = l.label(90, ": Current");
    // Named after their outlets, so scripts driving the screen can find them.
    p.setGotoBeginningButton->setIdentifier("setGotoBeginning");
    p.setRecButton->setIdentifier("setRec");
    p.setPlayButton->setIdentifier("setPlay");
    p.setPauseButton->setIdentifier("setPause");
    p.setLoopModeButton->setIdentifier("setLoopMode");
    p.CurrentText->setIdentifier("CurrentText");
    l.newRow();
    p.setTimeSliderControl = l.add<Slider>(460, 0, 432000, 0);
    p.setTimeSliderControl->setAction(&p, &TypeTextHere::changeTimeSlider);
    p.setSetDatepickerControl = l.add<Stepper>(20, -1, 1, 1);
    p.setSetDatepickerControl->setAction(&p, &TypeTextHere::setDatepicker);
    l.newRow();
    p.setStartTimeSliderControl = l.add<Slider>(460, 0, 432000, 0);
    p.setStartTimeSliderControl->setAction(&p, &TypeTextHere::changeStartTimeSlider);
    p.setSetDatepickerStartControl = l.add<Stepper>(20, -1, 1, 1);
    p.setSetDatepickerStartControl->setAction(&p, &TypeTextHere::setDatepickerStart);
    l.newRow();
    // Dates.
    p.dataTimeTextField = l.field(200);
    p.dataTimeText2Field = l.field(200);
    l.newRow();
    p.dataTimeTextCField = l.field(200);
    p.dataTimeTextC2Field = l.field(200);
    l.newRow();
    p.displayHeredataTime = l.add<TextField>(200, "", true);
    p.displayHeredataTime->setAction([&p](Control* s) { p.sendText(TypeTextHere::kDataTime, s); });
    p.displayHeredataTime2 = l.field(200);
    l.newRow();
    // Information texts: a label and an editable display field each.
    static const char* const kLabels[TypeTextHere::kDataTime] = {
        "Current", "Max",       "Start",     "Name",      "Version",  "Channels",
        "Info",    "Comment 1", "Comment 2", "Date",      "Length",   "Name",
        "Version", "Channels",  "Info",      "Comment 1", "Comment 2"};
    for (int f = 0; f < TypeTextHere::kDataTime; ++f) {
        l.label(70, kLabels[f]);
        p.displayHere[f] = l.add<TextField>(200, "", true);
        p.displayHere[f]->setAction([&p, f](Control* s) { p.sendText(f, s); });
        if (f % 2 == 1) l.newRow();
    }
    l.newRow();
    l.label(90, "Start to end");
    p.StartToMaxTime = l.field(120);
    l.newRow();
    // Device, battery and noise group.
    deviceRow(l, p.BlueToothText, p.SamplingFText, p.SamplingFNumber, p.HzText, p.CutoffFText,
              p.CutoffFNumber, p.Hz2Text);
    l.newRow();
    p.batteryText = l.label(60, "Battery");
    p.displayHereBattery = l.field(50);
    p.batteryVText = l.label(15, "V");
    p.BatteryValue = l.add<LevelIndicator>(120, 0, 20);
    p.BatteryWarningValue = l.add<LevelIndicator>(120, 0, 20);
    p.batteryWText = l.label(50, "Warning");
    p.batteryInfoText = l.label(60, "");
    p.batteryLowGoodText = l.label(60, "");
    l.newRow();
    p.WarningValueText = l.label(80, "Warning level");
    p.WarningValueField = l.add<Slider>(120, 0, 20, 5.2);
    p.WarningValueField->setAction(&p, &TypeTextHere::sendWarningValue);
    p.displayHereWarningValue = l.field(50);
    p.WarningValueVText = l.label(15, "V");
    l.newRow();
    p.setNoiseCheckButton =
        button(l, 100, "Noise check", &p, &TypeTextHere::selectsetNoiseCheck, ButtonType::Switch);
    p.NoiseValueField = l.add<Slider>(120, 0, 1000, 0);
    p.NoiseValueField->setAction(&p, &TypeTextHere::sendNoiseValue);
    p.displayHereNoiseValue = l.field(60);
    p.NoiseValue = l.add<LevelIndicator>(120, 0, 1000);
    p.NoiseOKnotOKText = l.label(60, "");
    l.newRow();
    // Device fields of the opened recording.
    deviceRow(l, p.BlueToothOpenText, p.SamplingFOpenText, p.SamplingFNumberOpen, p.HzOpenText,
              p.CutoffFOpenText, p.CutoffFNumberOpen, p.Hz2OpenText);
    p.awakeFromNib();
}

Matrix* radioMatrix(View& root, double x, double y,
                    std::initializer_list<std::pair<int, const char*>> cells) {
    auto* m = root.add<Matrix>(NSMakeRect(x, y, 120, 20.0 * static_cast<double>(cells.size())),
                               static_cast<int>(cells.size()), 1);
    int row = 0;
    for (const auto& [tag, title] : cells) {
        Button* cell = m->cellAtRow(row++, 0);
        cell->setTag(tag);
        cell->setTitle(title);
    }
    return m;
}

void buildPortPane(SetPortView& p) {
    // Two columns: the device and the acquisition ports at the left, the external output
    // ports and the serial-output rules at the right; the pane fits a 1280 x 800 screen.
    constexpr double kWidth = 1060, kHeight = 600, kSplit = 620;
    p.view = std::make_unique<View>(NSMakeRect(0, 0, kWidth, kHeight));
    View& root = *p.view;
    // Device type, output device, channel configuration, sampling mode.
    p.setDeviceSelect_ = radioMatrix(root, 10, kHeight - 100,
                                     {{0, "Bluetooth"}, {1, "USB serial"}, {2, "115200"}, {3, "230400"}});
    p.setDeviceSelect_->setAction(&p, &SetPortView::DeviceSelect);
    p.setOutDeviceSelect_ =
        radioMatrix(root, 140, kHeight - 100, {{0, "Out 0"}, {1, "Out 1"}, {2, "Out 2"}, {3, "Out 3"}});
    p.setOutDeviceSelect_->setAction(&p, &SetPortView::OutDeviceSelect);
    p.setDeviceConfigSelect_ =
        radioMatrix(root, 270, kHeight - 100, {{0, "1 CH"}, {1, "2 CH"}, {2, "3 CH"}, {3, "4 CH"}});
    p.setDeviceConfigSelect_->setAction(&p, &SetPortView::DeviceConfigSelect);
    p.setDeviceSelect_->setIdentifier("setDeviceSelect");
    p.setDeviceConfigSelect_->setIdentifier("setDeviceConfigSelect");
    p.setsamplingF_ = radioMatrix(root, 400, kHeight - 230,
                                  {{0, "128"},
                                   {1, "256"},
                                   {2, "512"},
                                   {3, "1024"},
                                   {4, "120"},
                                   {5, "240"},
                                   {6, "480"},
                                   {7, "960"},
                                   {8, "1200"},
                                   {9, "1440"},
                                   {10, "1920"}});
    p.setsamplingF_->setAction(&p, &SetPortView::samplingF);
    Layout l(root, kSplit, kHeight - 100);
    // Acquisition ports.
    p.popupBxeloP = l.add<PopUpButton>(160);
    p.popupBxeloP->setAction(&p, &SetPortView::selectBxeloP);
    p.setonSerialX_ = button(l, 40, "ON", &p, &SetPortView::onSerialX);
    p.setoffSerialX_ = button(l, 40, "OFF", &p, &SetPortView::offSerialX);
    p.CHON[0] = l.label(40, "ON");
    p.CHOFF[0] = l.label(40, "OFF");
    l.newRow();
    void (SetPortView::*xeloActions[4])(Control*) = {&SetPortView::selectXelo1P, &SetPortView::selectXelo2P,
                                                     &SetPortView::selectXelo3P, &SetPortView::selectXelo4P};
    platform::Button** on[4] = {&p.setonSerialX_, &p.setonSerial2X_, &p.setonSerial3X_, &p.setonSerial4X_};
    platform::Button** off[4] = {&p.setoffSerialX_, &p.setoffSerial2X_, &p.setoffSerial3X_,
                                 &p.setoffSerial4X_};
    void (SetPortView::*onActions[4])(Control*) = {&SetPortView::onSerialX, &SetPortView::onSerial2X,
                                                   &SetPortView::onSerial3X, &SetPortView::onSerial4X};
    void (SetPortView::*offActions[4])(Control*) = {&SetPortView::offSerialX, &SetPortView::offSerial2X,
                                                    &SetPortView::offSerial3X, &SetPortView::offSerial4X};
    for (int n = 0; n < 4; ++n) {
        p.popupXeloP[n] = l.add<PopUpButton>(160);
        p.popupXeloP[n]->setAction(&p, xeloActions[n]);
        if (n > 0) {
            *on[n] = button(l, 40, "ON", &p, onActions[n]);
            *off[n] = button(l, 40, "OFF", &p, offActions[n]);
            p.CHON[n] = l.label(40, "ON");
            p.CHOFF[n] = l.label(40, "OFF");
        }
        l.newRow();
    }
    p.popupNxeloP = l.add<PopUpButton>(160);
    p.popupNxeloP->setAction(&p, &SetPortView::selectNxeloP);
    p.popupOutNPort = l.add<PopUpButton>(160);
    p.popupOutNPort->setAction(&p, &SetPortView::selectOutNPort);
    p.setGetINPortButton = button(l, 80, "List ports", &p, &SetPortView::GetINPort);
    p.setGetINPortButton->setIntValue(1);
    p.setGetOUTPortButton = button(l, 80, "Out ports", &p, &SetPortView::GetOUTPort);
    l.newRow();
    p.BluetoothDeviceSelection =
        button(l, 120, "Bluetooth device", &p, &SetPortView::BluetoothDeviceSelectionX);
    p.ShowBluetoothName = button(l, 120, "Bluetooth name", &p, &SetPortView::ShowBluetoothNameX);
    l.newRow();
    p.displayINPortHere = l.field(280);
    p.displayINPortHere->setIdentifier("displayINPortHere");
    p.displayINPortHereField2 = l.field(140);
    p.displayOUTPorFieldX = l.field(140);
    l.newRow();
    // Device notes and the cut-off group.
    p.CommentUSB = l.label(150, "USB serial device");
    p.CommentBlueTooth = l.label(150, "Bluetooth device");
    p.CommentSamplingHz = l.label(100, "Sampling Hz");
    p.CommentDefault120Hz = l.label(100, "Default 120 Hz");
    l.newRow();
    p.CommentMaxFrequency = l.label(120, "Max frequency");
    p.CommentCutoffF = l.label(80, "Cut-off");
    p.CommentCutoffFHz = l.label(40, "Hz");
    p.popupFilterHCRatio = l.add<PopUpButton>(160);
    p.popupFilterHCRatio->setAction(&p, &SetPortView::selectFilterHCRatio);
    l.newRow();
    p.CommentFHCFratio = l.label(80, "Ratio");
    p.FilterHCRatioFieldX = l.add<TextField>(60, "", true);
    p.FilterHCRatioFieldX->setAction(&p, &SetPortView::sendTextFilterHCRatioField);
    p.displayHereFilterHCRatio = l.field(60);
    p.CommentInputNumber = l.label(80, "0.1 .. 1.0");
    p.CommentrationEX = l.label(60, "");
    p.CommentDefault = l.label(60, "");
    p.cutOffFrequncyFieldX = l.add<TextField>(60, "", true);
    p.cutOffFrequncyFieldX->setAction(&p, &SetPortView::sendTextcutOffFrequncyField);
    p.displayHerecutOffFrequncy = l.field(60);
    l.newRow();
    p.popupXelochannel = l.add<PopUpButton>(200);
    // External output ports.
    Layout r(root, kWidth, kHeight, kSplit);
    void (SetPortView::*outSelect[3])(Control*) = {&SetPortView::selectOutPort, &SetPortView::selectOutPort2,
                                                   &SetPortView::selectOutPort3};
    void (SetPortView::*outOn[3])(Control*) = {&SetPortView::onSerialOutX, &SetPortView::onSerialOut2X,
                                               &SetPortView::onSerialOut3X};
    void (SetPortView::*outOff[3])(Control*) = {&SetPortView::offSerialOutX, &SetPortView::offSerialOut2X,
                                                &SetPortView::offSerialOut3X};
    void (SetPortView::*outOption[3])(Control*) = {
        &SetPortView::OptionPortSetup, &SetPortView::OptionPortSetup2, &SetPortView::OptionPortSetup3};
    void (SetPortView::*outSend[3])(Control*) = {&SetPortView::sendOutputStrP1, &SetPortView::sendOutputStrP2,
                                                 &SetPortView::sendOutputStrP3};
    void (SetPortView::*lineEnd[3])(Control*) = {
        &SetPortView::NewLneCharSelectP1, &SetPortView::NewLneCharSelectP2, &SetPortView::NewLneCharSelectP3};
    for (int n = 0; n < 3; ++n) {
        p.popupOutPorts[n] = r.add<PopUpButton>(160);
        p.popupOutPorts[n]->setAction(&p, outSelect[n]);
        p.onSerialOut[n] = button(r, 40, "ON", &p, outOn[n]);
        p.offSerialOut[n] = button(r, 40, "OFF", &p, outOff[n]);
        p.OptionPortSetupButton[n] = button(r, 60, "Option", &p, outOption[n]);
        p.setNewLneCharSelect[n] = r.add<Matrix>(80, 1, 2);
        p.setNewLneCharSelect[n]->cellAtRow(0, 0)->setTag(0);
        p.setNewLneCharSelect[n]->cellAtRow(0, 0)->setTitle("LF");
        p.setNewLneCharSelect[n]->cellAtRow(0, 1)->setTag(1);
        p.setNewLneCharSelect[n]->cellAtRow(0, 1)->setTitle("CR");
        p.setNewLneCharSelect[n]->setAction(&p, lineEnd[n]);
        r.newRow();
        p.displayOUTPortStatus[n] = r.field(220);
        p.sendOutputField[n] = r.add<TextField>(160, "", true);
        p.sendOutputField[n]->setAction(&p, outSend[n]);
        p.displayOUTPortSent[n] = r.field(150);
        p.displayINPortReceived[n] = r.field(150);
        r.newRow();
    }
    p.OptionOutputModeButton = button(r, 100, "Output mode", &p, &SetPortView::OptionOutputMode);
    p.setAutoloopInputON_ =
        button(r, 120, "Auto loop input", &p, &SetPortView::AutoloopInputONX, ButtonType::Switch);
    p.setRadiationShowToWaterFallWindow_ =
        button(r, 160, "Radiation to waterfall", &p, &SetPortView::RadiationShowToWaterFallWindowX,
               ButtonType::Switch);
    r.newRow();
    // The serial-output half: its controls; its half wires their actions.
    p.popupBrainChannel = r.add<PopUpButton>(160);
    for (const char* title : {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2", "CH 3 & CH 4", "CH 1 & CH 3",
                              "CH 2 & CH 4", "CH 1 & CH 4", "CH 2 & CH 3", "Row 11", "Row 12"})
        p.popupBrainChannel->addItemWithTitle(title);
    p.setSerialOutputON = r.add<Button>(60, "ON", ButtonType::Switch);
    p.setReturnChar = r.add<Button>(40, "CR", ButtonType::Switch);
    p.setNewLineChar = r.add<Button>(40, "LF", ButtonType::Switch);
    p.popupSerialOutputTiming = r.add<PopUpButton>(90);
    r.newRow();
    for (int s = 0; s < 9; ++s) {
        p.setOptionOutputSendBS[s] = r.add<Button>(50, "BS" + std::to_string(s), ButtonType::Switch);
        p.OptionOutputSendBSStr[s] = r.add<TextField>(180, "", true);
        p.OptionOutputSendBSInt[s] = r.add<TextField>(40, "", true);
        p.popupBSCondition[s] = r.add<PopUpButton>(80);
        r.newRow(22);
    }
    p.setFrontButton = r.add<Button>(50, "Front");
    p.setLeftButton = r.add<Button>(50, "Left");
    p.setRightButton = r.add<Button>(50, "Right");
    p.setBackButton = r.add<Button>(50, "Back");
    p.setFlyButton = r.add<Button>(50, "Fly");
    p.openLS = r.add<Button>(80, "Rules");
    if (auto& connect = SetPortView::serialOutputHalf().connect) connect(p);
    p.awakeFromNib();
}

}  // namespace

void registerTransportInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add<TypeTextHere>("EnterText", [](TypeTextHere& p) { buildTransportPanel(p); });
    registry.add<SetPortView>("SetPort", [](SetPortView& p) { buildPortPane(p); });
    AMshowMS::registerInterface();
    registerBluetoothInterfaces();  // the pane's Bluetooth buttons open these
}

std::unique_ptr<TypeTextHere> TypeTextHere::loadInterface() {
    auto panel = std::make_unique<TypeTextHere>();
    if (!platform::loadNibNamed("EnterText", *panel)) return nullptr;
    return panel;
}

std::unique_ptr<SetPortView> SetPortView::loadInterface() {
    auto pane = std::make_unique<SetPortView>();
    if (!platform::loadNibNamed("SetPort", *pane)) return nullptr;
    return pane;
}
