// The interfaces "EnterText" (the transport panel), "SetPort" (the port pane) and "SetExPort"
// (the external output ports alone): their control models, outlets and actions, and
// registerTransportInterfaces().
#include <algorithm>
#include <iterator>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/acquisition/serial_layer.h"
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
    // The bottom of the current row.
    double row() const { return y_; }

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

// The layouts place rows from the top of a pane taller than they need; this moves the
// controls down to the bottom margin and cuts the pane, and the plain views and tab views
// holding them, to fit. Holders sit at their parent's origin.
bool holds(const View& v) {
    return v.kind() == platform::ViewKind::Plain || v.kind() == platform::ViewKind::TabView;
}

double lowestControl(const View& holder) {
    double lowest = holder.frame().size.height;
    for (const auto& sub : holder.subviews())
        lowest = std::min(lowest, holds(*sub) ? lowestControl(*sub) : sub->frame().origin.y);
    return lowest;
}

void cutBy(View& holder, double cut) {
    const platform::Size size = holder.frame().size;
    holder.setFrameSize({size.width, size.height - cut});
    for (const auto& sub : holder.subviews()) {
        if (holds(*sub)) {
            cutBy(*sub, cut);
        } else {
            const platform::Point at = sub->frame().origin;
            sub->setFrameOrigin({at.x, at.y - cut});
        }
    }
}

void fitToContent(View& pane) {
    constexpr double kMargin = 10;
    cutBy(pane, lowestControl(pane) - kMargin);
}

// How the transport buttons are drawn. Their titles are one-character state texts ("?"
// idle, ">" lit, ":" paused, "-" looping; the tick's " " blanks Pause); on screen each
// button shows its symbol whatever the state text, and the lit state by the button's
// on state. The blank stays blank.
struct TransportSymbol {
    const char* identifier;
    const char* symbol;
};
constexpr TransportSymbol kTransportSymbols[] = {
    {"setGotoBeginning", "▮◀"}, {"setRec", "●"}, {"setPlay", "▶"}, {"setPause", "❚❚"}, {"setLoopMode", "↻"},
};
static_assert(std::size(kTransportSymbols) == 5, "one symbol per transport button");

void showTransportSymbol(Button& b) {
    for (const TransportSymbol& t : kTransportSymbols)
        if (b.identifier() == t.identifier) {
            std::vector<std::pair<std::string, std::string>> shown;
            for (const char* title : {"|<", "?", ">", ":", "-"}) shown.emplace_back(title, t.symbol);
            b.setShownTitles(std::move(shown));
        }
}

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
    // Narrow enough to sit beside the port pane on a 1024 x 768 screen; cut to its
    // content at the end.
    constexpr double kWidth = 440, kTall = 1000;
    constexpr double kLabel = 70, kField = 130;  // two labelled fields a row
    p.view = std::make_unique<View>(NSMakeRect(0, 0, kWidth, kTall));
    Layout l(*p.view, kWidth, kTall);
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
    for (Button* b :
         {p.setGotoBeginningButton, p.setRecButton, p.setPlayButton, p.setPauseButton, p.setLoopModeButton})
        showTransportSymbol(*b);
    l.newRow();
    p.setTimeSliderControl = l.add<Slider>(384, 0, 432000, 0);
    p.setTimeSliderControl->setAction(&p, &TypeTextHere::changeTimeSlider);
    p.setSetDatepickerControl = l.add<Stepper>(20, -1, 1, 1);
    p.setSetDatepickerControl->setAction(&p, &TypeTextHere::setDatepicker);
    l.newRow();
    p.setStartTimeSliderControl = l.add<Slider>(384, 0, 432000, 0);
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
        l.label(kLabel, kLabels[f]);
        p.displayHere[f] = l.add<TextField>(kField, "", true);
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
    p.BatteryValue = l.add<LevelIndicator>(90, 0, 20);
    p.BatteryWarningValue = l.add<LevelIndicator>(90, 0, 20);
    p.batteryWText = l.label(55, "Warning");
    l.newRow();
    p.WarningValueText = l.label(90, "Warning level");
    p.WarningValueField = l.add<Slider>(140, 0, 20, 5.2);
    p.WarningValueField->setAction(&p, &TypeTextHere::sendWarningValue);
    p.displayHereWarningValue = l.field(50);
    p.displayHereWarningValue->setFloatValue(p.WarningValueField->floatValue());  // shown before a move
    p.WarningValueVText = l.label(15, "V");
    p.batteryInfoText = l.label(45, "");
    p.batteryLowGoodText = l.label(45, "");
    l.newRow();
    p.setNoiseCheckButton =
        button(l, 100, "Noise check", &p, &TypeTextHere::selectsetNoiseCheck, ButtonType::Switch);
    p.NoiseValueField = l.add<Slider>(100, 0, 1000, 0);
    p.NoiseValueField->setAction(&p, &TypeTextHere::sendNoiseValue);
    p.displayHereNoiseValue = l.field(50);
    p.displayHereNoiseValue->setFloatValue(p.NoiseValueField->floatValue());
    p.NoiseValue = l.add<LevelIndicator>(90, 0, 1000);
    p.NoiseOKnotOKText = l.label(50, "");
    l.newRow();
    // Device fields of the opened recording.
    deviceRow(l, p.BlueToothOpenText, p.SamplingFOpenText, p.SamplingFNumberOpen, p.HzOpenText,
              p.CutoffFOpenText, p.CutoffFNumberOpen, p.Hz2OpenText);
    fitToContent(*p.view);
    p.awakeFromNib();
}

