#pragma once
// The device and port set-up pane: device type, channel configuration, sampling mode and
// cut-off; the serial ports of the machine in eight port pop-ups; opening and closing
// acquisition ports 1..4 and external output ports 1..3; automatic port detection.
//
// The pane exists twice: the shared instance (sharedSetPortView(), no controls: what it
// does to a control does nothing) and the instance its interface "SetPort" makes
// (loadInterface()), which holds the controls. Both act on the same process-wide ports
// and settings (desktop/acquisition/globals.h).
//
// The serial-output rule settings of the pane (its "PX" half) belong to the output
// subsystem; it plugs them in through SetPortView::serialOutputHalf().
//
// Files: SetPortView.cpp          [lifecycle] init, awakeFromNib, status tick, small actions
//        SetPortView_ports.cpp    [ports] opening and closing, typed texts, line ends
//        SetPortView_portlist.cpp [port list] enumeration, pop-ups, detection
//        SetPortView_device.cpp   [device] device type, configuration, sampling, cut-off
//        SetPortView_interface.cpp the interface "SetPort"
//
// Threads: main thread unless a method says otherwise. Acquisition ports switch on the
// calling thread (the battery poll hands its close and reopen to the main thread);
// external ports open, close and send on the pane's port worker, one job after another;
// the enumeration runs on a
// thread of its own and hands its pop-up changes to the main run loop.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/output/rule_rows.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view.h"
#include "platform/foundation/work_queue.h"

namespace platform {
class Timer;
}
class RFCOMMSPPController;
class BluetoothExplorerWindow;

extern const char* const SevDevConfig1Notification;
extern const char* const SevDevConfig2Notification;
extern const char* const SevDevConfig3Notification;
extern const char* const SevDevConfig4Notification;
extern const char* const didchangeBSfromBrainNoteNotification;
extern const char* const setOptionPort1Notification;
extern const char* const setOptionPort2Notification;
extern const char* const setOptionPort3Notification;
extern const char* const setOptionModeNotification;

// Registers the interfaces of the transport panel ("EnterText"), the port pane
// ("SetPort") and the connection monitor ("AMshowMSxxx"). Main thread; idempotent.
void registerTransportInterfaces();

// The serial ports as one enumeration found them. Built aside and swapped in whole, so
// a reader never sees a half-written table.
struct PortTable {
    static constexpr int kPorts = 32;
    std::array<std::array<char, 6>, kPorts> strAllport{};         // first five characters of the name
    std::array<std::array<char, 1024>, kPorts> strAllportName{};  // the whole menu name
    std::array<std::string, kPorts> titles;                       // str1..str32: name or "no port"
    std::array<std::string, kPorts> paths;                        // the device path of each port
    int count = 0;                                                // ports found
};

class SetPortView : public RuleRows {
  public:
    // Any thread: the shared pane, created (not set up) on first use; the launch runs init.
    static SetPortView& sharedSetPortView();
    // Main thread: a pane with its controls from the interface "SetPort" (null when it is
    // not registered; logged and beeps), or from "SetExPort" (the external output ports
    // alone). Its awakeFromNib has run.
    static std::unique_ptr<SetPortView> loadInterface(std::string_view name = "SetPort");

    SetPortView();
    ~SetPortView();
    SetPortView(const SetPortView&) = delete;
    SetPortView& operator=(const SetPortView&) = delete;

    // What the output subsystem's half of the pane does; empty hooks do nothing.
    struct SerialOutputHalf {
        std::function<void()> applyDefaults;             // rule defaults of rows 0..11 (first init)
        std::function<void(SetPortView&)> showSettings;  // show the stored options in this pane
        std::function<void(SetPortView&)> connect;       // wire its controls (interface load)
    };
    static SerialOutputHalf& serialOutputHalf();

