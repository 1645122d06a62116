// Xelo4GraphicView: the edit, arrange and grid commands, their menu validation, the
// pasteboards (general, "ufo"), the whole-note copy for the clipboard viewer, images from
// pasteboards and files, and drops.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop/document/document.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/Xelo4Image.h"
#include "desktop/editor/editor_hooks.h"
#include "desktop/editor/Xelo4RenderingView.h"
#include "desktop/editor/globals.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"

namespace {

// The image file types the image class reads, by extension.
bool isImageFileType(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr const char* kTypes[] = {".png", ".jpg", ".jpeg", ".tif", ".tiff"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return ext == t; });
}

PicturePtr pictureFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePicture(platform::Data(std::move(bytes)));
}

PicturePtr pictureFromPasteboard(const platform::Pasteboard& board) {
    for (const char* type : platform::kImagePboardTypes)
        if (auto data = board.dataForType(type))
            if (PicturePtr picture = decodePicture(*data)) return picture;
    return nullptr;
}

}  // namespace

// ---- selection commands ------------------------------------------------------------------------

void Xelo4GraphicView::changeColor(const platform::Color& color) {
    if (selection_.empty()) return;
    UndoGroup group(*this);
    for (const auto& g : selection_) {
        g->setFillColor(color);
        g->setDrawsFill(true);
    }
    setActionName("Set Fill Color");
}

void Xelo4GraphicView::selectAllX() {
    UndoGroup group(*this);
    performWithEachObject(graphics(), [this](const Xelo4GraphicPtr& g) { selectGraphic(g); });
}

void Xelo4GraphicView::deselectAll(platform::Control*) {
    UndoGroup group(*this);
    clearSelection();
}

void Xelo4GraphicView::deleteSelection(platform::Control*) {
    UndoGroup group(*this);
    if (document_)
        for (const auto& g : std::vector<Xelo4GraphicPtr>(selection_)) document_->removeGraphic(g);
    setActionName("Delete");
}

void Xelo4GraphicView::bringToFront(platform::Control*) {
    const auto ordered = orderedSelectedGraphics();
    if (ordered.empty() || !document_) return;
    UndoGroup group(*this);
    for (size_t k = ordered.size(); k-- > 0;) document_->moveGraphic(ordered[k], 0);
    setActionName("Bring To Front");
}

void Xelo4GraphicView::sendToBack(platform::Control*) {
    const auto ordered = orderedSelectedGraphics();
    if (ordered.empty() || !document_) return;
    UndoGroup group(*this);
    const size_t n = document_->graphics().size();
    for (const auto& g : ordered) document_->moveGraphic(g, n);
    setActionName("Send To Back");
}

// Every selected graphic but the first lines up with the first (in selection order) where
// the compared value differs; the name is set even when nothing moved.
void Xelo4GraphicView::align(const char* undoName, double (*value)(const GraphicRect&),
                             GraphicRect (*place)(const GraphicRect& reference, const GraphicRect& g)) {
    if (selection_.size() < 2) return;
    UndoGroup group(*this);
    const GraphicRect r = selection_.front()->bounds();
    for (size_t k = 1; k < selection_.size(); ++k) {
        const GraphicRect b = selection_[k]->bounds();
        if (value(b) != value(r)) selection_[k]->setBounds(place(r, b));
    }
    setActionName(undoName);
}

