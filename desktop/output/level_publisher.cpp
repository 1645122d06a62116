#include "desktop/output/level_publisher.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "desktop/output/globals.h"
#include "desktop/output/level_notification.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

std::atomic<LevelSource*> sources[2] = {nullptr, nullptr};
std::atomic<bool> eegSourceChosen{false};  // until then EEG mode reads eegLevelSource()

// The value at the last posting of each symbol, unscaled; shared by both modes.
std::atomic<float> lastPeak[8];                              // LV RV LF RF 2LV 2RV 2LF 2RF
std::atomic<float> lastBS[kBrainStates][kEvaluatedRows][2];  // [state][row][value, frequency]

struct PeakSymbol {
    const char* symbol;
    int peak;        // 0..3: CH1..CH4
    bool frequency;  // value or Hz
    std::atomic<int>* sw;
};
const std::array<PeakSymbol, 8> kPeakSymbols = {{
    {"peakLV", 0, false, &LRVX},
    {"peakRV", 1, false, &LRVX},
    {"peakLF", 0, true, &LRFX},
    {"peakRF", 1, true, &LRFX},
    {"peak2LV", 2, false, &LRV2X},
    {"peak2RV", 3, false, &LRV2X},
    {"peak2LF", 2, true, &LRF2X},
    {"peak2RF", 3, true, &LRF2X},
}};

// Whether a level differs from the one posted last. A value that is not a number is
// posted when it first appears and not again while it stays so; it never equals itself.
bool changed(float value, float last) {
    if (std::isnan(value) || std::isnan(last)) return std::isnan(value) != std::isnan(last);
    return value != last;
}

void postIfChanged(const char* symbol, float value, float scale, std::atomic<float>& last) {
    if (!changed(value, last.load(std::memory_order_relaxed))) return;
    AMxelo::sharedAMxelo().sendNotificationX(symbol, double(value * scale));
    last.store(value, std::memory_order_relaxed);
}

const int kDistributeSender = 0;  // object of the publisher's in-process notifications

}  // namespace

void setLevelSource(int mode, LevelSource* source) {
    if (mode < 0 || mode > 1) return;
    sources[mode] = source;
    if (mode == 0) eegSourceChosen = true;
}

LevelSource* levelSource(int mode) {
    if (mode < 0 || mode > 1) return nullptr;
    if (mode == 0 && !eegSourceChosen) return &eegLevelSource();
    return sources[mode];
}

void needupdateNotification() {
    if (PublishAllX == 0) return;
    int mode = RerizEreriModeX;
    LevelSource* source = levelSource(mode);
    if (!source) return;

    for (size_t i = 0; i < kPeakSymbols.size(); ++i) {
        const auto& p = kPeakSymbols[i];
        if (*p.sw == 0) continue;
        float v = p.frequency ? source->peakFrequency(p.peak) : source->peakValue(p.peak);
        postIfChanged(p.symbol, v, 1.0f, lastPeak[i]);
    }

    for (int row = 0; row < kEvaluatedRows; ++row) {
        bool any = false;
        for (int n = 0; n < kBrainStates; ++n) any = any || BSXA[n][row] != 0;
        if (!any) continue;
        source->runBrainStateStep(row);
        float scale = source->postScale(row);
        for (int n = 0; n < kBrainStates; ++n) {
            if (BSXA[n][row] == 0) continue;
            char symbol[24];
            std::snprintf(symbol, sizeof symbol, "BS%dV%d", n, row);
            postIfChanged(symbol, source->brainStateValue(row, n), scale, lastBS[n][row][0]);
            std::snprintf(symbol, sizeof symbol, "BS%dF%d", n, row);
            postIfChanged(symbol, source->brainStateFrequency(row, n), 1.0f, lastBS[n][row][1]);
        }
    }
}

namespace {
// The number at s[at..] (digits only), advancing at; -1 when there is none.
int numberAt(std::string_view s, size_t& at) {
    int n = -1;
    for (; at < s.size() && s[at] >= '0' && s[at] <= '9' && n < 1000; ++at)
        n = (n < 0 ? 0 : n * 10) + (s[at] - '0');
    return n;
}
}  // namespace

bool levelSwitchedOn(std::string_view symbol) {
    if (PublishAllX == 0) return false;
    for (const auto& p : kPeakSymbols)
        if (symbol == p.symbol) return *p.sw != 0;
    if (symbol.starts_with("BS")) {
        size_t at = 2;
        const int state = numberAt(symbol, at);
        if (at < symbol.size() && (symbol[at] == 'V' || symbol[at] == 'F')) {
            ++at;
            const int row = numberAt(symbol, at);
            if (at == symbol.size() && state >= 0 && state < kBrainStates && row >= 0 && row < kEvaluatedRows)
                return BSXA[state][row] != 0;
        }
    }
    return true;
}

