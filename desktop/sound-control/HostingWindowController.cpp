#include "desktop/sound-control/HostingWindowController.h"
#include "desktop/sound-control/generic_editor.h"

#include <algorithm>
#include <filesystem>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/window_state.h"
#include "platform/appkit/interface.h"
#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace au = platform::au;
using platform::NSMakeRect;

namespace {

constexpr double kMargin = 10;
constexpr double kBarHeight = 64;  // the controls above the editor box
constexpr double kBoxInset = 6;    // the box's border around its content
constexpr double kEditorRow = 28;  // one parameter of the generic editor
constexpr double kEditorWidth = 440;
constexpr double kMinimumContentWidth = 480;
constexpr double kCompletionPoll = 0.05;  // seconds between looks for a finished file
constexpr const char* kEmptyListRow = "< drag audio files here >";

std::vector<std::unique_ptr<HostingWindowController>>& openHosts() {
    static std::vector<std::unique_ptr<HostingWindowController>> hosts;
    return hosts;
}

// The editor every unit gets: one slider per control input, expert ones included, with
// the parameter's name beside it.
std::unique_ptr<platform::View> genericEditor(au::Unit& unit) {
    const auto& params = unit.parameters();
    const double height = std::max(1.0, static_cast<double>(params.size())) * kEditorRow + 8;
    auto editor = std::make_unique<platform::View>(NSMakeRect(0, 0, kEditorWidth, height));
    double y = height - kEditorRow - 4;
    for (const auto& p : params) {
        editor->addSubview(platform::TextField::label(NSMakeRect(8, y, 150, 22), p.name));
        auto* slider = editor->add<platform::Slider>(NSMakeRect(162, y, kEditorWidth - 172, 22), p.minimum,
                                                     p.maximum, unit.parameter(p.port));
        slider->setIdentifier(p.symbol);
        slider->setAction([&unit, port = p.port](platform::Control* sender) {
            unit.setParameter(port, static_cast<float>(sender->doubleValue()));
        });
        y -= kEditorRow;
    }
    if (params.empty())
        editor->addSubview(platform::TextField::label(NSMakeRect(8, y, 300, 22), "No parameters"));
    return editor;
}

}  // namespace

std::unique_ptr<platform::View> genericEditorForUnit(au::Unit& unit) { return genericEditor(unit); }

// ---- AudioFileListView ---------------------------------------------------------------------

AudioFileListView::AudioFileListView(platform::Rect frame) : TableView(frame) {
    registerForDraggedTypes({platform::NSFilenamesPboardType});
}

unsigned AudioFileListView::draggingEntered(const platform::DraggingInfo& info) {
    const bool files =
        info.pasteboard && info.pasteboard->availableTypeFromArray({platform::NSFilenamesPboardType}) ==
                               platform::NSFilenamesPboardType;
    if (files && (info.sourceOperationMask & platform::NSDragOperationLink)) {
        drawDragHighlightOutside(false);
        mCurrentDragOp = platform::NSDragOperationLink;
    } else {
        mCurrentDragOp = platform::NSDragOperationNone;
    }
    return mCurrentDragOp;
}

void AudioFileListView::draggingExited(const platform::DraggingInfo&) {
    clearDragHighlightOutside();
    mCurrentDragOp = platform::NSDragOperationNone;
}

bool AudioFileListView::performDragOperation(const platform::DraggingInfo& info) {
    clearDragHighlightOutside();
    if (info.pasteboard && (info.sourceOperationMask & platform::NSDragOperationLink) && dataSource)
        if (auto names = info.pasteboard->fileNames()) dataSource->addLinkToFiles(*names);
    return true;
}

void AudioFileListView::drawDragHighlightOutside(bool outside) {
    // Outside would frame the view in its superview; nothing asks for it.
    if (outside) return;
    highlight_ = bounds();
    setNeedsDisplay();
}

// ---- Opening -------------------------------------------------------------------------------

HostingWindowController::~HostingWindowController() { cleanup(); }

void HostingWindowController::setWindow(std::unique_ptr<platform::Window> window) {
    window_ = std::move(window);
    AUSetupWindow = window_.get();
}