void Xelo4GraphicView::alignLeftEdges(platform::Control*) {
    align(
        "Align Left Edges", [](const GraphicRect& b) { return b.x; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{r.x, b.y, b.width, b.height};
        });
}
void Xelo4GraphicView::alignRightEdges(platform::Control*) {
    align(
        "Align Right Edges", [](const GraphicRect& b) { return b.x + b.width; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{r.x + r.width - b.width, b.y, b.width, b.height};
        });
}
void Xelo4GraphicView::alignTopEdges(platform::Control*) {
    align(
        "Align Top Edges", [](const GraphicRect& b) { return b.y; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{b.x, r.y, b.width, b.height};
        });
}
void Xelo4GraphicView::alignBottomEdges(platform::Control*) {
    align(
        "Align Bottom Edges", [](const GraphicRect& b) { return b.y + b.height; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{b.x, r.y + r.height - b.height, b.width, b.height};
        });
}
void Xelo4GraphicView::alignHorizontalCenters(platform::Control*) {
    align(
        "Align Horizontal Centers", [](const GraphicRect& b) { return b.x + b.width / 2; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{r.x + r.width / 2 - b.width / 2, b.y, b.width, b.height};
        });
}
void Xelo4GraphicView::alignVerticalCenters(platform::Control*) {
    align(
        "Align Vertical Centers", [](const GraphicRect& b) { return b.y + b.height / 2; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{b.x, r.y + r.height / 2 - b.height / 2, b.width, b.height};
        });
}
void Xelo4GraphicView::makeSameWidth(platform::Control*) {
    align(
        "Make Same Width", [](const GraphicRect& b) { return b.width; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{b.x, b.y, r.width, b.height};
        });
}
void Xelo4GraphicView::makeSameHeight(platform::Control*) {
    align(
        "Make Same Height", [](const GraphicRect& b) { return b.height; },
        [](const GraphicRect& r, const GraphicRect& b) {
            return GraphicRect{b.x, b.y, b.width, r.height};
        });
}

void Xelo4GraphicView::makeNaturalSize(platform::Control*) {
    UndoGroup group(*this);
    for (const auto& g : selection_) g->makeNaturalSize();
    setActionName("Make Natural Size");
}

void Xelo4GraphicView::gridSelectedGraphicsAction(platform::Control*) {
    if (selection_.empty()) return;
    UndoGroup group(*this);
    const double s = gridSpacing_;
    auto snap = [s](double v) { return std::floor(v / s + 0.5) * s; };
    for (const auto& g : selection_) {
        const GraphicRect b = g->bounds();
        const double x1 = snap(b.x), y1 = snap(b.y), x2 = snap(b.x + b.width), y2 = snap(b.y + b.height);
        g->setBounds({x1, y1, x2 - x1, y2 - y1});
    }
    setActionName("Grid Selected Graphics");
}

// ---- pasteboards --------------------------------------------------------------------------------

platform::Pasteboard& Xelo4GraphicView::pasteboard() const {
    return pasteboardName_.empty() ? platform::Pasteboard::generalPasteboard()
                                   : platform::Pasteboard::pasteboardWithName(pasteboardName_);
}

void Xelo4GraphicView::copyTo(platform::Pasteboard& board) {
    const auto ordered = orderedSelectedGraphics();
    if (ordered.empty() || !document_) return;
    const std::vector<GraphicPtr> list(ordered.begin(), ordered.end());
    copyModeA = 1;
    board.declareTypes({Xelo4DrawDocumentType, platform::NSTIFFPboardType, platform::NSPDFPboardType});
    board.setData(document_->drawDocumentDataForGraphics(list), Xelo4DrawDocumentType);
    if (auto tiff = document_->TIFFRepresentationForGraphics(list, nullptr))
        board.setData(*tiff, platform::NSTIFFPboardType);
    board.setData(document_->PDFRepresentationForGraphics(list), platform::NSPDFPboardType);
    pasteboardChangeCount_ = board.changeCount();
    pasteCascadeNumber_ = 1;
    pasteCascadeDelta_ = {Xelo4DefaultPasteCascadeDelta, Xelo4DefaultPasteCascadeDelta};
    copyModeA = 0;
}

void Xelo4GraphicView::copy(platform::Control*) { copyTo(platform::Pasteboard::generalPasteboard()); }
void Xelo4GraphicView::copyX() { copyTo(platform::Pasteboard::pasteboardWithName(kUfoPasteboardName)); }

