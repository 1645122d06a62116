// Outside players over MPRIS on a private session bus of the test's own: the volume is set
// as the player's Volume property, and a player that never answers a command is given up
// after a second. Skips without dbus-daemon.
#include <signal.h>
#include <systemd/sd-bus.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/script/runner.h"
#include "platform/script/script_bus.h"
#include "tests/support/private_bus.h"

namespace {

// A player that takes every command and answers none; its volume can be set.
class SilentPlayer {
  public:
    bool start(const char* name) {
        // The volume's place in the object, measured: offsetof is not defined for a class
        // that is not standard-layout. It is the same for every player.
        const size_t volumeAt =
            static_cast<size_t>(reinterpret_cast<const char*>(&volume) - reinterpret_cast<const char*>(this));
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("Play", "", "", &SilentPlayer::keep, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_WRITABLE_PROPERTY("Volume", "d", nullptr, nullptr, volumeAt, 0),
            SD_BUS_VTABLE_END};
        if (sd_bus_open_user(&bus_) < 0) return false;
        if (sd_bus_add_object_vtable(bus_, nullptr, "/org/mpris/MediaPlayer2",
                                     "org.mpris.MediaPlayer2.Player", vtable, this) < 0 ||
            sd_bus_request_name(bus_, name, 0) < 0)
            return false;
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const int r = sd_bus_process(bus_, nullptr);
                if (r < 0) break;
                if (r == 0) sd_bus_wait(bus_, 50000);
            }
        });
        return true;
    }
    ~SilentPlayer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (sd_bus_message* m : kept_) sd_bus_message_unref(m);
        if (bus_) sd_bus_flush_close_unref(bus_);
    }
    double volume = -1;

  private:
    // Holds the call and never answers it.
    static int keep(sd_bus_message* m, void* userdata, sd_bus_error*) {
        static_cast<SilentPlayer*>(userdata)->kept_.push_back(sd_bus_message_ref(m));
        return 1;
    }
    sd_bus* bus_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<sd_bus_message*> kept_;
};

}  // namespace

TEST(PlayerBus, VolumeIsSetAndASilentPlayerIsGivenUpAfterASecond) {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.start());
    SilentPlayer player;
    ASSERT_TRUE(player.start("org.mpris.MediaPlayer2.itunes"));

    EXPECT_EQ(platform::mprisSetVolume("itunes", 0.6), 0);
    EXPECT_DOUBLE_EQ(player.volume, 0.6);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::mprisCommand("itunes", platform::script::PlayerCommand::play),
              platform::errAEEventFailed);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 2.5) << "given up after about " << platform::kPlayerAnswerSeconds << " s";
}