void HostingWindowController::awakeFromNib() {
    stopWindFunction = 1;
    mAudioFileList.clear();
    // The scroll view takes the box's content.
    const platform::Rect inside = uiAUViewContainer->bounds();
    mScrollView = uiAUViewContainer->add<platform::ScrollView>(NSMakeRect(
        kBoxInset, kBoxInset, inside.size.width - 2 * kBoxInset, inside.size.height - 2 * kBoxInset));
    mScrollView->setIdentifier("editor");
    createGraph();
    synchronizeForNewAUType();
    const WindowFrame& monitor = boundsSoundMonitorControlWindow;
    AUSetupWindow->setFrameOrigin({monitor.x + 160.0, monitor.y - 565.0});
    if (!windowEdition().titleSuffix.empty()) AUSetupWindow->setTitle(editionTitle("Audio Unit Hosting Window"));
    // The window's close ends the controller; the application's own quit is untouched.
    AUSetupWindow->willClose = [this](platform::Window&) { windowWillClose(); };
    stopWindFunction = 0;
}

// ---- Kind and unit -------------------------------------------------------------------------

void HostingWindowController::iaAUTypeChanged(platform::Control*) { synchronizeForNewAUType(); }

void HostingWindowController::synchronizeForNewAUType() {
    mComponentHostType =
        uiAUTypeMatrix->selectedRow() == 0 ? au::kAudioUnitType_Generator : au::kAudioUnitType_Effect;
    mAUList = au::installedUnits(mComponentHostType);
    uiAUPopUpButton->removeAllItems();
    for (const auto& c : mAUList) uiAUPopUpButton->menu().addItem(c.name);
    if (!mAUList.empty()) uiAUPopUpButton->selectItemAtIndex(0);
    if (mComponentHostType == au::kAudioUnitType_Effect) {
        uiAudioFileButton->setEnabled(true);
    } else {
        uiAudioFileButton->setEnabled(false);
        if (fileDrawer) fileDrawer->close();
    }
    synchronizePlayStopButton();
    iaAUPopUpButtonPressed(nullptr);
}

void HostingWindowController::iaAUPopUpButtonPressed(platform::Control*) {
    const int index = uiAUPopUpButton->indexOfSelectedItem();
    if (index < 0 || index >= static_cast<int>(mAUList.size())) {
        // No unit of this kind: nothing to insert, nothing to play.
        if (!mGraph.isRunning()) {
            mGraph.setTarget(nullptr);
            if (mScrollView->documentView()) mScrollView->documentView()->removeFromSuperview();
        }
        synchronizePlayStopButton();
        return;
    }
    if (mGraph.isRunning()) return;  // the list is disabled while playing
    std::string error;
    auto unit = au::Unit::instantiate(mAUList[static_cast<size_t>(index)],
                                      platform::audio::AudioOutput::shared().sampleRate(), &error);
    if (!unit) {
        // The unit in place stays.
        platform::NSLog("The audio unit %s cannot be opened: %s",
                        mAUList[static_cast<size_t>(index)].name.c_str(), error.c_str());
        return;
    }
    if (mScrollView->documentView()) mScrollView->documentView()->removeFromSuperview();
    mGraph.setTarget(std::move(unit));
    showEditorForUnit(*mGraph.target());
    synchronizePlayStopButton();
}

void HostingWindowController::showEditorForUnit(au::Unit& unit) {
    if (unit.component().hasOwnEditor)
        platform::NSLog("The audio unit %s has an interface of its own; its parameters are shown instead",
                        unit.component().name.c_str());
    auto editor = genericEditor(unit);
    // The scroll view takes the editor's size (and its border); the window grows or
    // shrinks by the same amount.
    const platform::Size old = mScrollView->frame().size;
    const platform::Size size{editor->frame().size.width + 2, editor->frame().size.height + 2};
    mScrollView->setFrameSize(size);
    mScrollView->setDocumentView(std::move(editor));
    const platform::Size content = AUSetupWindow->contentView().frame().size;
    AUSetupWindow->setContentSize(
        {content.width + size.width - old.width, content.height + size.height - old.height});
    layout();
}

// Keeps the controls above the box and the box around the scroll view after a size change.
void HostingWindowController::layout() {
    const platform::Size content = AUSetupWindow->contentView().frame().size;
    const platform::Size scroll = mScrollView->frame().size;
    uiAUViewContainer->setFrame(
        NSMakeRect(kMargin, kMargin, scroll.width + 2 * kBoxInset, scroll.height + 2 * kBoxInset));
    mScrollView->setFrameOrigin({kBoxInset, kBoxInset});
    const double top = content.height;
    uiAUTypeMatrix->setFrameOrigin({kMargin, top - 52});
    uiAUPopUpButton->setFrameOrigin({130, top - 30});
    uiAudioFileButton->setFrameOrigin({130, top - 56});
    uiPlayStopButton->setFrameOrigin({std::max(content.width, kMinimumContentWidth) - 110, top - 30});
    if (fileDrawer) {
        // The drawer runs the window's height: the file playing on top, the list below.
        fileDrawer->setContentSize({260, top - 8});
        uiAudioFileNowPlayingName->setFrame(NSMakeRect(6, top - 34, 248, 20));
        uiAudioFileTableView->setFrame(NSMakeRect(6, 6, 248, std::max(40.0, top - 46)));
    }
}

