#pragma once
// The video channel and its preview view. SGVideo creates or adopts one grabber channel of
// type 'vide', receives every picture the grabber takes, decides whether it is to be shown,
// limits the shown pictures to a desired preview rate, decodes them (FFmpeg, scaled to
// RGBA) and hands each to its preview view. SampleCIView is an OpenGL view that draws one
// image, its aspect ratio kept, into its bounds.
//
// Main thread only: pictures arrive inside the grabber's idle step.
#include <cstdint>
#include <memory>
#include <string>

#include "desktop/capture/SeqGrab.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/gl/opengl_view.h"

namespace platform::media {
class PictureDecoder;
}

// Posted when the preview bounds change size (object: the channel).
extern const char* const SGVideoPreviewViewBoundsChangedNotification;

// The largest rectangle of the size's aspect ratio centred in the rectangle.
platform::Rect centerSizeWithinRect(platform::Size size, platform::Rect rect);

class SampleCIView : public platform::gl::OpenGLView {
  public:
    explicit SampleCIView(platform::Rect frame = {});
    ~SampleCIView() override;

    using ImagePtr = std::shared_ptr<const platform::ImageRGBA>;
    const ImagePtr& image() const { return _image; }
    void setImage(ImagePtr image) { setImage(std::move(image), infiniteRect()); }
    void setImage(ImagePtr image, platform::Rect dirtyRect);
    const ImagePtr& imageB() const { return _imageB; }
    void setImageB(ImagePtr image) { setImageB(std::move(image), infiniteRect()); }
    void setImageB(ImagePtr image, platform::Rect dirtyRect);
    void setCleanRect(platform::Rect r) { _cleanRect = r; }
    void setDisplaySize(platform::Size s) { _displaySize = s; }
    platform::Rect cleanRect() const { return _cleanRect; }
    platform::Size displaySize() const { return _displaySize; }
    platform::Rect lastBounds() const { return _lastBounds; }
    // The part marked for redraw by the last setImage (the whole view for the infinite one).
    platform::Rect dirtyRect() const { return dirty_; }

    static platform::Rect infiniteRect();

    void prepareOpenGL() override;
    void updateMatrices();
    virtual void viewBoundsDidChange(platform::Rect bounds);
    void drawRect(platform::Rect dirty) override;

  private:
    unsigned _context = 0;  // the texture the image is drawn from, made on first draw
    ImagePtr _image;
    ImagePtr _imageB;
    ImagePtr uploaded_;
    platform::Rect _lastBounds;
    platform::Rect _cleanRect;
    platform::Size _displaySize;
    platform::Rect dirty_;
};

// A plain, opaque grey container view (the audio settings panel's strip area).
class NSOpaqueGrayRulerView : public platform::View {
  public:
    using View::View;
    bool isFlipped() const override { return false; }
    bool isOpaque() const { return true; }
    bool drawsContent() const override { return true; }
    // Fills its bounds with the calibrated grey 0.8784.
    bool renderContent(platform::ImageRGBA& out) override;
};

class SGVideo : public SGChan {
  public:
    // A new 'vide' channel in the grabber, or one around an existing grabber channel
    // (restored settings); nothing, after a trace line, when the grabber refuses.
    static std::shared_ptr<SGVideo> initWithSeqGrab(SeqGrab* grabber,
                                                    platform::capture::GrabberChannel* existing = nullptr);
    ~SGVideo() override;

    uint32_t channelType() const override { return platform::capture::VideoMediaType; }
    bool isVideoChannel() const override { return true; }
    std::string summaryString() const override;
    // The camera chosen: the selected input of the device list; empty when there is none.
    std::string selectedDevice() const;
    int32_t usage() const override { return mUsage; }
    void setUsage(int32_t usage) override { mUsage = usage; }
    uint32_t previewQuality() const { return mPreviewQuality; }
    void setPreviewQuality(uint32_t quality) { mPreviewQuality = quality; }
    float desiredPreviewFrameRate() const { return mDesiredPreviewFrameRate; }
    void setDesiredPreviewFrameRate(float rate) { mDesiredPreviewFrameRate = rate; }
    platform::Rect previewBounds() const { return mPreviewBounds; }
    void setPreviewBounds(platform::Rect bounds);
    SampleCIView* previewView() const { return preview_; }
    // Hands the preview view to a window's view tree (the channel keeps track of it).
    std::unique_ptr<SampleCIView> takePreviewView() { return std::move(mPreviewView); }
    // Takes the preview view back from a window that goes away.
    void setPreviewView(std::unique_ptr<SampleCIView> view) {
        mPreviewView = std::move(view);
        preview_ = mPreviewView.get();
    }
    platform::Rect srcVideoBounds() const;
    platform::Rect outputBounds() const;
    void setOutputBounds(platform::Rect bounds);
    // Chooses the camera (a device-list name or a movie file's path); 0 or the error.
    long setDevice(const std::string& nameOrPath);
    // Whether the channel shows the test pattern because the machine has no camera (not
    // because the user chose it).
    bool showsTestPatternForMissingCamera() const;
    // The settings dialog "Video Settings", modal: the camera, the recording's compression and
    // quality, the pictures a second it keeps. OK applies them (0 or the error), Cancel
    // changes nothing (-128).
    long showSettingsDialog() override;

    // One picture from the grabber; the error goes back to the grabber.
    int16_t decompressData(const uint8_t* data, uint32_t length, int32_t time);
    // One decoded picture for display.
    void displayData(std::shared_ptr<const platform::ImageRGBA> picture, uint32_t trackingFlags, int64_t displayTime,
                     int64_t displayDuration, uint32_t validTimeFlags);

    // Tests.
    uint32_t frameCount() const { return mFrameCount; }
    int decodersBuilt() const { return decodersBuilt_; }
    int framesShown() const { return framesShown_; }
    const platform::media::PictureDecoder* decoder() const { return mDecompS.get(); }

  private:
    SGVideo() = default;
    bool init(SeqGrab* grabber, platform::capture::GrabberChannel* existing);
    bool previewIsInWindow() const;
    long buildDecoder();

    std::unique_ptr<platform::ImageRGBA> mOffscreen;
    std::unique_ptr<platform::media::PictureDecoder> mDecompS;
    int mTimeScale = 0;
    int mLastTime = 0;
    uint32_t mFrameCount = 0;
    int32_t mUsage = 0;
    platform::Rect mPreviewBounds;
    uint32_t mPreviewQuality = 512;
    std::unique_ptr<SampleCIView> mPreviewView;  // until a window takes it
    SampleCIView* preview_ = nullptr;             // the view, wherever it lives
    float mDesiredPreviewFrameRate = 0;
    int mMinPreviewFrameDuration = 0;
    int lastGrabberTime_ = 0;  // the time of the last picture the grabber gave, unsnapped
    platform::capture::PictureFormat format_ = platform::capture::PictureFormat::UYVY;
    int decodersBuilt_ = 0;
    int framesShown_ = 0;
    std::shared_ptr<platform::ImageRGBA> pictures_[2];  // decoded into in turn
};