void Xelo4GraphicView::cut(platform::Control* sender) {
    UndoGroup group(*this);
    platform::logf("cut\n");
    copy(sender);
    deleteSelection(sender);
    setActionName("Cut");
}

void Xelo4GraphicView::cutX(platform::Control* sender) {
    UndoGroup group(*this);
    platform::logf("cut\n");
    copyX();
    deleteSelection(sender);
    setActionName("Cut");
}

void Xelo4GraphicView::cutX2(platform::Control* sender) {
    UndoGroup group(*this);
    platform::logf("cut\n");
    deleteSelection(sender);
    setActionName("Cut");
}

bool Xelo4GraphicView::pasteDrawing(platform::Pasteboard& board, bool inPlace) {
    const platform::Point defaultDelta =
        inPlace ? platform::Point{0, 0}
                : platform::Point{Xelo4DefaultPasteCascadeDelta, Xelo4DefaultPasteCascadeDelta};
    DocumentError error;
    auto data = board.dataForType(Xelo4DrawDocumentType);
    auto dictionary = data ? drawDocumentDictionaryFromData(*data, &error) : std::nullopt;
    if (!dictionary) {
        if (!inPlace) {
            platform::logText(error.localizedDescription + "\n");
            platform::Alert alert;
            alert.messageText = error.localizedDescription;
            alert.informativeText = error.localizedFailureReason;
            alert.beginSheetModalForWindow(window(), {});
        }
        return false;
    }
    const auto list = Xelo4DrawDocument::graphicsFromDrawDocumentDictionary(*dictionary);
    if (board.changeCount() != pasteboardChangeCount_) {
        pasteboardChangeCount_ = board.changeCount();
        pasteCascadeNumber_ = 0;
        pasteCascadeDelta_ = defaultDelta;
    }
    if (list.empty() || !document_) return false;
    const platform::Point saved = inPlace ? platform::Point{0, 0} : pasteCascadeDelta_;
    clearSelection();
    for (size_t k = list.size(); k-- > 0;) {
        auto g = std::dynamic_pointer_cast<Xelo4Graphic>(list[k]);
        if (!g) continue;
        if (pasteCascadeNumber_ > 0 && (saved.x != 0 || saved.y != 0))
            g->moveBy(saved.x * pasteCascadeNumber_, saved.y * pasteCascadeNumber_);
        document_->insertGraphic(g, 0);
        selectGraphic(g);
    }
    pasteCascadeNumber_ += 1;
    pasteCascadeDelta_ = saved;
    setActionName("Paste");
    return true;
}

void Xelo4GraphicView::paste(platform::Control*) {
    UndoGroup group(*this);
    platform::Pasteboard& board = platform::Pasteboard::generalPasteboard();
    const std::string type =
        board.availableTypeFromArray({Xelo4DrawDocumentType, platform::NSFilenamesPboardType});
    if (type == Xelo4DrawDocumentType) {
        pasteDrawing(board, false);
        return;
    }
    bool made = false;
    if (type == platform::NSFilenamesPboardType) {
        auto names = board.fileNames();
        if (names && names->size() == 1) made = makeNewImageFromContentsOfFile(names->front(), {50, 250});
    } else {
        made = makeNewImageFromPasteboard(board, {50, 250});
    }
    if (made) setActionName("Paste");
}

void Xelo4GraphicView::pasteX() {
    UndoGroup group(*this);
    pasteDrawing(platform::Pasteboard::pasteboardWithName(kUfoPasteboardName), true);
}

void Xelo4GraphicView::pasteImage() {
    UndoGroup group(*this);
    makeNewImageFromPasteboard(platform::Pasteboard::generalPasteboard(), {50, 250});
}

