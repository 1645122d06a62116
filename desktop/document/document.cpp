// Xelo4DrawDocument: class frame, drawing with undo, save entry, PDF and TIFF, conversions.
#include "desktop/document/document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/drawing_export.h"
#include "platform/script/applescript.h"

namespace {
std::string& portPreferenceName() {
    static std::string name = kPortPreferenceFileName;
    return name;
}
std::string& allPreferencesName() {
    static std::string name = kAllPreferencesFileName;
    return name;
}
}  // namespace

const std::string& portPreferenceFileName() { return portPreferenceName(); }
const std::string& allPreferencesFileName() { return allPreferencesName(); }
void setPreferenceFileNames(std::string portFile, std::string allFile) {
    portPreferenceName() = std::move(portFile);
    allPreferencesName() = std::move(allFile);
}

// ---- class frame --------------------------------------------------------------------------

Xelo4DrawDocument::~Xelo4DrawDocument() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

Xelo4DrawDocument& Xelo4DrawDocument::sharedXelo4DrawDocument() {
    static Xelo4DrawDocument* shared = new Xelo4DrawDocument();  // kept for the life of the process
    return *shared;
}

void setRecordBufferLength(int samples) {
    int n = std::clamp(samples, 0, MAXbuffer);
    if (n != maxploop.load()) AMSerialPort::sharedAMSerialPort().initMalloc(n);
}

// ---- drawing ------------------------------------------------------------------------------

void Xelo4DrawDocument::insertGraphic(const GraphicPtr& graphic, size_t index) {
    if (!graphic) return;
    index = std::min(index, graphics_.size());
    undo_.registerUndo([this, index] { removeGraphicAtIndex(index); });
    graphics_.insert(graphics_.begin() + static_cast<std::ptrdiff_t>(index), graphic);
    graphic->setDocument(this);
    invalidateGraphic(graphic);
}

