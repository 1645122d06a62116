// [port list] The serial ports of the machine in the port table and the eight port
// pop-ups, remembered ports selected again by title, the pop-up choices, the small
// switches of the pane, and the automatic detection of the device by its port name.
//
// The enumeration builds a new table aside and swaps it in whole; its pop-up changes go
// to the main run loop. The detection scans after the enumeration it starts has ended.
#include <algorithm>
#include <cstring>

#include "desktop/acquisition/AMSerialPort_port.h"
#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/serial_layer.h"
#include "desktop/output/globals.h"
#include "desktop/transport/BluetoothExplorerWindow.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "desktop/transport/port_names.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace {

std::mutex tableMutex;
// Kept for the process: an enumeration still running as the process exits (the transport
// panel's lives as long as the program) stores its table here after static objects are gone.
std::shared_ptr<const PortTable>& currentTable() {
    static auto* table = new std::shared_ptr<const PortTable>(std::make_shared<const PortTable>());
    return *table;
}

void copyBounded(char* out, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    std::memset(out + n, 0, size - n);
}

void fillEntry(PortTable& table, int i, const std::string& path) {
    const std::string name = menuNameOfPath(path);
    copyBounded(table.strAllport[static_cast<size_t>(i)].data(), 6, name.substr(0, 5));
    copyBounded(table.strAllportName[static_cast<size_t>(i)].data(), 1024, name);
    table.titles[static_cast<size_t>(i)] = name;
    table.paths[static_cast<size_t>(i)] = path;
}

// Main thread. The device port in use stays in the list even where the enumeration does
// not find it (a pseudo-terminal, such as the simulator's), so the pane shows what is
// open: it is added after the ports found.
std::shared_ptr<const PortTable> withPortInUse(std::shared_ptr<const PortTable> table) {
    if (openPort != 1 || multiPortDeviceSelected()) return table;
    const std::string path = AutoPortONfullpassName;
    if (path.empty() || table->count >= PortTable::kPorts) return table;
    for (int i = 0; i < table->count; ++i)
        if (table->paths[static_cast<size_t>(i)] == path) return table;
    auto more = std::make_shared<PortTable>(*table);
    fillEntry(*more, more->count++, path);
    std::lock_guard lock(tableMutex);
    if (currentTable() == table) currentTable() = more;
    return more;
}

}  // namespace

std::shared_ptr<const PortTable> SetPortView::portTable() {
    std::lock_guard lock(tableMutex);
    return currentTable();
}

// ---- Enumeration -------------------------------------------------------------------------------

void SetPortView::setGetINPort(int state) {
    stateGetINPort = state;
    std::lock_guard lock(enumerationMutex_);
    enumerations_.emplace_back([this] { GetINPortProcess(); });
}

void SetPortView::waitForEnumeration() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(enumerationMutex_);
        threads.swap(enumerations_);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void SetPortView::GetINPortProcess() {
    stopWindFunction = 1;
    if (stateGetINPort == 1) {
        auto table = std::make_shared<PortTable>(*portTable());  // entries past the count keep older contents
        table->titles.fill("no port");
        ModemIterator ports;
        FindModems(&ports);
        const int n = static_cast<int>(ports.ports.size());
        table->count = n;
        char text[64];
        std::snprintf(text, sizeof text, "total Port number : %d", n);
        showStatus(text);
        for (int i = 1; i <= n && i <= PortTable::kPorts; ++i)
            fillEntry(*table, i - 1, ports.ports[static_cast<size_t>(i - 1)].path);
        std::lock_guard lock(tableMutex);
        currentTable() = std::move(table);
    }
    const bool listed = stateGetINPort == 1;
    ui([this, listed] {
        // The remembered single-device port keeps its current path.
        const auto table = listed ? withPortInUse(portTable()) : portTable();
        const int remembered = setBxeloPNumber;
        if (listed && remembered >= 0 && remembered < std::min(table->count, PortTable::kPorts))
            setPortText(bsdPathX, table->paths[static_cast<size_t>(remembered)]);
        refillPopups(*table);
        reselectOpenPorts();
    });
    stopWindFunction = 0;
}