void Xelo4GraphicView::copyBrainData() {
    if (readyForCopy == 0 || !document_) return;
    platform::logf("copyBrainData\n");
    platform::Pasteboard& board = platform::Pasteboard::generalPasteboard();
    board.declareTypes({Xelo4DrawDocumentType});
    board.setData(document_->drawDocumentDataForGraphicsX(), Xelo4DrawDocumentType);
    pasteboardChangeCount_ = board.changeCount();
    pasteCascadeNumber_ = 1;
    pasteCascadeDelta_ = {Xelo4DefaultPasteCascadeDelta, Xelo4DefaultPasteCascadeDelta};
}

void Xelo4GraphicView::closeForReLoad() { readyForCopy = 1; }

void Xelo4GraphicView::selectAllCutBrainNoteQ() {
    UndoGroup group(*this);
    selectAllX();
    cutX(nullptr);
}

void Xelo4GraphicView::selectAllCutBrainNote2Q() {
    UndoGroup group(*this);
    selectAllX();
    cutX2(nullptr);
}

void Xelo4GraphicView::pasteBrainNoteQ() {
    UndoGroup group(*this);
    pasteX();
    clearSelection();
}

// ---- images and drops ---------------------------------------------------------------------------

bool Xelo4GraphicView::insertImage(PicturePtr picture, const GraphicRect& bounds) {
    if (!picture || !document_) return false;
    auto image = std::make_shared<Xelo4Image>();
    image->setBounds(bounds);
    image->setImage(picture);
    document_->insertGraphic(image, 0);
    clearSelection();
    selectGraphic(image);
    return true;
}

bool Xelo4GraphicView::makeNewImageFromPasteboard(platform::Pasteboard& board, platform::Point point) {
    PicturePtr picture = pictureFromPasteboard(board);
    if (!picture) return false;
    return insertImage(picture, {point.x, point.y - picture->height(), picture->width(), picture->height()});
}

bool Xelo4GraphicView::makeNewImageFromContentsOfFile(const std::string& path, platform::Point point) {
    if (!isImageFileType(path)) return false;
    PicturePtr picture = pictureFromFile(path);
    if (!picture) return false;
    return insertImage(picture, {point.x, point.y, picture->width(), picture->height()});
}

unsigned Xelo4GraphicView::dragOperationForDraggingInfo(const platform::DraggingInfo& info) const {
    if (!info.pasteboard) return platform::NSDragOperationNone;
    const platform::Pasteboard& board = *info.pasteboard;
    const std::string type =
        board.availableTypeFromArray({platform::NSColorPboardType, platform::NSFilenamesPboardType});
    const platform::Point p = const_cast<Xelo4GraphicView*>(this)->convertFromWindow(info.location);
    if (type == platform::NSColorPboardType && graphicUnderPoint(p)) return platform::NSDragOperationGeneric;
    if (type == platform::NSFilenamesPboardType) return platform::NSDragOperationCopy;
    return board.offersImage() ? platform::NSDragOperationCopy : platform::NSDragOperationNone;
}

void Xelo4GraphicView::concludeDragOperation(const platform::DraggingInfo& info) {
    if (!info.pasteboard) return;
    // Documents open on their own; this view may be gone afterwards.
    if (info.pasteboard->availableTypeFromArray({platform::NSColorPboardType, platform::NSFilenamesPboardType}) ==
        platform::NSFilenamesPboardType)
        if (auto names = info.pasteboard->fileNames(); names && editorHooks().openDocumentFiles &&
                                                        editorHooks().openDocumentFiles(*names))
            return;
    UndoGroup group(*this);
    platform::Pasteboard& board = *info.pasteboard;
    const std::string type =
        board.availableTypeFromArray({platform::NSColorPboardType, platform::NSFilenamesPboardType});
    const platform::Point p = convertFromWindow(info.location);
    const platform::Point q = convertFromWindow(info.imageLocation);
    if (type == platform::NSColorPboardType) {
        if (Xelo4GraphicPtr g = graphicUnderPoint(p)) {
            if (auto color = board.color()) {
                color->alpha = 1.0;
                g->setFillColor(*color);
                setActionName("Set Fill Color");
            }
        }
    } else if (type == platform::NSFilenamesPboardType) {
        auto names = board.fileNames();
        if (names && names->size() == 1) makeNewImageFromContentsOfFile(names->front(), p);
    } else {
        makeNewImageFromPasteboard(board, q);
    }
}

