#include "desktop/editor/Xelo4DrawWindowController.h"

#include <algorithm>
#include <cstdio>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/box_scripts.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4Graphic.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/Xelo4InspectorController.h"
#include "desktop/editor/Xelo4ToolPaletteController.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/graphic_classes.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/switch-panel/globals.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/applescript.h"

namespace {

std::vector<Xelo4DrawWindowController*>& liveControllers() {
    static std::vector<Xelo4DrawWindowController*> list;
    return list;
}

// The two status timers, made by the first controller and kept for the run: they serve
// every brain-note window, so closing the first one stops no other window's read-outs.
std::shared_ptr<platform::Timer>& statusTimer() {
    static std::shared_ptr<platform::Timer> timer;
    return timer;
}
std::shared_ptr<platform::Timer>& statusTimerX() {
    static std::shared_ptr<platform::Timer> timer;
    return timer;
}

// The channel pop-up lists: the full list (also configuration 3), then configurations 0..2.
const std::vector<std::string> kFullChannelList = {
    "Note",
    "CH 1 Brain Switch",
    "CH 2 Brain Switch",
    "CH 3 Brain Switch",
    "CH 4 Brain Switch",
    "CH 1 & CH 2 Coherence Brain Switch",
    "CH 3 & CH 4 Coherence Brain Switch",
    "CH 1 & CH 3 Coherence Brain Switch",
    "CH 2 & CH 4 Coherence Brain Switch",
    "CH 1 & CH 4 Coherence Brain Switch",
    "CH 2 & CH 3 Coherence Brain Switch",
};
const std::vector<std::string> kChannelLists[3] = {
    {"Note", "CH 1 Brain Switch", "-", "CH 1 Brain Switch Play only", "-", "-", "-", "-", "-"},
    {"Note", "CH 1 (L) Brain Switch", "CH 2 (R) Brain Switch", "CH 1 (L) Brain Switch Play only",
     "CH 2 (R) Brain Switch Play only", "Coherence Brain Switch", "Coherence Brain Switch Play only", "---",
     "---"},
    {"Note", "CH 1 Brain Switch", "CH 2 Brain Switch", "CH 3 Brain Switch", "-",
     "CH 1 & CH 2 Coherence Brain Switch", "--", "CH 1 & CH 3 Coherence Brain Switch", "---"},
};

}  // namespace

// ---- life cycle -----------------------------------------------------------------------------

Xelo4DrawWindowController& Xelo4DrawWindowController::sharedXelo4DrawWindowController() {
    static Xelo4DrawWindowController* shared = [] {
        auto* c = new Xelo4DrawWindowController();  // kept for the life of the process
        c->shared_ = true;
        return c;
    }();
    return *shared;
}

Xelo4DrawWindowController::Xelo4DrawWindowController() {
    if (firstTimeRunAplication) firstInstanceStartUp();
    // A sound instance's notes belong to its sound monitor: the first note window opens the
    // control window (a failed load is logged and beeps, and the note window still opens).
    if (windowEdition().noteChannelEntries && SoundMonitorControllerX == 0 &&
        !platform::loadNibNamed("PlayThroughAM"))
        return;
    platform::logf("end of Xelo4DrawWindowController main init \n");
}

void Xelo4DrawWindowController::firstInstanceStartUp() {
    // The timers run in the tracking mode too, so the read-outs move while the user drags.
    const double period = static_cast<double>(0.3f);
    const unsigned modes = platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode;
    statusTimer() = platform::RunLoop::main().scheduleTimer(
        period, true, [] { timerUpdate(); }, modes);
    statusTimerX() = platform::RunLoop::main().scheduleTimer(
        period, true, [] { timerUpdateX(); }, modes);
    platform::logf("on timerUpdate timerUpdateX\n");
    if (auto& hook = editorHooks().initSharedControllers) hook();
    std::fill(std::begin(firsttimeBrainNote), std::end(firsttimeBrainNote), 1);
    initbrainSWX();
    // The switch panel's "none" choice brings the first brain-note window to the Note page.
    platform::NotificationCenter::defaultCenter().addObserver(&statusTimer(), setNoneBrainNoteNotification,
                                                              [](const platform::Notification&) {
                                                                  const auto& list = windowControllers();
                                                                  if (!list.empty())
                                                                      list.front()->setNoneBrainNoteX();
                                                              });
    platform::logf("end of Xelo4DrawWindowController firstTimeRunAplication \n");
    firstTimeRunAplication = 0;
    firstTimeRunAplicationABC = 1;
}

