#include "plugin/level_observer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dnc/dnc.h"
#include "platform/dnc/level_names.h"

namespace AMNotificationObserve {

std::atomic<float> gainX{0.0f};
std::atomic<int32_t> BSChannel{0};

namespace {

constexpr const char* kSymbols[20] = {"BS1V0", "BS2V0", "BS3V0", "BS4V0", "BS5V0", "BS6V0", "BS7V0",
                                      "BS8V0", "BS1V1", "BS2V1", "BS3V1", "BS4V1", "BS5V1", "BS6V1",
                                      "BS7V1", "BS8V1", "peakLV", "peakRV", "peakLF", "peakRF"};

// Any program on the session bus may post a level, so the factor is held to the range the
// levels give it: a negative level would turn the tremolo into an amplifier of any size,
// and one that is no number at all says nothing of the level.
void setFactor(double level) {
    if (!std::isfinite(level)) return;
    // Held before it is narrowed, so no level is too large for a float: 0 .. 20 maps onto
    // 0 .. 2 (-0 onto 0 as well, so the output keeps the input's sign).
    const auto single = static_cast<float>(level > 0.0 ? std::min(level, 10.0 * kMaxFactor) : 0.0);
    gainX.store(static_cast<float>(static_cast<double>(single) / 10.0), std::memory_order_relaxed);
}

std::mutex observerMutex;
int observerUsers = 0;
std::unique_ptr<platform::DistributedNotificationCenter> observerCenter;

}  // namespace

const char* expectedSymbol(int32_t selection) {
    return selection >= 1 && selection <= 20 ? kSymbols[selection - 1] : nullptr;
}

void setGainFrequencyBS(double level) { setFactor(level); }
void setGainFrequency(double level) { setFactor(level); }

void myCallback(const platform::DistributedNotification& notification) {
    double level = 0.0;
    const auto& info = notification.userInfo;
    if (info.empty()) return;
    if (auto it = info.find(platform::kNewLevelKey); it != info.end()) {
        const auto* number = std::get_if<double>(&it->second);
        if (!number) return;  // a level that is not a number is not a level of 0
        level = *number;
    }
    auto it = info.find(platform::kXeloSymbolKey);
    if (it == info.end()) return;
    const auto* symbol = std::get_if<std::string>(&it->second);
    if (!symbol) return;
    const int32_t selection = BSChannel.load(std::memory_order_relaxed);
    const char* expected = expectedSymbol(selection);
    if (!expected || *symbol != expected) return;
    if (selection <= 16)
        setGainFrequencyBS(level);
    else
        setGainFrequency(level);
}

void AddXeloNotificationObserverX() {
    std::lock_guard lock(observerMutex);
    if (observerUsers++ > 0) return;
    observerCenter = std::make_unique<platform::DistributedNotificationCenter>();
    observerCenter->useSessionBus();
    observerCenter->addObserver(&observerUsers, platform::kXeloLevelChangedNotification, std::nullopt,
                                [](const platform::DistributedNotification& n) { myCallback(n); });
}

void RemoveXeloNotificationObserverX() {
    std::unique_ptr<platform::DistributedNotificationCenter> stopping;
    {
        std::lock_guard lock(observerMutex);
        if (observerUsers == 0 || --observerUsers > 0) return;
        stopping = std::move(observerCenter);
    }
    stopping.reset();  // joins the bus thread
}

bool observerRunning() {
    std::lock_guard lock(observerMutex);
    return observerCenter != nullptr;
}

}  // namespace AMNotificationObserve
