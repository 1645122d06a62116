// The interface "AMDrawerMovie": the movie window (movie view with its controller bar,
// transport, following switch, play modes and read-outs), its left drawer with the
// steering controls, the properties panel with the track table, and the drawer
// controller. Every load makes a new window and controller; both go when it closes.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desktop/display-kit/drawer_controller.h"
#include "desktop/movies/AMMovieController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_view.h"

using platform::Button;
using platform::ButtonType;
using platform::NSMakeRect;
using platform::Slider;
using platform::TextField;

namespace {

using Action = void (AMMovieController::*)(platform::Control*);

struct OpenMovie {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Window> properties;
    std::unique_ptr<AMDrawerController> drawers;
    std::unique_ptr<platform::MenuItem> newItem;
    std::unique_ptr<AMMovieController> controller;
};

// Never destroyed: a window still open when the program ends keeps its movie, whose sound
// output (a static of its own) may already have gone.
std::vector<OpenMovie>& openMovies() {
    static auto* movies = new std::vector<OpenMovie>;
    return *movies;
}

struct Builder {
    platform::View& root;
    AMMovieController* c;

    template <class T>
    T* named(T* control, const char* id, Action action = nullptr) {
        control->setIdentifier(id);
        if (action) control->setAction(c, action);
        return control;
    }
    Button* button(platform::Rect frame, const char* title, const char* id, Action action,
                   ButtonType type = ButtonType::MomentaryPush) {
        return named(root.add<Button>(frame, title, type), id, action);
    }
    TextField* readout(platform::Rect frame, const char* id, const char* text = "") {
        auto* f = named(root.add<TextField>(frame, text), id);
        f->setEditable(false);
        return f;
    }
    void label(platform::Rect frame, const char* text) { root.addSubview(TextField::label(frame, text)); }
    platform::PopUpButton* popup(platform::Rect frame, const char* id, Action action,
                                 const std::vector<std::string>& items = {}) {
        auto* p = named(root.add<platform::PopUpButton>(frame), id, action);
        p->addItemsWithTitles(items);
        if (!items.empty()) p->selectItemAtIndex(0);
        return p;
    }
    Slider* slider(platform::Rect frame, const char* id, double lo, double hi, double value, Action action) {
        auto* s = named(root.add<Slider>(frame, lo, hi, value), id, action);
        s->setContinuous(true);
        return s;
    }
};

constexpr double kWidth = 655, kHeight = 552;
constexpr double kDrawerWidth = 360;

// Opens or closes the steering drawer; a window too near the screen's left edge for it
// first moves right as far as the screen allows.
void toggleSteering(AMDrawerController& drawers, platform::Control* sender) {
    platform::Drawer* drawer = drawers.leftDrawer;
    platform::Window* w = drawers.myParentWindow;
    if (drawer && w && !drawer->isOpen()) {
        const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
        const double need = screen.origin.x + drawer->contentSize().width + 12;
        const double right = screen.origin.x + screen.size.width - w->frame().size.width;
        if (w->frame().origin.x < need)
            w->setFrameOrigin({std::min(need, std::max(right, w->frame().origin.x)), w->frame().origin.y});
    }
    drawers.toggleLeftDrawer(sender);
}

void buildMainWindow(OpenMovie& m) {
    AMMovieController* c = m.controller.get();
    auto& o = c->outlet;
    m.window = std::make_unique<platform::Window>(NSMakeRect(NomalQTSizeR.x, NomalQTSizeR.y, kWidth, kHeight),
                                                  platform::NSStandardWindowMask, "Movie Window");
    Builder b{m.window->contentView(), c};
    o.movieWindow = m.window.get();
    const double contentH = m.window->contentRect().size.height;
    o.movieViewObject =
        b.named(b.root.add<platform::media::MovieView>(NSMakeRect(10, 112, kWidth - 20, contentH - 122)),
                "movieViewObject");

    double y = 80;
    o.goToBeginningButton =
        b.button(NSMakeRect(10, y, 36, 24), "|<", "goToBeginningButton", &AMMovieController::goToBeginning);
    o.stepBackButton =
        b.button(NSMakeRect(50, y, 36, 24), "<|", "stepBackButton", &AMMovieController::stepBack);
    o.playButton = b.button(NSMakeRect(90, y, 44, 24), ">", "playButton", &AMMovieController::play);
    o.stepForwardButton =
        b.button(NSMakeRect(138, y, 36, 24), "|>", "stepForwardButton", &AMMovieController::stepForward);
    o.goToEndButton =
        b.button(NSMakeRect(178, y, 36, 24), ">|", "goToEndButton", &AMMovieController::goToEnd);
    o.setPloopSync = b.button(NSMakeRect(228, y, 190, 24), "Follow the data playback", "setPloopSync",
                              &AMMovieController::PloopSync, ButtonType::Switch);
    b.button(NSMakeRect(430, y, 100, 24), "Properties", "movieProperties",
             &AMMovieController::movieProperties);
    auto* steering = b.button(NSMakeRect(540, y, 105, 24), "Steering", "toggleLeftDrawer", nullptr);
    AMDrawerController* drawers = m.drawers.get();
    steering->setAction([drawers](platform::Control* sender) { toggleSteering(*drawers, sender); });

    y = 48;
    b.label(NSMakeRect(10, y, 50, 22), "Play");
    o.setPlaymodeMatrix = b.named(b.root.add<platform::Matrix>(NSMakeRect(60, y, 540, 22), 1, 4),
                                  "setPlaymodeMatrix", &AMMovieController::PlaymodeMatrix);
    const char* modes[] = {"Normal", "Looping", "Selection only", "All frames"};
    for (int k = 0; k < 4; ++k) {
        o.setPlaymodeMatrix->cellAtRow(0, k)->setTitle(modes[k]);
        o.setPlaymodeMatrix->cellAtRow(0, k)->setTag(k);
    }
    o.setPlaymodeMatrix->selectCellAtRow(0, 0);

    y = 14;
    b.label(NSMakeRect(10, y, 40, 22), "Time");
    o.movieCurrnetTime = b.readout(NSMakeRect(50, y, 80, 22), "movieCurrnetTime");
    b.label(NSMakeRect(134, y, 12, 22), "/");
    o.movieDurationTime = b.readout(NSMakeRect(148, y, 110, 22), "movieDurationTime");
    b.label(NSMakeRect(270, y, 56, 22), "Volume");
    o.displayHereploop = b.readout(NSMakeRect(326, y, 50, 22), "displayHereploop");
    b.label(NSMakeRect(388, y, 36, 22), "Rate");
    o.displayHereRate = b.readout(NSMakeRect(424, y, 56, 22), "displayHereRate");
    b.label(NSMakeRect(492, y, 36, 22), "FPS");
    o.displayHereFPS = b.readout(NSMakeRect(528, y, 56, 22), "displayHereFPS");
}

void buildSteeringDrawer(OpenMovie& m) {
    AMMovieController* c = m.controller.get();
    auto& o = c->outlet;
    platform::Drawer* drawer = m.window->addDrawer({kDrawerWidth, 400}, platform::RectEdge::MinX);
    m.drawers->myParentWindow = m.window.get();
    m.drawers->leftDrawer = drawer;
    Builder b{drawer->contentView(), c};

    double y = 372;
    b.label(NSMakeRect(10, y, 40, 22), "Size");
    o.Moviesize = b.popup(NSMakeRect(50, y, 170, 22), "Moviesize", &AMMovieController::selectMoviesize,
                          {"Size to fit window", "Normal Size", "Half Size", "Double Size", "by peak power",
                           "by peak frequency"});
    o.movieCurrnetTimeA = b.readout(NSMakeRect(262, y, 88, 22), "movieCurrnetTimeA");

    struct Source {
        const char* title;
        platform::PopUpButton** row;
        const char* rowId;
        Action rowAction;
        platform::PopUpButton** state;
        const char* stateId;
        Action stateAction;
        int switchIndex;
    };
    const Source sources[] = {
        {"Volume", &o.RerizEreri, "RerizEreri", &AMMovieController::selectRerizEreri, &o.SoundPFC, "SoundPFC",
         &AMMovieController::selectSoundPFC, 2},
        {"Frame", &o.FrameBrain, "FrameBrain", &AMMovieController::selectFrameBain, &o.FramePFC, "FramePFC",
         &AMMovieController::selectFramePFC, 6},
        {"Speed", &o.SpeedBrain, "SpeedBrain", &AMMovieController::selectSpeedBain, &o.SpeedPFC, "SpeedPFC",
         &AMMovieController::selectSpeedPFC, 4},
    };
    static constexpr Action kSwitchActions[AMMovieController::kSwitches] = {
        &AMMovieController::RateON,       &AMMovieController::SoundFrameSpeedControl,
        &AMMovieController::SoundControl, &AMMovieController::FrameControl,
        &AMMovieController::SpeedControl, &AMMovieController::OptionControl,
        &AMMovieController::FrameChangeBS};
    const auto makeSwitch = [&](int index, platform::Rect frame, const char* title) {
        o.switchBox[index] =
            b.button(frame, title, kMovieSwitchNames[index], kSwitchActions[index], ButtonType::Switch);
    };
    for (const Source& s : sources) {
        y -= 28;
        b.label(NSMakeRect(10, y, 56, 22), s.title);
        *s.row = b.popup(NSMakeRect(60, y, 150, 22), s.rowId, s.rowAction);
        *s.state = b.popup(NSMakeRect(214, y, 74, 22), s.stateId, s.stateAction);
        makeSwitch(s.switchIndex, NSMakeRect(294, y, 56, 22), "On");
    }
    y -= 28;
    makeSwitch(5, NSMakeRect(10, y, 96, 22), "Power gain");
    makeSwitch(0, NSMakeRect(106, y, 90, 22), "Freq gain");
    makeSwitch(3, NSMakeRect(196, y, 68, 22), "Frame");
    makeSwitch(1, NSMakeRect(264, y, 90, 22), "All three");

    y -= 28;
    b.label(NSMakeRect(10, y, 80, 22), "Volume gain");
    o.setSoundSlider =
        b.slider(NSMakeRect(88, y, 86, 22), "setSoundSlider", 0, 256, 2, &AMMovieController::SoundSlider);
    b.label(NSMakeRect(182, y, 80, 22), "Speed offset");
    b.slider(NSMakeRect(264, y, 86, 22), "setSpeedSlider", 0, 64, 32, &AMMovieController::SpeedSlider);
    y -= 26;
    b.label(NSMakeRect(10, y, 80, 22), "Power gain");
    b.slider(NSMakeRect(88, y, 86, 22), "setFrameSlider", 0, 0.5, 0, &AMMovieController::FrameSlider);
    b.label(NSMakeRect(182, y, 80, 22), "Freq gain");
    b.slider(NSMakeRect(264, y, 86, 22), "setRateSlider", 0, 0.5, 0, &AMMovieController::RateSlider);

    struct Band {
        const char* title;
        const char* buttonId;
        Action buttonAction;
        const char* sliderId;
        Action sliderAction;
    };
    static const Band kBandRows[AMMovieController::kBands] = {
        {"Eye", "setFrameEyeBS", &AMMovieController::FrameEyeBS, "setEyedeltaLSlider",
         &AMMovieController::EyedeltaLSlider},
        {"Delta", "setFrameDeltaBS", &AMMovieController::FrameDeltaBS, "setEyedeltaHSlider",
         &AMMovieController::EyedeltaHSlider},
        {"Theta", "setFrameThetaBS", &AMMovieController::FrameThetaBS, "setThetaLSlider",
         &AMMovieController::ThetaLSlider},
        {"Alpha", "setFrameAplhaBS", &AMMovieController::FrameAplhaBS, "setThetaHSlider",
         &AMMovieController::ThetaHSlider},
        {"SMR", "setFrameSMRBS", &AMMovieController::FrameSMRBS, "setAlphaLSlider",
         &AMMovieController::AlphaLSlider},
        {"BetaM", "setFrameBetaMBS", &AMMovieController::FrameBetaMBS, "setAlphaHSlider",
         &AMMovieController::AlphaHSlider},
        {"Beta", "setFrameBetaBS", &AMMovieController::FrameBetaBS, "setBetaLSlider",
         &AMMovieController::BetaLSlider},
        {"Gamma", "setFrameGammaBS", &AMMovieController::FrameGammaBS, "setBetaHSlider",
         &AMMovieController::BetaHSlider},
    };
    y -= 30;
    for (int k = 0; k < AMMovieController::kBands; ++k, y -= 22) {
        const Band& band = kBandRows[k];
        o.bandButton[k] = b.button(NSMakeRect(10, y, 70, 20), band.title, band.buttonId, band.buttonAction,
                                   ButtonType::PushOnPushOff);
        o.segmentSlider[k] = b.slider(NSMakeRect(76, y, 274, 20), band.sliderId, 0, 1, 0, band.sliderAction);
    }
}

void buildPropertiesPanel(OpenMovie& m) {
    AMMovieController* c = m.controller.get();
    auto& o = c->outlet;
    // Beside the movie window, inside the screen.
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    const double x =
        std::min<double>(NomalQTSizeR.x + kWidth + 10, screen.origin.x + screen.size.width - 310);
    const double y0 =
        std::min<double>(NomalQTSizeR.y + kHeight - 300, screen.origin.y + screen.size.height - 310);
    m.properties = std::make_unique<platform::Window>(
        NSMakeRect(std::max(x, screen.origin.x), y0, 300, 300),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask, "Movie Properties");
    o.moviePropertiesWindow = m.properties.get();
    Builder b{m.properties->contentView(), c};
    const double top = m.properties->contentRect().size.height;
    struct Row {
        const char* caption;
        TextField** field;
        const char* id;
    };
    const Row rows[] = {{"Auto play", &o.autoPlayEnabled, "autoPlayEnabled"},
                        {"Tracks", &o.trackCount, "trackCount"},
                        {"Length (s)", &o.movieTimeScale, "movieTimeScale"},
                        {"Time scale", &o.movieDuration, "movieDuration"},
                        {"File", &o.movieFileName, "movieFileName"}};
    double y = top - 32;
    for (const Row& r : rows) {
        b.label(NSMakeRect(10, y, 90, 22), r.caption);
        *r.field = b.readout(NSMakeRect(100, y, 190, 22), r.id);
        y -= 26;
    }
    auto* table = b.named(b.root.add<platform::TableView>(NSMakeRect(10, 10, 280, y + 16)), "trackTable");
    table->addTableColumn("mediaType", "Media type", 260);
    table->numberOfRowsInTableView = [c] { return c->numberOfRowsInTableView(); };
    table->objectValueForTableColumn = [c](const platform::TableColumn&, int row) {
        return c->tableView_objectValueForTableColumn(row);
    };
    o.trackTable = table;
}

void buildMovieWindow() {
    auto& movies = openMovies();
    movies.push_back({});
    OpenMovie& m = movies.back();
    m.controller = std::make_unique<AMMovieController>();
    m.drawers = std::make_unique<AMDrawerController>();
    m.newItem = std::make_unique<platform::MenuItem>("New");
    m.controller->outlet.menuItem_New = m.newItem.get();
    buildMainWindow(m);
    buildSteeringDrawer(m);
    buildPropertiesPanel(m);
    m.drawers->awakeFromNib();

    AMMovieController* c = m.controller.get();
    platform::Window* w = m.window.get();
    w->didMove = [c](platform::Window&) { c->windowDidMove(); };
    w->didResize = [c](platform::Window&) { c->windowDidResize(); };
    c->outlet.movieViewObject->didResize = [w](platform::media::MovieView&, platform::Size size) {
        // The window follows the view, its controls below the picture kept.
        w->setContentSize({std::max(size.width + 20, 400.0), size.height + 122});
    };
    w->willClose = [w](platform::Window&) {
        auto& all = openMovies();
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (it->window.get() != w) continue;
            it->controller->windowWillClose();
            auto closing = std::make_shared<OpenMovie>(std::move(*it));
            all.erase(it);
            platform::RunLoop::main().perform([closing] { platform::logText("dealloc window"); });
            break;
        }
    };
    c->awakeFromNib();
}

}  // namespace

void registerMovieWindowInterface() {
    platform::InterfaceRegistry::shared().add("AMDrawerMovie", std::function<void()>(buildMovieWindow));
}

std::vector<AMMovieController*> openMovieControllers() {
    std::vector<AMMovieController*> out;
    for (const OpenMovie& m : openMovies()) out.push_back(m.controller.get());
    return out;
}

void closeAllMovieWindows() {
    std::vector<platform::Window*> windows;
    for (const OpenMovie& m : openMovies()) windows.push_back(m.window.get());
    for (platform::Window* w : windows) w->close();
    openMovies().clear();
}
