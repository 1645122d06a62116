#include "desktop/output/level_notification.h"

#include <cmath>

#include "desktop/output/globals.h"
#include "platform/dnc/dnc.h"

using platform::DistributedNotification;
using platform::DistributedNotificationCenter;

void SendNotification(const std::string& symbol, double level) {
    DistributedNotificationCenter::defaultCenter().post(kXeloLevelChangedNotification, symbol,
                                                        {{kXeloSymbolKey, symbol}, {kNewLevelKey, level}});
}

void AddXeloNotificationObserver(const void* observer, const std::string& symbol) {
    std::optional<std::string> filter;
    if (symbol != kXeloAllSymbols) filter = symbol;
    DistributedNotificationCenter::defaultCenter().addObserver(observer, kXeloLevelChangedNotification,
                                                               filter, &myCallback);
}

void RemoveXeloNotificationObserver(const void* observer, const std::string& symbol) {
    std::optional<std::string> filter;
    if (symbol != kXeloAllSymbols) filter = symbol;
    DistributedNotificationCenter::defaultCenter().removeObserver(observer, kXeloLevelChangedNotification,
                                                                  filter);
}

void RemoveObserverForAllXelo(const void* observer) {
    DistributedNotificationCenter::defaultCenter().removeObserver(observer);
}

void AddXeloNotificationObserverX() {
    static const int token = 0;
    AddXeloNotificationObserver(&token, kXeloAllSymbols);
}

void myCallback(const DistributedNotification& notification) {
    // Other processes can post anything under this name: only a finite double is a level.
    // Nothing here reaches the acquisition side, so no outside post can drop device data.
    auto level = notification.userInfo.find(kNewLevelKey);
    if (level == notification.userInfo.end()) return;
    const double* value = std::get_if<double>(&level->second);
    if (!value || !std::isfinite(*value)) return;
    newLevel.store(*value, std::memory_order_relaxed);
}

void XeloLevelChanged(const void*, const void*, double) {}

AMxelo& AMxelo::sharedAMxelo() {
    static AMxelo* instance = new AMxelo();
    return *instance;
}

void AMxelo::sendNotificationX(const std::string& symbol, double level) { SendNotification(symbol, level); }

AMObserver& AMObserver::sharedAMObserver() {
    static AMObserver* instance = new AMObserver();  // lives to the end of the process
    return *instance;
}

void AMObserver::addXelo(const void*) { AddXeloNotificationObserver(this, kXeloAllSymbols); }

void AMObserver::removeXelo(const void*) { RemoveXeloNotificationObserver(this, kXeloAllSymbols); }

void AMObserver::xeloChanged(const std::string&, double) {}

AMObserver::~AMObserver() { RemoveObserverForAllXelo(this); }
