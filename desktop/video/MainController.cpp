// The image window and the image auto-save.
//
//   [class-wide]  the shared instance, its period and the auto-save tick
//   [window]      the instance an image window makes: take, save, show
//   [interface]   the builder of "MainReducer"
#include "desktop/video/MainController.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/transport/TypeTextHere.h"
#include "desktop/video/globals.h"
#include "desktop/video/screen_grab.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/drawing_export.h"
#include "platform/quartz/image_encode.h"

int MainController::timerX = 10;
int MainController::AutoSaveImageTimer = 0;

namespace {

// Never destroyed: image windows still open at exit stay until the process ends.
std::vector<std::unique_ptr<MainController>>& openImageWindows() {
    static auto* all = new std::vector<std::unique_ptr<MainController>>;
    return *all;
}

std::shared_ptr<platform::Timer>& autoSaveTimer() {
    static std::shared_ptr<platform::Timer> timer;
    return timer;
}

std::string defaultOutputFolder() { return platform::paths::desktopFolder().string() + "/"; }

std::string numberedName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "GrabOutput%d.jpg", number);
    return name;
}

// Cut to the selection while a selection auto-save runs.
platform::ImageRGBA cropForAutoSave(platform::ImageRGBA image) {
    if (TimerStop == 0 && TimerPause == 0 && AutoSaveWindowImage == 1)
        return cropToScreenRect(image, SelectSizeR);
    return image;
}

}  // namespace

// ---- [class-wide] ----------------------------------------------------------------------

MainController& MainController::sharedMainController() {
    static MainController* shared = new MainController;
    return *shared;
}

MainController::MainController() : outputFolder_(defaultOutputFolder()) {}

MainController::~MainController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MainController::setTimeforAutoSaveImages(float seconds) { timerX = static_cast<int>(seconds); }

void MainController::autoSaveImages() {
    if (TimerStop != 0 || TimerPause != 0) return;
    ++AutoSaveImageTimer;
    if (AutoSaveImageTimer <= timerX - 3) return;
    const bool recording = setRecModeX.load() == 1;
    if (!recording) TypeTextHere::sharedTypeTextHere().setselectsetPause();
    auto& board = platform::Pasteboard::generalPasteboard();
    const int before = board.changeCount();
    grabToPasteboard(platform::capture::CaptureKind::Screen, true);
    if (board.changeCount() != before) {
        if (auto image = imageFromPasteboard()) {
            const std::string path = outputFolder_ + numberedName(OpenMainReducer);
            ++OpenMainReducer;
            writeImage(cropForAutoSave(std::move(*image)), path);
        }
    }
    // Playback goes on whether or not the grab gave an image.
    if (!recording) TypeTextHere::sharedTypeTextHere().setselectsetPause();
    AutoSaveImageTimer = 0;
}

void MainController::saveGrabImage() {
    if (this == &sharedMainController()) {
        // The class-wide instance holds no image: the latest image window saves its own.
        auto& open = openImageWindows();
        if (!open.empty()) open.back()->saveGrabImage();
        return;
    }
    if (!image_) return;
    const std::string path = outputFolder_ + outputName_;
    const bool ok = writeImage(*image_, path);
    if (statusField_) statusField_->setStringValue(ok ? "Saved " + path : "Could not save " + path);
}

