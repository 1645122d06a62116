// The interfaces "Preferences", "PreferencesMIDIpeak" and "PreferencesMIDIrhythm": one
// window with the nine pane tabs, a small-window check box right of the tabs and the two
// (hidden) text fields the panes may reach; and registerPreferencesInterfaces().
#include <algorithm>
#include <iterator>

#include "desktop/preferences/SetDisplay.h"
#include "desktop/preferences/SetFFTController.h"
#include "desktop/preferences/SetInternet_interface.h"
#include "desktop/preferences/SetMIDI_interface.h"
#include "desktop/preferences/SetPreSet.h"
#include "desktop/preferences/WindowController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"

using platform::NSMakeRect;

namespace {

// The three files differ only by name: each opens on the tab its opener asked for.
constexpr const char* kWindowInterfaces[] = {"Preferences", "PreferencesMIDIpeak", "PreferencesMIDIrhythm"};
static_assert(std::size(kWindowInterfaces) == 3);

// Short tab labels, so that all nine fit the window's width.
constexpr const char* kTabLabels[] = {"Control",  "PreSet",    "Device",      "Analyze",  "Display",
                                      "Internet", "Peak MIDI", "Rhythm MIDI", "Ext. Port"};
static_assert(std::size(kTabLabels) == kPreferencePanes);

constexpr double kWidth = 789, kHeight = 515;
constexpr double kTabBarHeight = 26;
constexpr double kBoxWidth = 116;  // the small-window check box, in the tab row's free end

// Places the tab view, its pages and their scroll views, and the check box in a content
// view of that size.
void layOut(WindowController& c, platform::Size content) {
    platform::TabView* tabs = c.multipleNibTabView;
    tabs->setFrame(NSMakeRect(0, 0, content.width, content.height));
    for (const platform::TabViewItem& item : tabs->items()) {
        item.view->setFrame(NSMakeRect(0, 0, content.width, content.height));
        for (auto& sub : item.view->subviews())
            sub->setFrame(NSMakeRect(0, 0, content.width, std::max(0.0, content.height - kTabBarHeight)));
    }
    c.setSmallWindowBox->setFrame(NSMakeRect(std::max(0.0, content.width - kBoxWidth),
                                             std::max(0.0, content.height - 24), kBoxWidth - 6, 22));
}

void buildPreferencesWindow() {
    WindowController& c = WindowController::make();
    c.pWindow = std::make_unique<platform::Window>(
        NSMakeRect(200, 200, kWidth, kHeight),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask |
            platform::NSResizableWindowMask,
        "Preferences");
    platform::View& content = c.pWindow->contentView();
    c.multipleNibTabView = content.add<platform::TabView>();
    int label = 0;
    for (const PreferenceTab& tab : kPreferenceTabs) {
        if (tab.number == 0) continue;  // shares tab 1's page
        platform::View* page = c.multipleNibTabView->addTabViewItem(tab.identifier, kTabLabels[label++]);
        page->add<platform::ScrollView>();
    }
    c.multipleNibTabView->didSelect = [&c](platform::TabView&, int index) { c.tabViewDidSelect(index); };
    c.setSmallWindowBox = content.add<platform::CheckBox>(platform::Rect{}, "Small window");
    c.setSmallWindowBox->setIdentifier("setSmallWindow");
    c.setSmallWindowBox->setAction(&c, &WindowController::SmallWindow);
    // Fields the panes may take colours and texts from; no pane shows them yet.
    c.displayTextHere = content.add<platform::TextField>(NSMakeRect(0, 0, 200, 22), "", false);
    c.displayTextHereB = content.add<platform::TextField>(NSMakeRect(0, 0, 200, 22), "", false);
    for (platform::TextField* f : {c.displayTextHere, c.displayTextHereB}) f->setHidden(true);
    c.displayTextHere->setIdentifier("displayTextHere");
    c.displayTextHereB->setIdentifier("displayTextHereB");
    layOut(c, content.frame().size);
    c.pWindow->willClose = [&c](platform::Window&) { c.windowWillClose(); };
    c.pWindow->didMove = [&c](platform::Window&) { c.windowDidMove(); };
    c.pWindow->didResize = [&c](platform::Window& w) {
        layOut(c, w.contentView().frame().size);
        c.windowDidResize();
    };
    c.awakeFromNib();
}

}  // namespace

void registerPreferencesInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    for (const char* name : kWindowInterfaces) registry.add(name, [] { buildPreferencesWindow(); });
    registerSetFFTInterface();
    registerSetDisplayInterface();
    registerSetPreSetInterface();
    registerSetMIDIInterface();
    registerSetMIDIbandInterface();
    registerSetInternetInterface();
}
