// The interfaces "Preferences", "PreferencesMIDIpeak" and "PreferencesMIDIrhythm": one
// window with the nine pane tabs, a small-window check box and the two text fields the
// panes may reach; and registerPreferencesInterfaces().
#include <iterator>

#include "desktop/preferences/SetDisplay.h"
#include "desktop/preferences/SetFFTController.h"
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
constexpr double kStripHeight = 20;  // the check box and the text fields under the tabs
constexpr double kTabBarHeight = 26;

// Places the tab view, its pages and their scroll views in a content view of that size.
void layOut(WindowController& c, platform::Size content) {
    platform::TabView* tabs = c.multipleNibTabView;
    tabs->setFrame(NSMakeRect(0, kStripHeight, content.width, std::max(0.0, content.height - kStripHeight)));
    const platform::Size page = tabs->frame().size;
    for (const platform::TabViewItem& item : tabs->items()) {
        item.view->setFrame(NSMakeRect(0, 0, page.width, page.height));
        for (auto& sub : item.view->subviews())
            sub->setFrame(NSMakeRect(0, 0, page.width, std::max(0.0, page.height - kTabBarHeight)));
    }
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
    c.setSmallWindowBox =
        content.add<platform::CheckBox>(NSMakeRect(6, 0, 120, kStripHeight), "Small window");
    c.setSmallWindowBox->setIdentifier("setSmallWindow");
    c.setSmallWindowBox->setAction(&c, &WindowController::SmallWindow);
    c.displayTextHere = content.add<platform::TextField>(NSMakeRect(140, 0, 300, kStripHeight), "", false);
    c.displayTextHereB = content.add<platform::TextField>(NSMakeRect(450, 0, 300, kStripHeight), "", false);
    for (platform::TextField* f : {c.displayTextHere, c.displayTextHereB}) {
        f->setBordered(false);
        f->setDrawsBackground(false);
    }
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
}