bool MainController::writeImage(const platform::ImageRGBA& image, const std::string& path) const {
    std::optional<platform::Data> bytes;
    switch (fileType) {
        case kJPEG: bytes = platform::encodeJPEG(image, compressionFactor, progressive); break;
        case kPNG: bytes = platform::encodePNG(image); break;
        case kTIFF: bytes = platform::tiffOfImage(image.width, image.height, image.pixels); break;
        default: break;
    }
    if (!bytes) {
        platform::NSLog("Cannot write the image %s", path.c_str());
        return false;
    }
    // A home without its desktop folder yet gets one, as a file manager would make it.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string error = platform::writeFileAtomically(path, *bytes);
    if (!error.empty()) {
        platform::NSLog("Cannot write the image %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// ---- [window] --------------------------------------------------------------------------

void MainController::awakeFromNib() {
    ++showImageReducerWindow;
    SelectSizeR[0] = 0;
    SelectSizeR[1] = 0;
    SelectSizeR[2] = 500;
    SelectSizeR[3] = 500;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, setcloseXwindowGrabNotification,
                       [this](const platform::Notification&) { closeGrabImageWindow(); });
    // One auto-save per tick, whatever number of image windows are open: the class-wide
    // instance listens, once.
    MainController* shared = &sharedMainController();
    center.removeObserver(shared, setAutoSaveImagesNotification);
    center.addObserver(shared, setAutoSaveImagesNotification,
                       [shared](const platform::Notification&) { shared->autoSaveImages(); });
    if (!autoSaveTimer()) {
        autoSaveTimer() = platform::RunLoop::main().scheduleTimer(1.0, true, [] {
            platform::NotificationCenter::defaultCenter().post(setAutoSaveImagesNotification);
        });
    }
    outputFolder_ = defaultOutputFolder();
    outputName_ = saveGrabImageX == 1 ? numberedName(OpenMainReducer) : "GrabOutput.jpg";
    if (nameField_) nameField_->setStringValue(outputName_);
    if (auto image = imageFromPasteboard()) image_ = cropForAutoSave(std::move(*image));
    if (preview_) preview_->setImage(image_);
    if (grabView_) grabView_->setImage(image_);
    if (saveGrabImageX == 1) {
        saveGrabImage();
        saveGrabImageX = 0;
    }
}

void MainController::closeGrabImageWindow() {
    if (grabWindow_ && grabWindow_->isOpen()) grabWindow_->close();
}

void MainController::windowWillClose() {
    showImageReducerWindow = std::max(0, showImageReducerWindow - 1);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    closeGrabImageWindow();
}

size_t openImageWindowCount() { return openImageWindows().size(); }

// ---- [interface] -----------------------------------------------------------------------

void buildMainReducer() {
    using platform::NSMakeRect;
    auto controller = std::make_unique<MainController>();
    MainController* c = controller.get();

    c->window_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, 380, 330), platform::NSTitledWindowMask | platform::NSClosableWindowMask,
        "Imaging and Save");
    platform::View& v = c->window_->contentView();
    c->preview_ = v.add<platform::ImageView>(NSMakeRect(14, 96, 352, 198));
    c->preview_->setIdentifier("preview");
    v.addSubview(platform::TextField::label(NSMakeRect(14, 64, 90, 22), "File name:"));
    c->nameField_ = v.add<platform::TextField>(NSMakeRect(104, 64, 170, 22), c->outputName_, false);
    c->nameField_->setIdentifier("name");
    auto* save = v.add<platform::Button>(NSMakeRect(282, 60, 84, 28), "Save");
    save->setIdentifier("Save");
    save->setAction(c, &MainController::saveGrabImageAction);
    c->statusField_ = v.add<platform::TextField>(NSMakeRect(14, 20, 352, 34), "", false);
    c->statusField_->setIdentifier("status");

    c->grabWindow_ = std::make_unique<platform::Window>(
        NSMakeRect(0, 0, 480, 320),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSResizableWindowMask,
        "Grab Image");
    c->grabView_ = c->grabWindow_->contentView().add<platform::ImageView>(NSMakeRect(0, 0, 480, 298));
    c->grabView_->setIdentifier("image");

    c->window_->willClose = [c](platform::Window&) {
        c->windowWillClose();
        platform::releaseClosed(openImageWindows(), c);
    };
    c->awakeFromNib();
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    c->grabWindow_->setFrameTopLeftPoint({screen.origin.x + 40, screen.origin.y + screen.size.height - 40});
    c->grabWindow_->makeKeyAndOrderFront();
    c->window_->setFrameTopLeftPoint(
        {screen.origin.x + screen.size.width - 420, screen.origin.y + screen.size.height - 40});
    c->window_->makeKeyAndOrderFront();
    openImageWindows().push_back(std::move(controller));
}

void registerVideoInterfaces() { platform::InterfaceRegistry::shared().add("MainReducer", buildMainReducer); }
