#pragma once
// The MIDI service under the port layer: one client with an input port, an output
// port, a virtual destination and a virtual source, the system's destinations, and
// packet delivery. One backend per facility (ALSA sequencer, in-process capture);
// the process uses one at a time, chosen when the first client is created.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::midi {

// An endpoint of the MIDI service; 0 is "none".
using EndpointRef = uint64_t;

struct ClientNames {
    std::string client = "Xelo MIDI";
    std::string inPort = "Xelo MIDI in port";
    std::string outPort = "Xelo MIDI out port";
    std::string virtualDestination = "Xelo";
    std::string virtualSource = "from Xelo";
};

// What the start-up trace lists about a device, source or external device.
struct DeviceInfo {
    EndpointRef ref = 0;
    std::string name, manufacturer, model;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* backendName() const = 0;

    // Main thread. Creates the client with both ports and both virtual endpoints and
    // connects every source to the input port (what arrives is dropped). False when
    // the client could not be created; nothing is then left behind.
    virtual bool createClient(const ClientNames& names) = 0;
    // Main thread. Disposes the client with its ports and endpoints; harmless without one.
    virtual void disposeClient() = 0;
    virtual bool hasClient() const = 0;
    // Main thread. Asks the service to restart its drivers; returns its status (0 = ok).
    virtual int restartDrivers() = 0;

    // Main thread. The destinations, the client's own (its virtual destination) last.
    virtual int destinationCount() = 0;
    virtual EndpointRef destination(int index) = 0;
    virtual std::string endpointName(EndpointRef endpoint) = 0;
    virtual std::vector<DeviceInfo> devices() = 0;
    virtual std::vector<DeviceInfo> sources() = 0;
    virtual std::vector<DeviceInfo> externalDevices() = 0;

    // Any thread; allocates nothing. One message of 1..3 bytes through the output port
    // to a destination; false when there is no client or no such endpoint.
    virtual bool send(EndpointRef destination, const uint8_t* bytes, size_t length, uint64_t timeStamp) = 0;
    // Any thread; allocates nothing. Publishes one message on the virtual source.
    virtual bool publish(const uint8_t* bytes, size_t length, uint64_t timeStamp) = 0;
};

// The ALSA sequencer backend; null when the sequencer cannot be opened.
std::unique_ptr<Backend> makeAlsaBackend();

// The process-wide backend. The first call tries the ALSA sequencer and falls back
// to the capture backend, logging that once. Main thread.
Backend& backend();
// Tests: replaces the process-wide backend (null restores the automatic choice).
void setBackend(std::unique_ptr<Backend> backend);

}  // namespace platform::midi