Matrix* radioMatrix(View& root, double x, double top, double width,
                    std::span<const std::pair<int, const char*>> cells) {
    const double height = 20.0 * static_cast<double>(cells.size());
    auto* m = root.add<Matrix>(NSMakeRect(x, top - height, width, height), static_cast<int>(cells.size()), 1);
    int row = 0;
    for (const auto& [tag, title] : cells) {
        Button* cell = m->cellAtRow(row++, 0);
        cell->setTag(tag);
        cell->setTitle(title);
    }
    return m;
}

Matrix* radioMatrix(View& root, double x, double top, double width,
                    std::initializer_list<std::pair<int, const char*>> cells) {
    return radioMatrix(root, x, top, width,
                       std::span<const std::pair<int, const char*>>(cells.begin(), cells.size()));
}

// The device, its type, configuration, sampling mode and cut-off, and the acquisition ports.
void buildAcquisitionPage(SetPortView& p, View& page, double width, double top) {
    // One cell per device and output device the build knows.
    const SerialLayerEdition& edition = serialLayerEdition();
    std::vector<std::pair<int, const char*>> devices, outputs;
    for (size_t tag = 0; tag < edition.devices.size(); ++tag)
        devices.emplace_back(static_cast<int>(tag), edition.devices[tag].title);
    static const char* const kOutputTitles[] = {"Out 0", "Out 1", "Out 2", "Out 3"};
    for (int tag = 0; tag < edition.outputDevices && tag < 4; ++tag)
        outputs.emplace_back(tag, kOutputTitles[tag]);
    p.setDeviceSelect_ = radioMatrix(page, 10, top, 120, devices);
    p.setDeviceSelect_->setAction(&p, &SetPortView::DeviceSelect);
    p.setOutDeviceSelect_ = radioMatrix(page, 140, top, 90, outputs);
    p.setOutDeviceSelect_->setAction(&p, &SetPortView::OutDeviceSelect);
    p.setDeviceConfigSelect_ =
        radioMatrix(page, 240, top, 80, {{0, "1 CH"}, {1, "2 CH"}, {2, "3 CH"}, {3, "4 CH"}});
    p.setDeviceConfigSelect_->setAction(&p, &SetPortView::DeviceConfigSelect);
    p.setDeviceSelect_->setIdentifier("setDeviceSelect");
    p.setDeviceConfigSelect_->setIdentifier("setDeviceConfigSelect");
    // The sampling modes in a column at the right; the port rows stay left of it.
    constexpr double kSamplingLeft = 450;
    p.setsamplingF_ = radioMatrix(page, kSamplingLeft, top, width - kSamplingLeft - 10,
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
    Layout l(page, kSamplingLeft - 10, top - 90);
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
    l.newRow();
    p.setGetOUTPortButton = button(l, 80, "Out ports", &p, &SetPortView::GetOUTPort);
    p.BluetoothDeviceSelection =
        button(l, 120, "Bluetooth device", &p, &SetPortView::BluetoothDeviceSelectionX);
    p.ShowBluetoothName = button(l, 120, "Bluetooth name", &p, &SetPortView::ShowBluetoothNameX);
    // A build without a Bluetooth link offers no way to one.
    if (!serialLayerEdition().bluetooth)
        for (Button* b : {p.BluetoothDeviceSelection, p.ShowBluetoothName}) b->setHidden(true);
    // Below the sampling column the rows take the whole width.
    Layout w(page, width, l.row() + 2);
    p.displayINPortHere = w.field(280);
    p.displayINPortHere->setIdentifier("displayINPortHere");
    p.displayINPortHereField2 = w.field(120);
    p.displayOUTPorFieldX = w.field(120);
    w.newRow();
    // Device notes and the cut-off group.
    p.CommentUSB = w.label(150, "USB serial device");
    p.CommentBlueTooth = w.label(150, "Bluetooth device");
    p.CommentSamplingHz = w.label(100, "Sampling Hz");
    p.CommentDefault120Hz = w.label(100, "Default 120 Hz");
    w.newRow();
    p.CommentMaxFrequency = w.label(120, "Max frequency");
    p.CommentCutoffF = w.label(80, "Cut-off");
    p.CommentCutoffFHz = w.label(40, "Hz");
    p.popupFilterHCRatio = w.add<PopUpButton>(160);
    p.popupFilterHCRatio->setAction(&p, &SetPortView::selectFilterHCRatio);
    w.newRow();
    p.CommentFHCFratio = w.label(80, "Ratio");
    p.FilterHCRatioFieldX = w.add<TextField>(60, "", true);
    p.FilterHCRatioFieldX->setAction(&p, &SetPortView::sendTextFilterHCRatioField);
    p.displayHereFilterHCRatio = w.field(60);
    p.CommentInputNumber = w.label(70, "0.1 .. 1.0");
    p.CommentrationEX = w.label(50, "");
    p.CommentDefault = w.label(50, "");
    p.cutOffFrequncyFieldX = w.add<TextField>(60, "", true);
    p.cutOffFrequncyFieldX->setAction(&p, &SetPortView::sendTextcutOffFrequncyField);
    p.displayHerecutOffFrequncy = w.field(60);
    w.newRow();
    p.popupXelochannel = w.add<PopUpButton>(200);
}

// The rows of the three external output ports: port, on, off, option, line end; then the
// port's state, a text to send, the text sent and the line received. Named: each port's rows
// start with its name.
void buildExternalPortRows(SetPortView& p, Layout& r, bool named) {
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
        if (named) r.label(100, "Output port " + std::to_string(n + 1));
        p.popupOutPorts[n] = r.add<PopUpButton>(160);
        p.popupOutPorts[n]->setAction(&p, outSelect[n]);
        p.onSerialOut[n] = button(r, 40, "ON", &p, outOn[n]);
        p.offSerialOut[n] = button(r, 40, "OFF", &p, outOff[n]);
        p.OptionPortSetupButton[n] = button(r, 60, "Option", &p, outOption[n]);
        p.setNewLneCharSelect[n] = r.add<Matrix>(90, 1, 2);
        p.setNewLneCharSelect[n]->cellAtRow(0, 0)->setTag(0);
        p.setNewLneCharSelect[n]->cellAtRow(0, 0)->setTitle("LF");
        p.setNewLneCharSelect[n]->cellAtRow(0, 1)->setTag(1);
        p.setNewLneCharSelect[n]->cellAtRow(0, 1)->setTitle("CR");
        p.setNewLneCharSelect[n]->setAction(&p, lineEnd[n]);
        r.newRow();
        p.displayOUTPortStatus[n] = r.field(200);
        p.sendOutputField[n] = r.add<TextField>(120, "", true);
        p.sendOutputField[n]->setAction(&p, outSend[n]);
        p.displayOUTPortSent[n] = r.field(100);
        p.displayINPortReceived[n] = r.field(100);
        r.newRow();
    }
}

