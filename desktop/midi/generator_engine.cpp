#include "desktop/midi/generator_engine.h"
#include "desktop/analysis/globals.h"

#include <algorithm>
#include <thread>

struct MIDISendEngine::SendThread {
    platform::RunLoop loop;
    std::jthread thread;
};

MIDISendEngine::MIDISendEngine() = default;

MIDISendEngine::~MIDISendEngine() { stop(); }

void MIDISendEngine::start(std::function<void()> windowTick, std::function<void()> sendTick) {
    const unsigned modes = platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode;
    windowTimer_ = platform::RunLoop::main().scheduleTimer(static_cast<double>(0.1f), true,
                                                           std::move(windowTick), modes);
    thread_ = std::make_unique<SendThread>();
    platform::RunLoop* loop = &thread_->loop;
    loop->scheduleTimer(static_cast<double>(0.001f), true, std::move(sendTick), modes);
    thread_->thread = std::jthread([loop](std::stop_token token) { loop->run(token); });
}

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

int midiValueToInt(float v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

float overDisplayGain(int channel, float v) {
    if (channel < 0 || channel > 3) return v;
    const float gain = displayGainX[channel].load(std::memory_order_relaxed);
    return gain > 0.0f ? v / gain : v;
}
