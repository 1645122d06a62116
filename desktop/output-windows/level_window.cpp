#include "desktop/output-windows/level_window.h"

#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/window_state.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_publisher.h"
#include "platform/appkit/interface.h"

using platform::NSMakeRect;

namespace {

constexpr double kWidth = 384, kHeight = 515;
constexpr double kInstanceWidth = 639, kInstanceHeight = 670;

// A sound instance's sound set-up: its two channels and their coherence, item index = row.
const char* const kSoundRows[] = {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence CH 1 & CH 2",
                                  "-",        "-",        "-",  "-",   "-"};

// Items of the row pop-up, item index = row; the second-pair titles. Row tables by
// DeviceConfig 0..3; any other configuration keeps the ten items and the titles.
const std::vector<std::string> kAllRows(std::begin(kOutputRowNames), std::end(kOutputRowNames));
struct RowProfile {
    std::vector<std::string> items;
    const char* lr2v;
    const char* lr2f;
};
const RowProfile kRowProfiles[] = {
    {{"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"},
     "Left Right Voltage (CH1,2 Play only)",
     "Left Right Frequency (CH1,2 Play only)"},
    {{"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence", "Coherence Play only",
      "---", "---"},
     "Left Right Voltage (CH1,2 Play only)",
     "Left Right Frequency (CH1,2 Play only)"},
    {{"CH 1", "CH 2", "CH 3", "-", "Coherence CH 1 & CH 2", "--", "Coherence CH 1 & CH 3", "---"},
     "Left Right Voltage (CH3,4)",
     "Left Right Frequency (CH3,4)"},
    {kAllRows, "Left Right Voltage (CH3,4)", "Left Right Frequency (CH3,4)"},
};
static_assert(std::size(kRowProfiles) == 4);

const char* const kTimings[] = {"1 second",   "0.5 second", "0.333 second", "0.25 second",
                                "0.2 second", "0.1 second", "0.01 second"};

int stateOf(platform::Control* sender) { return sender ? static_cast<int>(sender->doubleValue()) : 0; }

}  // namespace

LevelPublishWindow& LevelPublishWindow::shared() {
    static LevelPublishWindow* window = new LevelPublishWindow();  // lives with the process
    return *window;
}

LevelPublishWindow::LevelPublishWindow() {
    window_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, kWidth, kHeight), platform::NSTitledWindowMask | platform::NSClosableWindowMask,
        "Publish Levels");
    platform::View& v = window_->contentView();
    auto check = [&](double y, const char* identifier, const char* title,
                     void (LevelPublishWindow::*action)(platform::Control*)) {
        auto* box = v.add<platform::CheckBox>(NSMakeRect(20, y, kWidth - 40, 22), title);
        box->setIdentifier(identifier);
        box->setAction(this, action);
        return box;
    };
    auto label = [&](double x, double y, double w, const char* text) {
        v.addSubview(platform::TextField::label(NSMakeRect(x, y, w, 20), text));
    };
    double y = v.frame().size.height - 40;
    setPublishAll =
        check(y, "setPublishAll", "Publish levels to other programs", &LevelPublishWindow::PublishAll);
    y -= 36;
    label(20, y, 120, "Every");
    popupDistributeTiming = v.add<platform::PopUpButton>(NSMakeRect(140, y, 200, 22));
    popupDistributeTiming->setIdentifier("popupDistributeTiming");
    for (const char* t : kTimings) popupDistributeTiming->addItemWithTitle(t);
    popupDistributeTiming->setAction(this, &LevelPublishWindow::selectpopupDistributeTiming);
    y -= 44;
    setLRV = check(y, "setLRV", "Left Right Voltage (CH1,2)", &LevelPublishWindow::LRV);
    y -= 28;
    setLRF = check(y, "setLRF", "Left Right Frequency (CH1,2)", &LevelPublishWindow::LRF);
    y -= 28;
    setLR2V = check(y, "setLR2V", "Left Right Voltage (CH3,4)", &LevelPublishWindow::LR2V);
    y -= 28;
    setLR2F = check(y, "setLR2F", "Left Right Frequency (CH3,4)", &LevelPublishWindow::LR2F);
    y -= 48;
    label(20, y, 120, "Brain states of");
    popupXelochannel = v.add<platform::PopUpButton>(NSMakeRect(140, y, 224, 22));
    popupXelochannel->setIdentifier("popupXelochannel");
    popupXelochannel->setAction(this, &LevelPublishWindow::selectpopupXelochannel);
    y -= 36;
    for (int n = 0; n < 9; ++n) {
        const std::string name = "BS" + std::to_string(n);
        const double x = 20 + (n % 3) * 115;
        const double rowY = y - (n / 3) * 28;
        auto* box = v.add<platform::CheckBox>(NSMakeRect(x, rowY, 64, 22), name);  // the label fills it
        box->setIdentifier("setBS" + std::to_string(n));
        box->setTag(n);
        box->setAction(this, &LevelPublishWindow::BS);
        setBS[static_cast<size_t>(n)] = box;
    }
    y -= 3 * 28 + 8;
    setAllBSON = check(y, "setAllBSON", "All brain states", &LevelPublishWindow::AllBSON);
    auto* close = v.add<platform::Button>(NSMakeRect(kWidth - 120, 16, 100, 26), "Close");
    close->setIdentifier("Close");
    close->setAction(this, &LevelPublishWindow::CloseDistributedPulviNotifications);
    window_->center();
    fillRowPopup();
}