Xelo4DrawWindowController::~Xelo4DrawWindowController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    std::erase(liveControllers(), this);
    if (document_) {
        auto& links = document_->windowControllers();
        links.clear();
    }
    platform::logf("dealloc Document window\n");
}

void Xelo4DrawWindowController::stopTimers() {
    for (auto* t : {&statusTimer(), &statusTimerX()})
        if (*t) {
            (*t)->invalidate();
            t->reset();
        }
    platform::NotificationCenter::defaultCenter().removeObserver(&statusTimer());
}

bool Xelo4DrawWindowController::timersRunning() { return statusTimer() && statusTimer()->isValid(); }

const std::vector<Xelo4DrawWindowController*>& Xelo4DrawWindowController::windowControllers() {
    return liveControllers();
}

Xelo4DrawWindowController* Xelo4DrawWindowController::controllerOfWindow(const platform::Window* window) {
    if (!window) return nullptr;
    for (auto* c : liveControllers())
        if (c->window_.get() == window) return c;
    return nullptr;
}

Xelo4DrawWindowController* Xelo4DrawWindowController::mainController() {
    return controllerOfWindow(platform::Application::shared().mainWindow());
}

// ---- document and window ---------------------------------------------------------------------

void Xelo4DrawWindowController::setDocument(std::shared_ptr<Xelo4DrawDocument> document,
                                            std::string displayName) {
    document_ = std::move(document);
    displayName_ = std::move(displayName);
    if (window_) window_->setTitle(displayName_);
    if (document_) {
        DocumentWindowLink link;
        link.hasWindow = window_ != nullptr;
        link.windowNumber = window_ ? window_->windowNumber() : 0;
        link.invalidateGraphic = [this](const GraphicPtr& g) { invalidateGraphic(g); };
        link.setUpGraphicView = [this] { setUpGraphicView(); };
        document_->windowControllers().assign(1, link);
    }
    if (graphicView) graphicView->setDrawDocument(document_.get());
    setUpGraphicView();
}

platform::Window* Xelo4DrawWindowController::window() {
    if (!window_) {
        windowWillLoad();
        if (!platform::loadNibNamed("DrawWindow", *this)) return nullptr;
        liveControllers().push_back(this);
        windowDidLoad();
    }
    return window_.get();
}

void Xelo4DrawWindowController::showWindow() {
    if (platform::Window* w = window()) w->makeKeyAndOrderFront();
}

void Xelo4DrawWindowController::close() {
    if (window_ && window_->isOpen()) window_->close();
}

void Xelo4DrawWindowController::windowWillLoad() { platform::logf("windowWillLoad: \n"); }
void Xelo4DrawWindowController::windowDidBecomeKey() { platform::logf("windowDidBecomeKey: \n"); }

void Xelo4DrawWindowController::windowDidBecomeMain() {
    platform::logf("windowDidBecomeMainDrawWindowController: \n");
    thisIsMainWindow = 0;
    needsUpdateX = 1;
}

