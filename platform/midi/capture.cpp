#include "platform/midi/capture.h"

#include <algorithm>

namespace platform::midi {
namespace {
constexpr size_t kRecordCapacity = size_t{1} << 17;
}

CaptureBackend::CaptureBackend(std::vector<std::string> destinations)
    : destinations_(std::move(destinations)) {
    record_.reserve(kRecordCapacity);
}

bool CaptureBackend::createClient(const ClientNames& names) {
    std::lock_guard lock(mutex_);
    if (failCreate_) return false;
    names_ = names;
    client_ = true;
    ++clientsCreated_;
    return true;
}

void CaptureBackend::disposeClient() {
    std::lock_guard lock(mutex_);
    client_ = false;
}

bool CaptureBackend::hasClient() const {
    std::lock_guard lock(mutex_);
    return client_;
}

int CaptureBackend::restartDrivers() {
    std::lock_guard lock(mutex_);
    ++restarts_;
    return 0;
}

int CaptureBackend::destinationCount() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(destinations_.size()) + (client_ ? 1 : 0);
}

EndpointRef CaptureBackend::destination(int index) {
    std::lock_guard lock(mutex_);
    if (index < 0) return 0;
    if (static_cast<size_t>(index) < destinations_.size()) return static_cast<EndpointRef>(index) + 1;
    if (client_ && static_cast<size_t>(index) == destinations_.size()) return kOwnDestination;
    return 0;
}

std::string CaptureBackend::endpointName(EndpointRef endpoint) {
    std::lock_guard lock(mutex_);
    if (endpoint == kOwnDestination) return names_.virtualDestination;
    if (endpoint >= 1 && endpoint <= destinations_.size()) return destinations_[endpoint - 1];
    return {};
}

std::vector<DeviceInfo> CaptureBackend::devices() { return {}; }
std::vector<DeviceInfo> CaptureBackend::sources() { return {}; }
std::vector<DeviceInfo> CaptureBackend::externalDevices() { return {}; }

bool CaptureBackend::record(EndpointRef destination, const uint8_t* bytes, size_t length,
                            uint64_t timeStamp) {
    std::lock_guard lock(mutex_);
    if (!client_ || length == 0 || length > 3) return false;
    if (destination != 0 && destination != kOwnDestination && destination > destinations_.size())
        return false;
    if (record_.size() == record_.capacity()) {
        ++dropped_;  // never grow on the send path
        return true;
    }
    Message m;
    m.destination = destination;
    m.timeStamp = timeStamp;
    m.length = static_cast<uint8_t>(length);
    std::copy(bytes, bytes + length, m.bytes);
    record_.push_back(m);
    return true;
}

bool CaptureBackend::send(EndpointRef destination, const uint8_t* bytes, size_t length, uint64_t timeStamp) {
    if (destination == 0) return false;
    return record(destination, bytes, length, timeStamp);
}

bool CaptureBackend::publish(const uint8_t* bytes, size_t length, uint64_t timeStamp) {
    return record(0, bytes, length, timeStamp);
}

void CaptureBackend::setDestinations(std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    destinations_ = std::move(names);
}

void CaptureBackend::setFailCreate(bool fail) {
    std::lock_guard lock(mutex_);
    failCreate_ = fail;
}

int CaptureBackend::clientsCreated() const {
    std::lock_guard lock(mutex_);
    return clientsCreated_;
}

int CaptureBackend::restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

std::vector<CaptureBackend::Message> CaptureBackend::messages() const {
    std::lock_guard lock(mutex_);
    return record_;
}

std::vector<uint8_t> CaptureBackend::bytesTo(int index) {
    EndpointRef ref = destination(index);
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> out;
    if (ref == 0) return out;
    for (const Message& m : record_)
        if (m.destination == ref) out.insert(out.end(), m.bytes, m.bytes + m.length);
    return out;
}

std::vector<uint8_t> CaptureBackend::published() const {
    std::lock_guard lock(mutex_);
    std::vector<uint8_t> out;
    for (const Message& m : record_)
        if (m.destination == 0) out.insert(out.end(), m.bytes, m.bytes + m.length);
    return out;
}

size_t CaptureBackend::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void CaptureBackend::clear() {
    std::lock_guard lock(mutex_);
    record_.clear();
    dropped_ = 0;
}

}  // namespace platform::midi
