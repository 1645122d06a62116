// The interfaces of the protocol graph and animation windows, one row each: the window, its
// view (the window's delegate) and, for the animations, the colour wells or the composition
// with its time text. A window is let go once it has closed.
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "desktop/neurofeedback/AMVeskAppController.h"
#include "desktop/neurofeedback/protocol_view.h"
#include "desktop/neurofeedback/protocol_windows.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/composer/composition.h"
#include "platform/foundation/runloop.h"

using neurofeedback::ProtocolView;
using neurofeedback::RingView;
using platform::NSMakeRect;
using platform::Rect;

namespace {

struct OpenGraph {
    std::unique_ptr<platform::Window> window;
    ProtocolView* view;
};
std::vector<std::unique_ptr<OpenGraph>>& openGraphs() {
    static std::vector<std::unique_ptr<OpenGraph>> all;
    return all;
}

enum class Extras { none, colourWells, composition };
struct GraphWindow {
    const char* interface;
    const char* title;
    double width, height;
    std::unique_ptr<ProtocolView> (*make)(Rect frame);
    Extras extras;
};
template <class View>
std::unique_ptr<ProtocolView> make(Rect frame) {
    return std::make_unique<View>(frame);
}
const GraphWindow kGraphWindows[] = {
    {"MainQCLines", "Protocol Session Graph", 800, 600, make<DrawingView>, Extras::none},
    {"MainQCLines2", "Protocol Mirror Graph", 800, 600, make<DrawingView2>, Extras::none},
    {"MainQCLines3", "Coherence Step Animation", 720, 520, make<DrawingView3>, Extras::colourWells},
    {"MainQCLines4", "Two Person Animation", 720, 520, make<DrawingView4>, Extras::colourWells},
    {"MainQCLines5", "Coherence Composition", 640, 540, make<DrawingView5>, Extras::composition},
};
static_assert(std::size(kGraphWindows) == 5);

constexpr double kControlsHeight = 40;

void addColourWells(platform::View& content, RingView* view) {
    using Action = void (RingView::*)(platform::Control*);
    struct Well {
        const char* id;
        const char* caption;
        platform::Color colour;
        Action action;
        platform::ColorWell* RingView::*outlet;
    };
    const Well wells[] = {
        {"lineColorWell", "Ring", {0.1, 0.3, 0.9, 1}, &RingView::changeLineColor, &RingView::lineColorWell},
        {"fillColorWell", "Lines", {0.2, 0.2, 0.2, 1}, &RingView::changeFillColor, &RingView::fillColorWell},
        {"backgroundColorWell",
         "Background",
         {1, 1, 1, 1},
         &RingView::changeBackgroundColor,
         &RingView::backgroundColorWell},
    };
    double x = 10;
    for (const Well& w : wells) {
        content.addSubview(platform::TextField::label(NSMakeRect(x, 10, 76, 18), w.caption));
        auto* well = content.add<platform::ColorWell>(NSMakeRect(x + 78, 8, 40, 22), w.colour);
        well->setIdentifier(w.id);
        well->setAction(view, w.action);
        view->*w.outlet = well;
        x += 140;
    }
}

void addComposition(platform::View& content, DrawingView5* view, double width, double height) {
    view->view = content.add<platform::composer::CompositionView>(
        NSMakeRect(0, 3 * kControlsHeight, width, height - 3 * kControlsHeight));
    view->view->setIdentifier("view");
    auto* time =
        content.add<platform::TextField>(NSMakeRect(10, 2 * kControlsHeight + 8, width - 20, 22), "", false);
    time->setIdentifier("displayHeremodeTime");
    view->displayHeremodeTime = time;
    auto* slider = content.add<platform::Slider>(NSMakeRect(10, kControlsHeight + 10, 300, 22), 0, 100, 0);
    slider->setIdentifier("setTimeSlider");
    slider->setAction(view, &DrawingView5::changeTimeSlider);
    view->setTimeSliderOutlet = slider;
    auto* table = content.add<platform::TableView>(NSMakeRect(330, 8, width - 340, 2 * kControlsHeight - 4));
    table->setIdentifier("tableView");
    table->addTableColumn("value", "value", width - 360);
    table->numberOfRowsInTableView = [view] { return static_cast<int>(view->_data.size()); };
    table->objectValueForTableColumn = [view](const platform::TableColumn&, int row) {
        return std::to_string(view->_data[static_cast<size_t>(row)]);
    };
    view->tableView = table;
}

void buildGraphWindow(const GraphWindow& g) {
    auto window = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, g.width, g.height),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        g.title);
    window->setContentSize({g.width, g.height});
    platform::View& content = window->contentView();
    const double below = g.extras == Extras::colourWells ? kControlsHeight : 0;
    const Rect viewFrame = g.extras == Extras::composition ? NSMakeRect(0, 0, 0, 0)
                                                           : NSMakeRect(0, below, g.width, g.height - below);
    auto* view = static_cast<ProtocolView*>(content.addSubview(g.make(viewFrame)));
    view->setIdentifier("DrawingView");
    view->window = window.get();
    if (g.extras == Extras::colourWells) addColourWells(content, static_cast<RingView*>(view));
    if (g.extras == Extras::composition)
        addComposition(content, static_cast<DrawingView5*>(view), g.width, g.height);

    platform::Window* w = window.get();
    openGraphs().push_back(std::make_unique<OpenGraph>(OpenGraph{std::move(window), view}));
    w->willClose = [open = openGraphs().back().get()](platform::Window&) {
        open->view->windowWillClose();
        platform::releaseClosed(openGraphs(), open);
    };
    w->center();
    w->makeKeyAndOrderFront();
    view->awakeFromNib();
}

}  // namespace

std::vector<ProtocolView*> openProtocolViews() {
    std::vector<ProtocolView*> out;
    for (const auto& g : openGraphs()) out.push_back(g->view);
    return out;
}

void closeProtocolGraphWindows() {
    std::vector<platform::Window*> windows;
    for (const auto& g : openGraphs()) windows.push_back(g->window.get());
    for (platform::Window* w : windows) w->close();
}

void registerProtocolWindows() {
    registerProtocolSetupInterface();
    for (const GraphWindow& g : kGraphWindows)
        platform::InterfaceRegistry::shared().add(g.interface, [&g] { buildGraphWindow(g); });
}