// ---- menu validation and command names ------------------------------------------------------------

bool Xelo4GraphicView::validateMenuItem(platform::MenuItem& item) const {
    const std::string& action = item.identifier();
    if (action == "snapsToGridMenuAction:") {
        item.setState(snapsToGrid_ ? platform::NSOnState : platform::NSOffState);
        return true;
    }
    if (action == "showsGridMenuAction:") {
        item.setState(showsGrid_ ? platform::NSOnState : platform::NSOffState);
        return true;
    }
    if (action == "makeNaturalSize:")
        return std::any_of(selection_.begin(), selection_.end(),
                           [](const auto& g) { return g->hasNaturalSize(); });
    static constexpr std::string_view kNeedSelection[] = {
        "gridSelectedGraphicsAction:", "delete:", "bringToFront:", "sendToBack:", "cut:", "copy:"};
    if (std::find(std::begin(kNeedSelection), std::end(kNeedSelection), action) != std::end(kNeedSelection))
        return !selection_.empty();
    static constexpr std::string_view kNeedTwo[] = {
        "alignLeftEdges:",         "alignRightEdges:",      "alignTopEdges:", "alignBottomEdges:",
        "alignHorizontalCenters:", "alignVerticalCenters:", "makeSameWidth:", "makeSameHeight:"};
    if (std::find(std::begin(kNeedTwo), std::end(kNeedTwo), action) != std::end(kNeedTwo))
        return selection_.size() >= 2;
    return true;
}

bool Xelo4GraphicView::performCommand(std::string_view action, platform::Control* sender) {
    using Command = void (Xelo4GraphicView::*)(platform::Control*);
    static constexpr std::pair<std::string_view, Command> kCommands[] = {
        {"selectAll:", &Xelo4GraphicView::selectAll},
        {"deselectAll:", &Xelo4GraphicView::deselectAll},
        {"delete:", &Xelo4GraphicView::deleteSelection},
        {"bringToFront:", &Xelo4GraphicView::bringToFront},
        {"sendToBack:", &Xelo4GraphicView::sendToBack},
        {"alignLeftEdges:", &Xelo4GraphicView::alignLeftEdges},
        {"alignRightEdges:", &Xelo4GraphicView::alignRightEdges},
        {"alignTopEdges:", &Xelo4GraphicView::alignTopEdges},
        {"alignBottomEdges:", &Xelo4GraphicView::alignBottomEdges},
        {"alignHorizontalCenters:", &Xelo4GraphicView::alignHorizontalCenters},
        {"alignVerticalCenters:", &Xelo4GraphicView::alignVerticalCenters},
        {"makeSameWidth:", &Xelo4GraphicView::makeSameWidth},
        {"makeSameHeight:", &Xelo4GraphicView::makeSameHeight},
        {"makeNaturalSize:", &Xelo4GraphicView::makeNaturalSize},
        {"gridSelectedGraphicsAction:", &Xelo4GraphicView::gridSelectedGraphicsAction},
        {"copy:", &Xelo4GraphicView::copy},
        {"cut:", &Xelo4GraphicView::cut},
        {"paste:", &Xelo4GraphicView::paste},
        {"snapsToGridMenuAction:", &Xelo4GraphicView::snapsToGridMenuAction},
        {"showsGridMenuAction:", &Xelo4GraphicView::showsGridMenuAction},
        {"toggleRuler:", &Xelo4GraphicView::toggleRuler},
    };
    for (const auto& [name, command] : kCommands)
        if (name == action) {
            (this->*command)(sender);
            return true;
        }
    return false;
}
