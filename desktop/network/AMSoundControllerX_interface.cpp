// The phone link window ("AMDrawerSoundXA"): its controller and the status fields.
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/AppController.h"
#include "desktop/network/BrowserViewController.h"
#include "desktop/network/URLController.h"
#include "desktop/network/hooks.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"

namespace {
std::unique_ptr<AMSoundControllerX>& slot() {
    static std::unique_ptr<AMSoundControllerX> controller;
    return controller;
}

platform::TextField* statusRow(platform::View& content, double y, const char* caption,
                               const char* identifier) {
    using platform::NSMakeRect;
    content.addSubview(platform::TextField::label(NSMakeRect(20, y, 130, 22), caption));
    auto* field = static_cast<platform::TextField*>(
        content.addSubview(platform::TextField::label(NSMakeRect(150, y, 440, 22), "")));
    field->setIdentifier(identifier);
    return field;
}

using platform::NSMakeRect;
using C = AMSoundControllerX;

platform::TextField* caption(platform::View& content, double x, double y, double w, const char* text) {
    return static_cast<platform::TextField*>(
        content.addSubview(platform::TextField::label(NSMakeRect(x, y, w, 18), text)));
}

// Titles and identifiers of the families, in their enums' order.
constexpr const char* kSwitchTitles[C::kSwitches] = {
    "Rate",      "Use BS",   "Send to iPhone", "Volume control", "Speed control", "Time control",   "Option",
    "BS method", "Use BS c", "BS on/off",      "Use F BS",       "BS option",     "Frame change BS"};
constexpr const char* kSwitchIds[C::kSwitches] = {
    "setRateON",        "setUseBSON",      "setVolumeTimeSpeedControl",
    "setVolumeControl", "setSpeedControl", "setTimeControl",
    "setOptionControl", "setSWmethodBS",   "setUseBSc",
    "setOnOffSWBS",     "setUseFBS",       "setSWBSOptionControl",
    "setFrameChangeBS"};
constexpr const char* kPopupIds[C::kPopups] = {"SelectSound", "RerizEreri", "SoundPFC",
                                               "VolumeBrain", "VolumePFC",  "TimeBrain",
                                               "TimePFC",     "SpeedBrain", "SpeedPFC"};
constexpr const char* kPopupCaptions[C::kPopups] = {"Sound choice", "Channel",     "Rotation mode",
                                                    "Volume brain", "Band mode",   "Time brain",
                                                    "Time BS",      "Speed brain", "Command"};
constexpr const char* kBandSliderIds[C::kBands] = {
    "setEyedeltaLSlider", "setEyedeltaHSlider", "setThetaLSlider", "setThetaHSlider",
    "setAlphaLSlider",    "setAlphaHSlider",    "setBetaLSlider",  "setBetaHSlider"};
constexpr const char* kFrameIds[C::kBands] = {"setFrameEyeBS",   "setFrameDeltaBS", "setFrameThetaBS",
                                              "setFrameAplhaBS", "setFrameSMRBS",   "setFrameBetaMBS",
                                              "setFrameBetaBS",  "setFrameGammaBS"};
constexpr const char* kRotationIds[3] = {"setXSlider", "setYSlider", "setZSlider"};

// Band sliders reach a link value of 255 at the use-BS factor 0.25.
constexpr double kBandMaximum = 1020;

void buildPhoneLinkWindow(AMSoundControllerX& c) {
    c.movieWindow = std::make_unique<platform::Window>(
        NSMakeRect(40, 60, 760, 600),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask |
            platform::NSResizableWindowMask,
        "iPhone Server");
    auto& content = c.movieWindow->contentView();
    auto& p = c.panel;
    c.displayHeresoundName = statusRow(content, 550, "Auto connection:", "displayHeresoundName");
    c.displayHereHostName = statusRow(content, 526, "Published as:", "displayHereHostName");
    c.displayHereConnectionName = statusRow(content, 502, "Connection:", "displayHereConnectionName");

    // Transport: six buttons, five of which stay lit.
    struct TransportButton {
        const char* title;
        platform::Button* C::PanelOutlets::*outlet;
        void (C::*action)(platform::Control*);
        const char* id;
    };
    const TransportButton transport[] = {
        {"Begin", &C::PanelOutlets::goToBeginningButton, &C::goToBeginning, "goToBeginningButton"},
        {"Back", &C::PanelOutlets::stepBackButton, &C::stepBack, "stepBackButton"},
        {"Play", &C::PanelOutlets::playButton, &C::play, "playButton"},
        {"Stop", nullptr, &C::stop, "stopButton"},
        {"Forward", &C::PanelOutlets::stepForwardButton, &C::stepForward, "stepForwardButton"},
        {"End", &C::PanelOutlets::goToEndButton, &C::goToEnd, "goToEndButton"},
    };
    double x = 20;
    for (const auto& t : transport) {
        auto* b = content.add<platform::Button>(
            NSMakeRect(x, 462, 76, 26), t.title,
            t.outlet ? platform::ButtonType::PushOnPushOff : platform::ButtonType::MomentaryPush);
        b->setIdentifier(t.id);
        b->setAction(&c, t.action);
        if (t.outlet) p.*t.outlet = b;
        x += 80;
    }
    // Position, frame rate and rate displays.
    struct Display {
        const char* caption;
        platform::TextField* C::PanelOutlets::*outlet;
        const char* id;
    };
    const Display displays[] = {{"Position", &C::PanelOutlets::displayHereploop, "displayHereploop"},
                                {"FPS", &C::PanelOutlets::displayHereFPS, "displayHereFPS"},
                                {"Rate", &C::PanelOutlets::displayHereRate, "displayHereRate"}};
    x = 520;
    for (const auto& d : displays) {
        caption(content, x, 484, 70, d.caption);
        auto* f = content.add<platform::TextField>(NSMakeRect(x, 462, 70, 20), "0", false);
        f->setIdentifier(d.id);
        p.*d.outlet = f;
        x += 76;
    }
    p.displayHereRate->setDoubleValue(1.0);

    // Value sliders, the rate slider first.
    struct ValueSlider {
        const char* caption;
        platform::Slider* C::PanelOutlets::*outlet;
        double maximum;
        int which;  // -1 the rate slider
        const char* id;
    };
    const ValueSlider values[] = {
        {"Rate", &C::PanelOutlets::setRateSlider, 2, -1, "setRateSlider"},
        {"Volume", &C::PanelOutlets::setVolumeSlider, 255, int(C::ValueSlider::Volume), "setVolumeSlider"},
        {"Time", &C::PanelOutlets::setTimeSlider, 255, int(C::ValueSlider::Time), "setTimeSlider"},
        {"Speed", &C::PanelOutlets::setSpeedSlider, 255, int(C::ValueSlider::Speed), "setSpeedSlider"},
        {"Use BS", &C::PanelOutlets::setUseBSSlider, 255, int(C::ValueSlider::UseBS), "setUseBSSlider"},
        {"BS on/off", &C::PanelOutlets::setOnOffSWBSSlider, 255, int(C::ValueSlider::OnOffSWBS),
         "setOnOffSWBSSlider"},
        {"Use F BS", &C::PanelOutlets::setUseFBSSlider, 255, int(C::ValueSlider::UseFBS), "setUseFBSSlider"},
    };
    double y = 428;
    for (const auto& v : values) {
        caption(content, 20, y, 70, v.caption);
        auto* s =
            content.add<platform::Slider>(NSMakeRect(92, y, 180, 20), 0, v.maximum, v.which < 0 ? 1 : 0);
        s->setIdentifier(v.id);
        if (v.which < 0)
            s->setAction(&c, &C::RateSlider);
        else
            s->setAction([&c, w = static_cast<C::ValueSlider>(v.which)](platform::Control* sender) {
                c.valueSliderAction(w, sender);
            });
        p.*v.outlet = s;
        y -= 26;
    }
    // Rotation sliders.
    const char* const rotationCaptions[] = {"Rotation X", "Rotation Y", "Rotation Z"};
    for (int r = 0; r < 3; ++r) {
        caption(content, 20, y, 70, rotationCaptions[r]);
        auto* s = content.add<platform::Slider>(NSMakeRect(92, y, 180, 20), 0, 255, 0);
        s->setIdentifier(kRotationIds[r]);
        s->setAction([&c, r](platform::Control* sender) {
            c.rotationSliderAction(static_cast<C::Rotation>(r), sender);
        });
        p.rotationSliders[static_cast<size_t>(r)] = s;
        y -= 26;
    }

    // The eight band sliders, upright, each with its frame button below.
    caption(content, 300, 428, 300, "Brain states BS1 .. BS8");
    for (int k = 1; k <= C::kBands; ++k) {
        const double bx = 300 + 38 * (k - 1);
        auto* s = content.add<platform::Slider>(NSMakeRect(bx + 8, 200, 20, 220), 0, kBandMaximum, 0);
        s->setIdentifier(kBandSliderIds[k - 1]);
        s->setAction([&c, k](platform::Control* sender) { c.bandSliderAction(k, sender); });
        p.bandSliders[static_cast<size_t>(k - 1)] = s;
        auto* f = content.add<platform::CheckBox>(NSMakeRect(bx + 8, 174, 22, 20), "");
        caption(content, bx + 6, 154, 32, ("BS" + std::to_string(k)).c_str());
        f->setIdentifier(kFrameIds[k - 1]);
        f->setAction([&c, k](platform::Control* sender) { c.frameButtonAction(k, sender); });
        p.frameButtons[static_cast<size_t>(k - 1)] = f;
    }

    // Popups, in two columns.
    for (int i = 0; i < C::kPopups; ++i) {
        const double px = i < 5 ? 20 : 320;
        const double py = 128 - 26 * (i < 5 ? i : i - 5);
        caption(content, px, py, 96, kPopupCaptions[i]);
        auto* popup = content.add<platform::PopUpButton>(NSMakeRect(px + 98, py - 2, 196, 22));
        popup->setIdentifier(kPopupIds[i]);
        popup->setAction(
            [&c, i](platform::Control* sender) { c.popupAction(static_cast<C::Popup>(i), sender); });
        p.popups[static_cast<size_t>(i)] = popup;
    }

    // What the desktop sends to the phone.
    caption(content, 620, 428, 130, "Send to iPhone");
    auto matrix = std::make_unique<platform::Matrix>(NSMakeRect(620, 350, 130, 72), 3, 1);
    const char* const modes[] = {"Band levels", "EEG spectrum", "Sound spectrum"};
    for (int t = 0; t < 3; ++t) {
        platform::Button* cell = matrix->cellAtRow(t, 0);
        cell->setTitle(modes[t]);
        cell->setTag(t);
    }
    matrix->setIdentifier("setPlaymodeMatrix");
    matrix->setAction(&c, &C::PlaymodeMatrix);
    p.setPlaymodeMatrix = static_cast<platform::Matrix*>(content.addSubview(std::move(matrix)));

    // Switches: the six that steer the link on the window, the rest in the left drawer.
    platform::Drawer* drawer = c.movieWindow->addDrawer({160, 360}, platform::RectEdge::MinX);
    for (int i = 0; i < C::kSwitches; ++i) {
        const bool onWindow = i < 6;
        platform::View& parent = onWindow ? content : drawer->contentView();
        const platform::Rect frame =
            onWindow ? NSMakeRect(620, 320 - 24 * i, 136, 20) : NSMakeRect(10, 330 - 24 * (i - 6), 140, 20);
        auto* box = parent.add<platform::CheckBox>(frame, kSwitchTitles[i]);
        box->setIdentifier(kSwitchIds[i]);
        box->setAction(
            [&c, i](platform::Control* sender) { c.switchAction(static_cast<C::Switch>(i), sender); });
        p.switches[static_cast<size_t>(i)] = box;
    }

    // The sound table: its columns, and no rows.
    auto* table = content.add<platform::TableView>(NSMakeRect(620, 20, 120, 120));
    table->setIdentifier("soundName");
    table->addTableColumn("name", "Sound", 118);
    table->numberOfRowsInTableView = [&c] { return c.numberOfRowsInTableView(); };
    table->objectValueForTableColumn = [&c](const platform::TableColumn&, int row) {
        if (row < 0 || row >= c.numberOfRowsInTableView())
            platform::NSLog("Invalid parameter not satisfying: %s",
                            "rowIndex >= 0 && rowIndex < [soundNameArray2 count]");
        return std::string();
    };
    table->selectionDidChange = [&c](platform::TableView& t) {
        c.tableViewSelectionDidChange(t.selectedRow());
    };
    p.soundName = table;

    if (auto& make = networkHooks().makeDrawerController) c.drawerController = make(*c.movieWindow, drawer);
}
}  // namespace