void Xelo4DrawDocument::removeGraphicAtIndex(size_t index) {
    if (index >= graphics_.size()) return;
    GraphicPtr graphic = graphics_[index];
    graphics_.erase(graphics_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidateGraphic(graphic);
    undo_.registerUndo([this, graphic, index] { insertGraphic(graphic, index); });
}

void Xelo4DrawDocument::removeGraphic(const GraphicPtr& graphic) {
    auto it = std::find(graphics_.begin(), graphics_.end(), graphic);
    if (it != graphics_.end()) removeGraphicAtIndex(static_cast<size_t>(it - graphics_.begin()));
}

void Xelo4DrawDocument::moveGraphic(const GraphicPtr& graphic, size_t index) {
    auto it = std::find(graphics_.begin(), graphics_.end(), graphic);
    if (it == graphics_.end()) return;
    size_t current = static_cast<size_t>(it - graphics_.begin());
    if (current == index) return;
    size_t back = current > index ? current + 1 : current;
    undo_.registerUndo([this, graphic, back] { moveGraphic(graphic, back); });
    if (current < index) --index;
    GraphicPtr keep = graphic;
    graphics_.erase(it);
    index = std::min(index, graphics_.size());
    graphics_.insert(graphics_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    invalidateGraphic(keep);
}

void Xelo4DrawDocument::setGraphics(const Graphics& graphics) {
    Graphics incoming = graphics;  // the caller may hand in our own array
    undo_.beginUndoGrouping();
    for (size_t k = graphics_.size(); k-- > 0;) removeGraphicAtIndex(k);
    for (size_t k = incoming.size(); k-- > 0;) insertGraphic(incoming[k], 0);
    undo_.endUndoGrouping();
}

void Xelo4DrawDocument::invalidateGraphic(const GraphicPtr& graphic) {
    for (auto& controller : windowControllers_)
        if (controller.invalidateGraphic) controller.invalidateGraphic(graphic);
}

void Xelo4DrawDocument::updateChangeCount(int kind) {
    constexpr int kChangeCleared = 2;
    if (kind == kChangeCleared) {
        undo_.removeAllActions();
        markSaved();
    }
}

int Xelo4DrawDocument::appropriateWindowForDocModalOperations() const {
    for (const auto& controller : windowControllers_)
        if (controller.hasWindow) return controller.windowNumber;
    return -1;
}

void Xelo4DrawDocument::setPrintInfo(const PrintInfo& info) {
    printInfo_ = info;
    for (auto& controller : windowControllers_)
        if (controller.setUpGraphicView) controller.setUpGraphicView();
}

std::pair<double, double> Xelo4DrawDocument::documentSize() const {
    return {printInfo_.paperWidth - (printInfo_.leftMargin + printInfo_.rightMargin),
            printInfo_.paperHeight - (printInfo_.topMargin + printInfo_.bottomMargin)};
}

GraphicRect Xelo4DrawDocument::boundsForGraphics(const Graphics& graphics) {
    GraphicRect r;
    for (size_t k = 0; k < graphics.size(); ++k)
        r = k == 0 ? graphics[k]->bounds() : unionRect(r, graphics[k]->bounds());
    return r;
}

GraphicRect Xelo4DrawDocument::drawingBoundsForGraphics(const Graphics& graphics) {
    GraphicRect r;
    for (size_t k = 0; k < graphics.size(); ++k)
        r = k == 0 ? graphics[k]->drawingBounds() : unionRect(r, graphics[k]->drawingBounds());
    return r;
}

// ---- PDF and TIFF -------------------------------------------------------------------------
// The editor's painter draws the graphics; a document used without it gives the empty page or
// image of the drawing bounds.

platform::Data Xelo4DrawDocument::PDFRepresentationForGraphics(const Graphics& graphics) const {
    GraphicRect r = drawingBoundsForGraphics(graphics);
    const GraphicsPainter& paint = graphicsPainter();
    if (!paint || r.isEmpty()) return platform::pdfOfPage(std::max(0.0, r.width), std::max(0.0, r.height));
    auto canvas = platform::Canvas2D::pdfInMemory(r.width, r.height, platform::Origin::TopLeft);
    canvas->translate(-r.x, -r.y);
    paint(*canvas, graphics, r, true);
    return canvas->finishPDF();
}

std::optional<platform::Data> Xelo4DrawDocument::TIFFRepresentationForGraphics(const Graphics& graphics,
                                                                               DocumentError* error) const {
    GraphicRect r = drawingBoundsForGraphics(graphics);
    if (r.isEmpty()) {
        if (error) *error = emptyTiffError();
        return std::nullopt;
    }
    constexpr double kLargestSide = 16384;  // an image beyond this is no drawing of ours
    int width = static_cast<int>(std::min(std::ceil(r.width), kLargestSide));
    int height = static_cast<int>(std::min(std::ceil(r.height), kLargestSide));
    platform::Canvas2D canvas(width, height, platform::Origin::TopLeft);
    if (const GraphicsPainter& paint = graphicsPainter()) {
        canvas.translate(-r.x, -r.y);
        paint(canvas, graphics, r, false);
    }
    platform::ImageRGBA image = canvas.image();
    auto tiff = platform::tiffOfImage(image.width, image.height, image.pixels);
    if (!tiff && error) *error = emptyTiffError();
    return tiff;
}

// ---- save entry ---------------------------------------------------------------------------

void Xelo4DrawDocument::SetSaveAsPreference() { SaveAsPreferenceX = 1; }

std::optional<platform::Data> Xelo4DrawDocument::dataOfType(std::string_view typeName, DocumentError* error) {
    auto& hooks = documentHooks();
    keptPloop_ = ploop;
    Graphics drawing = savedDrawing();
    hooks.StartToSave(1);
    std::optional<platform::Data> data;
    if (typeName == NSPDFPboardType) {
        data = PDFRepresentationForGraphics(drawing);
    } else if (typeName == NSTIFFPboardType) {
        data = TIFFRepresentationForGraphics(drawing, error);
    } else if (typeName == Xelo4refType) {
        SaveAsPreferenceX = 1;
        data = drawDocumentDataForGraphics(drawing);
    } else if (typeName == Xelo4DrawDocumentType) {
        SaveAsPreferenceX = 0;
        data = drawDocumentDataForGraphics(drawing);
    } else {
        platform::NSLog("Invalid parameter not satisfying: %s",
                        "[typeName isEqualToString:Xelo4DrawDocumentType]");
        if (error) *error = fileError("The document type is not known.", std::string(typeName));
    }
    hooks.StartToSave(0);
    return data;
}

bool Xelo4DrawDocument::saveToFile(const std::string& path, std::string_view typeName, DocumentError* error) {
    bool clearRequested = setBufferZeroNewBrainNoteAction == 1;
    std::string why;
    if (typeName == Xelo4DrawDocumentType || typeName == Xelo4refType) {
        why = streamDocumentToFile(path, typeName);
    } else {
        auto data = dataOfType(typeName, error);
        if (!data) {
            setBufferZeroNewBrainNoteAction = 0;
            return false;
        }
        why = platform::writeFileAtomically(path, *data);
    }
    if (!why.empty()) {
        platform::NSLog("Could not save %s: %s", path.c_str(), why.c_str());
        if (error) *error = fileError("The document could not be saved.", why);
        // The recording stays in memory: nothing is cleared when the file is not on disk.
        setBufferZeroNewBrainNoteAction = 0;
        return false;
    }
    markSaved();
    if (clearRequested) clearAndNewBrainNote();
    return true;
}

// The bytes dataOfType gives for a brain note or reference, written as they are made: the
// text goes out a megabyte at a time and each channel is taken only when its turn comes.
std::string Xelo4DrawDocument::streamDocumentToFile(const std::string& path, std::string_view typeName) {
    auto& hooks = documentHooks();
    keptPloop_ = ploop;
    Graphics drawing = savedDrawing();
    hooks.StartToSave(1);
    SaveAsPreferenceX = typeName == Xelo4refType ? 1 : 0;
    platform::PlistLaterValues later;
    platform::PlistValue dictionary = drawDocumentDictionaryForGraphics(drawing, &later);
    platform::AtomicFileWriter file(path);
    platform::writePlist(dictionary, later,
                         [&file](std::string_view piece) { return file.write(piece.data(), piece.size()); });
    std::string why = file.commit();
    hooks.StartToSave(0);
    return why;
}

void Xelo4DrawDocument::clearAndNewBrainNote() {
    auto& hooks = documentHooks();
    if (hooks.showWarning() == 1) {
        position::moveTo(0);
        AMSerialPort::sharedAMSerialPort().recCleare();
        position::moveTo(keptPloop_);
    }
    hooks.setGotoBeginning(1);
    position::moveTo(0);
    hooks.SimpleRunAppleScript(platform::tellSelf(
        "set myName to name of the first document\ntry\nclose document myName\nend try", 2));
    hooks.SimpleRunAppleScript(platform::tellSelf("make new document at the end of documents"));
    hooks.setMaxTime();
    hooks.setCalendarDate();
    setBufferZeroNewBrainNoteAction = 0;
}

bool Xelo4DrawDocument::openFile(const std::string& path, std::string_view, DocumentError* error) {
    // The recording's blocks (an older note's arrays of samples) stay in the file until the
    // buffers are ready for them, and are then decoded straight into place.
    platform::PlistFile file;
    if (!file.open(path)) {
        if (error) *error = fileError("The document could not be opened.", path);
        return false;
    }
    platform::PlistDataLeftInFile left;
    startToOpenData = 1;
    auto isChannel = [](std::string_view key) {
        return std::find(std::begin(Xelo4dataCHInfoKeys), std::end(Xelo4dataCHInfoKeys), key) !=
               std::end(Xelo4dataCHInfoKeys);
    };
    // A large note takes a moment: a panel shows how far the read has come, and the screen
    // answers meanwhile. Counting the text is the first half, taking the channels the second.
    platform::ProgressPanel progress("Opening " + std::filesystem::path(path).filename().string());
    auto parsed = file.parse(isChannel, &left, nullptr, [&progress](double passed) { progress.report(passed / 2); });
    if (!parsed || !parsed->isDictionary()) {
        startToOpenData = 0;
        if (error) *error = documentUnreadableError();
        return false;
    }
    size_t taken = 0;
    ChannelBlocks blocks = [&](std::string_view key) -> std::optional<ChannelBlock> {
        auto it = left.find(key);
        if (it == left.end()) return std::nullopt;
        const platform::PlistDataInFile& where = it->second;
        return ChannelBlock{static_cast<size_t>(where.length),
                            [&file, &where](uint8_t* into, size_t n) { return file.readData(where, into, n); },
                            [&progress, &taken, &left] {
                                progress.report(0.5 + 0.5 * static_cast<double>(++taken) / left.size());
                            },
                            [&file, &where](size_t n, const platform::PlistElementRun& each) {
                                return file.readArrayElements(where, n, each);
                            }};
    };
    if (!readDictionary(std::move(*parsed), blocks, error)) return false;
    markSaved();
    return true;
}

// ---- conversions and scripted windows -----------------------------------------------------

std::string Xelo4DrawDocument::outputNSStringFromC(const char* text) {
    constexpr size_t kLongest = 511;
    if (!text) return {};
    return std::string(text, strnlen(text, kLongest));
}

void Xelo4DrawDocument::printNSString(const char* label, const std::string& text) {
    platform::logf("%s = %s\n", label ? label : "", text.c_str());
}

void Xelo4DrawDocument::timeConvert(int n) {
    int speed = std::max(1, SampleSpeed.load());
    int s = n / speed;
    int ms = static_cast<int>((static_cast<long long>(n) - static_cast<long long>(speed) * s) * 1000 / speed);
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", s / 3600, (s % 3600) / 60, s % 60, ms);
    RecordingFiledataTimelengthOpenTextStr = text;
}

void Xelo4DrawDocument::doWindowSetup() {
    if (windowSetupActive != 4 && windowSetupActive != 8 && windowSetupActive != 12) return;
    WindowFrame frame{setXPositionX, setYPositionX, std::max(setWidthX, 50.0f), std::max(setHeightX, 50.0f)};
    static constexpr WindowKind kKinds[] = {WindowKind::Rawwave, WindowKind::Bargraph, WindowKind::Spectrum2D,
                                            WindowKind::Spectrum3D};
    if (graphicWindowClass >= 1 && graphicWindowClass <= 4) {
        documentHooks().setWframe(kKinds[graphicWindowClass - 1], frame);
        graphicWindowClass = 0;
    }
    windowSetupActive = 0;
}

void Xelo4DrawDocument::openGraphWindow() {
    if (graphicWindowClass >= 1 && graphicWindowClass <= 4) {
        int kind = graphicWindowClass;
        doWindowSetup();
        documentHooks().showGraphWindow(kind);
        graphicWindowClass = 0;
    }
    windowSetupActive = 0;
}
