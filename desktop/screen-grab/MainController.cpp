// The grab controller.
//
//   [types]      the bitmap file types and their extensions
//   [registry]   the grab windows alive, which of them answers the tick
//   [life]       construction, properties, start-up, the tick and the notices
//   [capture]    the pasteboard grab and the intake
//   [save]       the auto-save step, saving, the HTML reference, the folder panel
//   [views]      boxes and their siblings, help, close
#include "desktop/screen-grab/MainController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/transport/TypeTextHere.h"
#include "desktop/screen-grab/globals.h"
#include "desktop/screen-grab/ImageReducer.h"
#include "desktop/screen-grab/screen_grab.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/quartz/drawing_export.h"
#include "platform/quartz/image_encode.h"

// ---- [types] ---------------------------------------------------------------------------

namespace {

struct FileType {
    unsigned code;
    const char* extension;  // given to the output name
    std::array<const char*, 2> recognised;
};
constexpr FileType kFileTypes[] = {
    {kBitmapTIFF, ".tiff", {"tif", "tiff"}}, {kBitmapBMP, ".bmp", {"bmp", nullptr}},
    {kBitmapJPEG, ".jpg", {"jpg", "jpeg"}},  {kBitmapPNG, ".png", {"png", nullptr}},
    {kBitmapJPEG2000, ".jp2", {"jp2", nullptr}},
};
static_assert(std::size(kFileTypes) == 5);

std::string numberedName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "GrabOutput%d.jpg", number);
    return name;
}

// The extension of the last path component, without its dot ("" when none).
std::string extensionOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == 0 ||
        (slash != std::string::npos && dot == slash + 1))
        return {};
    return name.substr(dot + 1);
}

std::string withExtension(const std::string& name, const std::string& extension) {
    const std::string old = extensionOf(name);
    const std::string stem = old.empty() ? name : name.substr(0, name.size() - old.size() - 1);
    return stem + extension;
}

}  // namespace

int BitmapImageFileTypeForExtension(std::string_view extension) {
    std::string lower(extension);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const FileType& t : kFileTypes)
        for (const char* r : t.recognised)
            if (r && lower == r) return static_cast<int>(t.code);
    return -1;
}

std::optional<std::string> ExtensionForBitmapImageFileType(unsigned code) {
    for (const FileType& t : kFileTypes)
        if (t.code == code) return std::string(t.extension);
    return std::nullopt;
}

// ---- [registry] ------------------------------------------------------------------------

namespace {

// Never destroyed: grab windows still open at exit stay until the process ends.
std::vector<std::unique_ptr<MainController>>& grabControllers() {
    static auto* all = new std::vector<std::unique_ptr<MainController>>;
    return *all;
}

// The latest grab controller: the one that answers the tick and the shell's save.
MainController*& answering() {
    static MainController* current = nullptr;
    return current;
}

// The tick lives as long as the process; the first grab controller holds it.
std::shared_ptr<platform::Timer>& tickTimer() {
    static std::shared_ptr<platform::Timer> timer;
    return timer;
}

bool reducerWindowClosed(const MainController* c) { return !c->reducerWindow() || !c->reducerWindow()->isOpen(); }

// Whether a grab window other than `closing` (which tells of its close while still open) is up.
bool anyGrabWindowOpen(const platform::Window* closing) {
    for (const auto& c : grabControllers())
        for (const platform::Window* w : {c->reducerWindow(), c->windowGrab()})
            if (w && w != closing && w->isOpen()) return true;
    return false;
}

// With the last grab window gone nothing shows that screens are still being saved: the
// auto-save ends as Stop Auto-Save ends it, and the tick with it (the next grab window
// starts it again).
void stopTheTickWhenNoGrabWindowIsLeft(const platform::Window* closing) {
    if (anyGrabWindowOpen(closing)) return;
    if (TimerStop == 0) {
        platform::logText("The image auto-save stops: its windows are closed\n");
        TimerStop = 1;
        TimerPause = 0;
        OpenMainReducer = 0;
    }
    if (tickTimer()) tickTimer()->invalidate();
    tickTimer().reset();
}

// A closed grab window lets its controller go, unless it answers the tick of a running or
// paused auto-save whose other windows are still open.
void releaseIfDone(MainController* c, bool closingNow = false) {
    // A window tells of its close while it is still open.
    if (!c || (!closingNow && !reducerWindowClosed(c))) return;
    if (c == answering()) {
        if (TimerStop == 0) return;
        answering() = nullptr;
    }
    platform::releaseClosed(grabControllers(), c);
}

}  // namespace

size_t openImageWindowCount() { return grabControllers().size(); }

