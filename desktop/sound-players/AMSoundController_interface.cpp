// The interfaces "AMDrawerSound" .. "AMDrawerSoundI": one builder for the ten slots. A load
// makes the player window (file list, movie view, transport, play modes, read-outs), its
// properties panel with the track table, its left drawer with the brain-source pop-ups, a
// player of the slot's class and a drawer controller of the slot's class. Closing the
// window frees them, the player after its close handling.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/sound-input/AudioDevice.h"
#include "desktop/sound-players/AMDrawerSoundController.h"
#include "desktop/sound-players/AMSoundController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_view.h"

using platform::Button;
using platform::ButtonType;
using platform::NSMakeRect;
using platform::TextField;

namespace {

using Action = void (AMSoundController::*)(platform::Control*);

struct OpenPlayer {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Window> properties;
    std::unique_ptr<AMDrawerSoundController> drawers;
    std::unique_ptr<platform::MenuItem> newItem;
    std::unique_ptr<AMSoundController> player;
    // Expires when the window has gone.
    std::shared_ptr<bool> open = std::make_shared<bool>(true);
};

// Never destroyed: a window still open when the program ends keeps its movie, whose sound
// output may already have gone.
std::vector<std::unique_ptr<OpenPlayer>>& openPlayers() {
    static auto* players = new std::vector<std::unique_ptr<OpenPlayer>>;
    return *players;
}

// A player and a drawer controller of slot k's own classes.
template <int Slot>
std::unique_ptr<AMSoundController> makePlayer() {
    if constexpr (Slot == 0)
        return std::make_unique<AMSoundController>(0, true);
    else
        return std::make_unique<AMSoundControllerOfSlot<Slot>>(true);
}
template <int Slot>
std::unique_ptr<AMDrawerSoundController> makeDrawers() {
    if constexpr (Slot == 0)
        return std::make_unique<AMDrawerSoundController>();
    else
        return std::make_unique<AMDrawerSoundControllerOfSlot<Slot>>();
}
struct SlotClasses {
    std::unique_ptr<AMSoundController> (*player)();
    std::unique_ptr<AMDrawerSoundController> (*drawers)();
};
template <int... Slot>
constexpr std::array<SlotClasses, sizeof...(Slot)> slotClasses(std::integer_sequence<int, Slot...>) {
    return {SlotClasses{&makePlayer<Slot>, &makeDrawers<Slot>}...};
}
constexpr auto kSlotClasses = slotClasses(std::make_integer_sequence<int, kSoundPlayerSlots>{});

struct Builder {
    platform::View& root;
    AMSoundController* c;