    // ---- [lifecycle] ----------------------------------------------------------------------
    void init();
    void awakeFromNib();
    void timerUpdate();
    void UpdateInPortCommandQ();
    void windowWillClose();
    void samplingF(platform::Control* sender);
    void DeviceSelect(platform::Control* sender);
    void OutDeviceSelect(platform::Control* sender);
    void DeviceConfigSelect(platform::Control* sender);
    void GetINPort(platform::Control* sender);
    void GetOUTPort(platform::Control* sender);
    void setputNumber(platform::Control* sender);
    // Five and eleven leading characters compared (a terminating zero included).
    static int strComp(const char* a, const char* b);
    static int strComp11(const char* a, const char* b);

    // ---- [ports] --------------------------------------------------------------------------
    // Acquisition ports: any thread (the caller's).
    void setonSerialX(int ignored);
    void setoffSerialX(int ignored);
    void setonSerial2X(int ignored);
    void setonSerial3X(int ignored);
    void setonSerial4X(int ignored);
    void setoffSerial2X(int ignored);
    void setoffSerial3X(int ignored);
    void setoffSerial4X(int ignored);
    void onSerialX(platform::Control* sender);
    void offSerialX(platform::Control* sender);
    void onSerial2X(platform::Control* sender);
    void onSerial3X(platform::Control* sender);
    void onSerial4X(platform::Control* sender);
    void offSerial2X(platform::Control* sender);
    void offSerial3X(platform::Control* sender);
    void offSerial4X(platform::Control* sender);
    void offPortByManualy();
    void setoffSerialALL();
    // External output ports 1..3 (index 0..2). The pane opens, closes and sends on one
    // worker queue, in the order asked; the main thread never waits for a port.
    void setonSerialOutX(int state) { setonSerialOut(0, state); }
    void setonSerialOut2X(int state) { setonSerialOut(1, state); }
    void setonSerialOut3X(int state) { setonSerialOut(2, state); }
    void setoffSerialOutX(int start) { setoffSerialOut(0, start); }
    void setoffSerialOut2X(int start) { setoffSerialOut(1, start); }
    void setoffSerialOut3X(int start) { setoffSerialOut(2, start); }
    void setonSerialOut(int port, int state);
    void setoffSerialOut(int port, int start);
    void onSerialOutX(platform::Control*) { setonSerialOutX(1); }
    void onSerialOut2X(platform::Control*) { setonSerialOut2X(1); }
    void onSerialOut3X(platform::Control*) { setonSerialOut3X(1); }
    void offSerialOutX(platform::Control* sender);
    void offSerialOut2X(platform::Control* sender);
    void offSerialOut3X(platform::Control* sender);
    void sendOutputStrP1(platform::Control* sender) { sendOutputStr(0, sender); }
    void sendOutputStrP2(platform::Control* sender) { sendOutputStr(1, sender); }
    void sendOutputStrP3(platform::Control* sender) { sendOutputStr(2, sender); }
    void sendOutputStr(int port, platform::Control* sender);
    void setNewLneCharP1(int tag) { setNewLneChar(0, tag); }
    void setNewLneCharP2(int tag) { setNewLneChar(1, tag); }
    void setNewLneCharP3(int tag) { setNewLneChar(2, tag); }
    void setNewLneChar(int port, int tag);
    void NewLneCharSelectP1(platform::Control* sender);
    void NewLneCharSelectP2(platform::Control* sender);
    void NewLneCharSelectP3(platform::Control* sender);
    // The pauses of the port worker (before a close of ports 1 and 2, between the off
    // buttons' two tries); tests shorten or hold them.
    static void setOffButtonWait(std::function<void(double seconds)> wait);
    // Tests, and the pane going away: waits until the port work asked so far is done.
    void waitForPortWork();
    // The program ending: stops the port worker (dropping work not yet begun) and joins
    // it and the enumeration threads. Not from those threads.
    void stopWorkers();

