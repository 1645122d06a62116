// The ALSA sequencer backend. The client's output port is the sender of every
// message, delivered directly (no queue) to one destination port; the virtual source
// is a subscribable port whose subscribers receive what is published on it. What
// arrives on the input port or the virtual destination is read and dropped by a small
// reader thread so the kernel's input pool never fills.
#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/midi/backend.h"

namespace platform::midi {
namespace {

EndpointRef makeRef(int client, int port) {
    return (static_cast<EndpointRef>(client) << 16 | static_cast<EndpointRef>(port & 0xffff)) + 1;
}
int refClient(EndpointRef ref) { return static_cast<int>((ref - 1) >> 16); }
int refPort(EndpointRef ref) { return static_cast<int>((ref - 1) & 0xffff); }

void silentError(const char*, int, const char*, int, const char*, ...) {}

class AlsaBackend final : public Backend {
  public:
    ~AlsaBackend() override { disposeClient(); }
    const char* backendName() const override { return "ALSA sequencer"; }

    bool createClient(const ClientNames& names) override {
        disposeClient();
        std::lock_guard lock(mutex_);
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
            seq_ = nullptr;
            return false;
        }
        snd_seq_set_client_name(seq_, names.client.c_str());
        const unsigned type = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
        inPort_ = snd_seq_create_simple_port(seq_, names.inPort.c_str(),
                                             SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT, type);
        outPort_ = snd_seq_create_simple_port(seq_, names.outPort.c_str(), SND_SEQ_PORT_CAP_READ, type);
        virtualDest_ = snd_seq_create_simple_port(seq_, names.virtualDestination.c_str(),
                                                  SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, type);
        virtualSource_ = snd_seq_create_simple_port(seq_, names.virtualSource.c_str(),
                                                    SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, type);
        if (inPort_ < 0 || outPort_ < 0 || virtualDest_ < 0 || virtualSource_ < 0 ||
            snd_midi_event_new(16, &encoder_) < 0) {
            closeLocked();
            return false;
        }
        snd_midi_event_no_status(encoder_, 1);  // every message carries its own status byte
        self_ = snd_seq_client_id(seq_);
        for (const DeviceInfo& source : listPorts(SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ))
            snd_seq_connect_from(seq_, inPort_, refClient(source.ref), refPort(source.ref));
        stop_ = false;
        reader_ = std::thread([this] { drainInput(); });
        return true;
    }

    void disposeClient() override {
        std::thread reader;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            reader = std::move(reader_);
        }
        if (reader.joinable()) reader.join();
        std::lock_guard lock(mutex_);
        closeLocked();
    }

    bool hasClient() const override {
        std::lock_guard lock(mutex_);
        return seq_ != nullptr;
    }

    int restartDrivers() override { return 0; }

    int destinationCount() override { return static_cast<int>(destinations().size()); }

    EndpointRef destination(int index) override {
        auto list = destinations();
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
        return list[static_cast<size_t>(index)].ref;
    }

    std::string endpointName(EndpointRef endpoint) override {
        std::lock_guard lock(mutex_);
        if (!seq_ || endpoint == 0) return {};
        snd_seq_port_info_t* info;
        snd_seq_port_info_alloca(&info);
        if (snd_seq_get_any_port_info(seq_, refClient(endpoint), refPort(endpoint), info) < 0) return {};
        return snd_seq_port_info_get_name(info);
    }

