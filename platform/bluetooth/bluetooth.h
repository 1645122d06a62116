#pragma once
// Bluetooth: device selection restricted to a service class, device inquiry, and
// RFCOMM channels with an asynchronous open, data and closed events, and synchronous
// writes. Events are delivered on the main run loop.
//
// Backends: the in-process backend (tests drive it: devices, the selector's answer,
// open completions, received data, dropped channels; it records what was written) and
// the RFCOMM backend, which reaches devices bound to RFCOMM serial devices
// (/dev/rfcommN) through platform/serial. backend() picks the RFCOMM backend when the
// machine has a Bluetooth controller, else an in-process backend without hardware.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::bluetooth {

// Status codes (0 = success).
constexpr int kSuccess = 0;
constexpr int kErrorGeneral = -536870212;  // a general failure
constexpr int kErrorNotOpen = -536870195;  // nothing to stop or close
constexpr int kErrorNoService = -536870160;
constexpr int kSelectorSuccess = 1;  // the selector panel ended with a choice
constexpr int kSelectorCancelled = -1000;

constexpr uint16_t kSerialPortServiceUUID16 = 0x1101;

using Address = std::array<uint8_t, 6>;

class RFCOMMChannel;

// Main thread: events of a channel.
class ChannelDelegate {
  public:
    virtual ~ChannelDelegate() = default;
    virtual void rfcommChannelOpenComplete(RFCOMMChannel* channel, int status) = 0;
    virtual void rfcommChannelData(RFCOMMChannel* channel, const uint8_t* data, size_t length) = 0;
    virtual void rfcommChannelClosed(RFCOMMChannel* channel) = 0;
};

class Device {
  public:
    virtual ~Device() = default;
    // False when the address cannot be read.
    virtual bool getAddress(Address& address) const = 0;
    // Empty while the device has reported no name.
    virtual std::string name() const = 0;
    virtual int majorDeviceClass() const = 0;
    virtual int minorDeviceClass() const = 0;
    virtual bool isConnected() const = 0;
    virtual uint16_t connectionHandle() const = 0;
    // The RFCOMM channel number of the device's service record for a 16-bit service
    // UUID: nothing when there is no record (hasRecord false) or no channel in it.
    struct ServiceLookup {
        bool hasRecord = false;
        std::optional<int> channelID;
    };
    virtual ServiceLookup serviceRFCOMMChannel(uint16_t uuid16) const = 0;
    // Asks for an RFCOMM channel; the delegate hears of the completion later. The channel
    // object may be returned even when the request fails.
    virtual int openRFCOMMChannelAsync(std::shared_ptr<RFCOMMChannel>& channel, int channelID,
                                       ChannelDelegate* delegate) = 0;
    // Closes the baseband connection.
    virtual int closeConnection() = 0;
};

class RFCOMMChannel {
  public:
    virtual ~RFCOMMChannel() = default;
    // Any thread. Synchronous; the status of the write.
    virtual int writeSync(const void* bytes, size_t length) = 0;
    virtual int closeChannel() = 0;
    virtual bool isOpen() const = 0;
    virtual std::shared_ptr<Device> device() const = 0;
};

// The modal device selector.
class DeviceSelector {
  public:
    virtual ~DeviceSelector() = default;
    virtual void addAllowedUUID(uint16_t uuid16) = 0;
    // kSelectorSuccess when the user chose.
    virtual int runModal() = 0;
    virtual std::vector<std::shared_ptr<Device>> getResults() = 0;
};

class Inquiry;

// Main thread: events of an inquiry.
class InquiryDelegate {
  public:
    virtual ~InquiryDelegate() = default;
    virtual void deviceInquiryStarted(Inquiry* inquiry) = 0;
    virtual void deviceInquiryDeviceFound(Inquiry* inquiry, std::shared_ptr<Device> device) = 0;
    virtual void deviceInquiryUpdatingDeviceNamesStarted(Inquiry* inquiry, int devicesRemaining) = 0;
    virtual void deviceInquiryDeviceNameUpdated(Inquiry* inquiry, std::shared_ptr<Device> device,
                                                int devicesRemaining) = 0;
    virtual void deviceInquiryComplete(Inquiry* inquiry, int error, bool aborted) = 0;
};

class Inquiry {
  public:
    virtual ~Inquiry() = default;
    virtual int start() = 0;
    virtual int stop() = 0;
    virtual std::vector<std::shared_ptr<Device>> foundDevices() const = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // The platform's hardware check: a Bluetooth controller exists.
    virtual bool hardwareAvailable() = 0;
    // A local controller is powered and usable.
    virtual bool localControllerAvailable() = 0;
    // Null when no selector can be made.
    virtual std::unique_ptr<DeviceSelector> makeDeviceSelector() = 0;
    virtual std::shared_ptr<Inquiry> makeInquiry(InquiryDelegate* delegate) = 0;
};

// Main thread. The backend in use (chosen on first use).
Backend& backend();
// Tests and the program entry: replaces the backend (null: choose again).
void setBackend(std::shared_ptr<Backend> backend);
// True when the machine has a Bluetooth controller (/sys/class/bluetooth/hci*).
bool machineHasController();

// ---- RFCOMM backend ------------------------------------------------------------------------
//
// Devices are the RFCOMM serial devices of the machine (bound with the system's rfcomm
// tool), found through platform/serial's enumeration (names beginning "rfcomm"). The
// selector has no panel of its own: a chooser picks among the device names (the GUI
// installs one that asks; the default takes the first). An inquiry lists the same
// devices. Opening a channel opens the serial device; a reader thread hands received
// bytes to the main run loop, where the delegate hears of them.