    template <class T>
    T* named(T* control, const char* id, Action action = nullptr) {
        control->setIdentifier(id);
        if (action) control->setAction(c, action);
        return control;
    }
    Button* button(platform::Rect frame, const char* title, const char* id, Action action) {
        return named(root.add<Button>(frame, title, ButtonType::MomentaryPush), id, action);
    }
    TextField* readout(platform::Rect frame, const char* id) {
        auto* f = named(root.add<TextField>(frame, ""), id);
        f->setEditable(false);
        return f;
    }
    void label(platform::Rect frame, const char* text) { root.addSubview(TextField::label(frame, text)); }
    platform::PopUpButton* popup(platform::Rect frame, const char* id,
                                 const std::vector<std::string>& items = {}) {
        auto* p = named(root.add<platform::PopUpButton>(frame), id);
        p->addItemsWithTitles(items);
        if (!items.empty()) p->selectItemAtIndex(0);
        return p;
    }
    // The check box, slider and pop-up of a control-table row, wired to the row's action.
    platform::Button* switchBox(platform::Rect frame, int index) {
        const soundcontrol::SwitchRow& row = soundcontrol::kSwitchTable[index];
        auto* box = named(root.add<platform::CheckBox>(frame, row.title), row.outlet);
        AMSoundController* player = c;
        box->setAction([player, index](platform::Control* sender) { player->switchAction(index, sender); });
        c->outlet.switchBox[index] = box;
        return box;
    }
    platform::Slider* slider(platform::Rect frame, int index, double min, double max, double value) {
        const soundcontrol::SliderRow& row = soundcontrol::kSliderTable[index];
        auto* s = named(root.add<platform::Slider>(frame, min, max, value), row.outlet);
        AMSoundController* player = c;
        s->setAction([player, index](platform::Control* sender) { player->sliderAction(index, sender); });
        c->outlet.slider[index] = s;
        return s;
    }
    platform::PopUpButton* sourcePopup(platform::Rect frame, int index) {
        const soundcontrol::PopupRow& row = soundcontrol::kPopupTable[index];
        auto* p = popup(frame, row.outlet);
        AMSoundController* player = c;
        p->setAction([player, index](platform::Control*) { player->popupAction(index); });
        c->outlet.*row.popup = p;
        return p;
    }
    // A table the player serves: its file names, never editable.
    platform::TableView* table(platform::Rect frame, const char* id, const char* column, double width) {
        auto* t = named(root.add<platform::TableView>(frame), id);
        t->addTableColumn("name", column, width);
        AMSoundController* player = c;
        t->numberOfRowsInTableView = [player] { return player->numberOfRowsInTableView(); };
        t->objectValueForTableColumn = [player](const platform::TableColumn&, int row) {
            return player->tableView_objectValueForTableColumn(row);
        };
        t->selectionDidChange = [player](platform::TableView& v) {
            player->tableViewSelectionDidChange(v.selectedRow());
        };
        t->didClickTableColumn = [player](platform::TableView& v, const platform::TableColumn&) {
            player->tableViewDidClickTableColumn(v.selectedColumn());
        };
        return t;
    }
};

constexpr double kWidth = 640, kHeight = 400;

// Where the properties panel goes when it is shown: beside the window and its open drawer
// where the screen has room, else over the right part of the picture below the title bar,
// so it never hides a title bar or the drawer.
void placeProperties(platform::Window& panel, const platform::Window& window,
                     const platform::Drawer* drawer) {
    if (panel.isVisible()) return;
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    platform::Rect used = window.frame();
    if (drawer && drawer->isOpen()) {
        const double d = drawer->contentSize().width + 12;
        if (drawer->preferredEdge() == platform::RectEdge::MinX) used.origin.x -= d;
        used.size.width += d;
    }
    const platform::Size size = panel.frame().size;
    const double gap = 10;
    const platform::Point candidates[] = {
        {used.maxX() + gap, used.maxY() - size.height},
        {used.minX() - gap - size.width, used.maxY() - size.height},
        {used.minX(), used.minY() - gap - size.height},
        {used.minX(), used.maxY() + gap},
    };
    for (const platform::Point& at : candidates) {
        if (at.x >= screen.minX() && at.x + size.width <= screen.maxX() && at.y >= screen.minY() &&
            at.y + size.height <= screen.maxY()) {
            panel.setFrameOrigin(at);
            return;
        }
    }
    const platform::Rect w = window.frame();
    panel.setFrameOrigin({w.maxX() - size.width - gap, w.maxY() - 30 - size.height});
}
constexpr double kDrawerWidth = 360, kDrawerHeight = 400;

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The first place, from the top left of the screen down and to the right in steps, where
// a new player hides no other window's title bar; failing that, a step per slot from the top
// left.
platform::Point newPlayerOrigin(int slot) {
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    std::vector<platform::Rect> titleBars;
    for (platform::Window* w : platform::Application::shared().visibleWindows()) {
        const platform::Rect f = w->frame();
        titleBars.push_back(NSMakeRect(f.minX(), f.maxY() - platform::kTitleBarHeight, f.size.width,
                                       platform::kTitleBarHeight));
    }
    constexpr double kStep = 24;
    for (double top = screen.maxY(); top - kHeight >= screen.minY(); top -= kStep) {
        for (double x = screen.minX(); x + kWidth <= screen.maxX(); x += kStep) {
            const platform::Rect r = NSMakeRect(x, top - kHeight, kWidth, kHeight);
            if (std::none_of(titleBars.begin(), titleBars.end(),
                             [&r](const platform::Rect& t) { return overlaps(r, t); }))
                return r.origin;
        }
    }
    const double x = std::min(screen.origin.x + 40 + kStep * slot, screen.maxX() - kWidth);
    return {std::max(x, screen.origin.x),
            std::max(screen.origin.y, screen.maxY() - kHeight - 60 - kStep * slot)};
}

void buildWindow(OpenPlayer& p, int slot) {
    AMSoundController* c = p.player.get();
    auto& o = c->outlet;
    const platform::Point at = newPlayerOrigin(slot);
    p.window = std::make_unique<platform::Window>(NSMakeRect(at.x, at.y, kWidth, kHeight),
                                                  platform::NSStandardWindowMask, "Sound Player");
    o.movieWindow = p.window.get();
    Builder b{p.window->contentView(), c};
    const double top = p.window->contentRect().size.height;

    // Without an output device nothing is heard and the read-outs stay empty: one line under
    // the list says why.
    const std::string noDevice = noSoundDeviceLine(false, true);
    const double listBottom = noDevice.empty() ? 80 : 102;
    if (!noDevice.empty())
        b.named(static_cast<platform::TextField*>(
                    b.root.addSubview(platform::TextField::label(NSMakeRect(10, 78, 380, 20), noDevice))),
                "noSoundDevice");
    o.soundName = b.table(NSMakeRect(10, listBottom, 220, top - 10 - listBottom), "soundName", "Sound", 200);
    o.displayHeresoundName = b.readout(NSMakeRect(240, top - 32, 150, 22), "displayHeresoundName");
    o.movieViewObject = b.named(
        b.root.add<platform::media::MovieView>(NSMakeRect(240, listBottom, 150, top - 40 - listBottom)),
        "movieViewObject");
    // The rhythm bands: each band's box (it shows the band the brain chose last; a click
    // opens the band's row) beside the slider that gives the band's row.
    const double bandRow = (top - 90) / soundcontrol::kBands;
    for (int k = 0; k < soundcontrol::kBands; ++k) {
        const double y = top - 10 - bandRow * (k + 1) + (bandRow - 22) / 2;
        const int box = soundcontrol::kFirstBandBox + k, slider = soundcontrol::kFirstBandSlider + k;
        b.switchBox(NSMakeRect(400, y, 76, 22), box);
        b.slider(NSMakeRect(478, y, 152, 22), slider, 0, 8, k);
    }

    double row = 46;
    b.button(NSMakeRect(10, row, 36, 24), "|<", "goToBeginningButton", &AMSoundController::goToBeginning);
    b.button(NSMakeRect(50, row, 36, 24), "<|", "stepBackButton", &AMSoundController::stepBack);
    o.playButton = b.button(NSMakeRect(90, row, 44, 24), ">", "playButton", &AMSoundController::play);
    b.button(NSMakeRect(138, row, 36, 24), "|>", "stepForwardButton", &AMSoundController::stepForward);
    b.button(NSMakeRect(178, row, 36, 24), ">|", "goToEndButton", &AMSoundController::goToEnd);
    o.setPlaymodeMatrix = b.named(b.root.add<platform::Matrix>(NSMakeRect(224, row, 406, 24), 1, 4),
                                  "setPlaymodeMatrix", &AMSoundController::PlaymodeMatrix);
    const char* modes[] = {"Once", "Loop", "Selection", "Whole"};
    for (int k = 0; k < 4; ++k) {
        o.setPlaymodeMatrix->cellAtRow(0, k)->setTitle(modes[k]);
        o.setPlaymodeMatrix->cellAtRow(0, k)->setTag(k);
    }
    o.setPlaymodeMatrix->selectCellAtRow(0, 1);

    row = 12;
    auto* properties = b.button(NSMakeRect(420, row, 100, 24), "Properties", "movieProperties", nullptr);
    properties->setAction([&p, c](platform::Control* sender) {
        placeProperties(*p.properties, *p.window, p.drawers->leftDrawer);
        c->movieProperties(sender);
    });
    b.label(NSMakeRect(10, row, 56, 22), "Volume");
    o.displayHereploop = b.readout(NSMakeRect(66, row, 60, 22), "displayHereploop");
    b.label(NSMakeRect(136, row, 36, 22), "Rate");
    o.displayHereRate = b.readout(NSMakeRect(172, row, 60, 22), "displayHereRate");
    b.label(NSMakeRect(242, row, 36, 22), "FPS");
    o.displayHereFPS = b.readout(NSMakeRect(278, row, 60, 22), "displayHereFPS");
    auto* controls = b.button(NSMakeRect(530, row, 100, 24), "Controls", "toggleLeftDrawer", nullptr);
    AMDrawerSoundController* drawers = p.drawers.get();
    controls->setAction([drawers](platform::Control* sender) { drawers->toggleLeftDrawerOnScreen(sender); });
}

void buildDrawer(OpenPlayer& p) {
    AMSoundController* c = p.player.get();
    auto& o = c->outlet;
    platform::Drawer* drawer = p.window->addDrawer({kDrawerWidth, kDrawerHeight}, platform::RectEdge::MinX);
    p.drawers->myParentWindow = p.window.get();
    p.drawers->leftDrawer = drawer;
    Builder b{drawer->contentView(), c};
    constexpr double kRow = 24;
    double y = kDrawerHeight - 30;
    b.label(NSMakeRect(10, y, 86, 22), "Next sound");
    b.sourcePopup(NSMakeRect(96, y, 254, 22), soundcontrol::SelectSound);
    struct Source {
        const char* title;
        int channel, state;
    };
    const Source sources[] = {
        {"Sound by", soundcontrol::RerizEreri, soundcontrol::SoundPFC},
        {"Volume by", soundcontrol::VolumeBrain, soundcontrol::VolumePFC},
        {"Time by", soundcontrol::TimeBrain, soundcontrol::TimePFC},
        {"Speed by", soundcontrol::SpeedBrain, soundcontrol::SpeedPFC},
    };
    for (const Source& s : sources) {
        y -= kRow;
        b.label(NSMakeRect(10, y, 86, 22), s.title);
        b.sourcePopup(NSMakeRect(96, y, 184, 22), s.channel);
        b.sourcePopup(NSMakeRect(284, y, 66, 22), s.state);
    }
    // The set-up fills the other pop-ups; this one keeps the entries it is given here.
    o.TimeBrain->addItemsWithTitles({"CH 1", "CH 2", "CH 3", "CH 4"});
    o.TimeBrain->selectItemAtIndex(0);
    // The switches in two columns, then the sliders that are not a band's.
    for (int k = 0; k < soundcontrol::kFirstBandBox; ++k) {
        if (k % 2 == 0) y -= kRow;
        b.switchBox(NSMakeRect(k % 2 == 0 ? 10 : 180, y, 100, 22), k);
    }
    struct Range {
        double min, max, value;
    };
    // Rate 1.0 is normal speed; the volume gain and the speed offset start at their
    // defaults; a time is in the sound's own units (600 a second); the last three only
    // record a value.
    const Range ranges[] = {{0, 4, 1}, {0, 8, 2}, {0, 36000, 0}, {0, 128, 32},
                            {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < soundcontrol::kFirstBandSlider; ++k) {
        if (k % 2 == 0) y -= kRow;
        const double x = k % 2 == 0 ? 10 : 180;
        b.label(NSMakeRect(x, y, 56, 22), soundcontrol::kSliderTable[k].title);
        b.slider(NSMakeRect(x + 56, y, 110, 22), k, ranges[k].min, ranges[k].max, ranges[k].value);
    }
}

void buildProperties(OpenPlayer& p, int slot) {
    AMSoundController* c = p.player.get();
    auto& o = c->outlet;
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    const platform::Rect w = p.window->frame();
    const double x = std::min(w.maxX() + 10, screen.maxX() - 300);
    const double y = std::max(screen.origin.y, std::min(w.maxY() - 300, screen.maxY() - 300));
    p.properties = std::make_unique<platform::Window>(
        NSMakeRect(std::max(x, screen.origin.x), y, 300, 300),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask,
        std::string("Sound Properties ") + kSoundPlayerSlotTable[slot].suffix);
    o.moviePropertiesWindow = p.properties.get();
    Builder b{p.properties->contentView(), c};
    const double top = p.properties->contentRect().size.height;
    struct Row {
        const char* caption;
        TextField** field;
        const char* id;
    };
    const Row rows[] = {{"Play", &o.autoPlayEnabled, "autoPlayEnabled"},
                        {"Sound", &o.trackCount, "trackCount"},
                        {"Length (s)", &o.movieTimeScale, "movieTimeScale"},
                        {"Time scale", &o.movieDuration, "movieDuration"},
                        {"Frame", &o.movieFrame, "movieFrame"}};
    double y0 = top - 32;
    for (const Row& r : rows) {
        b.label(NSMakeRect(10, y0, 90, 22), r.caption);
        *r.field = b.readout(NSMakeRect(100, y0, 190, 22), r.id);
        y0 -= 26;
    }
    o.movieTrackMediaTypes = b.table(NSMakeRect(10, 10, 280, y0 + 16), "movieTrackMediaTypes", "Sounds", 260);
}

void buildPlayer(int slot) {
    auto& all = openPlayers();
    all.push_back(std::make_unique<OpenPlayer>());
    OpenPlayer& p = *all.back();
    const SlotClasses& classes = kSlotClasses[static_cast<size_t>(slot)];
    p.player = classes.player();
    p.drawers = classes.drawers();
    p.newItem = std::make_unique<platform::MenuItem>("New");
    p.player->outlet.menuItem_New = p.newItem.get();
    buildWindow(p, slot);
    buildDrawer(p);
    buildProperties(p, slot);
    p.drawers->awakeFromNib();

    platform::Window* w = p.window.get();
    AMDrawerSoundController* drawers = p.drawers.get();
    w->didResize = [drawers](platform::Window&) { drawers->windowDidResize(); };
    w->willClose = [w](platform::Window&) {
        auto& open = openPlayers();
        const auto it =
            std::find_if(open.begin(), open.end(), [w](const auto& q) { return q->window.get() == w; });
        if (it == open.end()) return;
        (*it)->player->windowWillClose();
        (*it)->open.reset();
        // The window is still closing: it and its player go once it has.
        std::shared_ptr<OpenPlayer> closing(std::move(*it));
        open.erase(it);
        platform::RunLoop::main().perform([closing] {});
    };
    p.player->awakeFromNib();
    // Opened by a click in another window (the media browser's "Sounds"), the new window
    // comes to the front once that click is over, not behind the window clicked.
    std::weak_ptr<bool> open = p.open;
    platform::RunLoop::main().perform([w, open] {
        if (open.lock() && w->isVisible()) w->makeKeyAndOrderFront();
    });
}

}  // namespace

void registerSoundPlayerInterfaces() {
    for (int k = 0; k < kSoundPlayerSlots; ++k)
        platform::InterfaceRegistry::shared().add(std::string(kSoundPlayerSlotTable[k].interface),
                                                  std::function<void()>([k] { buildPlayer(k); }));
}

std::vector<AMSoundController*> openSoundPlayers() {
    std::vector<AMSoundController*> out;
    for (const auto& p : openPlayers()) out.push_back(p->player.get());
    return out;
}

void closeAllSoundPlayers() {
    std::vector<platform::Window*> windows;
    for (const auto& p : openPlayers()) windows.push_back(p->window.get());
    for (platform::Window* w : windows) w->close();
    openPlayers().clear();
}
