#include "desktop/acquisition/serial_layer.h"

#include <atomic>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/globals.h"

namespace {

// 0: the Bluetooth unit's serial form; 1: the four-port 8-bit device; 2 and 3: the wired
// single-port units at 115,200 and 230,400 baud.
constexpr DeviceRow kMainDevices[] = {
    {"Bluetooth", 230400, 8, true, DeviceReader::RecordBatches, DeviceReader::RecordBatches,
     DevicePane::RecordDevice, false, 10.0},
    {"USB serial", 2400, 8, false, DeviceReader::EightBit, DeviceReader::EightBit, DevicePane::MultiPort,
     true, 10.0},
    {"115200", 115200, 8, true, DeviceReader::RecordBatches, DeviceReader::RecordBatches,
     DevicePane::SinglePort, false, 10.0},
    {"230400", 230400, 8, true, DeviceReader::RecordBatches, DeviceReader::RecordBatches,
     DevicePane::SinglePort, false, 10.0},
};

constexpr SerialLayerEdition kMainEdition{
    kMainDevices, 4, true, false, false, AMInputStream::kSerialOutSleep, AMInputStream::kSerialOutSLSleep,
    true};

std::atomic<const SerialLayerEdition*> installed{nullptr};

}  // namespace

const SerialLayerEdition& mainSerialLayerEdition() { return kMainEdition; }

const SerialLayerEdition& serialLayerEdition() {
    const SerialLayerEdition* t = installed.load(std::memory_order_acquire);
    return t ? *t : kMainEdition;
}

void setSerialLayerEdition(const SerialLayerEdition* edition) {
    installed.store(edition, std::memory_order_release);
}

const DeviceRow* deviceRow(int selectDevice) {
    const auto devices = serialLayerEdition().devices;
    if (selectDevice < 0 || static_cast<size_t>(selectDevice) >= devices.size()) return nullptr;
    return &devices[static_cast<size_t>(selectDevice)];
}

const DeviceRow* currentDevice() { return deviceRow(SelectDevice.load()); }

bool recordDeviceSelected() {
    const DeviceRow* row = currentDevice();
    return row && row->recordDevice;
}

bool multiPortDeviceSelected() {
    const DeviceRow* row = currentDevice();
    return row && row->pane == DevicePane::MultiPort;
}

bool bluetoothLinkOpen() { return serialLayerEdition().bluetooth && openBluetooth.load() != 0; }