    // ---- [port list] ------------------------------------------------------------------------
    void setGetINPort(int state);  // starts an enumeration thread
    void GetINPortProcess();       // its body
    void waitForEnumeration();     // joins the enumeration threads started so far
    static std::shared_ptr<const PortTable> portTable();
    void setGetOUTPort(int ignored);
    void selectBxeloWithTitle();
    void selectXelo1WithTitle() { selectXeloWithTitle(0); }
    void selectXelo2WithTitle() { selectXeloWithTitle(1); }
    void selectXelo3WithTitle() { selectXeloWithTitle(2); }
    void selectXelo4WithTitle() { selectXeloWithTitle(3); }
    void selectXeloWithTitle(int n);
    void selectNxeloWithTitle();
    void selectOutPortWithTitle() { selectOutPortWithTitleN(0); }
    void selectOutPort2WithTitle() { selectOutPortWithTitleN(1); }
    void selectOutPort3WithTitle() { selectOutPortWithTitleN(2); }
    void selectOutPortWithTitleN(int port);
    void selectBxeloP(platform::Control* sender);
    void selectXelo1P(platform::Control* sender) { selectXeloP(0, sender); }
    void selectXelo2P(platform::Control* sender) { selectXeloP(1, sender); }
    void selectXelo3P(platform::Control* sender) { selectXeloP(2, sender); }
    void selectXelo4P(platform::Control* sender) { selectXeloP(3, sender); }
    void selectXeloP(int n, platform::Control* sender);
    void selectNxeloP(platform::Control* sender);
    void selectOutPort(platform::Control* sender) { selectOutPortN(0, sender); }
    void selectOutPort2(platform::Control* sender) { selectOutPortN(1, sender); }
    void selectOutPort3(platform::Control* sender) { selectOutPortN(2, sender); }
    void selectOutPortN(int port, platform::Control* sender);
    void selectOutNPort(platform::Control* sender);
    void setBxeloPNumberX(int index);
    void setXeloPNumberX(int n, int index);
    void setNxeloPNumberX(int index);
    void setOutPortNumber1X(int index);
    void setOutPortNumber2X(int index);
    void setOutPortNumber3X(int index);
    void setOutNPortNumberX(int index);
    void BluetoothDeviceSelectionX(platform::Control* sender);
    void ShowBluetoothNameX(platform::Control* sender);
    void AutoloopInputONX(platform::Control* sender);
    void setAutoloopInputON(int on);
    void RadiationShowToWaterFallWindowX(platform::Control* sender);
    void setRadiationShowToWaterFallWindow(int on);
    void OptionPortSetup(platform::Control* sender);
    void OptionPortSetup2(platform::Control* sender);
    void OptionPortSetup3(platform::Control* sender);
    void OptionOutputMode(platform::Control* sender);
    // Automatic detection (the second form also knows "Keysp" and keeps no names).
    void setAutoPortON();
    void setAutoPortONX();

    // ---- [device] -----------------------------------------------------------------------
    void setDeviceSelect(int type);
    void setOutDeviceSelect(int type);
    void setDeviceConfigSelect(int configuration);
    void setsamplingF(int mode);
    // Applies a menu length (index 0..9; any other leaves the length). Either way the
    // length typed in "Other Length…" is no longer the one kept.
    void setMaxTime();
    void setMaxTimeAction(int index);
    // The buffer holds the length typed in "Other Length…" (or, false, a menu length): a
    // recording started from the beginning keeps it instead of the menu's. Any thread.
    void setOtherLengthChosen(bool chosen) { otherLengthChosen_ = chosen; }
    bool otherLengthChosen() const { return otherLengthChosen_; }
    void setFilterHCRatioX(int index);
    void selectFilterHCRatio(platform::Control* sender);
    void sendTextFilterHCRatioField(platform::Control* sender);
    void sendTextcutOffFrequncyField(platform::Control* sender);
    void setTextcutOffFrequncy(float hz);
    static int samplingRate(int mode);  // samples per second of a mode 0..10, 0 otherwise
    // Re-sizes the record channels to n samples with acquisition held off and keeps the
    // positions inside them. Any thread.
    static void resizeRecordBuffers(int n);