void Xelo4DrawWindowController::windowDidLoad() {
    const platform::Rect screen = platform::Application::shared().screenFrame();
    window_->setGroup(kNoteWindowGroup);
    graphicView->setDrawWindowController(this);
    graphicView->setDrawDocument(document_.get());
    setUpGraphicView();
    scrollView->setHasHorizontalRuler(true);
    scrollView->setHasVerticalRuler(true);
    scrollView->setBorderType(platform::ScrollView::BorderType::NoBorder);
    window_->makeFirstResponder(graphicView);
    selectedToolDidChange();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, Xelo4SelectedToolDidChangeNotification,
        [this](const platform::Notification&) { selectedToolDidChange(); },
        &Xelo4ToolPaletteController::sharedXelo4ToolPaletteController());
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "NSWindowDidBecomeMainNotification",
        [this](const platform::Notification&) { windowDidBecomeMain(); }, window_.get());
    window_->didBecomeKey = [this](platform::Window&) { windowDidBecomeKey(); };

    const WindowEdition& edition = windowEdition();
    popup->removeAllItems();
    if (edition.noteChannelEntries) {
        // Straight into the menu, so that the repeated separators each keep their row.
        for (const std::string& entry : *edition.noteChannelEntries) popup->menu().addItem(entry);
    } else {
        popup->addItemsWithTitles(kFullChannelList);
        const int config = DeviceConfig.load();
        if (config >= 0 && config <= 3) {
            popup->removeAllItems();
            popup->addItemsWithTitles(channelTitles(config));
        }
    }
    setupToolbar();
    // At (100, screen height - 300), or below a sound instance's control window; 483 x 500,
    // its title bar kept on the screen.
    const platform::Rect visible = platform::Application::shared().visibleScreenFrame();
    platform::Rect frame{{100, screen.size.height - 300}, {483, 500}};
    if (edition.noteChannelEntries)
        frame.origin = {boundsSoundMonitorControlWindow.x + 50.0, boundsSoundMonitorControlWindow.y - 480.0};
    frame.origin.y = std::min(frame.origin.y, visible.maxY() - frame.size.height);
    window_->setFrame(frame);
    window_->setTitle(displayName_);

    const auto index = DocumentRegistry::shared().indexOf(document_.get());
    documentNameX = index ? DocumentRegistry::shared().path(*index) : std::string();
    Xelo4DrawDocument::printNSString("File pass and Name", documentNameX);
    if (document_ && document_->takeReadForWindow()) {
        openFromBrainNote = 1;
        Xelo4DrawDocument::sharedXelo4DrawDocument().windowOpingseting(0);
        platform::logf("open DrawWindow with file name: openFromBrainNote= %d\n", openFromBrainNote);
        openFromBrainNote = 0;
    } else if (BufferZeroNewBrainNoteCloseW == 1) {
        Xelo4DrawDocument::sharedXelo4DrawDocument().windowOpingseting(0);
        platform::logf("open DrawWindow with file name: else openFromBrainNote= %d\n", openFromBrainNote);
        BufferZeroNewBrainNoteCloseW = 0;
    }
    platform::logf("open DrawWindow with file name: \n");
    AMInputStream::sharedAMInputStream().setTimeforAutoSaveData(2);
    AMInputStream::sharedAMInputStream().setTimeforAutoSavePreSetData(0);
    numX = 0;
    if (document_ && !document_->windowControllers().empty()) {
        document_->windowControllers().front().hasWindow = true;
        document_->windowControllers().front().windowNumber = window_->windowNumber();
    }
    updateReadouts();
}

void Xelo4DrawWindowController::setUpGraphicView() {
    if (!graphicView) return;
    const auto [w, h] = documentSize();
    graphicView->setFrameSize({w, h});
    if (scrollView) scrollView->frameChanged();
    graphicView->setNeedsDisplay();
}

std::pair<double, double> Xelo4DrawWindowController::documentSize() const {
    if (document_) return document_->documentSize();
    const PrintInfo info;
    return {info.paperWidth - (info.leftMargin + info.rightMargin),
            info.paperHeight - (info.topMargin + info.bottomMargin)};
}

bool Xelo4DrawWindowController::shouldCloseDocument() {
    numX = 0;
    return true;
}

void Xelo4DrawWindowController::invalidateGraphic(const GraphicPtr& graphic) {
    if (!graphicView) return;
    if (auto g = std::dynamic_pointer_cast<Xelo4Graphic>(graphic))
        graphicView->invalidateGraphic(g);
    else
        graphicView->setNeedsDisplay();
}

void Xelo4DrawWindowController::selectedToolDidChange() {
    if (!scrollView) return;
    const std::string toolClass =
        Xelo4ToolPaletteController::sharedXelo4ToolPaletteController().currentGraphicClass();
    if (toolClass.empty())
        scrollView->setDocumentCursor(std::nullopt);
    else
        scrollView->setDocumentCursor(Xelo4Graphic::creationCursor());
}

// ---- actions ----------------------------------------------------------------------------------

void Xelo4DrawWindowController::ShowFrequencyTime(platform::Control* sender) {
    if (graphicView && sender) graphicView->setShowFrequencyTime(sender->intValue());
}

void Xelo4DrawWindowController::ShowFrequencyTimePeak(platform::Control* sender) {
    if (graphicView && sender) graphicView->setShowFrequencyTimePeak(sender->intValue());
}

void Xelo4DrawWindowController::BSnumberFieldX_set(int value) { BSnumberFieldX = value; }

