#include "tests/switch-panel/fake_player.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <thread>

struct FakeMprisPlayer::State {
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    std::atomic<bool> stop{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<Call> calls;

    static int record(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<State*>(userdata);
        {
            std::lock_guard lock(self->mutex);
            self->calls.push_back({sd_bus_message_get_member(m), std::chrono::steady_clock::now()});
        }
        return sd_bus_reply_method_return(m, "");
    }
};

std::unique_ptr<FakeMprisPlayer> FakeMprisPlayer::start(const std::string& name) {
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Play", "", "", &State::record, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Pause", "", "", &State::record, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Stop", "", "", &State::record, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Next", "", "", &State::record, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("Previous", "", "", &State::record, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    std::unique_ptr<FakeMprisPlayer> player(new FakeMprisPlayer);
    player->state_ = std::make_unique<State>();
    State& s = *player->state_;
    if (sd_bus_open_user(&s.bus) < 0) return nullptr;
    if (sd_bus_add_object_vtable(s.bus, &s.slot, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player",
                                 vtable, &s) < 0 ||
        sd_bus_request_name(s.bus, name.c_str(), 0) < 0)
        return nullptr;
    s.thread = std::thread([&s] {
        while (!s.stop.load()) {
            const int r = sd_bus_process(s.bus, nullptr);
            if (r < 0) break;
            if (r == 0) sd_bus_wait(s.bus, 100000);
        }
    });
    return player;
}

FakeMprisPlayer::~FakeMprisPlayer() {
    if (!state_) return;
    state_->stop = true;
    if (state_->thread.joinable()) state_->thread.join();
    sd_bus_slot_unref(state_->slot);
    if (state_->bus) sd_bus_flush_close_unref(state_->bus);
}

std::vector<FakeMprisPlayer::Call> FakeMprisPlayer::calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
}