    // ---- [serial-output half] The command rows for port 2 (desktop/output-windows/
    // SetPortView_output.cpp). The rules of row brainChannelPX are RuleRows'. -------------
    // Row 0..11: its switched-on rules send their texts, its settings are shown.
    void setpopupBrainChannel(int row);
    void selectpopupBrainChannel(platform::Control* sender);
    void setSerialOutputON(int on);
    void SerialOutputON(platform::Control* sender);
    int getSerialOutputON();
    void setReturnChar(int on);
    void sendReturnChar(platform::Control* sender);
    int getReturnChar();
    void setNewLineChar(int on);
    void sendNewLineChar(platform::Control* sender);
    int getNewLineChar();
    void setpopupSerialOutputTiming(int index);
    void selectpopupSerialOutputTiming(platform::Control* sender);
    int getSerialOutputTiming();
    void setSetAllOutputOFFSetup(int ignored);
    void SetAllOutputOFFSetup(platform::Control* sender);
    // Fixed motion commands on port 2, sent on every press.
    void setFrontButton(int ignored);
    void setLeftButton(int ignored);
    void setRightButton(int ignored);
    void setBackButton(int ignored);
    void setFlyButton(int ignored);
    void FrontButton(platform::Control*) { setFrontButton(0); }
    void LeftButton(platform::Control*) { setLeftButton(0); }
    void RightButton(platform::Control*) { setRightButton(0); }
    void BackButton(platform::Control*) { setBackButton(0); }
    void FlyButton(platform::Control*) { setFlyButton(0); }
    // Opens the motion-command rule panel ("VUdedadazeve").
    void OpenLS(platform::Control* sender);
    // Any thread: the last text sent on port 2, which the pane shows.
    void putStrToOutPort2(const std::string& text);
    // Text conversions: at most 511 bytes.
    static std::string outputCFStringFromC(const char* text);
    static std::string outputNSStringFromC(const char* text) { return outputCFStringFromC(text); }
    static std::string outputCFStringFromNSString(const std::string& text);
    static const char* NSStringToCXXX(const std::string& text) { return text.c_str(); }

