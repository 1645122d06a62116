// [lifecycle] The port pane's instances, its first-time start-up, the interface set-up,
// the 0.3 s status tick and its small actions.
#include "desktop/transport/SetPortView.h"

#include <cstring>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output_edition.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/transport/BluetoothExplorerWindow.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

const char* const SevDevConfig1Notification = "SevDevConfig1";
const char* const SevDevConfig2Notification = "SevDevConfig2";
const char* const SevDevConfig3Notification = "SevDevConfig3";
const char* const SevDevConfig4Notification = "SevDevConfig4";
const char* const didchangeBSfromBrainNoteNotification = "didchangeBSfromBrainNote";
const char* const setOptionPort1Notification = "setOptionPort1Notification";
const char* const setOptionPort2Notification = "setOptionPort2Notification";
const char* const setOptionPort3Notification = "setOptionPort3Notification";
const char* const setOptionModeNotification = "setOptionModeNotification";

SetPortView& SetPortView::sharedSetPortView() {
    // Lives for the process: the worker threads reach it until they are stopped at exit.
    static SetPortView* pane = new SetPortView();
    return *pane;
}

SetPortView::SerialOutputHalf& SetPortView::serialOutputHalf() {
    static SerialOutputHalf half;
    return half;
}

SetPortView::SetPortView() : RuleRows(kPaneRuleTable) {}

SetPortView::~SetPortView() {
    platform::logText("dealloc SetPortView\n");
    if (timer_) timer_->invalidate();
    stopWorkers();
}

bool SetPortView::hasTimer() const { return timer_ != nullptr; }

void SetPortView::ui(std::function<void()> fn) {
    if (platform::isMainThread())
        fn();
    else
        platform::performOnMainThread([alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
            if (alive.lock()) fn();
        });
}

void SetPortView::redisplay() {
    if (view) view->setNeedsDisplay(true);
}

void SetPortView::showStatus(const std::string& text) {
    ui([this, text] {
        if (displayINPortHere) displayINPortHere->setStringValue(text);
    });
}

void SetPortView::showPortIndicator(int port, bool open) {
    ui([this, port, open] {
        if (CHON[port]) CHON[port]->setHidden(!open);
        if (CHOFF[port]) CHOFF[port]->setHidden(open);
    });
}

int SetPortView::strComp(const char* a, const char* b) { return std::strncmp(a, b, 5) == 0 ? 1 : 0; }
int SetPortView::strComp11(const char* a, const char* b) { return std::strncmp(a, b, 11) == 0 ? 1 : 0; }

// ---- init and the interface set-up -------------------------------------------------------------

void SetPortView::init() {
    if (firsttimeSetPortViw == 0) {
        platform::logText("firsttimeSetPortViw in init ");
        registerTransportInterfaces();
        TypeTextHere::installHooks();
        AMInputStream::sharedAMInputStream().initializeThred();
        TypeTextHere::sharedTypeTextHere().init();
        // Made here, the preset pane's first set-up registers the preference observers.
        if (auto& hook = paneHooks().initPresetPane) hook();
        showPortIndicator(0, false);
        for (int port = 1; port < 4; ++port) {
            if (CHON[port]) CHON[port]->setHidden(true);
            if (CHOFF[port]) CHOFF[port]->setHidden(true);
        }
        if (auto& defaults = serialOutputHalf().applyDefaults) defaults();
        setNewLneCharP1(1);
        setNewLneCharP2(1);
        setNewLneCharP3(0);
        firsttimeSetPortViw = 1;
    }
    // The line-end cells follow the bytes.
    for (int port = 0; port < 3; ++port) {
        const char c = CharNewLine[port];
        if (c == 10) setNewLneChar(port, 0);
        if (c == 13) setNewLneChar(port, 1);
    }
    if (auto& show = serialOutputHalf().showSettings) show(*this);
}

