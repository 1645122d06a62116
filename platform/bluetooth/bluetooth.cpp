#include "platform/bluetooth/bluetooth.h"

#include <filesystem>

namespace platform::bluetooth {

namespace {
std::mutex backendMutex;
std::shared_ptr<Backend> currentBackend;
}  // namespace

bool machineHasController() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/bluetooth", ec)) {
        if (entry.path().filename().string().rfind("hci", 0) == 0) return true;
    }
    return false;
}

Backend& backend() {
    std::lock_guard lock(backendMutex);
    if (!currentBackend) {
        if (machineHasController()) currentBackend = makeRFCOMMBackend(true);
        if (!currentBackend) currentBackend = std::make_shared<InProcessBackend>(false);
    }
    return *currentBackend;
}

void setBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard lock(backendMutex);
    currentBackend = std::move(backend);
}

// ---- InProcessDevice

InProcessDevice::InProcessDevice(InProcessBackend& backend, Address address, std::string name, int majorClass,
                                 int minorClass)
    : backend_(backend), address_(address), name_(std::move(name)), major_(majorClass), minor_(minorClass) {}

bool InProcessDevice::getAddress(Address& address) const {
    std::lock_guard lock(mutex_);
    if (!addressReadable_) return false;
    address = address_;
    return true;
}

std::string InProcessDevice::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

bool InProcessDevice::isConnected() const {
    std::lock_guard lock(mutex_);
    return connected_;
}

uint16_t InProcessDevice::connectionHandle() const {
    std::lock_guard lock(mutex_);
    return handle_;
}

Device::ServiceLookup InProcessDevice::serviceRFCOMMChannel(uint16_t uuid16) const {
    std::lock_guard lock(mutex_);
    if (uuid16 != kSerialPortServiceUUID16 || !hasRecord_) return {};
    return {true, channelID_};
}

int InProcessDevice::openRFCOMMChannelAsync(std::shared_ptr<RFCOMMChannel>& channel, int channelID,
                                            ChannelDelegate* delegate) {
    int status;
    bool giveChannel;
    {
        std::lock_guard lock(mutex_);
        status = openStatus_;
        giveChannel = status == kSuccess || returnChannelOnFailure_;
        if (status == kSuccess) connected_ = true;
    }
    if (giveChannel) {
        auto c = std::make_shared<InProcessChannel>(shared_from_this(), channelID, delegate);
        {
            std::lock_guard lock(backend_.mutex_);
            backend_.lastChannel_ = c;
        }
        channel = c;
    }
    return status;
}

int InProcessDevice::closeConnection() {
    std::lock_guard lock(mutex_);
    ++closeCalls_;
    if (closeStatus_ == kSuccess) connected_ = false;
    return closeStatus_;
}

void InProcessDevice::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}
void InProcessDevice::setAddressReadable(bool readable) {
    std::lock_guard lock(mutex_);
    addressReadable_ = readable;
}
void InProcessDevice::setConnected(bool connected, uint16_t handle) {
    std::lock_guard lock(mutex_);
    connected_ = connected;
    handle_ = handle;
}
void InProcessDevice::setSerialPortService(bool hasRecord, std::optional<int> channelID) {
    std::lock_guard lock(mutex_);
    hasRecord_ = hasRecord;
    channelID_ = channelID;
}
void InProcessDevice::setOpenRequestStatus(int status, bool returnChannelOnFailure) {
    std::lock_guard lock(mutex_);
    openStatus_ = status;
    returnChannelOnFailure_ = returnChannelOnFailure;
}
void InProcessDevice::setCloseConnectionStatus(int status) {
    std::lock_guard lock(mutex_);
    closeStatus_ = status;
}
int InProcessDevice::closeConnectionCalls() const {
    std::lock_guard lock(mutex_);
    return closeCalls_;
}

// ---- InProcessChannel

InProcessChannel::InProcessChannel(std::shared_ptr<InProcessDevice> device, int channelID,
                                   ChannelDelegate* delegate)
    : device_(std::move(device)), channelID_(channelID), delegate_(delegate) {}

int InProcessChannel::writeSync(const void* bytes, size_t length) {
    std::lock_guard lock(mutex_);
    if (!open_) return kErrorNotOpen;
    written_.append(static_cast<const char*>(bytes), length);
    return kSuccess;
}

