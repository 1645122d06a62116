#include "desktop/acquisition/RFCOMMSPPController.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace bt = platform::bluetooth;
using platform::logText;

std::atomic<std::shared_ptr<bt::RFCOMMChannel>> rfcommChannelXXX;

RFCOMMSPPController& RFCOMMSPPController::sharedRFCOMMSPPController() {
    static RFCOMMSPPController* shared = new RFCOMMSPPController();  // lives to the end of the process
    return *shared;
}

RFCOMMSPPController::RFCOMMSPPController() = default;

void RFCOMMSPPController::setEnabled(platform::Button* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

RFCOMMSPPController::~RFCOMMSPPController() {
    if (pendingDeviceClose) pendingDeviceClose->invalidate();
}

void RFCOMMSPPController::openConnectionAction(platform::Control*) {
    // The link counts as open only once the channel reports its opening.
    if (openSerialPortProfile()) setEnabled(mOpenButton, false);
}

void RFCOMMSPPController::closeConnectonAction(platform::Control*) {
    setEnabled(mCloseButton, false);
    closeRFCOMMConnectionOnChannel(mRFCOMMChannel.get());
}

bool RFCOMMSPPController::openSerialPortProfile() {
    auto selector = bt::backend().makeDeviceSelector();
    if (!selector) {
        logText("Error - unable to allocate IOBluetoothDeviceSelectorController.\n");
        return false;
    }
    selector->addAllowedUUID(bt::kSerialPortServiceUUID16);
    if (selector->runModal() != bt::kSelectorSuccess) {
        logText("User has cancelled the device selection.\n");
        return false;
    }
    auto results = selector->getResults();
    if (results.empty() || !results.front()) {
        logText("Error - no selected device.  ***This should never happen.***\n");
        return false;
    }
    std::shared_ptr<bt::Device> device = results.front();
    auto service = device->serviceRFCOMMChannel(bt::kSerialPortServiceUUID16);
    if (!service.hasRecord) {
        logText(
            "Error - no spp service in selected device.  ***This should never happen since the selector "
            "forces "
            "the user to select only devices with spp.***\n");
        return false;
    }
    if (!service.channelID) {
        logText(
            "Error - no spp service in selected device.  ***This should never happen an spp service must "
            "have "
            "an rfcomm channel id.***\n");
        return false;
    }
    std::shared_ptr<bt::RFCOMMChannel> channel;
    if (device->openRFCOMMChannelAsync(channel, *service.channelID, this) != bt::kSuccess) {
        if (channel) {
            logText("Error - open sequence failed.***\n");
            mBluetoothDevice = device;  // so that the closing below recognises it
            closeDeviceConnectionOnDevice(device.get());
        }
        return false;
    }
    mRFCOMMChannel = channel;
    mBluetoothDevice = device;
    return true;
}

void RFCOMMSPPController::closeRFCOMMConnectionOnChannel(bt::RFCOMMChannel* channel) {
    if (channel && channel == mRFCOMMChannel.get()) {
        auto keep = mRFCOMMChannel;  // the closed event may release it
        keep->closeChannel();
        openBluetooth.store(0);
    }
}

void RFCOMMSPPController::closeDeviceConnectionOnDevice(bt::Device* device) {
    if (device && device == mBluetoothDevice.get()) {
        int status = mBluetoothDevice->closeConnection();
        if (status != bt::kSuccess)
            platform::logf("Error - failed to close the device connection with error %08lx.\n",
                           static_cast<unsigned long>(static_cast<uint32_t>(status)));
        mBluetoothDevice.reset();
        openBluetooth.store(0);
    }
    setEnabled(mOpenButton, true);
    setEnabled(mCloseButton, false);
}

bool RFCOMMSPPController::windowShouldClose(platform::Control*) {
    if (mRFCOMMChannel || mBluetoothDevice) closeRFCOMMConnectionOnChannel(mRFCOMMChannel.get());
    return true;
}

void RFCOMMSPPController::rfcommChannelOpenComplete(bt::RFCOMMChannel* channel, int status) {
    if (status != bt::kSuccess) {
        platform::logf("Error - failed to open the RFCOMM channel with error %08lx.\n",
                       static_cast<unsigned long>(static_cast<uint32_t>(status)));
        rfcommChannelClosed(channel);
        return;
    }
    setEnabled(mCloseButton, true);
    if (channel == mRFCOMMChannel.get()) rfcommChannelXXX.store(mRFCOMMChannel);
    openBluetooth.store(1);
    sendSampleSpeedBluetooth(speedX.load());
}

void RFCOMMSPPController::rfcommChannelData(bt::RFCOMMChannel*, const uint8_t* data, size_t length) {
    if (length >= 1024) return;
    // Records are stored only while recording: while playing they would overwrite the
    // recording being played, and while paused the held index.
    if (setRecModeX.load() == 0 || setPauseX.load() != 0) return;
    acquisition::Gate gate;
    if (!gate.open()) return;
    std::vector<uint8_t> copy(data, data + length);
    AMSerialPort::sharedAMSerialPort().printNumberSTR(copy.data(), static_cast<int>(copy.size()),
                                                      AMSerialPort::SplitSource::Bluetooth);
}

void RFCOMMSPPController::rfcommChannelClosed(bt::RFCOMMChannel* channel) {
    if (channel && channel == mRFCOMMChannel.get()) {
        // Nothing may write to the channel once it is closed.
        auto current = rfcommChannelXXX.load();
        if (current.get() == channel) {
            rfcommChannelXXX.store(nullptr);
            openBluetooth.store(0);
        }
        mRFCOMMChannel.reset();
    }
    std::shared_ptr<bt::Device> device = mBluetoothDevice;
    if (pendingDeviceClose) pendingDeviceClose->invalidate();
    pendingDeviceClose = platform::RunLoop::main().scheduleTimer(
        1.0, false, [this, device] { closeDeviceConnectionOnDevice(device.get()); });
}

void RFCOMMSPPController::writeCommand(const char* text, size_t length) {
    if (openBluetooth.load() != 1) return;
    if (auto channel = rfcommChannelXXX.load()) channel->writeSync(text, length);
}

void RFCOMMSPPController::sendSampleSpeedBluetooth(int rate) {
    speedX.store(rate);
    char text[32];
    int n = std::snprintf(text, sizeof text, "SR %d\r", rate);
    writeCommand(text, static_cast<size_t>(n));
}

void RFCOMMSPPController::sendFilterBluetooth(float ratio) {
    char text[64];
    int n = std::snprintf(text, sizeof text, "FR %.4f\r", ratio);
    if (n > 0 && static_cast<size_t>(n) < sizeof text) writeCommand(text, static_cast<size_t>(n));
}

void RFCOMMSPPController::sendBLBluetooth() { writeCommand("BL\r", 3); }