platform::Window& LevelPublishWindow::DistributedPulviWindow() { return *window_; }

void LevelPublishWindow::show(int variant) {
    const WindowEdition& edition = windowEdition();
    const WindowFrame& sound = boundsSoundMonitorControlWindow;
    if (variant == 1) window_->setFrame(NSMakeRect(sound.x + 190, sound.y - 580, kWidth, kHeight));
    // A sound instance's EEG set-up stands below its control window too, in the larger size.
    if (variant == 0 && edition.soundPublishSetups)
        window_->setFrame(NSMakeRect(sound.x, sound.y - 530, kInstanceWidth, kInstanceHeight));
    if (edition.soundPublishSetups) window_->setTitle(editionTitle("Distributed RerizEreri Tesmo Notifications"));
    window_->makeKeyAndOrderFront();
    // An instance's sound set-up offers its two sound channels and their coherence only.
    const bool soundOnly = variant == 1 && edition.soundPublishSetups;
    if (soundOnly) {
        popupXelochannel->removeAllItems();
        for (const char* title : kSoundRows) popupXelochannel->menu().addItem(title);
        popupXelochannel->selectItemAtIndex(0);
    } else {
        fillRowPopup();
    }
    if (variant == 1) {
        setLR2V->setHidden(soundOnly);
        setLR2F->setHidden(soundOnly);
    }
}

void LevelPublishWindow::fillRowPopup() {
    const int config = DeviceConfig.load();
    const bool known = config >= 0 && config < static_cast<int>(std::size(kRowProfiles));
    // Straight into the menu, so that repeated titles ("-") each keep their row.
    popupXelochannel->removeAllItems();
    for (const auto& title : known ? kRowProfiles[config].items : kAllRows)
        popupXelochannel->menu().addItem(title);
    popupXelochannel->selectItemAtIndex(0);
    if (!known) return;
    setLR2V->setTitle(kRowProfiles[config].lr2v);
    setLR2F->setTitle(kRowProfiles[config].lr2f);
}

void LevelPublishWindow::refresh() {
    setPublishAll->setState(PublishAllX.load() != 0);
    setLRV->setState(LRVX.load() != 0);
    setLRF->setState(LRFX.load() != 0);
    setLR2V->setState(LRV2X.load() != 0);
    setLR2F->setState(LRF2X.load() != 0);
    const int row = XelochannelY.load();
    for (int n = 0; n < 9; ++n)
        setBS[static_cast<size_t>(n)]->setState(row >= 0 && row < kOutputRows && BSXA[n][row].load() != 0);
    setAllBSON->setState(AllBSONX.load() != 0);
    if (row < popupXelochannel->numberOfItems()) popupXelochannel->selectItemAtIndex(row);
    const int timing = DistributeTimingX.load();
    if (timing >= 0 && timing < popupDistributeTiming->numberOfItems())
        popupDistributeTiming->selectItemAtIndex(timing);
}

void LevelPublishWindow::PublishAll(platform::Control* sender) { ::setPublishAll(stateOf(sender)); }
void LevelPublishWindow::LRV(platform::Control* sender) { ::setLRV(stateOf(sender)); }
void LevelPublishWindow::LRF(platform::Control* sender) { ::setLRF(stateOf(sender)); }
void LevelPublishWindow::LR2V(platform::Control* sender) { ::setLR2V(stateOf(sender)); }
void LevelPublishWindow::LR2F(platform::Control* sender) { ::setLR2F(stateOf(sender)); }
void LevelPublishWindow::BS(platform::Control* sender) {
    if (sender) ::setBS(sender->tag(), stateOf(sender));
}
void LevelPublishWindow::AllBSON(platform::Control* sender) { ::setAllBSON(stateOf(sender)); }
void LevelPublishWindow::CloseDistributedPulviNotifications(platform::Control*) { window_->close(); }
void LevelPublishWindow::selectpopupXelochannel(platform::Control* sender) {
    if (sender) ::setpopupXelochannel(stateOf(sender));
}
void LevelPublishWindow::selectpopupDistributeTiming(platform::Control* sender) {
    if (sender) ::setpopupDistributeTiming(stateOf(sender));
}

void installLevelPublishWindow() {
    auto& hooks = levelWindowHooks();
    hooks.show = [](int variant) { LevelPublishWindow::shared().show(variant); };
    hooks.refresh = [] { LevelPublishWindow::shared().refresh(); };
    platform::InterfaceRegistry::shared().add("DistributedPulviWindow",
                                              [] { ShowPulviNotificationsSetup(); });
}