// The external output ports and the serial-output rules.
void buildOutputPage(SetPortView& p, View& page, double width, double top) {
    Layout r(page, width, top);
    buildExternalPortRows(p, r, false);
    p.OptionOutputModeButton = button(r, 100, "Output mode", &p, &SetPortView::OptionOutputMode);
    p.setAutoloopInputON_ =
        button(r, 130, "Auto loop input", &p, &SetPortView::AutoloopInputONX, ButtonType::Switch);
    p.setRadiationShowToWaterFallWindow_ =
        button(r, 170, "Radiation to waterfall", &p, &SetPortView::RadiationShowToWaterFallWindowX,
               ButtonType::Switch);
    r.newRow();
    // The serial-output half: its controls; its half wires their actions.
    p.popupBrainChannel = r.add<PopUpButton>(140);
    for (const char* title : {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2", "CH 3 & CH 4", "CH 1 & CH 3",
                              "CH 2 & CH 4", "CH 1 & CH 4", "CH 2 & CH 3", "Row 11", "Row 12"})
        p.popupBrainChannel->addItemWithTitle(title);
    p.setSerialOutputON_ = r.add<Button>(60, "ON", ButtonType::Switch);
    p.setReturnChar_ = r.add<Button>(50, "CR", ButtonType::Switch);
    p.setNewLineChar_ = r.add<Button>(50, "LF", ButtonType::Switch);
    p.popupSerialOutputTiming = r.add<PopUpButton>(90);
    r.newRow();
    for (int s = 0; s < 9; ++s) {
        p.setOptionOutputSendBS_[s] = r.add<Button>(50, "BS" + std::to_string(s), ButtonType::Switch);
        p.OptionOutputSendBSStr[s] = r.add<TextField>(200, "", true);
        p.OptionOutputSendBSInt[s] = r.add<TextField>(50, "", true);
        p.popupBSCondition[s] = r.add<PopUpButton>(90);
        r.newRow(22);
    }
    p.setFrontButton_ = r.add<Button>(50, "Front");
    p.setLeftButton_ = r.add<Button>(50, "Left");
    p.setRightButton_ = r.add<Button>(50, "Right");
    p.setBackButton_ = r.add<Button>(50, "Back");
    p.setFlyButton_ = r.add<Button>(50, "Fly");
    p.openLS = r.add<Button>(80, "Rules");
}