void SetPortView::awakeFromNib() {
    stopWindFunction = 1;
    init();
    if (!timer_) {
        timer_ = platform::RunLoop::main().scheduleTimer(static_cast<double>(0.3f), true,
                                                         [this] { timerUpdate(); });
    }
    platform::logText("before setGetINPort in the awakeFromNib\n");
    if (firsttimeSetPort == 1) {
        setGetINPort(1);
        setRadiationShowToWaterFallWindow(0);
        setAutoloopInputON(1);
        firsttimeSetPort = 0;
    } else {
        setGetINPort(0);
    }
    setRadiationShowToWaterFallWindow(RadiationShowToWaterFallWindowXX);
    setAutoloopInputON(SerialOut3X);
    platform::logText("setGetINPort =1 awakeFromNib\n");
    auto chosen = [](const std::string& t) { return t != "no port"; };
    if (chosen(setBxeloCFstr)) selectBxeloWithTitle();
    const std::string* xelo[4] = {&setXelo1Pstr, &setXelo2Pstr, &setXelo3Pstr, &setXelo4Pstr};
    for (int n = 0; n < 4; ++n)
        if (chosen(*xelo[n])) selectXeloWithTitle(n);
    const std::string* out[3] = {&setOutPortstr, &setOutPort2str, &setOutPort3str};
    for (int n = 0; n < 3; ++n)
        if (chosen(*out[n])) selectOutPortWithTitleN(n);
    // Ports that were open when the settings were saved.
    std::atomic<int>* requests[4] = {&openPortZ, &openPort2Z, &openPort3Z, &openPort4Z};
    std::atomic<int>* open[4] = {&openPort, &openPort2, &openPort3, &openPort4};
    for (int n = 0; n < 4; ++n) {
        if (requests[n]->load() == 0) continue;
        if (open[n]->load() == 0) {
            if (n == 0)
                setonSerialX(1);
            else
                setonSerialN(n);
        }
        requests[n]->store(0);
    }
    static const char* const kInitialised[3] = {"External Port 1 initialized successfully",
                                                "External Port 2 initialized successfully",
                                                "External Port 3 initialized successfully"};
    std::atomic<int>* outOpen[3] = {&openPort5, &openPort6, &openPort7};
    for (int n = 0; n < 3; ++n)
        if (*outOpen[n] != 0 && displayOUTPortStatus[n])
            displayOUTPortStatus[n]->setStringValue(kInitialised[n]);
    if (openPort != 0 && displayINPortHere)
        displayINPortHere->setStringValue("Port 1 initialized successfully");
    setDeviceSelect(SelectDevice);
    if (popupNxeloP) {
        popupNxeloP->removeAllItems();
        popupNxeloP->addItemsWithTitles(
            {"InNetPort1", "InNetPort2", "InNetPort3", "InNetPort4", "InNetPort5", "InNetPort6"});
        popupNxeloP->selectItemAtIndex(setNxeloPNumber);
    }
    std::atomic<int>* outNumbers[3] = {&setOutPortNumber, &setOutPort2Number, &setOutPort3Number};
    for (int n = 0; n < 3; ++n)
        if (popupOutPorts[n]) popupOutPorts[n]->selectItemAtIndex(*outNumbers[n]);
    if (popupFilterHCRatio) {
        popupFilterHCRatio->removeAllItems();
        popupFilterHCRatio->addItemsWithTitles({"Default (0.3333)", "1/2 Default (0.1667)", "0.1875", "-"});
        popupFilterHCRatio->selectItemAtIndex(setFilterHCRatio);
    }
    if (popupXelochannel) {
        popupXelochannel->removeAllItems();
        popupXelochannel->addItemsWithTitles({"CH 1", "CH 2", "CH 3", "CH 4", "Coherence CH 1 & CH 2",
                                              "Coherence CH 3 & CH 4", "Coherence CH 1 & CH 3",
                                              "Coherence CH 2 & CH 4", "Coherence CH 1 & CH 4",
                                              "Coherence CH 2 & CH 3"});
    }
    for (int n = 0; n < 3; ++n) {
        const bool isOpen = *outOpen[n] != 0;
        if (isOpen && offSerialOut[n]) offSerialOut[n]->setEnabled(true);
        // Builds that disable the off button of a closed port also start it so.
        if (!isOpen && offSerialOut[n] && serialOutputEdition().stopCommandBeforeClose)
            offSerialOut[n]->setEnabled(false);
        for (platform::Control* c : std::initializer_list<platform::Control*>{
                 onSerialOut[n], OptionPortSetupButton[n], popupOutPorts[n]})
            if (c) c->setEnabled(!isOpen);
    }
    stopWindFunction = 0;
}

void SetPortView::windowWillClose() {
    // The pane stays usable: other parts reach it at any time; only its tick stops.
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void SetPortView::timerUpdate() {
    if (SerialOutX != 0 && displayOUTPortSent[0])
        displayOUTPortSent[0]->setStringValue(Output1SendTextStr.get());
    if (SerialOutPXZ != 0 && displayOUTPortSent[1])
        displayOUTPortSent[1]->setStringValue(Output2SendTextStr.get());
    const SharedText* in[3] = {&Output1InTextStr, &Output2InTextStr, &Output3InTextStr};
    for (int n = 0; n < 3; ++n)
        if (displayINPortReceived[n]) displayINPortReceived[n]->setStringValue(in[n]->get());
}

void SetPortView::UpdateInPortCommandQ() {
    platform::logText("UpdateInPortCommandQ notification\n");
    const SharedText* in[3] = {&Output1InTextStr, &Output2InTextStr, &Output3InTextStr};
    const SharedText* sent[3] = {&Output1SendTextStr, &Output2SendTextStr, &Output3SendTextStr};
    for (int n = 0; n < 3; ++n) {
        if (displayINPortReceived[n]) displayINPortReceived[n]->setStringValue(in[n]->get());
        if (displayOUTPortSent[n]) displayOUTPortSent[n]->setStringValue(sent[n]->get());
    }
}

// ---- Small actions -------------------------------------------------------------------------------

namespace {
int selectedTag(platform::Control* sender) {
    if (auto* matrix = dynamic_cast<platform::Matrix*>(sender))
        return matrix->selectedCell() ? matrix->selectedCell()->tag() : -1;
    return sender ? sender->intValue() : 0;
}
}  // namespace

void SetPortView::samplingF(platform::Control* sender) {
    const int tag = selectedTag(sender);
    samplingModeXZ = tag;
    if (setRecModeX != 0) {
        position::moveTo(0);
        tploopAA = 0;
        tploopBB = 0;
    }
    setsamplingF(tag);
}

void SetPortView::DeviceSelect(platform::Control* sender) {
    const int tag = selectedTag(sender);
    if (tag == 1) {
        setsamplingF(4);
        samplingModeXZ = 4;
        if (setRecModeX != 0) {
            position::moveTo(0);
            tploopAA = 0;
            tploopBB = 0;
        }
    }
    setDeviceSelect(tag);
}

void SetPortView::OutDeviceSelect(platform::Control* sender) { setOutDeviceSelect(selectedTag(sender)); }
void SetPortView::DeviceConfigSelect(platform::Control* sender) {
    setDeviceConfigSelect(selectedTag(sender));
}
void SetPortView::GetINPort(platform::Control* sender) { setGetINPort(sender ? sender->intValue() : 0); }
void SetPortView::GetOUTPort(platform::Control* sender) { setGetOUTPort(sender ? sender->intValue() : 0); }

void SetPortView::setputNumber(platform::Control*) {
    if (displayINPortHere) displayINPortHere->setIntValue(ploop);
}
