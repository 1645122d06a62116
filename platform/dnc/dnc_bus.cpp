// The session-bus transport: one connection sends (under a lock), another one, owned by
// the receiving thread, hears every signal of our interface, our own included.
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/dnc/bus_pump.h"
#include "platform/dnc/dnc.h"
#include "platform/foundation/log.h"

namespace platform {

namespace {

// Reads one (s, s, a{sv}) body. Returns false for any other shape.
bool readNotification(sd_bus_message* m, DistributedNotification& out) {
    if (sd_bus_message_has_signature(m, "ssa{sv}") <= 0) return false;
    const char* name = nullptr;
    const char* object = nullptr;
    if (sd_bus_message_read(m, "ss", &name, &object) < 0) return false;
    out.name = name;
    out.object = object;
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return false;
    int r;
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0) return false;
        const char* contents = nullptr;
        if (sd_bus_message_peek_type(m, nullptr, &contents) < 0 || !contents) return false;
        if (std::strcmp(contents, "s") == 0) {
            const char* text = nullptr;
            if (sd_bus_message_read(m, "v", "s", &text) < 0) return false;
            out.userInfo[key] = std::string(text);
        } else if (std::strcmp(contents, "d") == 0) {
            double value = 0;
            if (sd_bus_message_read(m, "v", "d", &value) < 0) return false;
            out.userInfo[key] = value;
        } else if (sd_bus_message_skip(m, "v") < 0) {
            return false;
        }
        if (sd_bus_message_exit_container(m) < 0) return false;
    }
    if (r < 0) return false;
    return sd_bus_message_exit_container(m) >= 0;
}

// A connection to the user's session bus that has said hello to the daemon (waiting at
// most a second): sd_bus_open_user alone also succeeds where no daemon answers, and every
// send then fails. Negative errno when there is none.
int openUserBus(sd_bus** out) {
    sd_bus* bus = nullptr;
    int r = sd_bus_open_user(&bus);
    if (r >= 0) r = sd_bus_set_method_call_timeout(bus, 1'000'000);
    const char* unique = nullptr;
    if (r >= 0) r = sd_bus_get_unique_name(bus, &unique);
    if (r < 0) {
        sd_bus_flush_close_unref(bus);
        return r;
    }
    *out = bus;
    return 0;
}

class SessionBusTransport final : public DncTransport {
  public:
    SessionBusTransport(sd_bus* tx, sd_bus* rx, Deliver deliver)
        : tx_(tx), rx_(rx), deliver_(std::move(deliver)) {}

    bool start() {
        std::string rule = std::string("type='signal',interface='") + kDncInterface + "',member='" +
                           kDncMember + "',path='" + kDncPath + "'";
        int r = sd_bus_add_match(rx_, &slot_, rule.c_str(), &SessionBusTransport::onSignal, this);
        if (r < 0) {
            logf("Distributed notifications: cannot watch the session bus - %s(%d).\n", std::strerror(-r),
                 -r);
            return false;
        }
        return pump_.start(rx_, "Distributed notifications");
    }

    ~SessionBusTransport() override {
        pump_.stop();
        sd_bus_slot_unref(slot_);
        sd_bus_flush_close_unref(tx_);
        sd_bus_flush_close_unref(rx_);
    }

    void post(const DistributedNotification& n) override {
        std::lock_guard lock(txMutex_);
        if (lost_ && !reconnect()) return;  // nothing is sent while the bus is away
        sd_bus_message* m = nullptr;
        int r = sd_bus_message_new_signal(tx_, &m, kDncPath, kDncInterface, kDncMember);
        if (r >= 0) r = sd_bus_message_append(m, "ss", n.name.c_str(), n.object.c_str());
        if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
        for (const auto& [key, value] : n.userInfo) {
            if (r < 0) break;
            r = sd_bus_message_open_container(m, 'e', "sv");
            if (r >= 0) r = sd_bus_message_append(m, "s", key.c_str());
            if (r >= 0) {
                if (const auto* text = std::get_if<std::string>(&value))
                    r = sd_bus_message_append(m, "v", "s", text->c_str());
                else
                    r = sd_bus_message_append(m, "v", "d", std::get<double>(value));
            }
            if (r >= 0) r = sd_bus_message_close_container(m);
        }
        if (r >= 0) r = sd_bus_message_close_container(m);
        if (r < 0) {
            // This notification cannot be written (a text that is not UTF-8, say); the
            // bus is fine and the next one goes out.
            sd_bus_message_unref(m);
            if (!reportedBadMessage_) {
                reportedBadMessage_ = true;
                logf("Distributed notifications: cannot post %s - %s(%d).\n", n.name.c_str(),
                     std::strerror(-r), -r);
            }
            return;
        }
        r = sd_bus_send(tx_, m, nullptr);
        if (r >= 0) r = sd_bus_flush(tx_);
        sd_bus_message_unref(m);
        if (r < 0) {
            // The bus went away: said once, and no post tries it again until a new
            // connection to the session bus can be made.
            lost_ = true;
            nextTry_ = std::chrono::steady_clock::now() + retry_;
            logf(
                "Distributed notifications: cannot post %s - %s(%d); nothing is posted until the "
                "session bus is back.\n",
                n.name.c_str(), std::strerror(-r), -r);
        }
    }

    bool isBus() const override { return true; }

    void setRetryInterval(std::chrono::steady_clock::duration interval) { retry_ = interval; }

  private:
    // txMutex_ held. At most once per retry interval: a fresh connection to the session bus
    // replaces the lost one.
    bool reconnect() {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextTry_) return false;
        nextTry_ = now + retry_;
        sd_bus* fresh = nullptr;
        if (openUserBus(&fresh) < 0) return false;
        sd_bus_flush_close_unref(tx_);
        tx_ = fresh;
        lost_ = false;
        logText("Distributed notifications: the session bus is back; posting again.\n");
        return true;
    }

    static int onSignal(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<SessionBusTransport*>(userdata);
        DistributedNotification n;
        if (readNotification(m, n)) self->deliver_(n);
        return 0;
    }

    sd_bus* tx_;
    sd_bus* rx_;
    sd_bus_slot* slot_ = nullptr;
    Deliver deliver_;
    std::mutex txMutex_;
    // Under txMutex_: the sending connection is lost, and when a new one may be tried.
    bool lost_ = false;
    bool reportedBadMessage_ = false;
    std::chrono::steady_clock::duration retry_ = std::chrono::seconds(2);
    std::chrono::steady_clock::time_point nextTry_{};
    BusPump pump_;
};

}  // namespace

std::unique_ptr<DncTransport> makeSessionBusDncTransport(DncTransport::Deliver deliver, double retrySeconds) {
    sd_bus* tx = nullptr;
    sd_bus* rx = nullptr;
    int r = openUserBus(&tx);
    if (r >= 0) r = sd_bus_open_user(&rx);
    if (r < 0) {
        sd_bus_flush_close_unref(tx);
        logf("Distributed notifications: no session bus (%s), in-process only.\n", std::strerror(-r));
        return nullptr;
    }
    auto transport = std::make_unique<SessionBusTransport>(tx, rx, std::move(deliver));
    transport->setRetryInterval(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(retrySeconds, 0.0))));
    if (!transport->start()) {
        logText("Distributed notifications: in-process only.\n");
        return nullptr;
    }
    return transport;
}

}  // namespace platform