void SetPortView::refillPopups(const PortTable& table) {
    std::vector<platform::PopUpButton*> popups{popupBxeloP};
    for (auto* p : popupXeloP) popups.push_back(p);
    for (auto* p : popupOutPorts) popups.push_back(p);
    for (platform::PopUpButton* popup : popups) {
        if (!popup) continue;
        popup->removeAllItems();
        for (const std::string& title : table.titles)
            if (!title.empty()) popup->addItemWithTitle(title);
    }
    redisplay();
}

void SetPortView::reselectOpenPorts() {
    if (openPort != 0) {
        if (multiPortDeviceSelected())
            selectXeloWithTitle(0);
        else
            selectBxeloWithTitle();
    }
    std::atomic<int>* open[3] = {&openPort2, &openPort3, &openPort4};
    for (int n = 0; n < 3; ++n)
        if (*open[n] != 0) selectXeloWithTitle(n + 1);
    std::atomic<int>* outOpen[3] = {&openPort5, &openPort6, &openPort7};
    for (int n = 0; n < 3; ++n)
        if (*outOpen[n] != 0) selectOutPortWithTitleN(n);
}

void SetPortView::setGetOUTPort(int) {
    if (displayOUTPortStatus[0]) displayOUTPortStatus[0]->setStringValue("ufoifo");
}

// ---- Selecting by title ------------------------------------------------------------------------

namespace {
// Selects the title; the stored index follows the pop-up (a pane without pop-ups keeps it).
void selectTitle(platform::PopUpButton* popup, const std::string& title, std::atomic<int>& index) {
    if (!popup) return;
    popup->selectItemWithTitle(title);
    index = popup->indexOfItemWithTitle(title) >= 0 ? popup->indexOfSelectedItem() : -1;
}

std::string* const kXeloStr[4] = {&setXelo1Pstr, &setXelo2Pstr, &setXelo3Pstr, &setXelo4Pstr};
std::atomic<int>* const kXeloNumber[4] = {&setXelo1PNumber, &setXelo2PNumber, &setXelo3PNumber,
                                          &setXelo4PNumber};
std::string* const kOutStr[3] = {&setOutPortstr, &setOutPort2str, &setOutPort3str};
std::atomic<int>* const kOutNumber[3] = {&setOutPortNumber, &setOutPort2Number, &setOutPort3Number};
char* const kOutMenuName[3] = {AutoSerialPortONmenuName, AutoSerialPortON2menuName,
                               AutoSerialPortON3menuName};
char* const kOutFullPath[3] = {AutoSerialPortONfullpassName, AutoSerialPortON2fullpassName,
                               AutoSerialPortON3fullpassName};

}  // namespace

void SetPortView::selectBxeloWithTitle() {
    const std::string name = AutoPortONmenuName;
    setBxeloCFstr = name.empty() ? "no port" : name;
    selectTitle(popupBxeloP, setBxeloCFstr, setBxeloPNumber);
    setPortText(AutoPortONfullpassName, calloutPath(name));
}

void SetPortView::selectXeloWithTitle(int n) {
    if (n < 0 || n > 3) return;
    selectTitle(popupXeloP[n], *kXeloStr[n], *kXeloNumber[n]);
}

void SetPortView::selectNxeloWithTitle() { selectTitle(popupNxeloP, setNxeloPstr, setNxeloPNumber); }

void SetPortView::selectOutPortWithTitleN(int port) {
    if (port < 0 || port > 2) return;
    const std::string name = kOutMenuName[port];
    const std::string title = name.empty() ? "no port" : name;
    selectTitle(popupOutPorts[port], title, *kOutNumber[port]);
    setPortText(kOutFullPath[port], calloutPath(name));
}

// ---- Pop-up choices --------------------------------------------------------------------------------

