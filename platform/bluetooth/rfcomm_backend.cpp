// The backend for machines with a Bluetooth controller: RFCOMM serial devices.
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/bluetooth/bluetooth.h"
#include "platform/foundation/runloop.h"
#include "platform/serial/serial.h"

namespace platform::bluetooth {

namespace {

namespace serial = platform::serial;

std::mutex chooserMutex;
DeviceChooser chooser;

// The kernel's RFCOMM device information (linux/rfcomm.h without the Bluetooth headers).
constexpr int kAFBluetooth = 31;
constexpr int kBTProtoRFCOMM = 3;
struct RFCOMMDevInfo {
    int16_t id;
    uint32_t flags;
    uint16_t state;
    uint8_t src[6];
    uint8_t dst[6];
    uint8_t channel;
} __attribute__((packed));
constexpr unsigned long kRFCOMMGETDEVINFO = _IOR('R', 211, int);

std::optional<RFCOMMDevInfo> deviceInfo(const std::string& name) {
    if (name.rfind("rfcomm", 0) != 0) return std::nullopt;
    const int id = std::atoi(name.c_str() + 6);
    const int sock = ::socket(kAFBluetooth, SOCK_RAW, kBTProtoRFCOMM);
    if (sock < 0) return std::nullopt;
    RFCOMMDevInfo info{};
    info.id = static_cast<int16_t>(id);
    const bool ok = ::ioctl(sock, kRFCOMMGETDEVINFO, &info) == 0;
    ::close(sock);
    if (!ok) return std::nullopt;
    return info;
}

class SerialDevice;

class SerialChannel final : public RFCOMMChannel, public std::enable_shared_from_this<SerialChannel> {
  public:
    SerialChannel(std::shared_ptr<Device> device, std::string path, ChannelDelegate* delegate)
        : device_(std::move(device)), path_(std::move(path)), delegate_(delegate) {}
    ~SerialChannel() override { shutDown(); }

    // Opens the device and reports the completion on the main run loop.
    void open() {
        int status = kSuccess;
        const int fd = serial::openLine(path_.c_str());
        struct termios t {};
        if (fd < 0 || serial::setExclusive(fd) != 0 || serial::getAttributes(fd, &t) != 0) {
            status = errno ? -errno : kErrorGeneral;
            if (fd >= 0) serial::closeLine(fd);
        } else {
            serial::makeRaw(t);
            serial::setAttributes(fd, t);
            fd_.store(fd);
        }
        std::weak_ptr<SerialChannel> self = shared_from_this();
        performOnMainThread([self, status] {
            auto channel = self.lock();
            if (!channel) return;
            if (status == kSuccess) channel->startReading();
            if (auto* d = channel->delegate()) d->rfcommChannelOpenComplete(channel.get(), status);
        });
    }

    int writeSync(const void* bytes, size_t length) override {
        const int fd = fd_.load();
        if (fd < 0) return kErrorNotOpen;
        return serial::writeAll(fd, bytes, length) == static_cast<ssize_t>(length) ? kSuccess : kErrorGeneral;
    }

    int closeChannel() override {
        if (!shutDown()) return kErrorNotOpen;
        if (auto* d = delegate()) d->rfcommChannelClosed(this);
        return kSuccess;
    }

    bool isOpen() const override { return fd_.load() >= 0; }
    std::shared_ptr<Device> device() const override { return device_; }

  private:
    ChannelDelegate* delegate() const { return delegate_; }

    void startReading() {
        std::weak_ptr<SerialChannel> self = shared_from_this();
        const int fd = fd_.load();
        reader_ = std::jthread([self, fd](std::stop_token token) {
            char buffer[1024];
            while (!token.stop_requested()) {
                if (!serial::waitReadable(fd, 0.05)) continue;
                const ssize_t n = serial::readSome(fd, buffer, sizeof buffer);
                if (token.stop_requested()) break;
                if (n <= 0) {
                    // The link went away.
                    performOnMainThread([self] {
                        if (auto channel = self.lock()) channel->dropped();
                    });
                    break;
                }
                std::vector<uint8_t> bytes(buffer, buffer + n);
                performOnMainThread([self, bytes = std::move(bytes)] {
                    auto channel = self.lock();
                    if (channel && channel->isOpen())
                        if (auto* d = channel->delegate())
                            d->rfcommChannelData(channel.get(), bytes.data(), bytes.size());
                });
            }
        });
    }

    void dropped() {
        if (shutDown())
            if (auto* d = delegate()) d->rfcommChannelClosed(this);
    }

    // Stops the reader and closes the device; false when it was not open.
    bool shutDown() {
        const int fd = fd_.exchange(-1);
        if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id()) {
            reader_.request_stop();
            reader_.join();
        }
        if (fd < 0) return false;
        serial::closeLine(fd);
        return true;
    }

