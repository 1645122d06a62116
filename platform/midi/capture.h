#pragma once
// The in-process MIDI backend: a configurable list of outside destinations plus the
// client's own virtual destination, and a record of every message sent to each of
// them or published on the virtual source. Tests read what went out byte for byte;
// the program runs on it when there is no sequencer.
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi/backend.h"

namespace platform::midi {

class CaptureBackend final : public Backend {
  public:
    struct Message {
        EndpointRef destination = 0;  // 0: published on the virtual source
        uint64_t timeStamp = 0;
        uint8_t length = 0;
        uint8_t bytes[3] = {0, 0, 0};
    };
    static constexpr EndpointRef kOwnDestination = 1000000;

    // Outside destinations listed before the client's own one.
    explicit CaptureBackend(std::vector<std::string> destinations = {});

    const char* backendName() const override { return "capture"; }
    bool createClient(const ClientNames& names) override;
    void disposeClient() override;
    bool hasClient() const override;
    int restartDrivers() override;
    int destinationCount() override;
    EndpointRef destination(int index) override;
    std::string endpointName(EndpointRef endpoint) override;
    std::vector<DeviceInfo> devices() override;
    std::vector<DeviceInfo> sources() override;
    std::vector<DeviceInfo> externalDevices() override;
    bool send(EndpointRef destination, const uint8_t* bytes, size_t length, uint64_t timeStamp) override;
    bool publish(const uint8_t* bytes, size_t length, uint64_t timeStamp) override;

    // Test controls and readings; any thread.
    void setDestinations(std::vector<std::string> names);
    void setFailCreate(bool fail);
    int clientsCreated() const;
    int restarts() const;
    const ClientNames& names() const { return names_; }
    std::vector<Message> messages() const;
    // Bytes sent to the destination at a listing index, in order.
    std::vector<uint8_t> bytesTo(int index);
    // Bytes published on the virtual source, in order.
    std::vector<uint8_t> published() const;
    // Messages dropped because the preallocated record was full.
    size_t dropped() const;
    void clear();

  private:
    bool record(EndpointRef destination, const uint8_t* bytes, size_t length, uint64_t timeStamp);

    mutable std::mutex mutex_;
    std::vector<std::string> destinations_;
    ClientNames names_;
    bool client_ = false;
    bool failCreate_ = false;
    int clientsCreated_ = 0;
    int restarts_ = 0;
    std::vector<Message> record_;
    size_t dropped_ = 0;
};

}  // namespace platform::midi