void SetPortView::selectBxeloP(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    if (!popup) return;
    const int index = popup->indexOfSelectedItem();
    setBxeloPNumberX(index);
    const std::string title = popup->titleOfSelectedItem();
    setPortText(AutoPortONmenuName, title);
    setBxeloCFstr = title;
    setPortText(AutoPortONfullpassName, calloutPath(title));
    redisplay();
}

void SetPortView::selectXeloP(int n, platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    if (!popup || n < 0 || n > 3) return;
    setXeloPNumberX(n, popup->indexOfSelectedItem());
    *kXeloStr[n] = popup->titleOfSelectedItem();
    redisplay();
}

void SetPortView::selectNxeloP(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    if (!popup) return;
    setNxeloPNumberX(popup->indexOfSelectedItem());
    setNxeloPstr = popup->titleOfSelectedItem();
    redisplay();
}

void SetPortView::selectOutPortN(int port, platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    if (!popup || port < 0 || port > 2) return;
    *kOutNumber[port] = popup->indexOfSelectedItem();
    const std::string title = popup->titleOfSelectedItem();
    *kOutStr[port] = title;
    setPortText(kOutMenuName[port], title);
    setPortText(kOutFullPath[port], calloutPath(title));
    // A port picked by hand is looked up by its pop-up index at the next opening.
    if (port == 0) firstTimesetonSerialOUTX = 1;
    if (port == 1) firstTimesetonSerialOUT2X = 1;
    if (port == 2) firstTimesetonSerialOUT3X = 1;
    redisplay();
}

void SetPortView::selectOutNPort(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    if (!popup) return;
    setOutNPortNumberX(popup->indexOfSelectedItem());
    setOutNPortstr = popup->titleOfSelectedItem();
    redisplay();
}

void SetPortView::setBxeloPNumberX(int index) {
    setBxeloPNumber = index;
    int old = 0;
    if (index >= 0 && index < PortTable::kPorts)
        old = strComp(portTable()->strAllport[static_cast<size_t>(index)].data(), "ActiV");
    oldBluetooth = old;
}

void SetPortView::setXeloPNumberX(int n, int index) {
    if (n >= 0 && n < 4) *kXeloNumber[n] = index;
}
void SetPortView::setNxeloPNumberX(int index) { setNxeloPNumber = index; }
void SetPortView::setOutPortNumber1X(int index) { setOutPortNumber = index; }
void SetPortView::setOutPortNumber2X(int index) { setOutPort2Number = index; }
void SetPortView::setOutPortNumber3X(int index) { setOutPort3Number = index; }
void SetPortView::setOutNPortNumberX(int index) { setOutNPortNumber = index; }

// ---- Switches and buttons --------------------------------------------------------------------------

void SetPortView::BluetoothDeviceSelectionX(platform::Control*) {
    auto window = std::make_unique<RFCOMMSPPController>();
    if (platform::loadNibNamed("MainMenuBluetooth", *window)) bluetoothSelection_ = std::move(window);
}

void SetPortView::ShowBluetoothNameX(platform::Control*) {
    auto window = std::make_unique<BluetoothExplorerWindow>();
    if (platform::loadNibNamed("MainMenuBluetoothFind", *window)) bluetoothNames_ = std::move(window);
}

void SetPortView::AutoloopInputONX(platform::Control* sender) {
    setAutoloopInputON(sender ? sender->intValue() : 0);
}

void SetPortView::setAutoloopInputON(int on) {
    if (setAutoloopInputON_) setAutoloopInputON_->setState(on);
    SerialOut3X = on;
}

void SetPortView::RadiationShowToWaterFallWindowX(platform::Control* sender) {
    setRadiationShowToWaterFallWindow(sender ? sender->intValue() : 0);
}

void SetPortView::setRadiationShowToWaterFallWindow(int on) {
    if (setRadiationShowToWaterFallWindow_) setRadiationShowToWaterFallWindow_->setState(on);
    RadiationShowToWaterFallWindowXX = on;
}

