#pragma once
// The grab controller: turns the screen image on the general pasteboard into a reduced image
// (through its image reducer), shows it in the grab window "Grab Image", names it
// "GrabOutput%d.jpg" (extension by the chosen type) and writes it into the capture folder;
// and runs the timed auto-save on a 1.0 s tick that runs while a grab window is open.
//
// Two kinds of instance: one per load of "MainReducer" (with its reducer, views and the
// windows "Imaging and Save", "Grab Image" and "Grab Help"), and the class-wide one, which
// has none of them and passes the shell's save on to the latest grab window. Only the latest
// grab window answers the tick, so one auto-save step runs per tick however many were opened.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/screen-grab/grab_views.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

class ImageReducer;
namespace platform {
class Button;
class Control;
class ImageView;
class PopUpButton;
class SavePanel;
class Slider;
class TextField;
class TextView;
class Timer;
class View;
class Window;
}  // namespace platform

// Bitmap file type codes and their extensions.
enum BitmapImageFileTypeCode : unsigned {
    kBitmapTIFF = 0,
    kBitmapBMP = 1,
    kBitmapGIF = 2,
    kBitmapJPEG = 3,
    kBitmapPNG = 4,
    kBitmapJPEG2000 = 5,
};
// The code of a file extension (any case, without its dot); -1 when not one of ours.
int BitmapImageFileTypeForExtension(std::string_view extension);
// ".tiff", ".bmp", ".jpg", ".png", ".jp2"; none for any other code.
std::optional<std::string> ExtensionForBitmapImageFileType(unsigned code);

class MainController : public CollapsibleBoxDelegate {
  public:
    static MainController& sharedMainController();

    // JPEG (3), compression factor 0.9, progressive, not interlaced. The output name is left
    // alone; a grab window's start-up names it.
    MainController();
    ~MainController() override;
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    // ---- Properties the window's controls show and set.
    unsigned bitmapImageFileType() const { return bitmapImageFileType_; }
    // Stores the code and gives the output name the code's extension; the same code does nothing.
    void setBitmapImageFileType(unsigned code);
    bool bitmapImageFileTypeSupportsCompressionFactor() const;
    bool bitmapImageFileTypeSupportsProgressiveLoading() const;
    bool bitmapImageFileTypeSupportsInterlacing() const;
    float compressionFactor() const { return compressionFactor_; }
    void setCompressionFactor(float factor);
    bool interlacesOutput() const { return interlacesOutput_; }
    void setInterlacesOutput(bool flag);
    bool generatesProgressiveOutput() const { return generatesProgressiveOutput_; }
    void setGeneratesProgressiveOutput(bool flag);
    // The one output name every controller shares (outputPath).
    const std::string& getOutputPath() const;
    void setOutputPath(std::string name);
    ImageReducer* imageReducer() const { return imageReducer_; }
    // <img src="file:///…/GrabOutput1.jpg" width="…" height="…" />
    std::string htmlImageReferenceString() const;

    // ---- Start-up, tick and notices.
    void awakeFromNib();
    void timerUpdate();
    void setAutoSaveImagesQ();
    // One auto-save step.
    void autoSaveImages();
    void setTimeforAutoSaveImages(float seconds);
    void setcloseXwindowGrabQ();
    // Leaves the notification centre (and drops a timer this controller holds).
    void timerStop();

    // ---- Capture and intake.
    // The main screen, silently, to the general pasteboard; true when the pasteboard changed.
    bool getpboardToclipboard();
    // The pasteboard's image to the reducer (none when it holds no image), and the grab
    // window framed after the result.
    void copyFromPasteboard();
    void updateResultImage();
    void observeValueForKeyPath(std::string_view key, ImageReducer& object);
    void setWframeCG(platform::Rect frame);

