// Sections: [cells], [shared] class-wide instance and globals, [window] set-up and window
// actions, [delegate] browser delegate, [inspector], [opening] routing and the loads,
// [interface] the interfaces "MainMenuB" and "MainMenuC".
#include "desktop/shell/media_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/document/globals.h"
#include "desktop/scenes/AMnewaveGLView.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/open_controllers.h"
#include "desktop/shell/window_placement.h"
#include "desktop/sound-players/sound_player_slots.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/script/script_bus.h"

// ---- [cells] ----------------------------------------------------------------------------------

void FSBrowserCell::loadCellContents() {
    if (!nodeInfo_) return;
    setTitle(nodeInfo_->lastPathComponent());
    setTruncatesMiddle(true);
    setUnderlined(nodeInfo_->isLink());
    setImage(nodeInfo_->iconImageOfSize(16));
    setEnabled(nodeInfo_->isReadable());
    setLeaf(!nodeInfo_->isDirectory());
}

platform::Size FSBrowserCell::cellSizeForBounds(double textWidth) const {
    return {textWidth + (image() ? image()->width : 0) + 6, 20};
}

// ---- [shared] ---------------------------------------------------------------------------------

namespace {

OpenControllers<AppControllerB>& browsers() { return OpenControllers<AppControllerB>::shared(); }

// Extension groups, tried in this order; comparisons are exact, case included.
enum class MediaGroup { None, Image, Sound, Movie, Data };
struct GroupRow {
    MediaGroup group;
    std::vector<std::string> extensions;
};
const std::vector<GroupRow>& groupTable() {
    static const std::vector<GroupRow> table = {
        {MediaGroup::Image,
         {"jpg", "tiff", "tga", "rgb", "bw", "pct", "pdf", "jpeg", "png", "psd", "gif", "bmp"}},
        {MediaGroup::Sound, {"WAV", "wav", "aif", "aiff", "mid"}},
        {MediaGroup::Movie,
         {"mov", "MOV", "QT", "qt", "MPG", "mpg", "dv", "DV", "mp4", "MP4", "QTVR", "qtvr", "WMV", "wmv",
          "QTZ", "qtz"}},
        {MediaGroup::Data, {"dat", "data", "xelo", "Xelo", "DAT"}},
    };
    return table;
}

MediaGroup groupOfExtension(const std::string& ext) {
    for (const GroupRow& row : groupTable())
        if (std::find(row.extensions.begin(), row.extensions.end(), ext) != row.extensions.end())
            return row.group;
    return MediaGroup::None;
}

// The text after the last "." (the whole name when there is none).
std::string extensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

bool isOldDataFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.find('.') != std::string::npos && groupOfExtension(extensionOf(name)) == MediaGroup::Data;
}

bool openOldDataFile(const std::string& path) {
    // The reader takes the path the browser hands over; one longer than that names another file.
    if (path.size() > decltype(outCHAR)::kMaxBytes) return false;
    outCHAR.store(path);
    return AMSerialPort::sharedAMSerialPort().openOldFileToBuffer() > 0;
}

MediaBrowserHooks& mediaBrowserHooks() {
    static MediaBrowserHooks hooks{
        [](const std::string& path) { return platform::openWithDefaultApplication(path); }, {}};
    return hooks;
}

AppControllerB& AppControllerB::sharedAppControllerB() {
    static auto* shared = new AppControllerB;
    return *shared;
}

AppControllerB::AppControllerB() {
    soundNameArrayX.clear();
    soundNameArrayS.clear();
}

int AppControllerB::getMaxOpen() const { return maxImageN; }