int InProcessChannel::closeChannel() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return kErrorNotOpen;
        open_ = false;
        closed_ = true;
    }
    if (delegate_) delegate_->rfcommChannelClosed(this);
    return kSuccess;
}

bool InProcessChannel::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void InProcessChannel::completeOpen(int status) {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        open_ = status == kSuccess;
    }
    if (delegate_) delegate_->rfcommChannelOpenComplete(this, status);
}

void InProcessChannel::receive(const std::vector<uint8_t>& bytes) {
    if (!isOpen()) return;
    if (delegate_) delegate_->rfcommChannelData(this, bytes.data(), bytes.size());
}

void InProcessChannel::drop() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        open_ = false;
        closed_ = true;
    }
    if (delegate_) delegate_->rfcommChannelClosed(this);
}

std::string InProcessChannel::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

// ---- InProcessBackend

class InProcessSelector final : public DeviceSelector {
  public:
    explicit InProcessSelector(InProcessBackend& backend) : backend_(backend) {}
    void addAllowedUUID(uint16_t uuid16) override {
        std::lock_guard lock(backend_.mutex_);
        backend_.selectorUUIDs_.push_back(uuid16);
    }
    int runModal() override {
        std::lock_guard lock(backend_.mutex_);
        return backend_.selectionStatus_;
    }
    std::vector<std::shared_ptr<Device>> getResults() override {
        std::lock_guard lock(backend_.mutex_);
        return backend_.selectionStatus_ == kSelectorSuccess ? backend_.selection_
                                                             : std::vector<std::shared_ptr<Device>>{};
    }

  private:
    InProcessBackend& backend_;
};

InProcessBackend::InProcessBackend(bool hardware) : hardware_(hardware) {}

std::unique_ptr<DeviceSelector> InProcessBackend::makeDeviceSelector() {
    if (!selectorAvailable_) return nullptr;
    {
        std::lock_guard lock(mutex_);
        selectorUUIDs_.clear();
    }
    return std::make_unique<InProcessSelector>(*this);
}

std::shared_ptr<Inquiry> InProcessBackend::makeInquiry(InquiryDelegate* delegate) {
    return std::make_shared<InProcessInquiry>(delegate, inquiryStartStatus_);
}

std::shared_ptr<InProcessDevice> InProcessBackend::addDevice(Address address, std::string name,
                                                             int majorClass, int minorClass) {
    auto device = std::make_shared<InProcessDevice>(*this, address, std::move(name), majorClass, minorClass);
    std::lock_guard lock(mutex_);
    devices_.push_back(device);
    return device;
}

std::vector<std::shared_ptr<InProcessDevice>> InProcessBackend::devices() const {
    std::lock_guard lock(mutex_);
    return devices_;
}

void InProcessBackend::setSelection(int status, std::vector<std::shared_ptr<Device>> chosen) {
    std::lock_guard lock(mutex_);
    selectionStatus_ = status;
    selection_ = std::move(chosen);
}

std::vector<uint16_t> InProcessBackend::lastSelectorUUIDs() const {
    std::lock_guard lock(mutex_);
    return selectorUUIDs_;
}

std::shared_ptr<InProcessChannel> InProcessBackend::lastChannel() const {
    std::lock_guard lock(mutex_);
    return lastChannel_.lock();
}

// ---- InProcessInquiry

int InProcessInquiry::start() {
    if (startStatus_ != kSuccess) return startStatus_;
    running_ = true;
    if (delegate_) delegate_->deviceInquiryStarted(this);
    return kSuccess;
}

int InProcessInquiry::stop() {
    if (!running_) return kErrorNotOpen;
    running_ = false;
    if (delegate_) delegate_->deviceInquiryComplete(this, kSuccess, true);
    return kSuccess;
}

void InProcessInquiry::found(std::shared_ptr<Device> device) {
    found_.push_back(device);
    if (delegate_) delegate_->deviceInquiryDeviceFound(this, device);
}

void InProcessInquiry::namesStarted(int remaining) {
    if (delegate_) delegate_->deviceInquiryUpdatingDeviceNamesStarted(this, remaining);
}

void InProcessInquiry::nameUpdated(std::shared_ptr<Device> device, int remaining) {
    if (delegate_) delegate_->deviceInquiryDeviceNameUpdated(this, device, remaining);
}

void InProcessInquiry::complete(int error) {
    running_ = false;
    if (delegate_) delegate_->deviceInquiryComplete(this, error, false);
}

}  // namespace platform::bluetooth
