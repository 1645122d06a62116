#include "desktop/midi/generator_engine.h"
#include "desktop/analysis/globals.h"
#include "desktop/midi/midi_flags.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {
constexpr unsigned kModes = platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode;
}

struct MIDISendEngine::SendThread {
    platform::RunLoop loop;
    std::jthread thread;
    std::function<void()> tick;
    std::function<bool()> busy;
    std::shared_ptr<platform::Timer> timer;  // the send thread's own
    std::atomic<bool> asleep{false};

    // On the send thread (or before it starts).
    void arm() {
        timer = loop.scheduleTimer(
            static_cast<double>(0.001f), true,
            [this] {
                tick();
                if (busy && !busy()) {
                    timer->invalidate();
                    asleep.store(true, std::memory_order_release);
                }
            },
            kModes);
    }
    // Main thread, from the window timer.
    void wakeIfBusy() {
        if (asleep.load(std::memory_order_acquire) && busy()) {
            asleep.store(false, std::memory_order_relaxed);
            loop.perform([this] { arm(); });
        }
    }
};

MIDISendEngine::MIDISendEngine() = default;

MIDISendEngine::~MIDISendEngine() { stop(); }

void MIDISendEngine::start(std::function<void()> windowTick, std::function<void()> sendTick,
                           std::function<bool()> busy) {
    thread_ = std::make_unique<SendThread>();
    SendThread* send = thread_.get();
    send->tick = std::move(sendTick);
    send->busy = std::move(busy);
    send->arm();
    windowTimer_ = platform::RunLoop::main().scheduleTimer(
        static_cast<double>(0.1f), true,
        [send, windowTick = std::move(windowTick)] {
            windowTick();
            if (send->busy) send->wakeIfBusy();
        },
        kModes);
    send->thread = std::jthread([send](std::stop_token token) { send->loop.run(token); });
}

bool MIDISendEngine::sending() const { return thread_ && !thread_->asleep.load(std::memory_order_acquire); }

void MIDISendEngine::stop() {
    if (windowTimer_) windowTimer_->invalidate();
    windowTimer_.reset();
    if (thread_) {
        thread_->loop.stop();
        thread_->thread.request_stop();
        if (thread_->thread.joinable()) thread_->thread.join();
        thread_.reset();
    }
}

bool sendTickBusy(std::span<const std::atomic<int>> outputOn, const std::atomic<int>& needOff) {
    for (const auto& on : outputOn)
        if (on.load(std::memory_order_relaxed) == 1) return true;
    return (needOff.load(std::memory_order_relaxed) == 1) == midiSendHeld();
}

int midiValueToInt(float v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

float overDisplayGain(int channel, float v) {
    if (channel < 0 || channel > 3) return v;
    const float gain = displayGainX[channel].load(std::memory_order_relaxed);
    return gain > 0.0f ? v / gain : v;
}
