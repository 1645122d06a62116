#pragma once
// AMNotificationObserve: the plug-in's observer of the desktop program's level
// notifications. The level of the one symbol that the unit's "select BS channel" names
// becomes the bundle-wide factor gainX, which every kernel applies to every sample.
//
// gainX and BSChannel belong to the bundle (each bundle's image has its own); the render
// threads and the bus thread share them as relaxed atomics.
#include <atomic>
#include <cstdint>

namespace platform {
struct DistributedNotification;
}

namespace AMNotificationObserve {

// The level factor: 0 .. 2.
inline constexpr float kMaxFactor = 2.0f;
extern std::atomic<float> gainX;
// The selected value 1..20 of "select BS channel", written by every processed slice; 0 before.
extern std::atomic<int32_t> BSChannel;

// The symbol that a selection follows ("BS1V0" .. "BS8V0", "BS1V1" .. "BS8V1", "peakLV",
// "peakRV", "peakLF", "peakRF"); null outside 1..20.
const char* expectedSymbol(int32_t selection);

// gainX = level / 10, held to 0 .. 2 (a negative level silences, 20 and more give 2). A
// level that is not finite (NaN, either infinity) is ignored and the factor kept.
void setGainFrequencyBS(double level);  // brain-state symbols
void setGainFrequency(double level);    // peak symbols

// The callback: a notification whose "Xelo Symbol" is the selection's symbol (exact case)
// sets the factor from "New Level" (0 when that is missing).
void myCallback(const platform::DistributedNotification& notification);

// The observer lives while an instance of the bundle does: the first call starts it on the
// session bus (without one: one log line, and only this process's posts arrive), the
// matching last Remove stops it and joins its thread, so no notification reaches the
// bundle's code once the host may unload it.
void AddXeloNotificationObserverX();
void RemoveXeloNotificationObserverX();
bool observerRunning();

}  // namespace AMNotificationObserve