void AMSoundControllerX::registerInterface() {
    // The composition window loads the same window under its own interface name.
    auto build = [] {
        // A window already open keeps its link; the new one replaces it only once it is up.
        auto controller = std::make_unique<AMSoundControllerX>();
        buildPhoneLinkWindow(*controller);
        auto old = std::move(slot());
        if (old) old->windowWillClose();
        slot() = std::move(controller);
        slot()->awakeFromNib();
        if (old && old->movieWindow) {
            old->movieWindow->willClose = nullptr;
            old->movieWindow->close();
        }
        // The old controller may be inside one of its own callbacks: let it go at the next turn.
        if (old)
            platform::RunLoop::main().perform([o = std::shared_ptr<AMSoundControllerX>(std::move(old))] {});
    };
    platform::InterfaceRegistry::shared().add("AMDrawerSoundXA", build);
    platform::InterfaceRegistry::shared().add("AMDrawerSoundXz", build);
    BrowserViewController::registerInterface();
    URLController::registerInterface();
    AppController::registerInterface();
}

AMSoundControllerX* AMSoundControllerX::showIphoneServer() {
    if (!platform::loadNibNamed("AMDrawerSoundXA")) return nullptr;
    return slot().get();
}

AMSoundControllerX* AMSoundControllerX::current() { return slot().get(); }
