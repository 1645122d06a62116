#include "desktop/transport/BluetoothExplorerWindow.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"

namespace bt = platform::bluetooth;

const BluetoothCellSize gCellSize{329, 70};
const BluetoothCellSize gCellImageSize{48, 48};

namespace {

struct MajorClass {
    const char* name;
    std::vector<const char*> minors;  // by minor value; empty: every minor is "Unclassified"
};

const std::array<MajorClass, 7>& majorClasses() {
    static const std::array<MajorClass, 7> table{{
        {"Miscellaneous", {}},
        {"Computer",
         {"Unclassified", "Desktop Workstation", "Server", "Laptop", "Handheld", "Palmsized", "Wearable"}},
        {"Phone",
         {"Unclassified", "Cellular", "Cordless", "SmartPhone", "Wired Modem or Voice Gateway",
          "Common ISDN Access"}},
        {"LAN Access Point",
         {"0 used", "1-17 used", "18-33 used", "34-50 used", "51-67 used", "68-83 used", "84-99 used",
          "No Service"}},
        {"Audio",
         {"Unclassified", "Headset", "Hands Free", "Reserved 1", "Microphone", "Loudspeaker", "Headphones",
          "Portable", "Car", "Set-top Box", "HiFi", "VCR", "Video Camera", "CamCorder", "Video Monitor",
          "Video Display and Loudspeaker", "Conferencing", "Reserved2", "Gaming Toy"}},
        {"Peripheral", {}},
        {"Imaging", {}},
    }};
    return table;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string GetStringForMajorCOD(int major) {
    if (major < 0 || static_cast<size_t>(major) >= majorClasses().size()) return "Unclassified";
    return majorClasses()[static_cast<size_t>(major)].name;
}

std::string GetStringForMinorCOD(int major, int minor) {
    if (major < 0 || static_cast<size_t>(major) >= majorClasses().size()) return "Unclassified";
    const auto& minors = majorClasses()[static_cast<size_t>(major)].minors;
    if (minor < 0 || static_cast<size_t>(minor) >= minors.size()) return "Unclassified";
    return minors[static_cast<size_t>(minor)];
}

BluetoothExplorerWindow::BluetoothExplorerWindow() = default;

BluetoothExplorerWindow::~BluetoothExplorerWindow() {
    if (auto inquiry = std::move(_inquiry)) inquiry->stop();
}

void BluetoothExplorerWindow::setMessage(const std::string& text) {
    if (_messageText) _messageText->setStringValue(text);
}

std::string BluetoothExplorerWindow::messageText() const {
    return _messageText ? _messageText->stringValue() : std::string();
}

void BluetoothExplorerWindow::reloadList() {
    if (_matrixView) _matrixView->reloadData();
}

void BluetoothExplorerWindow::awakeFromNib() {
    cellSize = gCellSize;
    _buttonMatrix.clear();
    reloadList();
    if (!bt::backend().hardwareAvailable()) {
        // The list cannot work without a controller; say so and close this window only.
        platform::NSLog("No Bluetooth hardware found.");
        platform::Alert alert;
        alert.messageText = "No Bluetooth hardware found.";
        alert.informativeText = "The device list needs a Bluetooth controller.";
        alert.runModal();
        setMessage("No Bluetooth hardware found.");
        if (_searchButton) _searchButton->setEnabled(false);
        if (window) window->close();
    }
}

void BluetoothExplorerWindow::deviceListDoubleAction() { platform::NSBeep(); }

void BluetoothExplorerWindow::handleSearchButton(platform::Control*) {
    if (_busy) {
        if (_searchButton) _searchButton->setEnabled(false);
        stopInquiry();
    } else if (bt::backend().localControllerAvailable()) {
        if (_searchButton) _searchButton->setEnabled(true);
        startInquiry();
    }
}

int BluetoothExplorerWindow::startInquiry() {
    stopInquiry();
    auto inquiry = bt::backend().makeInquiry(this);
    int status = inquiry ? bt::kSuccess : bt::kErrorGeneral;
    if (inquiry) {
        _inquiry = inquiry;  // held while it reports
        status = inquiry->start();
    }
    if (status != bt::kSuccess) {
        _inquiry.reset();
        setMessage("Idle (Search Failed).");
        return status;
    }
    if (_progressBar) _progressBar->startAnimation();
    if (_searchButton) _searchButton->setTitle("Stop");
    _busy = true;
    return status;
}

int BluetoothExplorerWindow::stopInquiry() {
    if (!_inquiry) return bt::kErrorNotOpen;
    auto inquiry = _inquiry;
    int status = inquiry->stop();
    _inquiry.reset();
    return status;
}

void BluetoothExplorerWindow::clearFoundDevices(platform::Control*) {
    _buttonMatrix.clear();
    _foundDevices.reset();
    reloadList();
}

bool BluetoothExplorerWindow::saveNewDeviceIfAcceptable(const std::shared_ptr<bt::Device>& device) {
    if (!device) return false;
    if (!_foundDevices) _foundDevices.emplace();
    bt::Address address{};
    const bool readable = device->getAddress(address);
    for (const auto& kept : *_foundDevices) {
        bt::Address keptAddress{};
        if (kept == device) return false;
        if (readable && kept->getAddress(keptAddress) && keptAddress == address) return false;
    }
    _foundDevices->push_back(device);
    return true;
}

std::string BluetoothExplorerWindow::cellTitle(const bt::Device& device) {
    bt::Address a{};
    std::string addressText;
    if (device.getAddress(a)) {
        char text[32];
        std::snprintf(text, sizeof text, "%02x-%02x-%02x-%02x-%02x-%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
        addressText = text;
    } else {
        addressText = "Could not be retrieved.";
    }
    const int major = device.majorDeviceClass(), minor = device.minorDeviceClass();
    char classText[256];
    std::snprintf(classText, sizeof classText, "Major Class: %s (0x%02x)\nMinor Class: %s (0x%02x)",
                  GetStringForMajorCOD(major).c_str(), major, GetStringForMinorCOD(major, minor).c_str(),
                  minor);
    char connectionText[64];
    if (device.isConnected())
        std::snprintf(connectionText, sizeof connectionText, "Connected, Connection Handle 0x%04x",
                      device.connectionHandle());
    else
        std::snprintf(connectionText, sizeof connectionText, "Not Connected");
    std::string name = device.name();
    if (name.empty()) name = "<Name not yet known>";
    return upper(addressText) + " / " + name + "\n" + classText + "\n" + connectionText;
}

void BluetoothExplorerWindow::addDeviceToList(const std::shared_ptr<bt::Device>& device) {
    if (!saveNewDeviceIfAcceptable(device)) return;
    _buttonMatrix.push_back({cellTitle(*device), "BluetoothLogo.tiff", device});
    reloadList();
}

void BluetoothExplorerWindow::updateDeviceInfoInList(const std::shared_ptr<bt::Device>& device) {
    auto it = std::find_if(_buttonMatrix.begin(), _buttonMatrix.end(),
                           [&](const Cell& c) { return c.tag == device; });
    if (it == _buttonMatrix.end()) {
        platform::NSLog("Nope, tag could not be found in matrix");
        return;
    }
    it->title = cellTitle(*device);
    reloadList();
}

void BluetoothExplorerWindow::deviceInquiryStarted(bt::Inquiry*) {
    setMessage("Searching for Devices...");
    if (_progressBar) _progressBar->startAnimation();
}

void BluetoothExplorerWindow::deviceInquiryDeviceFound(bt::Inquiry* inquiry,
                                                       std::shared_ptr<bt::Device> device) {
    addDeviceToList(device);
    char text[64];
    std::snprintf(text, sizeof text, "Found %d devices...", static_cast<int>(inquiry->foundDevices().size()));
    setMessage(text);
}

void BluetoothExplorerWindow::deviceInquiryUpdatingDeviceNamesStarted(bt::Inquiry*, int devicesRemaining) {
    char text[64];
    std::snprintf(text, sizeof text, "Refreshing %d device names...", devicesRemaining);
    setMessage(text);
}

void BluetoothExplorerWindow::deviceInquiryDeviceNameUpdated(bt::Inquiry*, std::shared_ptr<bt::Device> device,
                                                             int devicesRemaining) {
    char text[64];
    std::snprintf(text, sizeof text, "Refreshing %d device names...", devicesRemaining);
    setMessage(text);
    updateDeviceInfoInList(device);
}

void BluetoothExplorerWindow::deviceInquiryComplete(bt::Inquiry*, int, bool aborted) {
    setMessage(aborted ? "Idle (inquiry stopped)." : "Idle (inquiry complete).");
    if (_progressBar) _progressBar->stopAnimation();
    if (_searchButton) {
        _searchButton->setTitle("Search");
        _searchButton->setEnabled(true);
    }
    _busy = false;
}