// ---- Files ---------------------------------------------------------------------------------

void HostingWindowController::addLinkToFiles(const std::vector<std::string>& paths) {
    mAudioFileList.insert(mAudioFileList.end(), paths.begin(), paths.end());
    synchronizePlayStopButton();
    uiAudioFileTableView->reloadData();
}

void HostingWindowController::synchronizePlayStopButton() {
    // Nothing to play without a unit; an effect also needs a file.
    const bool unit = mGraph.target() != nullptr;
    uiPlayStopButton->setEnabled(
        unit && (mComponentHostType == au::kAudioUnitType_Generator || !mAudioFileList.empty()));
}

int HostingWindowController::numberOfRowsInTableView() const {
    return std::max(1, static_cast<int>(mAudioFileList.size()));
}

std::string HostingWindowController::objectValueForRow(int row) const {
    if (mAudioFileList.empty()) return kEmptyListRow;
    if (row < 0 || row >= static_cast<int>(mAudioFileList.size())) return {};
    return std::filesystem::path(mAudioFileList[static_cast<size_t>(row)]).filename().string();
}

void HostingWindowController::iaAudioFileButtonPressed(platform::Control*) {
    if (fileDrawer) fileDrawer->toggle();
}

bool HostingWindowController::loadAudioFile(const std::string& path) {
    if (!mGraph.filePlayer().load(path, platform::audio::AudioOutput::shared().sampleRate())) {
        platform::NSLog("The file %s is not sound the program can read", path.c_str());
        return false;
    }
    fileOpen_ = true;
    return true;
}

// ---- Play and stop -------------------------------------------------------------------------

void HostingWindowController::iaPlayStopButtonPressed(platform::Control* sender) {
    // A click turns the button by itself; the controller's own call turns it here.
    if (sender == nullptr) uiPlayStopButton->setState(uiPlayStopButton->state() ? 0 : 1);
    if (mGraph.isRunning()) {
        stopGraph();
        uiAUTypeMatrix->setEnabled(true);
        uiAUPopUpButton->setEnabled(true);
        return;
    }
    if (!mGraph.target()) return;
    if (mComponentHostType == au::kAudioUnitType_Effect) {
        const int row = uiAudioFileTableView->selectedRow();
        if (row < 0 || mAudioFileList.empty() || row >= static_cast<int>(mAudioFileList.size())) return;
        const std::string& path = mAudioFileList[static_cast<size_t>(row)];
        if (!loadAudioFile(path)) return;
        uiAudioFileNowPlayingName->setStringValue(std::filesystem::path(path).filename().string());
    }
    uiAUTypeMatrix->setEnabled(false);
    uiAUPopUpButton->setEnabled(false);
    startGraph();
}

void HostingWindowController::startGraph() {
    mGraph.start(mComponentHostType == au::kAudioUnitType_Effect);
    // The audio thread only marks the file's end; the stop is made here, on the main
    // thread, where every other graph change is made.
    if (!completionTimer_)
        completionTimer_ =
            platform::RunLoop::main().scheduleTimer(kCompletionPoll, true, [this] { pollCompletion(); });
}

void HostingWindowController::pollCompletion() {
    if (!mGraph.takeCompletion() || !mGraph.isRunning()) return;
    platform::logText("File completed!\n");
    stopGraph();
}

void HostingWindowController::stopGraph() {
    mGraph.stop();
    if (completionTimer_) completionTimer_->invalidate();
    completionTimer_.reset();
    if (fileOpen_) {
        mGraph.filePlayer().close();
        fileOpen_ = false;
    }
}

void HostingWindowController::destroyGraph() {
    if (mGraph.isRunning()) stopGraph();
    mGraph.setTarget(nullptr);
}

void HostingWindowController::windowWillClose() { cleanup(); }

