// The Preferences window controller, its pane owner and the tab table.
//
// Sections: [tabs] [pane owner] [class-wide settings] [opening] [tabs and panes]
//           [titles and slots] [closing]
#include "desktop/preferences/WindowController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/window_state.h"
#include "desktop/preferences/SetPreSet.h"
#include "desktop/preferences/globals.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"

// ---- [tabs] ------------------------------------------------------------------------------

const PreferenceTab kPreferenceTabs[10] = {
    {0, "1", "Preferences", "EnterText", 0},
    {1, "1", "Control Panel", "EnterText", 0},
    {2, "2", "PreSet", "SetPreSet", 1},
    {3, "3", "Device", "SetPort", 2},
    {4, "4", "Analyze", "SetFFT", 3},
    {5, "5", "Display", "SetDisplay", 4},
    {6, "6", "Internet", "SetInternet", 5},
    {7, "7", "Brain peak MIDI", "SetMIDI", 6},
    {8, "8", "Brain rhythm MIDI", "SetMIDIband", 7},
    {12, "12", "External Port", "SetExPort", 8},
};
static_assert(std::size(kPreferenceTabs) == 10);

const PreferenceTab* preferenceTab(int number) {
    for (const PreferenceTab& t : kPreferenceTabs)
        if (t.number == number) return &t;
    return nullptr;
}

namespace {

// The tab a selected identifier stands for: the rows are compared in the order "1".."8",
// "12" (tab 0 shares tab 1's identifier and is never the match).
const PreferenceTab* tabForIdentifier(std::string_view identifier) {
    for (const PreferenceTab& t : kPreferenceTabs)
        if (t.number != 0 && identifier == t.identifier) return &t;
    return nullptr;
}

// Controllers made by the interfaces, alive until their window has closed. Never destroyed
// at exit: windows still open then belong to a program that is ending.
std::vector<std::unique_ptr<WindowController>>& liveList() {
    static auto* list = new std::vector<std::unique_ptr<WindowController>>;
    return *list;
}

// Pane interfaces that belong to a pane class of their own (registered with that class as
// owner): the pane object is made through the class and handed over whole.
template <class Pane>
void holdLoaded(SubViewController& owner, std::unique_ptr<Pane> pane) {
    if (!pane || !pane->view) return;
    std::unique_ptr<platform::View> view = std::move(pane->view);
    owner.hold(std::shared_ptr<Pane>(std::move(pane)), std::move(view));
}

struct ClassPane {
    const char* name;
    void (*load)(SubViewController& owner);
};
constexpr ClassPane kClassPanes[] = {
    {"EnterText", [](SubViewController& o) { holdLoaded(o, TypeTextHere::loadInterface()); }},
    {"SetPort", [](SubViewController& o) { holdLoaded(o, SetPortView::loadInterface()); }},
    {"SetExPort", [](SubViewController& o) { holdLoaded(o, SetPortView::loadInterface("SetExPort")); }},
};

}  // namespace

// ---- [pane owner] --------------------------------------------------------------------------

SubViewController::SubViewController(std::string_view nibName, WindowController* owner) : owner_(owner) {
    for (const ClassPane& p : kClassPanes)
        if (nibName == p.name) {
            p.load(*this);
            return;
        }
    platform::loadNibNamed(nibName, *this);
}

SubViewController::~SubViewController() = default;

void SubViewController::hold(std::shared_ptr<void> pane, std::unique_ptr<platform::View> view) {
    pane_ = std::move(pane);
    ownedView_ = std::move(view);
    view_ = ownedView_.get();
}

platform::TextField* SubViewController::ownerTextField() const {
    return owner_ ? owner_->textField() : nullptr;
}
platform::TextField* SubViewController::ownerTextFieldB() const {
    return owner_ ? owner_->textFieldB() : nullptr;
}

// ---- [class-wide settings] -----------------------------------------------------------------

WindowController& WindowController::sharedWindowController() {
    static WindowController& shared = *new WindowController;  // never released
    return shared;
}