    std::shared_ptr<Device> device_;
    std::string path_;
    ChannelDelegate* delegate_;
    std::atomic<int> fd_{-1};
    std::jthread reader_;
};

class SerialDevice final : public Device, public std::enable_shared_from_this<SerialDevice> {
  public:
    explicit SerialDevice(serial::PortInfo port) : port_(std::move(port)), info_(deviceInfo(port_.name)) {}

    bool getAddress(Address& address) const override {
        if (!info_) return false;
        // The kernel keeps the address least significant byte first.
        for (size_t i = 0; i < 6; ++i) address[i] = info_->dst[5 - i];
        return true;
    }
    std::string name() const override { return port_.name; }
    int majorDeviceClass() const override { return 0; }
    int minorDeviceClass() const override { return 0; }
    bool isConnected() const override { return connected_; }
    uint16_t connectionHandle() const override { return 0; }
    ServiceLookup serviceRFCOMMChannel(uint16_t uuid16) const override {
        if (uuid16 != kSerialPortServiceUUID16) return {};
        return {true, info_ ? int(info_->channel) : 1};
    }
    int openRFCOMMChannelAsync(std::shared_ptr<RFCOMMChannel>& channel, int,
                               ChannelDelegate* delegate) override {
        auto c = std::make_shared<SerialChannel>(shared_from_this(), port_.path, delegate);
        c->open();
        channel = c;
        connected_ = true;
        return kSuccess;
    }
    int closeConnection() override {
        connected_ = false;
        return kSuccess;
    }

  private:
    serial::PortInfo port_;
    std::optional<RFCOMMDevInfo> info_;
    bool connected_ = false;
};

std::vector<std::shared_ptr<Device>> rfcommDevices() {
    std::vector<std::shared_ptr<Device>> devices;
    for (auto& port : serial::listPorts())
        if (port.name.rfind("rfcomm", 0) == 0) devices.push_back(std::make_shared<SerialDevice>(port));
    return devices;
}

class SerialSelector final : public DeviceSelector {
  public:
    void addAllowedUUID(uint16_t) override {}  // every RFCOMM serial device offers the Serial Port service
    int runModal() override {
        candidates_ = rfcommDevices();
        std::vector<std::string> names;
        for (auto& d : candidates_) names.push_back(d->name());
        DeviceChooser choose;
        {
            std::lock_guard lock(chooserMutex);
            choose = chooser;
        }
        const int index = choose ? choose(names) : (names.empty() ? -1 : 0);
        if (index < 0 || static_cast<size_t>(index) >= candidates_.size()) return kSelectorCancelled;
        chosen_ = {candidates_[static_cast<size_t>(index)]};
        return kSelectorSuccess;
    }
    std::vector<std::shared_ptr<Device>> getResults() override { return chosen_; }

  private:
    std::vector<std::shared_ptr<Device>> candidates_, chosen_;
};

class SerialInquiry final : public Inquiry, public std::enable_shared_from_this<SerialInquiry> {
  public:
    explicit SerialInquiry(InquiryDelegate* delegate) : delegate_(delegate) {}
    int start() override {
        running_ = true;
        std::weak_ptr<SerialInquiry> self = shared_from_this();
        performOnMainThread([self] {
            auto inquiry = self.lock();
            if (!inquiry || !inquiry->running_) return;
            inquiry->delegate_->deviceInquiryStarted(inquiry.get());
            for (auto& d : rfcommDevices()) {
                if (!inquiry->running_) return;
                inquiry->found_.push_back(d);
                inquiry->delegate_->deviceInquiryDeviceFound(inquiry.get(), d);
            }
            if (!inquiry->running_) return;
            inquiry->running_ = false;
            inquiry->delegate_->deviceInquiryComplete(inquiry.get(), kSuccess, false);
        });
        return kSuccess;
    }
    int stop() override {
        if (!running_) return kErrorNotOpen;
        running_ = false;
        delegate_->deviceInquiryComplete(this, kSuccess, true);
        return kSuccess;
    }
    std::vector<std::shared_ptr<Device>> foundDevices() const override { return found_; }

  private:
    InquiryDelegate* delegate_;
    bool running_ = false;
    std::vector<std::shared_ptr<Device>> found_;
};

class RFCOMMBackend final : public Backend {
  public:
    explicit RFCOMMBackend(bool hardware) : hardware_(hardware) {}
    bool hardwareAvailable() override { return hardware_; }
    bool localControllerAvailable() override { return hardware_; }
    std::unique_ptr<DeviceSelector> makeDeviceSelector() override {
        return std::make_unique<SerialSelector>();
    }
    std::shared_ptr<Inquiry> makeInquiry(InquiryDelegate* delegate) override {
        return std::make_shared<SerialInquiry>(delegate);
    }

  private:
    bool hardware_;
};

}  // namespace

void setRFCOMMDeviceChooser(DeviceChooser c) {
    std::lock_guard lock(chooserMutex);
    chooser = std::move(c);
}

std::shared_ptr<Backend> makeRFCOMMBackend(bool hardware) {
    return std::make_shared<RFCOMMBackend>(hardware);
}

}  // namespace platform::bluetooth