void HostingWindowController::cleanup() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    mAUList.clear();
    mAudioFileList.clear();
    destroyGraph();
    if (fileOpen_) {
        mGraph.filePlayer().close();
        fileOpen_ = false;
    }
}

// ---- Interface -----------------------------------------------------------------------------

namespace {

void buildHostWindow() {
    auto controller = std::make_unique<HostingWindowController>();
    HostingWindowController* c = controller.get();
    const double editorHeight = 120;
    const double width = kMinimumContentWidth;
    const double height = kBarHeight + editorHeight + 2 * kBoxInset + 2 * kMargin;
    // The frame holds the title bar too: the content laid out below gets its whole height.
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, width, height + platform::kTitleBarHeight),
                                                     platform::NSStandardWindowMask, "Audio Unit Host");
    platform::View& v = window->contentView();
    c->uiAUTypeMatrix = v.add<platform::Matrix>(NSMakeRect(kMargin, height - 52, 110, 44), 2, 1);
    c->uiAUTypeMatrix->cellAtRow(0, 0)->setTitle("Generators");
    c->uiAUTypeMatrix->cellAtRow(1, 0)->setTitle("Effects");
    c->uiAUTypeMatrix->selectCellAtRow(1, 0);
    c->uiAUTypeMatrix->setIdentifier("kind");
    c->uiAUTypeMatrix->setAction(c, &HostingWindowController::iaAUTypeChanged);
    c->uiAUPopUpButton = v.add<platform::PopUpButton>(NSMakeRect(130, height - 30, 220, 22));
    c->uiAUPopUpButton->setIdentifier("unit");
    c->uiAUPopUpButton->setAction(c, &HostingWindowController::iaAUPopUpButtonPressed);
    c->uiAudioFileButton = v.add<platform::Button>(NSMakeRect(130, height - 56, 120, 22), "Audio Files...");
    c->uiAudioFileButton->setIdentifier("files");
    c->uiAudioFileButton->setAction(c, &HostingWindowController::iaAudioFileButtonPressed);
    c->uiPlayStopButton = v.add<platform::Button>(NSMakeRect(width - 110, height - 30, 100, 22), "Play",
                                                  platform::ButtonType::Toggle);
    c->uiPlayStopButton->setAlternateTitle("Stop");
    c->uiPlayStopButton->setIdentifier("play");
    c->uiPlayStopButton->setAction(c, &HostingWindowController::iaPlayStopButtonPressed);
    c->uiAUViewContainer = v.add<platform::Box>(
        NSMakeRect(kMargin, kMargin, width - 2 * kMargin, editorHeight + 2 * kBoxInset), "Parameters");
    c->uiAUViewContainer->setIdentifier("container");

    // The file list and the name of the file playing, in the window's drawer.
    platform::Drawer* drawer = window->addDrawer({260, height - 20}, platform::RectEdge::MaxX);
    c->fileDrawer = drawer;
    platform::View& d = drawer->contentView();
    c->uiAudioFileNowPlayingName = static_cast<platform::TextField*>(
        d.addSubview(platform::TextField::label(NSMakeRect(6, height - 46, 248, 20), "")));
    c->uiAudioFileNowPlayingName->setIdentifier("now playing");
    c->uiAudioFileTableView = d.add<AudioFileListView>(NSMakeRect(6, 6, 248, height - 56));
    AudioFileListView* list = c->uiAudioFileTableView;
    list->setIdentifier("audio files");
    list->addTableColumn("file", "Audio Files", 240);
    list->dataSource = c;
    list->numberOfRowsInTableView = [c] { return c->numberOfRowsInTableView(); };
    list->objectValueForTableColumn = [c](const platform::TableColumn&, int row) {
        return c->objectValueForRow(row);
    };
    list->setAllowsEmptySelection(false);
    list->reloadData();

    c->setWindow(std::move(window));
    c->awakeFromNib();
    platform::Window* w = c->AUSetupWindow;
    w->willClose = [c, previous = w->willClose](platform::Window& window) {
        if (previous) previous(window);
        platform::releaseClosed(openHosts(), c);
    };
    w->makeKeyAndOrderFront();
    openHosts().push_back(std::move(controller));
}

}  // namespace

void registerAudioUnitHostInterface() {
    platform::InterfaceRegistry::shared().add("MainMenuAUHost", buildHostWindow);
}

size_t openAudioUnitHostCount() { return openHosts().size(); }

HostingWindowController* audioUnitHost(size_t index) {
    return index < openHosts().size() ? openHosts()[index].get() : nullptr;
}