WindowController::WindowController() { initAllRect(); }

WindowController::~WindowController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The panes go first: their objects may still touch their controls on the way out.
    for (auto& pane : panes_) pane.reset();
    pWindow.reset();
    platform::logText("dealloc");
}

void WindowController::initAllRect() {
    if (initF) return;
    std::fill(std::begin(numberPreferencesClose), std::end(numberPreferencesClose), 0);
    initF = 1;
}

void WindowController::setTabN(int tab) const { TabNX = tab; }

void WindowController::setWframe(const WindowFrame& frame) const {
    AMpreferenceX = frame;
    setWframeCotrolPreferenceX = 1;
}

void WindowController::setTheWindow(int smallWindow) { setTheXWindow(pWindow.get(), smallWindow); }

WindowController& WindowController::make() {
    liveList().push_back(std::make_unique<WindowController>());
    return *liveList().back();
}

int WindowController::liveControllers() { return static_cast<int>(liveList().size()); }

WindowController* WindowController::ofWindow(const platform::Window* window) {
    for (auto& c : liveList())
        if (window && c->pWindow.get() == window) return c.get();
    return nullptr;
}

// ---- [opening] -------------------------------------------------------------------------------

void WindowController::awakeFromNib() {
    stopWindFunction = 1;
    ++OpenPreference;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, PreferenceCloseWindowNotification,
        [this](const platform::Notification&) { PreferenceCloseWindowX(); });
    if (const PreferenceTab* tab = preferenceTab(TabNX); tab && multipleNibTabView) {
        if (TabNX == 12) platform::logf("TabNX = %d \n", TabNX);
        const int index = multipleNibTabView->indexOfTabViewItemWithIdentifier(tab->identifier);
        // Selecting the tab already shown tells nobody: its pane is put in place all the same.
        if (index == multipleNibTabView->indexOfSelectedTabViewItem())
            tabViewDidSelect(index);
        else
            multipleNibTabView->selectTabViewItemAtIndex(index);
    }
    setSmallWindowX(1);
    showTheWindow(pWindow.get());
    platform::logf("setWframeCotrolPreferenceX = %d\n", setWframeCotrolPreferenceX);
    if (setWframeCotrolPreferenceX == 1 && pWindow) {
        const WindowFrame& f = AMpreferenceX;
        pWindow->setFrame(platform::NSMakeRect(f.x, f.y, f.width, f.height));
        setWframeCotrolPreferenceX = 0;
    }
    if (TabNX == 1 && pWindow) pWindow->setLevel(platform::NSStatusWindowLevel);
    ShowWindowPreference = 1;
    TabNX = 0;
    stopWindFunction = 0;
    opened_ = true;
}

// ---- [tabs and panes] ------------------------------------------------------------------------

void WindowController::tabViewDidSelect(int index) {
    if (!multipleNibTabView) return;
    const platform::TabViewItem* item = multipleNibTabView->tabViewItemAtIndex(index);
    const PreferenceTab* tab = item ? tabForIdentifier(item->identifier) : nullptr;
    if (!tab) return;
    auto& pane = panes_[static_cast<size_t>(tab->pane)];
    if (!pane) {
        // The preference-file tab loads the build's own pane.
        pane = viewFromNibWithName(tab->number == 2 ? std::string_view(presetNibName()) : tab->paneFile);
        // A pane that did not load is tried again on the next selection.
        if (!pane->view()) pane.reset();
    }
    if (pane) {
        // The page holds a scroll view (made with the window) that shows the pane.
        for (auto& sub : item->view->subviews())
            if (auto* scroll = dynamic_cast<platform::ScrollView*>(sub.get());
                scroll && !scroll->documentView())
                if (auto view = pane->takeView()) scroll->setDocumentView(std::move(view));
    }
    tabViewItemidentifier = tab->number;
    // Once open, the window is named after the pane it shows; the transport panel's tab is the
    // "Control Panel" only in the floating window.
    if (opened_ && pWindow) {
        const bool floating = pWindow->level() == platform::NSStatusWindowLevel;
        pWindow->setTitle(
            editionTitle(tab->number == 1 && !floating ? kPreferenceTabs[0].title : tab->title));
    }
}