void forgetGrabControllers() {
    for (auto& c : grabControllers()) c->timerStop();
    answering() = nullptr;
    auto gone = std::make_shared<std::vector<std::unique_ptr<MainController>>>(std::move(grabControllers()));
    grabControllers().clear();
    platform::RunLoop::main().perform([gone] {});
    if (tickTimer()) tickTimer()->invalidate();
    tickTimer().reset();
    firsttimeGrab = 1;
}

MainController* adoptGrabController(std::unique_ptr<MainController> controller) {
    grabControllers().push_back(std::move(controller));
    return grabControllers().back().get();
}

void releaseClosedGrabController(MainController* controller) {
    if (controller) stopTheTickWhenNoGrabWindowIsLeft(controller->reducerWindow());
    releaseIfDone(controller, true);
}

void grabImageWindowClosing(MainController* controller) {
    if (controller) stopTheTickWhenNoGrabWindowIsLeft(controller->windowGrab());
}
MainController* currentGrabController() { return answering(); }

// ---- [life] ----------------------------------------------------------------------------

MainController& MainController::sharedMainController() {
    static MainController* shared = new MainController;
    return *shared;
}

MainController::MainController() {
    static const bool announced = [] {
        platform::logText("initializeMain\n");
        return true;
    }();
    (void)announced;
    // The type alone: the output name is every controller's, and a controller made later
    // (the class-wide one, on first use) must not rename the file of an open grab window.
    bitmapImageFileType_ = kBitmapJPEG;
}

MainController::~MainController() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (imageReducer_) imageReducer_->removeObserver(this);
    if (answering() == this) answering() = nullptr;
}

void MainController::setBitmapImageFileType(unsigned code) {
    if (code == bitmapImageFileType_) return;
    bitmapImageFileType_ = code;
    if (auto ext = ExtensionForBitmapImageFileType(code)) setOutputPath(withExtension(outputPath, *ext));
    showProperties();
}

bool MainController::bitmapImageFileTypeSupportsCompressionFactor() const {
    return bitmapImageFileType_ == kBitmapJPEG || bitmapImageFileType_ == kBitmapJPEG2000;
}
bool MainController::bitmapImageFileTypeSupportsProgressiveLoading() const {
    return bitmapImageFileTypeSupportsCompressionFactor();
}
bool MainController::bitmapImageFileTypeSupportsInterlacing() const { return bitmapImageFileType_ == kBitmapPNG; }

void MainController::setCompressionFactor(float factor) {
    compressionFactor_ = factor;
    showProperties();
}
void MainController::setInterlacesOutput(bool flag) {
    interlacesOutput_ = flag;
    showProperties();
}
void MainController::setGeneratesProgressiveOutput(bool flag) {
    generatesProgressiveOutput_ = flag;
    showProperties();
}

const std::string& MainController::getOutputPath() const { return outputPath; }

void MainController::setOutputPath(std::string name) {
    outputPath = std::move(name);
    showProperties();
}

void MainController::showProperties() {
    if (outputPathTextField) outputPathTextField->setStringValue(outputPath);
    if (fileTypePopup) fileTypePopup->selectItemWithTag(static_cast<int>(bitmapImageFileType_));
    if (compressionSlider) {
        compressionSlider->setDoubleValue(compressionFactor_);
        compressionSlider->setEnabled(bitmapImageFileTypeSupportsCompressionFactor());
    }
    if (progressiveCheck) {
        progressiveCheck->setState(generatesProgressiveOutput_ ? platform::NSOnState : platform::NSOffState);
        progressiveCheck->setEnabled(bitmapImageFileTypeSupportsProgressiveLoading());
    }
    if (interlaceCheck) {
        interlaceCheck->setState(interlacesOutput_ ? platform::NSOnState : platform::NSOffState);
        interlaceCheck->setEnabled(bitmapImageFileTypeSupportsInterlacing());
    }
    if (htmlTextView) htmlTextView->setString(htmlImageReferenceString());
    if (outputSizeField && imageReducer_)
        outputSizeField->setStringValue(std::to_string(imageReducer_->outputPixelsWide()) + " x " +
                                        std::to_string(imageReducer_->outputPixelsHigh()) + " pixels");
}

