#pragma once
// The level notification: one analysis level, posted to every process of the session
// as "Xelo Level Changed Notification" with the symbol as object and the user information
// {"Xelo Symbol": symbol, "New Level": level as a double}. The audio-effect plug-ins and
// other programs observe it; so does this program.
#include <string>

#include "platform/dnc/level_names.h"

namespace platform {
struct DistributedNotification;
}

using platform::kNewLevelKey;
using platform::kXeloLevelChangedNotification;
using platform::kXeloSymbolKey;
// The symbol that observes every symbol.
inline constexpr const char* kXeloAllSymbols = "xelo";

// Any thread. Posts one level.
void SendNotification(const std::string& symbol, double level);

// Any thread. Registers `observer` for one symbol's levels, or every symbol with "xelo";
// the callback is myCallback.
void AddXeloNotificationObserver(const void* observer, const std::string& symbol);
// Removes the observer's registration for the symbol; "xelo" removes all of them.
void RemoveXeloNotificationObserver(const void* observer, const std::string& symbol);
void RemoveObserverForAllXelo(const void* observer);
// Registers myCallback for every symbol under a token of its own, for good.
void AddXeloNotificationObserverX();

// The callback of every registration: keeps a level that is a finite double in newLevel.
// Anything else in the notification is ignored; it never touches acquisition state.
void myCallback(const platform::DistributedNotification& notification);

// Hook for an observer that wants to act on a level; does nothing.
void XeloLevelChanged(const void* a, const void* b, double level);

// The process-wide poster.
class AMxelo {
  public:
    static AMxelo& sharedAMxelo();
    // Any thread.
    void sendNotificationX(const std::string& symbol, double level);

  private:
    AMxelo() = default;
};

// The program's own observer of every level.
class AMObserver {
  public:
    static AMObserver& sharedAMObserver();
    void addXelo(const void* ignored = nullptr);
    void removeXelo(const void* ignored = nullptr);
    void xeloChanged(const std::string& symbol, double level);
    ~AMObserver();

  private:
    AMObserver() = default;
};
