#pragma once
// The screen image window ("MainReducer", titled "Imaging and Save") and the image
// auto-save. Two kinds of instance: the class-wide one, which holds no image and keeps
// the auto-save, and one per image window, which takes the grabbed image from the
// pasteboard, saves it and shows it in its grab image window ("Grab Image").
// Main thread only.
//
// This is the part of the image window the shell's grab commands need; scaling,
// sharpening, borders and shadows for a further save come with the video subsystem.
#include <memory>
#include <optional>
#include <string>

#include "platform/appkit/image.h"

namespace platform {
class Control;
class ImageView;
class TextField;
class Timer;
class Window;
}  // namespace platform

class MainController {
  public:
    // File types of the output image.
    enum FileType { kTIFF = 0, kBMP = 1, kGIF = 2, kJPEG = 3, kPNG = 4, kJPEG2000 = 5 };

    // The class-wide instance: JPEG, compression factor 0.9, progressive, not interlaced.
    static MainController& sharedMainController();

    MainController();
    ~MainController();
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    // The auto-save period in whole seconds (truncated).
    void setTimeforAutoSaveImages(float seconds);
    // One tick of the one-second auto-save timer.
    void autoSaveImages();
    // Writes the output image into the output folder under the output name. On the
    // class-wide instance: the latest open image window saves its image (nothing when
    // none is open).
    void saveGrabImage();
    void saveGrabImageAction(platform::Control*) { saveGrabImage(); }

    // The image window's set-up when its interface loads.
    void awakeFromNib();
    void windowWillClose();

    const std::optional<platform::ImageRGBA>& image() const { return image_; }
    const std::string& outputFolder() const { return outputFolder_; }
    void setOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }
    const std::string& outputName() const { return outputName_; }
    platform::Window* window() const { return window_.get(); }
    platform::Window* grabImageWindow() const { return grabWindow_.get(); }
    // Closes the grab image window (the notification "setcloseXwindowGrabNotification").
    void closeGrabImageWindow();

    // The auto-save period (whole seconds, initially 10), shared by every instance.
    static int timerX;
    // Ticks counted towards the next auto-save.
    static int AutoSaveImageTimer;

    int fileType = kJPEG;
    float compressionFactor = 0.9f;
    bool progressive = true;
    bool interlaced = false;

  private:
    friend void buildMainReducer();
    bool writeImage(const platform::ImageRGBA& image, const std::string& path) const;

    std::optional<platform::ImageRGBA> image_;
    std::string outputFolder_;
    std::string outputName_ = "GrabOutput.jpg";
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Window> grabWindow_;
    platform::ImageView* preview_ = nullptr;
    platform::ImageView* grabView_ = nullptr;
    platform::TextField* nameField_ = nullptr;
    platform::TextField* statusField_ = nullptr;
};

// Registers the interface "MainReducer". Safe to call more than once.
void registerVideoInterfaces();
// Open image windows (tests).
size_t openImageWindowCount();