void MainController::awakeFromNib() {
    stopWindFunction = 1;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, setcloseXwindowGrabNotification,
                       [this](const platform::Notification&) { setcloseXwindowGrabQ(); });
    // Earlier grab windows stop answering the tick: one step a tick, on the shared counter.
    if (MainController* previous = answering(); previous && previous != this) {
        center.removeObserver(previous, setAutoSaveImagesNotification);
        answering() = this;
        releaseIfDone(previous);
    }
    answering() = this;
    center.addObserver(this, setAutoSaveImagesNotification,
                       [this](const platform::Notification&) { setAutoSaveImagesQ(); });
    if (imageReducer_)
        imageReducer_->addObserver(this, [this](ImageReducer& r, std::string_view key) {
            if (key == "outputCIImage" || key == "addsShadow" || key == "drawBorder" || key == "borderCornerRadius" ||
                key == "outputPixelsWide")
                observeValueForKeyPath(key, r);
        });
    if (!tickTimer()) {
        tickTimer() = platform::RunLoop::main().scheduleTimer(1.0, true, [] {
            if (MainController* c = answering()) c->timerUpdate();
        });
        timer_ = tickTimer();
    }
    if (firsttimeGrab == 1) {
        outputFolder = "~/Desktop/";
        if (mCaptureToField) mCaptureToField->setStringValue("~/Desktop/");
        firsttimeGrab = 0;
    } else if (mCaptureToField) {
        mCaptureToField->setStringValue(outputFolder);
    }
    string1 = numberedName(OpenMainReducer);
    setBitmapImageFileType(kBitmapJPEG);
    setOutputPath(saveGrabImageX != 0 ? string1 : "GrabOutput.jpg");
    copyFromPasteboard();
    if (inputImageView && inputImageView->window()) inputImageView->window()->makeKeyAndOrderFront();
    if (saveGrabImageX != 0) {
        saveGrabImage();
        saveGrabImageX = 0;
    }
    stopWindFunction = 0;
}

void MainController::timerUpdate() {
    platform::NotificationCenter::defaultCenter().post(setAutoSaveImagesNotification, this);
}

void MainController::setAutoSaveImagesQ() { autoSaveImages(); }

void MainController::setTimeforAutoSaveImages(float seconds) {
    // Truncated toward zero; a value no int holds is refused.
    if (std::isfinite(seconds) && std::fabs(seconds) < 2.0e9f) timerX = static_cast<int>(seconds);
}

void MainController::setcloseXwindowGrabQ() { closeXwindowGrab(); }

void MainController::timerStop() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (timer_) {
        timer_->invalidate();
        if (timer_ == tickTimer()) tickTimer().reset();
        timer_.reset();
    }
}

// ---- [capture] -------------------------------------------------------------------------

bool MainController::getpboardToclipboard() {
    auto& board = platform::Pasteboard::generalPasteboard();
    const int before = board.changeCount();
    grabToPasteboard(platform::capture::CaptureKind::Screen, true);
    return board.changeCount() != before;
}

void MainController::copyFromPasteboard() {
    std::optional<platform::ImageRGBA> image = imageFromPasteboard();
    if (imageReducer_) imageReducer_->setInputImage(image);
    if (TimerStop != 0 && inputImageView) inputImageView->setImage(image);
    // Rendering the output sets the frame of the grab window.
    if (imageReducer_) (void)imageReducer_->outputBitmapImageRep();
    setWframeCG(platform::NSMakeRect(imageDestinationRectX[0], imageDestinationRectX[1], imageDestinationRectX[2],
                                     imageDestinationRectX[3]));
}

void MainController::updateResultImage() {
    if (!imageReducer_) return;
    if (outputImageView) {
        if (imageReducer_->drawBorder() || imageReducer_->addsShadow())
            outputImageView->setImage(imageReducer_->outputBitmapImageRep(), false);
        else
            outputImageView->setImage(imageReducer_->outputCIImage(), true);
    }
    showProperties();
}

void MainController::observeValueForKeyPath(std::string_view key, ImageReducer& object) {
    if (&object != imageReducer_) return;
    if (key == "outputCIImage") {
        updateResultImage();
        return;
    }
    if (key == "outputPixelsWide") {
        showProperties();
        return;
    }
    const bool transparent =
        object.addsShadow() || (object.drawBorder() && object.borderCornerRadius() > 0);
    if (transparent && bitmapImageFileType_ != kBitmapPNG && bitmapImageFileType_ != kBitmapTIFF)
        setBitmapImageFileType(kBitmapPNG);
}

void MainController::setWframeCG(platform::Rect frame) {
    if (!windowGrab_) return;
    if (frame.size.width <= 0 || frame.size.height <= 0) return;
    windowGrab_->setFrame(frame);
    // The image view fills the window above its button strip.
    if (outputImageView) {
        const platform::Rect content = windowGrab_->contentRect();
        outputImageView->setFrame(platform::NSMakeRect(0, 34, content.size.width, std::max(0.0, content.size.height - 34)));
    }
    if (auto* close = windowGrab_->contentView().find<platform::Button>("closeGrab"))
        close->setFrame(platform::NSMakeRect(windowGrab_->contentRect().size.width - 94, 4, 84, 26));
    if (grabStatusField)
        grabStatusField->setFrame(platform::NSMakeRect(8, 6, std::max(0.0, windowGrab_->contentRect().size.width - 108), 22));
    windowGrab_->center();
}

