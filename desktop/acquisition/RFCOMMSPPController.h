#pragma once
// The Bluetooth link to the EEG device: the user picks a device offering the Serial
// Port service, an RFCOMM channel opens to it, the sampling rate is sent, and every
// received packet goes to the record splitter. The device commands travel over the
// channel while it is open (openBluetooth).
//
// The window's instance comes from the interface "MainMenuBluetooth"; the shared
// instance sends the commands. They meet only through openBluetooth,
// rfcommChannelXXX and speedX.
#include <atomic>
#include <memory>
#include <string>

#include "platform/bluetooth/bluetooth.h"

namespace platform {
class Button;
class Control;
class TextView;
class Timer;
class Window;
}  // namespace platform

// The channel of the last successful opening (null while none is open). Any thread.
extern std::atomic<std::shared_ptr<platform::bluetooth::RFCOMMChannel>> rfcommChannelXXX;

class RFCOMMSPPController : public platform::bluetooth::ChannelDelegate {
  public:
    // Any thread: the command-sending instance.
    static RFCOMMSPPController& sharedRFCOMMSPPController();

    RFCOMMSPPController();
    ~RFCOMMSPPController() override;
    RFCOMMSPPController(const RFCOMMSPPController&) = delete;
    RFCOMMSPPController& operator=(const RFCOMMSPPController&) = delete;

    // ---- Window (main thread). Made by the interface "MainMenuBluetooth"; the shared
    // instance has none (every use of a part checks for it).
    std::unique_ptr<platform::Window> window;
    platform::Button* mCloseButton = nullptr;
    platform::TextView* mLogASCIIView = nullptr;  // nothing writes to it
    platform::TextView* mLogHEXView = nullptr;    // nothing writes to it
    platform::Button* mOpenButton = nullptr;
    platform::Window* mRFCOMMSPPTestWindow = nullptr;

    void openConnectionAction(platform::Control* sender);
    void closeConnectonAction(platform::Control* sender);
    // Device selection and the channel's open request; true when the request is under way.
    bool openSerialPortProfile();
    void closeRFCOMMConnectionOnChannel(platform::bluetooth::RFCOMMChannel* channel);
    void closeDeviceConnectionOnDevice(platform::bluetooth::Device* device);
    // Always closes.
    bool windowShouldClose(platform::Control* sender);

    // ---- Channel events (main thread).
    void rfcommChannelOpenComplete(platform::bluetooth::RFCOMMChannel* channel, int status) override;
    void rfcommChannelData(platform::bluetooth::RFCOMMChannel* channel, const uint8_t* data,
                           size_t length) override;
    void rfcommChannelClosed(platform::bluetooth::RFCOMMChannel* channel) override;

    // ---- Commands (any thread); nothing is sent while no channel is open.
    void sendSampleSpeedBluetooth(int rate);
    void sendFilterBluetooth(float ratio);
    void sendBLBluetooth();

    std::shared_ptr<platform::bluetooth::Device> mBluetoothDevice;
    std::shared_ptr<platform::bluetooth::RFCOMMChannel> mRFCOMMChannel;

  private:
    void setEnabled(platform::Button* button, bool enabled);
    static void writeCommand(const char* text, size_t length);
    std::shared_ptr<platform::Timer> pendingDeviceClose;
};
