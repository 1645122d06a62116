#include "desktop/network/music_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "desktop/network/globals.h"
#include "platform/foundation/log.h"
#include "platform/script/applescript.h"

namespace phonelink {

namespace {
// The command lines, blanks included, in the order of PlayerCommand.
constexpr const char* kCommandLines[kPlayerCommands] = {"play", "pause", " next track ", " previous track ",
                                                        " back track "};
constexpr bool kGated[kPlayerCommands] = {true, true, false, false, false};

std::string tellItunes(const std::string& line) {
    return "tell application \"itunes\"\n" + line + "\nend tell";
}
}  // namespace

std::string playerScript(PlayerCommand command) {
    return tellItunes(kCommandLines[static_cast<size_t>(command)]);
}

std::string volumeScript(int volume) { return tellItunes("set sound volume to " + std::to_string(volume)); }

// ---- Queue ------------------------------------------------------------------------------------

PlayerScriptQueue& PlayerScriptQueue::shared() {
    static PlayerScriptQueue queue;
    return queue;
}

PlayerScriptQueue::~PlayerScriptQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PlayerScriptQueue::send(std::string script) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        if (queue_.size() >= kCapacity) {
            queue_.pop_front();
            if (dropped_++ == 0)
                platform::NSLog("Music player: it does not keep up; the oldest waiting commands are dropped");
        }
        queue_.push_back(std::move(script));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void PlayerScriptQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::string script = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // The status is not looked at: a player that is missing or switched off changes nothing.
        SimpleRunAppleScript(script.c_str());
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

bool PlayerScriptQueue::waitIdle(double seconds) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return queue_.empty() && !busy_; });
}

size_t PlayerScriptQueue::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

size_t PlayerScriptQueue::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

// ---- Gates --------------------------------------------------------------------------------------

bool MusicPlayerGates::run(PlayerCommand command) {
    const auto c = static_cast<size_t>(command);
    if (static_cast<int>(c) >= commands_) return false;
    const bool runs = gates_[c] == 0;
    if (runs) PlayerScriptQueue::shared().send(playerScript(command));
    // The gates move whether the script could run or not.
    for (size_t g = 0; g < gates_.size(); ++g) gates_[g] = kGated[c] && g == c ? 1 : 0;
    return runs;
}

void stepPlayerVolume(int step) {
    const int level = VolumeDowniTuneX < 0 ? 0 : VolumeDowniTuneX > 10 ? 10 : VolumeDowniTuneX;
    PlayerScriptQueue::shared().send(volumeScript(10 * level));
    VolumeDowniTuneX = std::clamp(level + step, 0, 10);
}

}  // namespace phonelink