// Answers the index of the chosen name, or -1 for cancel.
using DeviceChooser = std::function<int(const std::vector<std::string>& names)>;
void setRFCOMMDeviceChooser(DeviceChooser chooser);  // null: the first device
std::shared_ptr<Backend> makeRFCOMMBackend(bool hardware);

// ---- In-process backend --------------------------------------------------------------------

class InProcessBackend;

class InProcessDevice final : public Device, public std::enable_shared_from_this<InProcessDevice> {
  public:
    InProcessDevice(InProcessBackend& backend, Address address, std::string name, int majorClass,
                    int minorClass);

    bool getAddress(Address& address) const override;
    std::string name() const override;
    int majorDeviceClass() const override { return major_; }
    int minorDeviceClass() const override { return minor_; }
    bool isConnected() const override;
    uint16_t connectionHandle() const override;
    ServiceLookup serviceRFCOMMChannel(uint16_t uuid16) const override;
    int openRFCOMMChannelAsync(std::shared_ptr<RFCOMMChannel>& channel, int channelID,
                               ChannelDelegate* delegate) override;
    int closeConnection() override;

    // Test controls.
    void setName(std::string name);
    void setAddressReadable(bool readable);
    void setConnected(bool connected, uint16_t handle = 0);
    // The Serial Port record: none, a record without channel, or a channel number.
    void setSerialPortService(bool hasRecord, std::optional<int> channelID);
    void setOpenRequestStatus(int status, bool returnChannelOnFailure = true);
    void setCloseConnectionStatus(int status);
    int closeConnectionCalls() const;

  private:
    InProcessBackend& backend_;
    mutable std::mutex mutex_;
    Address address_;
    bool addressReadable_ = true;
    std::string name_;
    int major_, minor_;
    bool connected_ = false;
    uint16_t handle_ = 0;
    bool hasRecord_ = true;
    std::optional<int> channelID_ = 1;
    int openStatus_ = kSuccess;
    bool returnChannelOnFailure_ = true;
    int closeStatus_ = kSuccess;
    int closeCalls_ = 0;
};

class InProcessChannel final : public RFCOMMChannel {
  public:
    InProcessChannel(std::shared_ptr<InProcessDevice> device, int channelID, ChannelDelegate* delegate);

    int writeSync(const void* bytes, size_t length) override;
    int closeChannel() override;
    bool isOpen() const override;
    std::shared_ptr<Device> device() const override { return device_; }
    int channelID() const { return channelID_; }

    // Test controls (main thread): the platform's events.
    void completeOpen(int status);
    void receive(const std::vector<uint8_t>& bytes);
    void drop();  // the link goes away: closed event
    std::string written() const;

  private:
    std::shared_ptr<InProcessDevice> device_;
    int channelID_;
    ChannelDelegate* delegate_;
    mutable std::mutex mutex_;
    bool open_ = false;
    bool closed_ = false;
    std::string written_;
};

class InProcessBackend final : public Backend {
  public:
    explicit InProcessBackend(bool hardware = true);

    bool hardwareAvailable() override { return hardware_; }
    bool localControllerAvailable() override { return hardware_ && controllerOn_; }
    std::unique_ptr<DeviceSelector> makeDeviceSelector() override;
    std::shared_ptr<Inquiry> makeInquiry(InquiryDelegate* delegate) override;

    // Test controls.
    std::shared_ptr<InProcessDevice> addDevice(Address address, std::string name, int majorClass = 0,
                                               int minorClass = 0);
    std::vector<std::shared_ptr<InProcessDevice>> devices() const;
    void setControllerOn(bool on) { controllerOn_ = on; }
    void setSelectorAvailable(bool available) { selectorAvailable_ = available; }
    // What the next modal selection answers: the status and the chosen devices.
    void setSelection(int status, std::vector<std::shared_ptr<Device>> chosen);
    // UUIDs the last selector was restricted to.
    std::vector<uint16_t> lastSelectorUUIDs() const;
    void setInquiryStartStatus(int status) { inquiryStartStatus_ = status; }
    // The channel opened last.
    std::shared_ptr<InProcessChannel> lastChannel() const;

  private:
    friend class InProcessDevice;
    friend class InProcessSelector;
    bool hardware_;
    bool controllerOn_ = true;
    bool selectorAvailable_ = true;
    int selectionStatus_ = kSelectorCancelled;
    std::vector<std::shared_ptr<Device>> selection_;
    std::vector<uint16_t> selectorUUIDs_;
    int inquiryStartStatus_ = kSuccess;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<InProcessDevice>> devices_;
    std::weak_ptr<InProcessChannel> lastChannel_;
};

// The in-process inquiry: start() reports started; the test then drives the events
// with found(), namesStarted(), nameUpdated() and complete().
class InProcessInquiry final : public Inquiry {
  public:
    InProcessInquiry(InquiryDelegate* delegate, int startStatus)
        : delegate_(delegate), startStatus_(startStatus) {}
    int start() override;
    int stop() override;
    std::vector<std::shared_ptr<Device>> foundDevices() const override { return found_; }
    bool running() const { return running_; }

    void found(std::shared_ptr<Device> device);
    void namesStarted(int remaining);
    void nameUpdated(std::shared_ptr<Device> device, int remaining);
    void complete(int error = kSuccess);

  private:
    InquiryDelegate* delegate_;
    int startStatus_;
    bool running_ = false;
    std::vector<std::shared_ptr<Device>> found_;
};

}  // namespace platform::bluetooth