    // ---- Controls (null in the shared instance) ------------------------------------------
    std::unique_ptr<platform::View> view;  // the pane's root view
    platform::Button *setoffSerialX_ = nullptr, *setonSerialX_ = nullptr, *setoffSerial2X_ = nullptr,
                     *setonSerial2X_ = nullptr, *setoffSerial3X_ = nullptr, *setonSerial3X_ = nullptr,
                     *setoffSerial4X_ = nullptr, *setonSerial4X_ = nullptr;
    platform::Matrix *setsamplingF_ = nullptr, *setDeviceSelect_ = nullptr, *setOutDeviceSelect_ = nullptr,
                     *setDeviceConfigSelect_ = nullptr;
    platform::Matrix* setNewLneCharSelect[3] = {};
    // The port pop-ups.
    platform::PopUpButton *popupBxeloP = nullptr, *popupNxeloP = nullptr, *popupOutNPort = nullptr;
    platform::PopUpButton* popupXeloP[4] = {};
    platform::PopUpButton* popupOutPorts[3] = {};  // popupOutPort, popupOutPort2, popupOutPort3
    platform::Button *BluetoothDeviceSelection = nullptr, *ShowBluetoothName = nullptr,
                     *setGetINPortButton = nullptr, *setGetOUTPortButton = nullptr;
    // Per external port: status, last text sent, last line received.
    platform::TextField* displayOUTPortStatus[3] = {};   // displayOUTPortHere, ...B, ...C
    platform::TextField* displayOUTPortSent[3] = {};     // displayOUTPortHere2, ...2B, ...2C
    platform::TextField* displayINPortReceived[3] = {};  // displayINPortHere2, ...2B, ...2C
    platform::TextField* sendOutputField[3] = {};        // where texts for the ports are typed
    platform::Button *setAutoloopInputON_ = nullptr, *setRadiationShowToWaterFallWindow_ = nullptr;
    platform::TextField *displayINPortHere = nullptr, *displayINPortHereField2 = nullptr,
                        *displayOUTPorFieldX = nullptr;
    platform::TextField* CHON[4] = {};
    platform::TextField* CHOFF[4] = {};
    platform::TextField *CommentUSB = nullptr, *CommentBlueTooth = nullptr, *CommentSamplingHz = nullptr,
                        *CommentDefault120Hz = nullptr, *CommentMaxFrequency = nullptr,
                        *CommentCutoffF = nullptr, *CommentCutoffFHz = nullptr;
    platform::PopUpButton* popupFilterHCRatio = nullptr;
    platform::TextField *FilterHCRatioFieldX = nullptr, *displayHereFilterHCRatio = nullptr,
                        *CommentFHCFratio = nullptr, *CommentInputNumber = nullptr,
                        *CommentrationEX = nullptr, *CommentDefault = nullptr,
                        *cutOffFrequncyFieldX = nullptr, *displayHerecutOffFrequncy = nullptr;
    platform::PopUpButton* popupXelochannel = nullptr;
    platform::Button* onSerialOut[3] = {};
    platform::Button* offSerialOut[3] = {};
    platform::Button* OptionPortSetupButton[3] = {};
    platform::Button* OptionOutputModeButton = nullptr;
    // The serial-output half's controls (wired by that half; its rule rows' are RuleRows').
    platform::Button* setSerialOutputON_ = nullptr;
    platform::Button *setReturnChar_ = nullptr, *setNewLineChar_ = nullptr;
    platform::PopUpButton *popupSerialOutputTiming = nullptr, *popupBrainChannel = nullptr;
    platform::Button *setFrontButton_ = nullptr, *setLeftButton_ = nullptr, *setRightButton_ = nullptr,
                     *setBackButton_ = nullptr, *setFlyButton_ = nullptr, *openLS = nullptr;

    // Field getters of the status texts.
    platform::TextField* displayINPortField() const { return displayINPortHere; }
    platform::TextField* displayOUTPorField() const { return displayOUTPortStatus[0]; }
    platform::TextField* FilterHCRatioField() const { return displayHereFilterHCRatio; }
    platform::TextField* cutOffFrequncyField() const { return displayHerecutOffFrequncy; }

    bool hasTimer() const;

  private:
    std::atomic<bool> otherLengthChosen_{false};
    // Main thread: runs fn now; other threads hand it to the main run loop.
    void ui(std::function<void()> fn);
    void redisplay();
    void showStatus(const std::string& text);
    void showPortIndicator(int port, bool open);
    // Acquisition ports 2..4 (index 1..3).
    void setonSerialN(int index);
    void setoffSerialN(int index);
    void onSerialProcess(int port, const std::string& path);
    void offSerialProcess(int port);
    void offButton(int port);
    // Posts a close of external port `port`; until it has run, an open asked meanwhile
    // treats the port as closed.
    void postClose(int port, std::function<void()> close);
    void refillPopups(const PortTable& table);
    void reselectOpenPorts();
    void detect(bool secondForm);

    std::shared_ptr<platform::Timer> timer_;
    platform::WorkQueue portWork_;
    std::atomic<int> closesWaiting_[3] = {0, 0, 0};
    std::mutex enumerationMutex_;
    std::vector<std::thread> enumerations_;
    bool observing_ = false;
    // The Bluetooth windows the pane's buttons opened last.
    std::unique_ptr<RFCOMMSPPController> bluetoothSelection_;
    std::unique_ptr<BluetoothExplorerWindow> bluetoothNames_;
    // Work handed to the main run loop is dropped once the object is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