void sendSwitchedLevel(const std::string& symbol, double level) {
    if (levelSwitchedOn(symbol)) SendNotification(symbol, level);
}

int setDistributeTiming() { return DistributeTimingX; }

double distributePeriodSeconds(int index) {
    static constexpr double kPeriods[] = {1, 0.5, 0.333, 0.25, 0.2, 0.1, 0.01};
    if (index < 0 || index >= int(std::size(kPeriods))) return 1.0;
    return kPeriods[index];
}

LevelWindowHooks& levelWindowHooks() {
    static LevelWindowHooks hooks;
    return hooks;
}

namespace {
void refreshWindow() {
    if (auto& refresh = levelWindowHooks().refresh) refresh();
}
}  // namespace

void setPublishAll(int on) {
    PublishAllX = on;
    refreshWindow();
    platform::NotificationCenter::defaultCenter().post(
        on ? "setDistributeONMenuItemXNotification" : "setDistributeOFFMenuItemXNotification",
        &kDistributeSender);
}

void setLRV(int on) {
    LRVX = on;
    refreshWindow();
}
void setLRF(int on) {
    LRFX = on;
    refreshWindow();
}
void setLR2V(int on) {
    LRV2X = on;
    refreshWindow();
}
void setLR2F(int on) {
    LRF2X = on;
    refreshWindow();
}

void setBS(int state, int on) {
    if (state < 0 || state >= kBrainStates) return;
    BSX[state] = on;
    int row = XelochannelY;
    if (row >= 0 && row < kOutputRows) BSXA[state][row] = on;
    refreshWindow();
}

void setAllBSON(int) {
    int now = AllBSONX == 0 ? 1 : 0;
    AllBSONX = now;
    for (int n = 0; n < kBrainStates; ++n) setBS(n, now);
}

void setpopupXelochannel(int row) {
    if (row < 0 || row >= kOutputRows) return;  // the flag arrays have twelve entries
    XelochannelY = row;
    for (int n = 0; n < kBrainStates; ++n) setBS(n, BSXA[n][row]);
}

void setpopupDistributeTiming(int index) {
    DistributeTimingX = index;
    refreshWindow();
}

void setAllPublishMode() {
    setPublishAll(PublishAllX);
    setLRV(LRVX);
    setLRF(LRFX);
    setLR2V(LRV2X);
    setLR2F(LRF2X);
    setpopupXelochannel(XelochannelY);
    setpopupDistributeTiming(DistributeTimingX);
}

void ShowPulviNotificationsSetup() {
    platform::logf("ShowPulviNotificationsSetup \n");
    if (auto& show = levelWindowHooks().show) show(0);
    RerizEreriModeX = 0;
    setAllPublishMode();
}

void ShowPulviNotificationsSetup2() {
    platform::logf("ShowPulviNotificationsSetup2 \n");
    if (auto& show = levelWindowHooks().show) show(1);
    RerizEreriModeX = 1;
    setAllPublishMode();
}

void DistributeShowPulviQ() {
    ShowPulviNotificationsSetup2();
    platform::logf("DistributeShowPulviQ\n");
}

void setDistributeONMenuItemX() {
    if (auto& tick = levelWindowHooks().tickMenu) tick(1);
}

void setDistributeOFFMenuItemX() {
    if (auto& tick = levelWindowHooks().tickMenu) tick(0);
}

void setONDistributePulviNotifications() {
    setDistributeONMenuItemX();
    platform::NotificationCenter::defaultCenter().post("setDistributeONXNotification", &kDistributeSender);
}

void setOFFDistributePulviNotifications() {
    setDistributeOFFMenuItemX();
    platform::NotificationCenter::defaultCenter().post("setDistributeOFFXNotification", &kDistributeSender);
}

void setShowPulviNotificationsSetup() { ShowPulviNotificationsSetup(); }

void DistributeONXQ() {
    PublishAllX = 1;
    refreshWindow();
    platform::logf("PublishAllX = %d\n", 1);
}

void DistributeOFFXQ() {
    PublishAllX = 0;
    refreshWindow();
    platform::logf("PublishAllX = %d\n", 0);
}

void installLevelPublisherObservers() {
    static const bool installed = [] {
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(&kDistributeSender, "setDistributeONXNotification",
                           [](const platform::Notification&) { DistributeONXQ(); });
        center.addObserver(&kDistributeSender, "setDistributeOFFXNotification",
                           [](const platform::Notification&) { DistributeOFFXQ(); });
        return true;
    }();
    (void)installed;
}

void resetLevelPublisher() {
    for (auto& state : BSXA)
        for (auto& flag : state) flag = 0;
    for (auto& v : lastPeak) v = 0.0f;
    for (auto& state : lastBS)
        for (auto& row : state) row[0] = row[1] = 0.0f;
}