std::unique_ptr<SubViewController> WindowController::viewFromNibWithName(std::string_view name) {
    return std::make_unique<SubViewController>(name, this);
}

// ---- [titles and slots] ----------------------------------------------------------------------

void WindowController::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
    int slot = 0;
    for (int s = 1; s < kPreferenceSlots; ++s)
        if (numberPreferencesClose[s] == 1) {
            slot = s;
            break;
        }
    if (slot > 0) {
        numberPreferences = slot;
        numberPreferencesClose[slot] = 0;
    } else {
        numberPreferences = ++numberPreferencesZZ;
    }
    numberPreferences = std::min(numberPreferences, kPreferenceSlots - 1);
    if (numberPreferences > 0) numberPreferencesX[numberPreferences] = window->windowNumber();
    platform::logf("numberPreferences:%d windowNumber:%d \n", numberPreferences, window->windowNumber());
    window->setFrame(window->frame());
}

int WindowController::getTheWindowNumber(const platform::Window* window) const {
    if (!window) return 0;
    for (int s = kPreferenceSlots - 1; s >= 1; --s)
        if (numberPreferencesX[s] == window->windowNumber()) return s;
    return 0;
}

void WindowController::setTheXWindow(platform::Window* window, int smallWindow) {
    const PreferenceTab* tab = preferenceTab(TabNX);
    const std::string tabTitle = tab ? tab->title : "Preferences";
    std::string title = "Preferences";
    if (smallWindow != 0) {
        title = tabTitle;
        if (closeAllWindowX == 1) {
            title = "Control Panel";
            closeAllWindowX = 0;
        }
        if (firstTimeOpenPreference == 1 && TabNX != 1) {
            title = "Preferences";
            firstTimeOpenPreference = 0;
        }
    }
    platform::logf("numberPreferencesAA:%d windowNumber:%d \n", numberPreferences,
                   getTheWindowNumber(window));
    // A sound instance's windows carry its suffix ("Preferences : C"), so that the programs'
    // windows side by side tell apart; its scripts name them so.
    if (window) window->setTitle(editionTitle(title));
    if (smallWindowNeedClose == 1 && smallWindow != 0) {
        const std::string script =
            platform::tellSelf("try\nclose the window \"" + editionTitle(tabTitle) + "\"\nend try");
        SimpleRunAppleScript(script.c_str());
        smallWindowNeedClose = 0;
    }
}

void WindowController::SmallWindow(platform::Control* sender) {
    smallWindowNeedClose = 1;
    setSmallWindow(sender ? sender->intValue() : 0);
}

// ---- [closing] -------------------------------------------------------------------------------

void WindowController::windowDidMove() {
    if (!pWindow) return;
    const platform::Rect f = pWindow->frame();
    boundsPreference = {static_cast<float>(f.origin.x), static_cast<float>(f.origin.y),
                        static_cast<float>(f.size.width), static_cast<float>(f.size.height)};
}

void WindowController::windowWillClose() {
    --OpenPreference;
    const int slot = getTheWindowNumber(pWindow.get());
    platform::logf("windowNumber:%d \n", slot);
    ShowWindowPreference = 0;
    // The controller goes once the close has been handled; nothing else holds it.
    if (!released_) {
        released_ = true;
        platform::RunLoop::main().perform([this] {
            auto& list = liveList();
            auto it =
                std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
            if (it != list.end()) list.erase(it);
        });
    }
    numberPreferences = std::max(0, numberPreferences - 1);
    numberPreferencesClose[slot] = 1;
}

void WindowController::closeXWindow() { closeTheWindow(pWindow.get()); }

void WindowController::closeTheWindow(platform::Window* window) {
    if (window) window->close();
    platform::logText("closeTheWindow");
}