    std::vector<DeviceInfo> devices() override {
        std::lock_guard lock(mutex_);
        std::vector<DeviceInfo> out;
        if (!seq_) return out;
        snd_seq_client_info_t* client;
        snd_seq_client_info_alloca(&client);
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq_, client) >= 0) {
            int id = snd_seq_client_info_get_client(client);
            if (id == SND_SEQ_CLIENT_SYSTEM) continue;
            out.push_back({makeRef(id, 0), snd_seq_client_info_get_name(client),
                           snd_seq_client_info_get_type(client) == SND_SEQ_KERNEL_CLIENT ? "kernel" : "user",
                           ""});
        }
        return out;
    }

    std::vector<DeviceInfo> sources() override {
        std::lock_guard lock(mutex_);
        return listPorts(SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    }

    std::vector<DeviceInfo> externalDevices() override { return {}; }

    bool send(EndpointRef destination, const uint8_t* bytes, size_t length, uint64_t) override {
        if (destination == 0) return false;
        return output(bytes, length, refClient(destination), refPort(destination), false);
    }

    bool publish(const uint8_t* bytes, size_t length, uint64_t) override {
        return output(bytes, length, 0, 0, true);
    }

  private:
    // Destinations: every subscribable writable port of the other clients, then ours.
    std::vector<DeviceInfo> destinations() {
        std::lock_guard lock(mutex_);
        auto all = listPorts(SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
        std::stable_partition(all.begin(), all.end(),
                              [&](const DeviceInfo& d) { return refClient(d.ref) != self_; });
        return all;
    }

    std::vector<DeviceInfo> listPorts(unsigned caps) {
        std::vector<DeviceInfo> out;
        if (!seq_) return out;
        snd_seq_client_info_t* client;
        snd_seq_port_info_t* port;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq_, client) >= 0) {
            int id = snd_seq_client_info_get_client(client);
            if (id == SND_SEQ_CLIENT_SYSTEM) continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq_, port) >= 0) {
                unsigned c = snd_seq_port_info_get_capability(port);
                if ((c & caps) != caps || (c & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
                out.push_back({makeRef(id, snd_seq_port_info_get_port(port)),
                               snd_seq_port_info_get_name(port), snd_seq_client_info_get_name(client), ""});
            }
        }
        return out;
    }

    bool output(const uint8_t* bytes, size_t length, int client, int port, bool toSubscribers) {
        std::lock_guard lock(mutex_);
        if (!seq_ || !encoder_ || length == 0) return false;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_midi_event_reset_encode(encoder_);
        if (snd_midi_event_encode(encoder_, bytes, static_cast<long>(length), &ev) <= 0 ||
            ev.type == SND_SEQ_EVENT_NONE)
            return false;
        if (toSubscribers) {
            snd_seq_ev_set_source(&ev, virtualSource_);
            snd_seq_ev_set_subs(&ev);
        } else {
            snd_seq_ev_set_source(&ev, outPort_);
            snd_seq_ev_set_dest(&ev, client, port);
        }
        snd_seq_ev_set_direct(&ev);
        return snd_seq_event_output_direct(seq_, &ev) >= 0;
    }

    void drainInput() {
        for (;;) {
            pollfd fds[4];
            int n = 0;
            {
                std::lock_guard lock(mutex_);
                if (stop_ || !seq_) return;
                n = snd_seq_poll_descriptors(seq_, fds, 4, POLLIN);
            }
            ::poll(fds, static_cast<nfds_t>(n), 100);
            std::lock_guard lock(mutex_);
            if (stop_ || !seq_) return;
            snd_seq_event_t* ev = nullptr;
            while (snd_seq_event_input(seq_, &ev) >= 0) {}
        }
    }

    void closeLocked() {
        if (encoder_) snd_midi_event_free(encoder_);
        encoder_ = nullptr;
        if (seq_) snd_seq_close(seq_);
        seq_ = nullptr;
        inPort_ = outPort_ = virtualDest_ = virtualSource_ = -1;
        self_ = -1;
    }

    mutable std::mutex mutex_;
    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* encoder_ = nullptr;
    int inPort_ = -1, outPort_ = -1, virtualDest_ = -1, virtualSource_ = -1, self_ = -1;
    bool stop_ = false;
    std::thread reader_;
};

}  // namespace

std::unique_ptr<Backend> makeAlsaBackend() {
    // A missing sequencer is an expected state here; keep the library quiet about it.
    snd_lib_error_set_handler(silentError);
    snd_seq_t* probe = nullptr;
    if (snd_seq_open(&probe, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return nullptr;
    snd_seq_close(probe);
    return std::make_unique<AlsaBackend>();
}

}  // namespace platform::midi