// ---- [save] ----------------------------------------------------------------------------

void MainController::autoSaveImages() {
    if (TimerStop != 0 || TimerPause != 0) return;
    if (AutoSaveImageTimer > timerX - 3) {
        // Playback stops for the moment of the capture; a playback the user paused, or a
        // transport that is recording, is left as it is.
        const bool pauseAround = setRecModeX.load() == 0 && setPauseX.load() == 0;
        if (pauseAround) TypeTextHere::sharedTypeTextHere().setselectsetPause();
        if (getpboardToclipboard()) {
            saveGrabImageX = 1;
            string1 = numberedName(OpenMainReducer);
            ++OpenMainReducer;
            setBitmapImageFileType(kBitmapJPEG);
            setOutputPath(string1);
            copyFromPasteboard();
            saveGrabImage();
            saveGrabImageX = 0;
        }
        if (pauseAround && setRecModeX.load() == 0 && setPauseX.load() != 0)
            TypeTextHere::sharedTypeTextHere().setselectsetPause();
        AutoSaveImageTimer = 0;
    }
    ++AutoSaveImageTimer;
}

std::string MainController::saveFolder() {
    std::string folder = outputFolder;
    if (usedbrowse != 1 && !folder.empty() && folder[0] == '~') folder = platform::paths::mapMacPath(folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void MainController::saveButtonClicked(platform::Control*) {
    if (this == &sharedMainController()) {
        // The class-wide instance holds no image: the latest grab window saves its own.
        if (MainController* c = answering()) c->saveButtonClicked(nullptr);
        return;
    }
    if (!imageReducer_) return;
    auto bitmap = imageReducer_->outputBitmapImageRep();
    if (!bitmap) return;
    const std::string path = saveFolder() + outputPath;
    showSaveResult(path, writeImage(*bitmap, path));
}

void MainController::saveGrabImage() {
    platform::logText("saveGrabImage\n");
    saveButtonClicked(nullptr);
}

void MainController::showSaveResult(const std::string& path, const std::string& error) {
    std::string details, line;
    if (!error.empty()) {
        const std::filesystem::path p(path);
        const std::string name = p.filename().string();
        std::string folder = p.parent_path().string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        details = "Could not write " + name + "\nin " + folder + ": " + error;
        line = "Could not write " + name + ": " + error;
    }
    if (saveStatusField) saveStatusField->setStringValue(details);
    if (grabStatusField) grabStatusField->setStringValue(line);
}

std::string MainController::writeImage(const platform::ImageRGBA& bitmap, const std::string& path) const {
    // Formats without transparency show the shadow and margins over white.
    auto flattened = [&bitmap] {
        platform::ImageRGBA flat = bitmap;
        for (size_t i = 0; i + 3 < flat.pixels.size(); i += 4) {
            const unsigned a = flat.pixels[i + 3];
            for (size_t k = 0; k < 3; ++k)
                flat.pixels[i + k] = static_cast<uint8_t>((flat.pixels[i + k] * a + 255 * (255 - a) + 127) / 255);
            flat.pixels[i + 3] = 255;
        }
        return flat;
    };
    std::optional<platform::Data> bytes;
    switch (bitmapImageFileType_) {
        case kBitmapTIFF: bytes = platform::tiffOfImage(bitmap.width, bitmap.height, bitmap.pixels); break;
        case kBitmapBMP: bytes = platform::encodeBMP(flattened()); break;
        case kBitmapJPEG:
            bytes = platform::encodeJPEG(flattened(), compressionFactor_, generatesProgressiveOutput_);
            break;
        case kBitmapPNG: bytes = platform::encodePNG(bitmap, interlacesOutput_); break;
        case kBitmapJPEG2000:
            bytes = platform::encodeJPEG2000(bitmap, compressionFactor_, generatesProgressiveOutput_);
            break;
        default: break;
    }
    if (!bytes) {
        platform::NSLog("Cannot write the image %s", path.c_str());
        return "the picture cannot be encoded in this file type";
    }
    const std::string error = platform::writeFileAtomically(path, *bytes);
    if (!error.empty()) platform::NSLog("Cannot write the image %s: %s", path.c_str(), error.c_str());
    return error;
}

namespace {
// A file path as URL text: what is not plain in a URL path is percent-encoded.
std::string fileURL(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

std::string MainController::htmlImageReferenceString() const {
    std::string folder = saveFolder();
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (!ec) folder = absolute.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    const std::string src = fileURL(folder + outputPath);
    const int w = imageReducer_ ? imageReducer_->outputPixelsWide() : 0;
    const int h = imageReducer_ ? imageReducer_->outputPixelsHigh() : 0;
    char size[64];
    std::snprintf(size, sizeof size, "\" width=\"%d\" height=\"%d\" />", w, h);
    return "<img src=\"" + src + size;
}

void MainController::copyHTMLToPasteboard(platform::Control*) {
    auto& board = platform::Pasteboard::generalPasteboard();
    board.declareTypes({platform::NSStringPboardType});
    board.setString(htmlTextView ? htmlTextView->string() : htmlImageReferenceString());
}

void MainController::outputPathChanged(platform::Control*) {
    if (outputPathTextField) outputPath = outputPathTextField->stringValue();
    const int code = BitmapImageFileTypeForExtension(extensionOf(outputPath));
    if (code >= 0 && static_cast<unsigned>(code) != bitmapImageFileType_)
        setBitmapImageFileType(static_cast<unsigned>(code));
    showProperties();
}

void MainController::inputImageChanged(platform::Control* sender) {
    if (!inputImageView || sender != inputImageView) return;
    if (imageReducer_) imageReducer_->setInputImage(inputImageView->image());
    platform::logText("inputImageChanged\n");
    updateResultImage();
}

void MainController::browseCaptureFile(platform::Control*) {
    std::string shown = mCaptureToField ? mCaptureToField->stringValue() : outputFolder;
    if (!shown.empty() && shown[0] == '~') shown = platform::paths::mapMacPath(shown, false);
    std::string folder = std::filesystem::path(shown).parent_path().string();
    if (!shown.empty() && shown.back() == '/') folder = shown;
    platform::SavePanel panel;
    panel.beginSheetForDirectory(folder, string1, windowGrab_.get(),
                                 [this](platform::SavePanel& p, int code) { browseCaptureFilePanelDidEnd(p, code); });
}

void MainController::browseCaptureFilePanelDidEnd(platform::SavePanel& panel, int returnCode) {
    if (returnCode != platform::NSOKButton) return;
    const std::string chosen = panel.filename();
    if (mCaptureToField) mCaptureToField->setStringValue(chosen);
    std::string folder = std::filesystem::path(chosen).parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    setOutputPathB(folder);
    if (mCaptureToField) mCaptureToField->setStringValue(outputFolder);
    // The name typed in the panel is not used: the grab keeps its own name there.
    usedbrowse = 1;
    saveGrabImage();
    closeXwindowGrab();
}

void MainController::setOutputPathB(const std::string& folder) { outputFolder = folder; }

// ---- [views] ---------------------------------------------------------------------------

void MainController::animateViewAndSiblings(platform::View* view, platform::Rect target) {
    if (!view) return;
    const platform::Rect current = view->frame();
    const double d = target.origin.y - current.origin.y;
    std::vector<std::pair<platform::View*, platform::Rect>> moves{{view, target}};
    if (platform::View* parent = view->superview()) {
        for (auto& sibling : parent->subviews()) {
            if (sibling.get() == view) continue;
            const platform::Rect f = sibling->frame();
            // Lower in the superview's upward coordinates; in a flipped one, further down.
            const bool below = parent->isFlipped() ? f.origin.y > current.origin.y : f.origin.y < current.origin.y;
            if (below) moves.push_back({sibling.get(), platform::NSMakeRect(f.origin.x, f.origin.y + d, f.size.width, f.size.height)});
        }
    }
    animateFrames(std::move(moves), 0.25);
}

bool MainController::collapsibleBox_shouldAnimateToFrame_expanding(CollapsibleBox& box, platform::Rect frame, bool) {
    animateViewAndSiblings(&box, frame);
    return false;
}

void MainController::showHelp(platform::Control*) {
    if (helpWindow_) helpWindow_->makeKeyAndOrderFront();
}

void MainController::closeXWindow(platform::Control*) {
    platform::logText("closeXWindow\n");
    // The reducer window that belongs to this grab goes with it.
    if (imageReducer_) imageReducer_->closeXWindowB();
    closeXwindowGrab();
}

void MainController::closeXwindowGrab() {
    platform::logText("closeXwindowGrab\n");
    closeTheWindow(windowGrab_.get());
}

void MainController::closeTheWindow(platform::Window* window) {
    if (window && window->isOpen()) window->close();
}