    // ---- Actions.
    void outputPathChanged(platform::Control* sender);
    void inputImageChanged(platform::Control* sender);
    void saveButtonClicked(platform::Control* sender);
    // Writes the reducer's output; on the class-wide controller: the latest grab window's.
    void saveGrabImage();
    void copyHTMLToPasteboard(platform::Control* sender);
    void showHelp(platform::Control* sender);
    void closeXWindow(platform::Control* sender);
    void closeXwindowGrab();
    void closeTheWindow(platform::Window* window);
    void browseCaptureFile(platform::Control* sender);
    void browseCaptureFilePanelDidEnd(platform::SavePanel& panel, int returnCode);
    void setOutputPathB(const std::string& folder);

    bool collapsibleBox_shouldAnimateToFrame_expanding(CollapsibleBox& box, platform::Rect frame,
                                                       bool expanding) override;
    // Moves the view to the frame and the views below it in its superview by as much, in one
    // 0.25 s animation.
    static void animateViewAndSiblings(platform::View* view, platform::Rect targetFrame);

    // The folder files are written to: outputFolder with a leading "~" expanded (unless chosen
    // in the panel), ending in "/".
    static std::string saveFolder();

    // ---- Outlets, made by the builder of "MainReducer".
    platform::Window* reducerWindow() const { return reducerWindow_.get(); }
    platform::Window* windowGrab() const { return windowGrab_.get(); }
    platform::Window* helpWindow() const { return helpWindow_.get(); }
    HybridImageView* outputImageView = nullptr;
    platform::ImageView* inputImageView = nullptr;
    AnimatingTabView* tabView = nullptr;
    platform::TextField* outputPathTextField = nullptr;
    platform::TextView* htmlTextView = nullptr;
    platform::TextView* helpTextView = nullptr;
    platform::TextField* mCaptureToField = nullptr;
    platform::Button* mBrowseButton = nullptr;
    platform::PopUpButton* fileTypePopup = nullptr;
    platform::Slider* compressionSlider = nullptr;
    platform::Button* progressiveCheck = nullptr;
    platform::Button* interlaceCheck = nullptr;
    platform::TextField* outputSizeField = nullptr;
    // What went wrong with the last save, in the reducer window and in the grab window.
    platform::TextField* saveStatusField = nullptr;
    platform::TextField* grabStatusField = nullptr;
    bool holdsTimer() const { return timer_ != nullptr; }

  private:
    friend void buildMainReducer();
    // Shows the properties in the window's controls.
    void showProperties();
    // Empty when written, else why not (also logged).
    std::string writeImage(const platform::ImageRGBA& bitmap, const std::string& path) const;
    // A failed write names the file and the reason in both windows; a good one clears them.
    void showSaveResult(const std::string& path, const std::string& error);

    unsigned bitmapImageFileType_ = kBitmapJPEG;
    float compressionFactor_ = 0.9f;
    bool interlacesOutput_ = false;
    bool generatesProgressiveOutput_ = true;
    ImageReducer* imageReducer_ = nullptr;
    std::unique_ptr<ImageReducer> ownedReducer_;
    std::shared_ptr<platform::Timer> timer_;
    std::unique_ptr<platform::Window> reducerWindow_;
    std::unique_ptr<platform::Window> windowGrab_;
    std::unique_ptr<platform::Window> helpWindow_;
};

// Registers the interfaces "MainReducer" and "MainMenuTV". Safe to call more than once.
void registerVideoInterfaces();
// For the builder: keeps a new grab controller alive and hands it back.
MainController* adoptGrabController(std::unique_ptr<MainController> controller);
// For the builder: a closed reducer window lets its controller go (later, on the main run
// loop), unless that controller answers the tick. When no grab window is left open, the
// auto-save stops and the tick with it.
void releaseClosedGrabController(MainController* controller);
// For the builder: the grab image window is closing (the tick stops when it was the last).
void grabImageWindowClosing(MainController* controller);
// Grab controllers alive (tests).
size_t openImageWindowCount();
// Lets every grab controller go and stops the tick, as at program start (tests).
void forgetGrabControllers();
// The grab controller that answers the tick (the latest), or null.
MainController* currentGrabController();