void Xelo4DrawWindowController::select(platform::Control*) {
    if (popup) setSelect(popup->indexOfSelectedItem());
}

void Xelo4DrawWindowController::setNoneBrainNoteX() { setSelect(0); }

namespace {

constexpr const char* kSelectNotifications[] = {
    "didchangeSelectCH1BrainNote",         "didchangeSelectCH2BrainNote",
    "didchangeSelectCH3BrainNote",         "didchangeSelectCH4BrainNote",
    "didchangeSelectCoherenceBrainNote",   "didchangeSelectCoherence34BrainNote",
    "didchangeSelectCoherence13BrainNote", "didchangeSelectCoherence24BrainNote",
    "didchangeSelectCoherence14BrainNote", "didchangeSelectCoherence23BrainNote",
};

// The words of a record the switch keeps while the page is rebuilt, per slot.
constexpr int kKeptWords[] = {bsw::PLX, bsw::PHX, bsw::FLX, bsw::FHX, bsw::BrainSWCMode};

// Removes every graphic of the note (no copy).
void clearDrawing(Xelo4GraphicView* canvas, Xelo4DrawDocument& document) {
    if (canvas) canvas->clearSelection();
    for (size_t k = document.graphics().size(); k-- > 0;) document.removeGraphicAtIndex(k);
}

}  // namespace

void Xelo4DrawWindowController::setSelect(int page) {
    if (page < 0 || page > 10 || !document_) return;
    platform::logf("select untile \n");
    if (popup) popup->selectItemAtIndex(page);
    Xelo4DrawDocument& document = *document_;
    auto& center = platform::NotificationCenter::defaultCenter();
    const int r = page - 1;
    if (page >= 1) {
        for (int s = 7; s >= 0; --s)
            for (int w : kKeptWords) brainSWXX[r][w + s] = brainSWX[r][w + s];
        brainSWX[r][bsw::TargetBrainCHX].setI(r);
    }
    // A page switch is no edit of the note: nothing of it can be undone.
    platform::UndoManager& undo = document.undoManager();
    undo.disableUndoRegistration();
    const int previous = page_;
    if (previous >= 1 && page == 0) {
        page_ = 0;
        center.post(selectAllCut2BrainNoteNotification, this);
        clearDrawing(graphicView, document);
        // The Note drawing comes back from the note itself (an empty one stays empty).
        const auto parked = document.parkedNoteDrawing().value_or(Xelo4DrawDocument::Graphics{});
        document.parkNoteDrawing(std::nullopt);
        for (size_t k = 0; k < parked.size(); ++k) document.insertGraphic(parked[k], k);
        center.post(pasteBrainNoteNotification, this);
        platform::logf("select paste \n");
    } else if (previous == 0 && page >= 1) {
        page_ = page;
        // The copy still goes to "ufo" for other programs' pastes.
        if (graphicView && !document.graphics().empty()) {
            graphicView->selectAllX();
            graphicView->copyX();
        }
        document.parkNoteDrawing(document.graphics());
        clearDrawing(graphicView, document);
        center.post(selectAllCutBrainNoteNotification, this);
        center.post(selectAllCut2BrainNoteNotification, this);
        platform::logf("select cut \n");
    } else if (previous >= 1 && page >= 1) {
        page_ = page;
        clearDrawing(graphicView, document);
        center.post(selectAllCut2BrainNoteNotification, this);
        platform::logf("select cut always \n");
    }
    if (graphicView) graphicView->setDemoNumber(page);
    if (page >= 1) {
        for (int s = 7; s >= 0; --s)
            for (int w : kKeptWords) brainSWX[r][w + s] = brainSWXX[r][w + s];
        brainSWX[r][bsw::TargetBrainCHX].setI(r);
        // The boxes go to this window's note, named in the script (the front note otherwise).
        const auto index = DocumentRegistry::shared().indexOf(&document);
        const std::string name = index ? DocumentRegistry::shared().name(*index) : std::string();
        const bool named = !name.empty() && name.find('"') == std::string::npos;
        for (int s = 7; s >= 0; --s) {
            std::string script = drawBSrectangleScript(
                static_cast<unsigned>(8 - s), brainSWXX[r][bsw::PLX + s].f(), brainSWXX[r][bsw::PHX + s].f(),
                brainSWXX[r][bsw::FLX + s].f(), brainSWXX[r][bsw::FHX + s].f());
            const size_t at = script.find("front document");
            if (named && at != std::string::npos) script.replace(at, 14, "document \"" + name + "\"");
            SimpleRunAppleScript(script.c_str());
        }
        brainSWX[r][bsw::TargetBrainCHX].setI(r);
        for (int s = 7; s >= 0; --s) brainSWX[r][bsw::BrainSWCMode + s] = brainSWXX[r][bsw::BrainSWCMode + s];
        brainSWX[r][bsw::TargetBrainCHX].setI(r);
    }
    undo.enableUndoRegistration();
    center.post("didchangeBSfromBrainNote", this);
    center.post("didchangeBSfromBrainNoteToMIDIband", this);
    if (page == 0)
        BrainCHXX = 10;
    else
        center.post(kSelectNotifications[r], this);
    if (graphicView) graphicView->setNeedsDisplay();
}