void buildPortPane(SetPortView& p) {
    // Two pages, so that the pane sits beside the transport panel on a 1024 x 768 screen:
    // the device and its acquisition ports; the external output ports and the
    // serial-output rules. Built tall and cut to the taller page.
    constexpr double kWidth = 560, kTall = 1000;
    constexpr double kTop = kTall - 30;  // below the tabs
    p.view = std::make_unique<View>(NSMakeRect(0, 0, kWidth, kTall));
    auto* tabs = p.view->add<platform::TabView>(NSMakeRect(0, 0, kWidth, kTall));
    tabs->setIdentifier("portPages");
    buildAcquisitionPage(p, *tabs->addTabViewItem("acquisition", "Acquisition"), kWidth, kTop);
    buildOutputPage(p, *tabs->addTabViewItem("outputs", "Output ports"), kWidth, kTop);
    fitToContent(*p.view);
    if (auto& connect = SetPortView::serialOutputHalf().connect) connect(p);
    p.awakeFromNib();
}

// The External Port tab: the three external output ports alone, each under its name.
void buildExternalPortPane(SetPortView& p) {
    constexpr double kWidth = 560, kTall = 400;
    p.view = std::make_unique<View>(NSMakeRect(0, 0, kWidth, kTall));
    Layout r(*p.view, kWidth, kTall);
    buildExternalPortRows(p, r, true);
    fitToContent(*p.view);
    p.awakeFromNib();
}

}  // namespace

void registerTransportInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add<TypeTextHere>("EnterText", [](TypeTextHere& p) { buildTransportPanel(p); });
    registry.add<SetPortView>("SetPort", [](SetPortView& p) { buildPortPane(p); });
    registry.add<SetPortView>("SetExPort", [](SetPortView& p) { buildExternalPortPane(p); });
    AMshowMS::registerInterface();
    registerBluetoothInterfaces();  // the pane's Bluetooth buttons open these
}

std::unique_ptr<TypeTextHere> TypeTextHere::loadInterface() {
    auto panel = std::make_unique<TypeTextHere>();
    if (!platform::loadNibNamed("EnterText", *panel)) return nullptr;
    return panel;
}

std::unique_ptr<SetPortView> SetPortView::loadInterface(std::string_view name) {
    auto pane = std::make_unique<SetPortView>();
    if (!platform::loadNibNamed(name, *pane)) return nullptr;
    return pane;
}