void SetPortView::OptionPortSetup(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post(setOptionPort1Notification, this);
}
void SetPortView::OptionPortSetup2(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post(setOptionPort2Notification, this);
}
void SetPortView::OptionPortSetup3(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post(setOptionPort3Notification, this);
}
void SetPortView::OptionOutputMode(platform::Control*) {
    platform::NotificationCenter::defaultCenter().post(setOptionModeNotification, this);
}

// ---- Automatic detection -------------------------------------------------------------------------

void SetPortView::setAutoPortON() { detect(false); }
void SetPortView::setAutoPortONX() { detect(true); }

void SetPortView::detect(bool secondForm) {
    int found = 0;
    setGetINPort(1);
    waitForEnumeration();  // the scan reads the finished table
    const std::shared_ptr<const PortTable> table = portTable();
    if (!secondForm)
        for (int i = 0; i < PortTable::kPorts; ++i)
            platform::logf("%d %s %s\n", i, table->strAllport[static_cast<size_t>(i)].data(),
                           table->strAllportName[static_cast<size_t>(i)].data());
    static const char* const kUsb[6] = {"USA19", "USA28", "USA49", "KeySe", "usbse", "Keysp"};
    const int usbCount = secondForm ? 6 : 5;
    auto isUsb = [&](const char* entry) {
        for (int k = 0; k < usbCount; ++k)
            if (strComp(entry, kUsb[k])) return true;
        return false;
    };
    auto name = [&](int i) { return std::string(table->strAllportName[static_cast<size_t>(i)].data()); };
    // Only the ports found now: entries past the count are left over from an earlier
    // enumeration and name devices that are gone.
    const int listed = std::clamp(table->count, 0, PortTable::kPorts);
    bool bluetooth = false;
    bool secondPass = true;
    for (int i = 0; i < listed; ++i) {
        const char* entry = table->strAllport[static_cast<size_t>(i)].data();
        const bool blueV = strComp(entry, "BlueV");
        if (blueV || strComp(entry, "ActiV")) {
            setBxeloPNumber = i;
            setBxeloCFstr = name(i);
            SelectDevice = 0;
            DeviceConfig = 1;
            oldBluetooth = blueV ? 0 : 1;
            found = 1;
            bluetooth = true;
            secondPass = false;
            break;
        }
        if ((secondForm || SelectDevice == 1) && isUsb(entry)) {
            setXelo1PNumber = i;
            setXelo1Pstr = name(i);
            SelectDevice = 1;
            DeviceConfig = 0;
            oldBluetooth = 0;
            found = 1;
            break;
        }
    }
    if (secondPass) {
        for (int j = std::max(setXelo1PNumber + 1, 0); j < listed; ++j) {
            if (isUsb(table->strAllport[static_cast<size_t>(j)].data())) {
                setXelo2PNumber = j;
                setXelo2Pstr = name(j);
                SelectDevice = 1;
                DeviceConfig = 1;
                oldBluetooth = 0;
                found = 2;
                break;
            }
        }
    }
    if (secondForm) platform::logf("inside of setAutoPortONX %d \n", found);
    if (found > 0) {
        setDeviceSelect(SelectDevice);
        setDeviceConfigSelect(DeviceConfig);
        if (openPort == 0) {
            // The single-device port opens by its remembered name unless the Port ON
            // command asked for a lookup: make that the port just found.
            if (bluetooth && setAutoPortONfromPortONActionXXX == 0)
                setPortText(AutoPortONmenuName, setBxeloCFstr);
            setonSerialX(1);
            onSerialByManualy = 1;
            offSerialByManualy = 0;
            TypeTextHere::sharedTypeTextHere().autoReONport(0);
            if (!secondForm) {
                setPortText(AutoPortONmenuName, setBxeloCFstr);
                setPortText(AutoPortONfullpassName, calloutPath(AutoPortONmenuName));
            }
        }
        if (found == 2 && SelectDevice == 1 && DeviceConfig == 1 && openPort2 == 0) setonSerial2X(1);
    }
    setMaxTime();
    TypeTextHere::sharedTypeTextHere().setCalendarDate();
}