void Xelo4DrawWindowController::saveDocument(platform::Control*) {
    platform::logf("setSaveAs\n");
    const auto index = DocumentRegistry::shared().indexOf(document_.get());
    if (!index) return;
    if (DocumentRegistry::shared().save(*index) != 0) return;
    documentNameX = DocumentRegistry::shared().path(*index);
    if (toolbar_) toolbar_->validateVisibleItems();
}

void Xelo4DrawWindowController::documentFiled(const std::string& name, const std::string& path) {
    displayName_ = name;
    documentNameX = path;
    if (window_) window_->setTitle(displayName_);
    if (fileLine) fileLine->setStringValue("File: " + path);
}

bool Xelo4DrawWindowController::isDocumentEdited() const {
    return document_ && document_->isDocumentEdited();
}

platform::TextRange Xelo4DrawWindowController::rangeOfEntireDocument() const {
    if (!documentTextView) return {0, 0};
    return {0, documentTextView->string().size()};
}

// ---- read-outs --------------------------------------------------------------------------------

std::string Xelo4DrawWindowController::timerStamp(int count) {
    const int speed = std::max(1, SampleSpeed.load());
    const int seconds = count / speed;
    const int millis = (count - seconds * speed) * 1000 / speed;
    const int hours = seconds / 3600;
    const int minutes = (seconds - hours * 3600) / 60;
    const int rest = seconds - hours * 3600 - minutes * 60;
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", hours, minutes, rest, millis);
    return text;
}

void Xelo4DrawWindowController::updateReadouts() {
    if (!window_) return;
    displayHereploop->setStringValue(timerStamp(ploop.load()));
    displayHereFPS->setStringValue(timerStamp(maxploop.load()));
    displayHereFFTpoint->setIntValue(fftp.load());
    displayHereSampleSpeed->setIntValue(SampleSpeed.load());
    displayHereFez->setFloatValue(static_cast<float>(SampleSpeed.load()) / static_cast<float>(fftp.load()));
    if (searchFieldOutlet) searchFieldOutlet->setIntValue(BSnumberFieldX + 1);
    if (toolbar_) toolbar_->validateVisibleItems();
    graphicView->setNeedsDisplay();
}

void Xelo4DrawWindowController::timerUpdate() {
    for (auto* c : std::vector<Xelo4DrawWindowController*>(liveControllers())) c->updateReadouts();
}

void Xelo4DrawWindowController::timerUpdateX() {
    if (AlwaysUpdateBSX != 0 && mouseDownX != 0 && !liveControllers().empty())
        platform::NotificationCenter::defaultCenter().post(WaterfallBSupdateNotification,
                                                           liveControllers().front());
}

std::vector<std::string> Xelo4DrawWindowController::channelTitles(int deviceConfig) {
    if (deviceConfig >= 0 && deviceConfig <= 2) return kChannelLists[deviceConfig];
    return kFullChannelList;
}

// ---- toolbar ------------------------------------------------------------------------------------

