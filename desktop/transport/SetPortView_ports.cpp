// [ports] Opening and closing acquisition ports 1..4 and external output ports 1..3, the
// status texts and notifications of each, typed texts for the external ports and their
// line ends.
//
// Acquisition ports switch on the calling thread. A port that is open when it is opened
// again is closed first, so no descriptor is left behind; the open flag always tells
// whether the port's descriptor is open.
#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/acquisition/serial_layer.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output_edition.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "desktop/transport/port_names.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

using platform::logf;

namespace {

std::mutex offWaitMutex;
std::function<void(double)>& offWait() {
    static std::function<void(double)> wait;
    return wait;
}
void waitSeconds(double seconds) {
    std::function<void(double)> wait;
    {
        std::lock_guard lock(offWaitMutex);
        wait = offWait();
    }
    if (wait)
        wait(seconds);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct AcquisitionPort {
    std::atomic<int>* open;
    std::atomic<int>* fd;
    std::atomic<int>* lookupIndex;
    const char* waiting;
    const char* success;
    const char* closed;
};
const AcquisitionPort kAcquisitionPorts[4] = {
    {&openPort, &fileDescriptor1, &setXelo1PNumber, "Wait for Port initialize",
     "Port 1 initialized successfully", "Port closed"},
    {&openPort2, &fileDescriptor2, &setXelo2PNumber, "Wait for Port2 initialize",
     "Port 2 initialized successfully", "Port 2 closed"},
    {&openPort3, &fileDescriptor3, &setXelo3PNumber, "Wait for Port3 initialize",
     "Port 3 initialized successfully", "Port 3 closed"},
    {&openPort4, &fileDescriptor4, &setXelo4PNumber, "Wait for Port4 initialize",
     "Port 4 initialized successfully", "Port 4 closed"},
};

struct ExternalPort {
    std::atomic<int>* open;
    std::atomic<int>* fd;
    std::atomic<int>* number;
    std::atomic<int>* state;
    std::atomic<int>* firstTime;  // looked up by the pop-up only after it changed (port 1: by edition)
    char* menuName;               // kPortTextSize bytes each
    char* fullPath;
    std::string* keptName;
    SharedText* sentText;
    const char* waiting;
    const char* success;
    const char* closed;
};
const ExternalPort kExternalPorts[3] = {
    {&openPort5, &fileDescriptor5, &setOutPortNumber, &stateOnSerialOut1X, &firstTimesetonSerialOUTX,
     AutoSerialPortONmenuName,
     AutoSerialPortONfullpassName, &setOutPortstr, &Output1SendTextStr, "Wait for External Port 1 initialize",
     "External Port 1 initialized successfully", "External Port 1 closed"},
    {&openPort6, &fileDescriptor6, &setOutPort2Number, &stateOnSerialOut2X, &firstTimesetonSerialOUT2X,
     AutoSerialPortON2menuName, AutoSerialPortON2fullpassName, &setOutPort2str, &Output2SendTextStr,
     "Wait for External Port 2 initialize", "External Port 2 initialized successfully",
     "External Port 2 closed"},
    {&openPort7, &fileDescriptor7, &setOutPort3Number, &stateOnSerialOut3X, &firstTimesetonSerialOUT3X,
     AutoSerialPortON3menuName, AutoSerialPortON3fullpassName, &setOutPort3str, &Output3SendTextStr,
     "Wait for External Port 3 initialize", "External Port 3 initialized successfully",
     "External Port 3 closed"},
};

// Closes an acquisition port's descriptor if it has one (the flag first, so the reader
// stops using it).
void closeAcquisitionDescriptor(const AcquisitionPort& p) {
    p.open->store(0);
    const int fd = p.fd->exchange(-1);
    if (fd >= 0) AMSerialPort::sharedAMSerialPort().mainCloseSerial(fd);
}

}  // namespace

void SetPortView::setOffButtonWait(std::function<void(double)> wait) {
    std::lock_guard lock(offWaitMutex);
    offWait() = std::move(wait);
}

// ---- Acquisition port 1 ---------------------------------------------------------------------------

void SetPortView::setonSerialX(int ignored) {
    logf("setonSerialX %d openPort %d setAutoPortONfromPortONActionXXX %d\n", ignored, openPort.load(),
         setAutoPortONfromPortONActionXXX.load());
    AMSerialPort& serial = AMSerialPort::sharedAMSerialPort();
    const AcquisitionPort& p = kAcquisitionPorts[0];
    const DeviceRow* device = currentDevice();
    if (device && device->reopensByIndex) {
        showStatus(p.waiting);
        ui([this] { redisplay(); });
        const std::string path = lookupSerialPort(setXelo1PNumber + 1);
        setPortText(bsdPathX, path);
        if (openPort != 0) closeAcquisitionDescriptor(p);
        const int fd = serial.SerialOpenPort(path.c_str());
        if (fd == -1) {
            showStatus("Could not initialize Port");
            showPortIndicator(0, false);
            openPort = 0;
            setoffSerialX(1);
            showStatus("Could not initialize Port");  // the close said "Port closed": say why
            return;
        }
        fileDescriptor1 = fd;
        showStatus(std::to_string(fd));
        showStatus(p.success);
        showPortIndicator(0, true);
        openPort = 1;
        return;
    }
    if (openPort != 0) return;
    showStatus(p.waiting);
    if (setAutoPortONfromPortONActionXXX != 0) {
        const int index = multiPortDeviceSelected() ? setXelo1PNumber : setBxeloPNumber;
        const std::string path = lookupSerialPort(index + 1);
        setPortText(bsdPathX, path);
        setPortText(AutoPortONfullpassName, path);
        setPortText(AutoPortONmenuName, menuNameOfPath(path));
    } else {
        setPortText(AutoPortONfullpassName, calloutPath(AutoPortONmenuName));
    }
    setAutoPortONfromPortONActionXXX = 0;
    const std::string path = AutoPortONfullpassName;
    const int fd = path.empty() ? -1 : serial.SerialOpenPort(path.c_str());
    if (fd != -1) {
        fileDescriptor1 = fd;
        setBxeloCFstr = AutoPortONmenuName;
        showStatus(std::to_string(fd));
        showStatus(p.success);
        showPortIndicator(0, true);
        openPort = 1;
        // Only the record device starts recording once it is open.
        if (device && device->recordDevice) {
            setsamplingF(samplingModeX);
            showStatus(p.success);
            RecNotificationActive = 1;
            platform::NotificationCenter::defaultCenter().post(RecNotification, this);
        }
    } else {
        showStatus("Could not initialize Port");
        showPortIndicator(0, false);
        openPort = 0;
        setoffSerialX(1);
        // The close said "Port closed"; the user is shown why it closed.
        showStatus("Could not initialize Port");
        setBxeloCFstr = "no port";
    }
}

void SetPortView::setoffSerialX(int) {
    logf("fileDescriptor1 = %d\n", fileDescriptor1.load());
    logf("inside of setoffSerialX offSerialByManualy %d \n", offSerialByManualy.load());
    closeAcquisitionDescriptor(kAcquisitionPorts[0]);
    showStatus(kAcquisitionPorts[0].closed);
    showPortIndicator(0, false);
    PauseNotificationActive = 1;
    platform::NotificationCenter::defaultCenter().post(RecPauseNotification, this);
    ui([this] { redisplay(); });
}

void SetPortView::onSerialX(platform::Control*) {
    if (!(onSerialByManualy == 1 && offSerialByManualy == 0)) setonSerialX(1);
    onSerialByManualy = 1;
    offSerialByManualy = 0;
    TypeTextHere::sharedTypeTextHere().autoReONport(0);
}

void SetPortView::offSerialX(platform::Control* sender) {
    offSerialByManualy = 1;
    onSerialByManualy = 0;
    TypeTextHere::sharedTypeTextHere().autoReONport(0);
    setoffSerialX(sender ? sender->intValue() : 1);
}

void SetPortView::offPortByManualy() {
    if (openPort != 0) setoffSerialX(1);
    for (int n = 1; n < 4; ++n)
        if (*kAcquisitionPorts[n].open != 0) setoffSerialN(n);
    offSerialByManualy = 1;
    onSerialByManualy = 0;
}

void SetPortView::setoffSerialALL() {
    setoffSerialX(1);
    for (int n = 1; n < 4; ++n) setoffSerialN(n);
}

// ---- Acquisition ports 2..4 ------------------------------------------------------------------------

void SetPortView::setonSerialN(int index) {
    const AcquisitionPort& p = kAcquisitionPorts[index];
    showStatus(p.waiting);
    if (SelectDevice == 1) setPortText(bsdPathX, lookupSerialPort(*p.lookupIndex + 1));
    const std::string path = bsdPathX;
    if (*p.open != 0) closeAcquisitionDescriptor(p);
    const int fd = path.empty() ? -1 : AMSerialPort::sharedAMSerialPort().SerialOpenPort(path.c_str());
    logf("%d\n", fd);
    if (fd == -1) {
        showStatus("Could not initialize Port");
        showPortIndicator(index, false);
        *p.open = 0;
        setoffSerialN(index);
        showStatus("Could not initialize Port");  // the close said "Port N closed": say why
        return;
    }
    *p.fd = fd;
    showStatus(std::to_string(fd));
    showStatus(p.success);
    showPortIndicator(index, true);
    *p.open = 1;
    position::moveTo(0);  // recording restarts at the beginning of the buffers
    platform::Button* on[4] = {setonSerialX_, setonSerial2X_, setonSerial3X_, setonSerial4X_};
    platform::Button* off[4] = {setoffSerialX_, setoffSerial2X_, setoffSerial3X_, setoffSerial4X_};
    ui([on = on[index], off = off[index]] {
        if (off) off->setEnabled(true);
        if (on) on->setEnabled(false);
    });
}

void SetPortView::setoffSerialN(int index) {
    const AcquisitionPort& p = kAcquisitionPorts[index];
    closeAcquisitionDescriptor(p);
    showStatus(p.closed);
    showPortIndicator(index, false);
    platform::Button* on[4] = {setonSerialX_, setonSerial2X_, setonSerial3X_, setonSerial4X_};
    platform::Button* off[4] = {setoffSerialX_, setoffSerial2X_, setoffSerial3X_, setoffSerial4X_};
    ui([on = on[index], off = off[index]] {
        if (on) on->setEnabled(true);
        if (off) off->setEnabled(false);
    });
}

void SetPortView::setonSerial2X(int) { setonSerialN(1); }
void SetPortView::setonSerial3X(int) { setonSerialN(2); }
void SetPortView::setonSerial4X(int) { setonSerialN(3); }
void SetPortView::setoffSerial2X(int) { setoffSerialN(1); }
void SetPortView::setoffSerial3X(int) { setoffSerialN(2); }
void SetPortView::setoffSerial4X(int) { setoffSerialN(3); }
void SetPortView::onSerial2X(platform::Control*) { setonSerialN(1); }
void SetPortView::onSerial3X(platform::Control*) { setonSerialN(2); }
void SetPortView::onSerial4X(platform::Control*) { setonSerialN(3); }
void SetPortView::offSerial2X(platform::Control*) { setoffSerialN(1); }
void SetPortView::offSerial3X(platform::Control*) { setoffSerialN(2); }
void SetPortView::offSerial4X(platform::Control*) { setoffSerialN(3); }

// ---- External output ports ------------------------------------------------------------------------

void SetPortView::waitForPortWork() { portWork_.waitIdle(); }

void SetPortView::stopWorkers() {
    portWork_.stop();
    waitForEnumeration();
}

// The port's name is looked up and remembered here, on the main thread that owns the
// names; the worker opens the device and reports back through the main run loop. A close
// still waiting on the worker counts as done: it runs first.
void SetPortView::setonSerialOut(int port, int state) {
    if (port < 0 || port > 2) return;
    const ExternalPort& p = kExternalPorts[port];
    *p.state = state;
    std::string path;
    // The main build looks port 1 up by its pop-up on every open.
    const bool everyOpen = port == 0 && !serialOutputEdition().portOneLookedUpOnChange;
    if (*p.open == 0 || closesWaiting_[port] > 0) {
        if (displayOUTPortStatus[port]) displayOUTPortStatus[port]->setStringValue(p.waiting);
        redisplay();
        if (!everyOpen && state == 0) *p.firstTime = 0;
        if (everyOpen || *p.firstTime == 1) {
            const std::string found = lookupSerialPort(*p.number + 1);
            setPortText(bsdPathX, found);
            setPortText(p.menuName, menuNameOfPath(found));
            if (!everyOpen) *p.firstTime = 0;
        }
        const std::string name = p.menuName;
        setPortText(p.fullPath, calloutPath(name));
        if (name != "no port" && !name.empty()) path = p.fullPath;
    }
    portWork_.async([this, port, path](std::stop_token) { onSerialProcess(port, path); });
}

void SetPortView::onSerialProcess(int port, const std::string& path) {
    const ExternalPort& p = kExternalPorts[port];
    // A second press queued behind the first finds the port open and leaves it so.
    if (!path.empty() && *p.open == 0) {
        const int fd = AMSerialPort::sharedAMSerialPort().SerialOpenOutPort(path.c_str(), port);
        *p.fd = fd;
        if (port == 0 && serialOutputEdition().portOneOpenSaysOk)
            platform::NSLog(fd == -1 ? "setonSerialOutX fileDescriptor5 not ok"
                                     : "setonSerialOutX fileDescriptor5  ok");
        else
            logf("SerialOpenOutPort %d fileDescriptor %d\n", port + 1, fd);
        *p.open = fd == -1 ? 0 : 1;
        ui([this, port, fd, name = menuNameOfPath(path)] {
            const ExternalPort& q = kExternalPorts[port];
            platform::TextField* status = displayOUTPortStatus[port];
            if (fd == -1) {
                if (status) status->setStringValue("Could not initialize Port");
                *q.keptName = "no port";
            } else {
                *q.keptName = name;
                if (status) status->setStringValue(q.success);
                if (offSerialOut[port]) offSerialOut[port]->setEnabled(true);
                for (platform::Control* c : std::initializer_list<platform::Control*>{
                         onSerialOut[port], OptionPortSetupButton[port], popupOutPorts[port]})
                    if (c) c->setEnabled(false);
            }
            redisplay();
        });
    }
    *p.state = 0;
}

void SetPortView::setoffSerialOut(int port, int start) {
    if (port < 0 || port > 2 || start == 0) return;
    postClose(port, [this, port] { offSerialProcess(port); });
}

void SetPortView::postClose(int port, std::function<void()> close) {
    closesWaiting_[port] += 1;
    portWork_.async([this, port, close = std::move(close)](std::stop_token) {
        close();
        closesWaiting_[port] -= 1;
    });
}

void SetPortView::offSerialProcess(int port) {
    const ExternalPort& p = kExternalPorts[port];
    // Builds that stop the device first also leave the off button disabled once closed.
    const bool stopFirst = serialOutputEdition().stopCommandBeforeClose;
    AMSerialPort& serial = AMSerialPort::sharedAMSerialPort();
    if (stopFirst && port == 0) platform::NSLog("start offSerialProcess1 offSerialProcess1 ");
    if (port == 0) SerialOutX = 0;
    if (port == 1) SerialOutPXZ = 0;
    if (port < 2) waitSeconds(1.0);
    if (stopFirst) {
        // The stop command goes only to a port still open, and the close below waits for
        // the line the output loop may be writing.
        if (port == 0) serial.sendAndReadSerial1();
        if (port == 1) serial.sendAndReadSerial2();
        if (port == 2) serial.sendAndReadSerial3();
        if (port < 2) platform::NSLog("offSerialProcess%d after send char", port + 1);
    }
    if (serial.mainCloseSerialOut(*p.fd, port) == 1) {
        *p.open = 0;
        ui([this, port, stopFirst, text = std::string(p.closed)] {
            if (displayOUTPortStatus[port]) displayOUTPortStatus[port]->setStringValue(text);
            for (platform::Control* c : std::initializer_list<platform::Control*>{
                     onSerialOut[port], OptionPortSetupButton[port], popupOutPorts[port]})
                if (c) c->setEnabled(true);
            if (stopFirst && offSerialOut[port]) offSerialOut[port]->setEnabled(false);
            redisplay();
        });
    }
    if (stopFirst && port < 2) platform::NSLog("offSerialProcess%d after OFF", port + 1);
}

// The off buttons close their port on the worker, and try once more, after a pause, when
// it is still open; ports 1 and 2 then put their output switch back as it was.
void SetPortView::offButton(int port) {
    std::atomic<int>* switches[3] = {&SerialOutX, &SerialOutPXZ, nullptr};
    std::atomic<int>* open[3] = {&openPort5, &openPort6, &openPort7};
    std::atomic<int>* outputSwitch = switches[port];
    const int kept = outputSwitch ? outputSwitch->load() : 0;
    postClose(port, [this, port, outputSwitch, kept, stillOpen = open[port]] {
        offSerialProcess(port);
        waitSeconds(0.5);
        if (*stillOpen == 1) offSerialProcess(port);
        if (outputSwitch) *outputSwitch = kept;
    });
}

void SetPortView::offSerialOutX(platform::Control*) { offButton(0); }
void SetPortView::offSerialOut2X(platform::Control*) { offButton(1); }
void SetPortView::offSerialOut3X(platform::Control*) { offButton(2); }

void SetPortView::sendOutputStr(int port, platform::Control* sender) {
    if (port < 0 || port > 2 || !sender) return;
    const std::string text = sender->stringValue();
    if (displayOUTPortSent[port]) displayOUTPortSent[port]->setStringValue(text);
    kExternalPorts[port].sentText->store(text);
    if (port == 2) setAutoloopInputON(0);
    portWork_.async([port, text](std::stop_token) {
        AMSerialPort& serial = AMSerialPort::sharedAMSerialPort();
        if (port == 0) serial.sendSerialOutText1(text);
        if (port == 1) serial.sendSerialOutText2(text);
        if (port == 2) serial.sendSerialOutText3(text);
        platform::logf("outINstrProcess%d\n", port + 1);
    });
}

void SetPortView::setNewLneChar(int port, int tag) {
    if (port < 0 || port > 2) return;
    if (setNewLneCharSelect[port]) setNewLneCharSelect[port]->selectCellWithTag(tag);
    if (tag == 0) CharNewLine[port] = 10;
    if (tag == 1) CharNewLine[port] = 13;
}

namespace {
int cellTag(platform::Control* sender) {
    auto* matrix = dynamic_cast<platform::Matrix*>(sender);
    if (matrix && matrix->selectedCell()) return matrix->selectedCell()->tag();
    return sender ? sender->intValue() : -1;
}
}  // namespace

void SetPortView::NewLneCharSelectP1(platform::Control* sender) { setNewLneChar(0, cellTag(sender)); }
void SetPortView::NewLneCharSelectP2(platform::Control* sender) { setNewLneChar(1, cellTag(sender)); }
void SetPortView::NewLneCharSelectP3(platform::Control* sender) { setNewLneChar(2, cellTag(sender)); }
