#include "platform/gl/display_link.h"

#include <chrono>

#include "platform/foundation/runloop.h"
#include "platform/gl/displays.h"

namespace platform::gl {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

uint32_t mainDisplayID() {
    auto displays = activeDisplays();
    return displays && !displays->empty() ? displays->front().displayID : 0;
}

double refreshRateOf(uint32_t displayID) {
    if (auto displays = activeDisplays())
        for (const auto& d : *displays) {
            if (d.displayID != displayID) continue;
            auto it = d.mode.find("RefreshRate");
            if (it != d.mode.end() && it->second >= 1) return it->second;
        }
    return 60.0;
}

std::unique_ptr<DisplayLink> DisplayLink::createWithDisplays(uint32_t displayMask, int& error) {
    error = 0;
    uint32_t chosen = 0;
    if (auto displays = activeDisplays(); displays && !displays->empty()) {
        bool found = false;
        for (const auto& d : *displays)
            if (displayMask == 0 || (d.displayMask & displayMask)) {
                chosen = d.displayID;
                found = true;
                break;
            }
        // The link's "invalid display" code.
        if (!found) {
            error = -6670;
            return nullptr;
        }
    }
    std::unique_ptr<DisplayLink> link(new DisplayLink());
    link->display_ = chosen;
    link->period_ = 1.0 / refreshRateOf(chosen);
    return link;
}

DisplayLink::~DisplayLink() { stop(); }

void DisplayLink::setOutputCallback(Output output) {
    std::lock_guard lock(outputMutex_);
    output_ = std::move(output);
}

bool DisplayLink::start() {
    if (running_.load()) return false;
    {
        std::lock_guard lock(outputMutex_);
        if (!output_) return false;
    }
    running_ = true;
    thread_ = std::jthread([this](std::stop_token token) { run(token); });
    return true;
}

void DisplayLink::stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    running_ = false;
}

bool DisplayLink::setCurrentDisplay(uint32_t displayID) {
    auto displays = activeDisplays();
    if (!displays) return false;
    for (const auto& d : *displays)
        if (d.displayID == displayID) {
            display_ = displayID;
            period_ = 1.0 / refreshRateOf(displayID);
            return true;
        }
    return false;
}

void DisplayLink::run(std::stop_token token) {
    uint64_t frame = 0;
    double next = steadySeconds();
    while (!token.stop_requested()) {
        const double period = period_.load(std::memory_order_relaxed);
        const double now = steadySeconds();
        // A late refresh is dropped rather than caught up.
        if (next < now - period) next = now;
        {
            std::lock_guard lock(outputMutex_);
            if (output_) output_({now, frame}, {next + period, frame + 1});
        }
        ++frame;
        next += period;
        const double wait = next - steadySeconds();
        if (wait > 0 && !sleepFor(wait, token)) break;
    }
}

}  // namespace platform::gl