void Xelo4DrawWindowController::setupToolbar() {
    auto toolbar = std::make_unique<platform::Toolbar>(kDrawToolbarIdentifier);
    toolbar->allowsUserCustomization = true;
    toolbar->autosavesConfiguration = true;
    toolbar->displayMode = platform::Toolbar::DisplayMode::IconOnly;
    auto& d = toolbar->delegate;
    d.defaultItemIdentifiers = [] {
        return std::vector<std::string>{kSaveDocumentItemIdentifier,
                                        platform::NSToolbarPrintItemIdentifier,
                                        platform::NSToolbarSeparatorItemIdentifier,
                                        platform::NSToolbarShowColorsItemIdentifier,
                                        platform::NSToolbarShowFontsItemIdentifier,
                                        platform::NSToolbarFlexibleSpaceItemIdentifier,
                                        platform::NSToolbarSpaceItemIdentifier,
                                        kSearchDocumentItemIdentifier};
    };
    d.allowedItemIdentifiers = [] {
        return std::vector<std::string>{kSearchDocumentItemIdentifier,
                                        kSaveDocumentItemIdentifier,
                                        platform::NSToolbarPrintItemIdentifier,
                                        platform::NSToolbarShowColorsItemIdentifier,
                                        platform::NSToolbarShowFontsItemIdentifier,
                                        platform::NSToolbarCustomizeToolbarItemIdentifier,
                                        platform::NSToolbarFlexibleSpaceItemIdentifier,
                                        platform::NSToolbarSpaceItemIdentifier,
                                        platform::NSToolbarSeparatorItemIdentifier};
    };
    d.itemForItemIdentifier = [this](const std::string& id, bool) -> std::unique_ptr<platform::ToolbarItem> {
        auto item = std::make_unique<platform::ToolbarItem>(id);
        if (id == kSaveDocumentItemIdentifier) {
            // Shown as a button that saves this window's document.
            item->label = "Save";
            item->action = [this](platform::Control* sender) { saveDocument(sender); };
            return item;
        }
        if (id == platform::NSToolbarShowColorsItemIdentifier) {
            // The colours item is a colour well: a colour chosen fills the selection.
            item->label = item->paletteLabel = "Colors";
            auto well = std::make_unique<platform::ColorWell>(platform::Rect{{0, 0}, {40, 24}},
                                                              platform::Color{0.6, 0.8, 1.0, 1.0});
            well->setIdentifier("colorsItem");
            well->setAction([this](platform::Control* sender) {
                if (auto* w = dynamic_cast<platform::ColorWell*>(sender); w && graphicView)
                    graphicView->changeColor(w->color());
            });
            item->maxSize = item->minSize = {40, 24};
            item->setView(std::move(well));
            return item;
        }
        if (id == kSearchDocumentItemIdentifier && searchFieldOutlet) {
            item->label = item->paletteLabel = "Search";
            item->toolTip = "Search Your Document";
            const double h = searchFieldOutlet->frame().size.height;
            item->minSize = {30, h};
            item->maxSize = {400, h};
            item->menuFormTitle = item->label;
            item->menuForm.emplace_back("Search Panel", [](platform::Control*) {});
            std::unique_ptr<platform::View> field = searchFieldOutlet->removeFromSuperview();
            item->setView(std::move(field));
            return item;
        }
        return nullptr;
    };
    d.willAddItem = [this](platform::ToolbarItem& item) {
        if (item.itemIdentifier() == kSearchDocumentItemIdentifier) activeSearchItem = &item;
    };
    d.didRemoveItem = [this](platform::ToolbarItem& item) {
        if (&item == activeSearchItem) {
            activeSearchItem = nullptr;
            searchFieldOutlet = nullptr;
        }
    };
    d.validateToolbarItem = [this](platform::ToolbarItem& item) { return validateToolbarItem(item); };
    platform::Toolbar* raw = toolbar.get();
    window_->contentView().addSubview(std::move(toolbar));
    raw->installInWindow(*window_);
    toolbar_ = raw;
    if (platform::ToolbarItem* print = toolbar_->itemWithIdentifier(platform::NSToolbarPrintItemIdentifier))
        print->action = [this](platform::Control*) {
            if (auto& hook = editorHooks().printDocument) hook(*this);
        };
    toolbar_->validateVisibleItems();
}

bool Xelo4DrawWindowController::validateToolbarItem(platform::ToolbarItem& item) const {
    const std::string& id = item.itemIdentifier();
    if (id == kSaveDocumentItemIdentifier) return isDocumentEdited();
    if (id == platform::NSToolbarPrintItemIdentifier) return editorHooks().printDocument != nullptr;
    // There is no font panel: the fonts item stays off.
    if (id == platform::NSToolbarShowFontsItemIdentifier) return false;
    return true;
}