bool AppControllerB::NSStringToCX(const std::string& text, char* buffer, size_t size) {
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// ---- [window] ---------------------------------------------------------------------------------

void AppControllerB::awakeFromNib() {
    stopWindFunction = 1;
    if (fsBrowser) {
        fsBrowser->setCellFactory([] { return std::make_unique<FSBrowserCell>(); });
        fsBrowser->numberOfRowsInColumn = [this](platform::Browser& b, int c) {
            return numberOfRowsInColumn(b, c);
        };
        fsBrowser->willDisplayCell = [this](platform::Browser& b, platform::BrowserCell& cell, int r, int c) {
            willDisplayCell(b, cell, r, c);
        };
        fsBrowser->setAction(this, &AppControllerB::browserSingleClick);
        fsBrowser->setDoubleAction(platform::bindAction(this, &AppControllerB::browserDoubleClick));
        fsBrowser->setMaxVisibleColumns(4);
        fsBrowser->setMinColumnWidth(fsBrowser->frame().size.width / 4);
        fsBrowser->setAllowsColumnResizing(true);
        fsBrowser->setSeparatesColumns(true);
        fsBrowser->setAllowsMultipleSelection(true);
        fsBrowser->loadColumnZero();
    }
    showCounts();
    if (progressBar) {
        progressBar->setMaxValue(100);
        progressBarSuperview = progressBar->superview();
        const platform::Rect f = progressBar->frame();
        progressBarOffset = {progressBarSuperview->frame().size.width - f.origin.x, f.origin.y};
        heldProgressBar_ = progressBar->removeFromSuperview();
    }
    if (popupSoundBlock) {
        popupSoundBlock->removeAllItems();
        for (int i = 1; i <= 12; ++i) popupSoundBlock->addItemWithTitle(std::to_string(i));
    }
    if (popupPlaySoundBlock) {
        popupPlaySoundBlock->removeAllItems();
        for (int i = 1; i <= SoundBlockX; ++i) popupPlaySoundBlock->addItemWithTitle(std::to_string(i));
    }
    setSoundBlock(SoundBlockX - 1);
    setPlaySoundBlock(PlaySoundBlockX - 1);
    showTheWindow(window.get());
    stopWindFunction = 0;
}

void AppControllerB::showTheWindow(platform::Window* w) {
    if (!w) return;
    if (!w->isVisible()) w->setFrame(w->frame());
    w->makeKeyAndOrderFront();
}

void AppControllerB::windowWillClose() { browsers().releaseAfterClose(this); }

void AppControllerB::setSoundBlock(int index) {
    SoundBlockX = index + 1;
    if (popupSoundBlock) popupSoundBlock->selectItemAtIndex(index);
    platform::logf("SoundBlockX=%d\n", SoundBlockX);
}

void AppControllerB::setPlaySoundBlock(int index) {
    PlaySoundBlockX = index + 1;
    if (popupPlaySoundBlock) popupPlaySoundBlock->selectItemAtIndex(index);
    platform::logf("PlaySoundBlockX=%d\n", PlaySoundBlockX);
}

void AppControllerB::selectSoundBlock(platform::Control*) {
    if (popupSoundBlock) setSoundBlock(popupSoundBlock->indexOfSelectedItem());
}
void AppControllerB::selectPlaySoundBlock(platform::Control*) {
    if (popupPlaySoundBlock) setPlaySoundBlock(popupPlaySoundBlock->indexOfSelectedItem());
}
void AppControllerB::reloadData(platform::Control*) {
    if (fsBrowser) fsBrowser->loadColumnZero();
}
void AppControllerB::OpenAll(platform::Control*) { setOpenAllX(); }
void AppControllerB::MTextureX(platform::Control*) { setMXTextureX(); }
void AppControllerB::STextureX(platform::Control* s) { setSTextureXX(s ? s->intValue() : 0); }
void AppControllerB::OpenMovieX(platform::Control* s) { setOpenMovieXX(s ? s->intValue() : 0); }
void AppControllerB::OpenSoundX(platform::Control* s) { setOpenSoundXX(s ? s->intValue() : 0); }
void AppControllerB::OpenSoundXZ(platform::Control* s) { setOpenSoundXZX(s ? s->intValue() : 0); }

// ---- [delegate] -------------------------------------------------------------------------------

std::string AppControllerB::pathOfColumn(int column) const {
    return column == 0 || !fsBrowser ? "/" : fsBrowser->pathToColumn(column);
}

FSNodeInfo* AppControllerB::parentNodeOfColumn(int column) {
    if (column == 0) {
        if (!rootNodeInfo) rootNodeInfo = FSNodeInfo::nodeWithParent(nullptr, "/");
        return rootNodeInfo.get();
    }
    auto* cell =
        fsBrowser ? dynamic_cast<FSBrowserCell*>(fsBrowser->selectedCellInColumn(column - 1)) : nullptr;
    return cell ? cell->nodeInfo().get() : nullptr;
}

int AppControllerB::numberOfRowsInColumn(platform::Browser& browser, int column) {
    RowsCount = static_cast<int>(FSNodeInfo(nullptr, pathOfColumn(column)).visibleSubNodes().size());
    platform::logf("RowsCount: %d \n", RowsCount);
    selectedColumnXZ = browser.selectedColumn();
    platform::logf("selectedColumnXZ: %d \n", selectedColumnXZ);
    FSNodeInfo* parent = parentNodeOfColumn(column);
    return parent ? static_cast<int>(parent->subNodes().size()) : 0;
}

void AppControllerB::willDisplayCell(platform::Browser&, platform::BrowserCell& cell, int row, int column) {
    auto* fsCell = dynamic_cast<FSBrowserCell*>(&cell);
    FSNodeInfo* parent = parentNodeOfColumn(column);
    if (!fsCell || !parent || row < 0 || row >= static_cast<int>(parent->subNodes().size())) return;
    fsCell->setNodeInfo(parent->subNodes()[static_cast<size_t>(row)]);
    fsCell->loadCellContents();
}

bool AppControllerB::handOver(const FSNodeInfo& item, size_t at) {
    if (item.absolutePath().size() > kTexturePathMax) {
        platform::NSLog("Media browser: %s is longer than %zu bytes; left out", item.absolutePath().c_str(),
                        kTexturePathMax);
        return false;
    }
    const auto i = static_cast<long>(std::min(at, soundNameArrayX.size()));
    soundNameArrayX.insert(soundNameArrayX.begin() + i, item.absolutePath());
    soundNameArrayS.insert(soundNameArrayS.begin() + i, item.lastPathComponent());
    return true;
}

bool AppControllerB::browserX(int row, int column) {
    auto items = FSNodeInfo(nullptr, pathOfColumn(column)).visibleSubNodes();
    if (row < 0 || row >= static_cast<int>(items.size())) return false;
    return handOver(*items[static_cast<size_t>(row)], static_cast<size_t>(row));
}

int AppControllerB::listChosenFolder() {
    int rows = RowsCount;
    if (rows > static_cast<int>(kTexturePathSlots)) {
        platform::NSLog("Media browser: the folder holds %d items; the first %zu are handed over", rows,
                        kTexturePathSlots);
        rows = static_cast<int>(kTexturePathSlots);
    }
    // Items left out (over-long paths) take no place: the next item takes theirs.
    soundNameArrayX.clear();
    soundNameArrayS.clear();
    int listed = 0;
    const auto items = FSNodeInfo(nullptr, pathOfColumn(selectedColumnXZ + 1)).visibleSubNodes();
    for (int i = 0; i < rows && i < static_cast<int>(items.size()); ++i)
        if (handOver(*items[static_cast<size_t>(i)], static_cast<size_t>(listed))) ++listed;
    LastRowsCount = listed;
    return listed;
}

// ---- [inspector] ------------------------------------------------------------------------------

std::string AppControllerB::attributedInspectorStringForFSNode(const FSNodeInfo& node) {
    const std::string name = node.lastPathComponent(), path = node.absolutePath();
    std::string text = "Name: " + name + "\nLong Name: " + path + "\nType: " + node.fsType() + "\n";
    const bool fits = name.size() <= kInspectedNameMax && path.size() <= kInspectedPathMax;
    if (fits) {
        NSStringToCX(name, outCHARs, sizeof outCHARs);
        outCHAR.store(path);
    } else {
        // A cut path names another file: nothing is handed over for this item.
        platform::NSLog("Media browser: %s is too long to hand over; it cannot be opened", path.c_str());
        outCHARs[0] = '\0';
        outCHAR.store("");
    }
    platform::logf("lastPathComponent: %s\n", outCHARs);
    platform::logf("absolutePath: %s\n", outCHAR.get().c_str());
    return text;
}

void AppControllerB::browserSingleClick(platform::Control*) {
    if (!fsBrowser) return;
    const auto cells = fsBrowser->selectedCells();
    if (cells.size() == 1) {
        auto node = FSNodeInfo::nodeWithParent(nullptr, fsBrowser->path());
        if (nodeInspector) nodeInspector->setStringValue(attributedInspectorStringForFSNode(*node));
        if (nodeIconWell) {
            auto icon = node->iconImageOfSize(128);
            nodeIconWell->setImage(icon ? std::optional<platform::ImageRGBA>(*icon) : std::nullopt);
        }
        return;
    }
    if (nodeInspector) nodeInspector->setStringValue(cells.empty() ? "No Selection" : "Multiple Selection");
    if (nodeIconWell) nodeIconWell->setImage(std::nullopt);
}

void AppControllerB::browserDoubleClick(platform::Control* sender) {
    browserSingleClick(sender);
    if (fsBrowser && mediaBrowserHooks().openWithDefaultApplication)
        mediaBrowserHooks().openWithDefaultApplication(fsBrowser->path());
}

// ---- [opening] --------------------------------------------------------------------------------

bool AppControllerB::openDroppedItem(const std::string& path) {
    if (!fsBrowser) return false;
    const std::filesystem::path target = std::filesystem::path(path).lexically_normal();
    if (!target.is_absolute()) return false;
    std::vector<std::string> parts;
    for (const auto& part : target.relative_path())
        if (!part.empty()) parts.push_back(part.string());
    if (parts.empty()) return false;
    fsBrowser->loadColumnZero();
    for (size_t column = 0; column < parts.size(); ++column) {
        const int col = static_cast<int>(column);
        if (fsBrowser->lastColumn() < col) return false;
        int found = -1;
        for (int row = 0; row < fsBrowser->numberOfRowsInLoadedColumn(col) && found < 0; ++row)
            if (platform::BrowserCell* cell = fsBrowser->loadedCellAtRow(row, col);
                cell && cell->title() == parts[column])
                found = row;
        if (found < 0) {
            platform::NSLog("Media browser: %s is not listed; the drop opens nothing", path.c_str());
            return false;
        }
        fsBrowser->clickRow(found, col);
    }
    setOpenAllX();
    return true;
}

int& AppControllerB::chosenCount() const { return MaxTextureDN == 1 ? maxImageN : maxImageNX; }

void AppControllerB::showCounts() {
    const std::string n = std::to_string(chosenCount());
    if (displayHereMax) displayHereMax->setStringValue(n);
    if (displayHereCurrent) displayHereCurrent->setStringValue(n);
}

void AppControllerB::progressIn() {
    if (heldProgressBar_ && progressBarSuperview) {
        heldProgressBar_->setFrameOrigin(
            {progressBarSuperview->frame().size.width - progressBarOffset.x, progressBarOffset.y});
        progressBarSuperview->addSubview(std::move(heldProgressBar_));
    }
    isWorking = true;
    if (progressBar) {
        progressBar->setNeedsDisplay();
        progressBar->incrementBy(1);
    }
}

void AppControllerB::progressOut() {
    if (progressBar && progressBar->superview()) heldProgressBar_ = progressBar->removeFromSuperview();
    isWorking = false;
}

void AppControllerB::setOpenAllX() {
    progressIn();
    int& count = chosenCount();
    if (MaxField) count = std::min(MaxField->intValue(), 999);
    if (displayHereMax) displayHereMax->setStringValue(std::to_string(count));
    if (CurrentField) count = std::min(CurrentField->intValue(), 999);
    if (displayHereCurrent) displayHereCurrent->setStringValue(std::to_string(count));

    const bool folder = selectDirectory == 1;
    std::string ext;
    bool any = true;
    if (folder) {
        any = listChosenFolder() > 0;
        if (any) ext = extensionOf(soundNameArrayS.front());
    } else {
        ext = extensionOf(outCHARs);
        any = outCHARs[0] != '\0';
    }
    if (!any) {
        // An empty folder (or an item too long to hand over) has nothing to open.
        platform::NSLog("Media browser: nothing to open");
    } else {
        switch (groupOfExtension(ext)) {
            case MediaGroup::Image: folder ? setMXTextureX() : setSTextureXX(0); break;
            case MediaGroup::Sound: folder ? setOpenSoundXZX(0) : setOpenSoundXX(0); break;
            case MediaGroup::Movie:
                if (!folder) setOpenMovieXX(0);
                break;
            case MediaGroup::Data:
                if (!folder) AMSerialPort::sharedAMSerialPort().openOldFileToBuffer();
                break;
            case MediaGroup::None: break;
        }
    }
    showCounts();
    progressOut();
}

void AppControllerB::setMXTextureX() {
    const int n = listChosenFolder();
    for (int i = 0; i < n; ++i)
        NSStringToCX(soundNameArrayX[static_cast<size_t>(i)], outCHARM[i], sizeof outCHARM[i]);
    maxImageN = maxImageNX = LastRowsCount;
    const bool to3D = LoadTextuerF == 1;
    LoadTextuerF = 0;
    if (!to3D) {
        if (!platform::loadNibNamed("AMnewave", *this, "AMnewwave")) return;
        if (mediaBrowserHooks().setNewaveDisplayMode) mediaBrowserHooks().setNewaveDisplayMode(4);
    } else {
        if (!platform::loadNibNamed("AM3DSpectrum", *this)) return;
        if (window) window->close();
    }
    auto load = [&] {
        to3D ? textureInitXAX() : textureInitX();
        for (int i = 0; i < n; ++i) {
            if (progressBar) {
                progressBar->setDoubleValue(0.1);
                progressBar->setNeedsDisplay();
            }
            progressOut();
            to3D ? ImageInitMXAX(i) : ImageInitMX(i);
        }
        to3D ? setRenderAX(0) : setRender(0);
    };
    // The wave-mesh pictures are made in the context every wave-mesh view shares.
    to3D ? load() : AMnewaveGLView::inTextureContext(load);
}

void AppControllerB::setSTextureXX(int) {
    maxImageN = maxImageNX = 1;
    const bool to3D = LoadTextuerF == 1;
    LoadTextuerF = 0;
    if (!to3D) {
        if (!platform::loadNibNamed("AMnewave", *this, "AMnewwave")) return;
        MaxTextureDN = 0;
        if (mediaBrowserHooks().setNewaveDisplayMode) mediaBrowserHooks().setNewaveDisplayMode(4);
        AMnewaveGLView::inTextureContext([] { textureInitReadS(); });
    } else {
        if (!platform::loadNibNamed("AM3DSpectrum", *this)) return;
        if (window) window->close();
        AM3DSpectrumGLView::sharedAM3DSpectrumGLView().setDisplaynX(4);
        textureInitReadSAX();
    }
}

std::vector<int> AppControllerB::rememberRows(int upToColumn) const {
    std::vector<int> rows;
    for (int c = 0; c < std::min(upToColumn, 15) && fsBrowser; ++c)
        rows.push_back(fsBrowser->selectedRowInColumn(c));
    return rows;
}

void AppControllerB::restoreRows(const std::vector<int>& rows, int column) {
    if (!fsBrowser) return;
    // Rows still selected stay: selecting them again would reload the columns right of them.
    for (int c = 0; c < static_cast<int>(rows.size()); ++c)
        if (rows[static_cast<size_t>(c)] >= 0 &&
            fsBrowser->selectedRowInColumn(c) != rows[static_cast<size_t>(c)])
            fsBrowser->selectRow(rows[static_cast<size_t>(c)], c);
    fsBrowser->scrollColumnToVisible(std::max(column, 0));
}

void AppControllerB::setOpenMovieXX(int) {
    const int column = fsBrowser ? fsBrowser->selectedColumn() : 0;
    const auto rows = rememberRows(column);
    platform::loadNibNamed("AMDrawerMovie", *this);
    restoreRows(rows, column);
}

void AppControllerB::setOpenSoundXX(int) {
    const int column = fsBrowser ? fsBrowser->selectedColumn() : 0;
    selectedColumnXZ = column;
    const auto rows = rememberRows(column);
    openFromSFolder = 0;
    openNextSound();
    restoreRows(rows, column);
    openFromSFolder = 0;
}

void AppControllerB::setOpenSoundXZX(int) {
    listChosenFolder();
    const int column = fsBrowser ? fsBrowser->selectedColumn() : 0;
    selectedColumnXZ = column + 1;
    const auto rows = rememberRows(column);
    openFromSFolder = 1;
    openNextSound();
    restoreRows(rows, column);
}

void AppControllerB::openNextSound() {
    // The ten players' interface files load in turn.
    if (openSound < 0 || openSound >= kSoundPlayerSlots) return;
    const SoundPlayerSlot& slot = kSoundPlayerSlotTable[openSound];
    openSound = slot.openSoundWhileLoading;
    platform::logf("openSound=%d\n", openSound);
    platform::loadNibNamed(slot.interface, *this);
}

// ---- [interface] ------------------------------------------------------------------------------

namespace {

// The browser takes one dropped file or folder (as a link to it: nothing is copied).
class DropBrowser final : public platform::Browser, public platform::DraggingDestination {
  public:
    DropBrowser(platform::Rect frame, AppControllerB* controller) : Browser(frame), controller_(controller) {
        registerForDraggedTypes({platform::NSFilenamesPboardType});
    }
    unsigned draggingEntered(const platform::DraggingInfo& info) override {
        const auto names = info.pasteboard ? info.pasteboard->fileNames() : std::nullopt;
        return names && names->size() == 1 ? platform::NSDragOperationLink | platform::NSDragOperationCopy
                                           : platform::NSDragOperationNone;
    }
    bool performDragOperation(const platform::DraggingInfo& info) override {
        const auto names = info.pasteboard ? info.pasteboard->fileNames() : std::nullopt;
        return names && names->size() == 1 && controller_->openDroppedItem(names->front());
    }

  private:
    AppControllerB* controller_;
};

void buildMediaBrowser() {
    using platform::NSMakeRect;
    auto controller = std::make_unique<AppControllerB>();
    AppControllerB* c = controller.get();
    const double w = 760, h = 500;
    c->window = makeToolWindowAtTopLeft(w, h, 40, "Media Browser");
    platform::View& v = c->window->contentView();

    c->fsBrowser = v.add<DropBrowser>(NSMakeRect(12, 200, w - 24, h - 212), c);
    c->fsBrowser->setIdentifier("browser");

    c->nodeIconWell = v.add<platform::ImageView>(NSMakeRect(12, 52, 128, 128));
    c->nodeIconWell->setIdentifier("icon");
    c->nodeInspector = v.add<platform::TextField>(NSMakeRect(150, 100, 330, 80), "No Selection", false);
    c->nodeInspector->setIdentifier("inspector");
    c->nodeInspector->setBordered(false);
    c->nodeInspector->setDrawsBackground(false);

    // Texture counts.
    v.addSubview(platform::TextField::label(NSMakeRect(494, 160, 70, 20), "Textures"));
    c->MaxField = v.add<platform::TextField>(NSMakeRect(566, 158, 50, 22), "1");
    c->MaxField->setIdentifier("max");
    c->MaxField->setAction(c, &AppControllerB::ImageNTextFieldAction);
    c->displayHereMax = v.add<platform::TextField>(NSMakeRect(622, 160, 40, 20), "", false);
    c->displayHereMax->setIdentifier("maxShown");
    v.addSubview(platform::TextField::label(NSMakeRect(494, 132, 70, 20), "Current"));
    c->CurrentField = v.add<platform::TextField>(NSMakeRect(566, 130, 50, 22), "1");
    c->CurrentField->setIdentifier("current");
    c->CurrentField->setAction(c, &AppControllerB::ImageNTextFieldAction);
    c->displayHereCurrent = v.add<platform::TextField>(NSMakeRect(622, 132, 40, 20), "", false);
    c->displayHereCurrent->setIdentifier("currentShown");

    // Sound-player blocks.
    v.addSubview(platform::TextField::label(NSMakeRect(494, 100, 70, 20), "Blocks"));
    c->popupSoundBlock = v.add<platform::PopUpButton>(NSMakeRect(566, 98, 60, 22));
    c->popupSoundBlock->setIdentifier("blocks");
    c->popupSoundBlock->setAction(c, &AppControllerB::selectSoundBlock);
    v.addSubview(platform::TextField::label(NSMakeRect(634, 100, 50, 20), "Play"));
    c->popupPlaySoundBlock = v.add<platform::PopUpButton>(NSMakeRect(684, 98, 60, 22));
    c->popupPlaySoundBlock->setIdentifier("playBlock");
    c->popupPlaySoundBlock->setAction(c, &AppControllerB::selectPlaySoundBlock);

    // Open buttons.
    struct ButtonRow {
        const char* title;
        void (AppControllerB::*action)(platform::Control*);
        platform::Button* AppControllerB::*outlet;
    };
    static constexpr ButtonRow kButtons[] = {
        {"Open", &AppControllerB::OpenAll, &AppControllerB::setOpenAll},
        {"Textures", &AppControllerB::MTextureX, &AppControllerB::setMTextureX},
        {"Texture", &AppControllerB::STextureX, &AppControllerB::setSTextureX},
        {"Movie", &AppControllerB::OpenMovieX, &AppControllerB::setOpenMovieX},
        {"Sound", &AppControllerB::OpenSoundX, &AppControllerB::setOpenSoundX},
        {"Sounds", &AppControllerB::OpenSoundXZ, &AppControllerB::setOpenSoundXZ},
    };
    double x = w - 12;
    for (auto it = std::rbegin(kButtons); it != std::rend(kButtons); ++it) {
        x -= 92;
        auto* b = v.add<platform::Button>(NSMakeRect(x, 12, 88, 28), it->title);
        b->setIdentifier(it->title);
        b->setAction(c, it->action);
        c->*(it->outlet) = b;
    }
    auto* reload = v.add<platform::Button>(NSMakeRect(12, 12, 88, 28), "Reload");
    reload->setIdentifier("Reload");
    reload->setAction(c, &AppControllerB::reloadData);

    c->progressBar = v.add<platform::ProgressIndicator>(NSMakeRect(150, 60, 330, 16));
    c->progressBar->setIdentifier("progress");

    c->window->willClose = [c](platform::Window&) { c->windowWillClose(); };
    browsers().add(std::move(controller));
    c->awakeFromNib();
}

}  // namespace

void registerMediaBrowserInterfaces() {
    platform::InterfaceRegistry::shared().add("MainMenuB", buildMediaBrowser);
    platform::InterfaceRegistry::shared().add("MainMenuC", buildMediaBrowser);
}

std::vector<AppControllerB*> openMediaBrowsers() { return browsers().list(); }
