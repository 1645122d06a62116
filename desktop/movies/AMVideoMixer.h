#pragma once
// The three-channel movie mixer (interface "AMVideoMixer"): up to three movies play at
// once, each decoded on a worker of its own into textures shared with the view's OpenGL
// context, and a display link's thread composites them at every refresh into one 4:3
// picture (channel 0 at the bottom, 2 on top), each at its opacity, in its target
// rectangle and optionally cut out by a mask, over a strip of thumbnails.
//
// Threads: the main thread (set-up, actions, mouse, reshape, the housekeeping timer,
// teardown), one decoding worker per channel, and the display link's thread while
// playing. The view's recursive drawing lock guards every use of its drawing context and
// every change of a channel's rectangle, opacity and shape.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/appkit/view.h"
#include "platform/gl/offscreen.h"

namespace platform {
class Button;
class Control;
class Timer;
class Window;
}  // namespace platform
namespace platform::gl {
class DisplayLink;
class OffscreenContext;
struct DisplayTime;
}  // namespace platform::gl
namespace platform::media {
class Movie;
}

class AMVideoMixView;
class AMVideoMixerController;

// The size of the reference space target rectangles are given in.
inline constexpr double kMixReferenceWidth = 720, kMixReferenceHeight = 480;

// Layout rules (view units, y downward).
// The largest 4:3 rectangle at the top of the view above a 105-unit strip, centred.
platform::Rect mixerVideoRect(platform::Size bounds);
// Channel k's 120 x 90 thumbnail in the strip.
platform::Rect mixerThumbnailRect(platform::Size bounds, int k);
// A rectangle of the reference space placed in the video rectangle.
platform::Rect mixerTargetInView(platform::Rect target, platform::Rect video);
// The handle of r under p: 1 top-left, 2 top-right, 4 bottom-right, 3 bottom-left (20 x 20
// squares inside the corners, in that order), 0 for none.
int mixerHandleAt(platform::Point p, platform::Rect r);
// The target rectangle after dragging handle h (0: the whole rectangle) by d reference
// units from where it was at the click. No minimum size: a corner dragged past the
// opposite one mirrors the rectangle.
platform::Rect mixerDraggedRect(platform::Rect start, int handle, platform::Point d);
// The same rectangle with a positive width and height.
platform::Rect mixerNormalizedRect(platform::Rect r);

// A movie's clock: its time runs at its rate from where it was started, or follows a
// master's time. Any thread.
class MovieTimeBase {
  public:
    // Movie time units (600 a second) at this moment.
    int64_t time() const;
    void setTime(int64_t t);
    void setRate(double rate);
    double rate() const;
    void setMaster(std::shared_ptr<MovieTimeBase> master);
    std::shared_ptr<MovieTimeBase> master() const;

  private:
    mutable std::mutex mutex_;
    double anchorClock_ = 0;
    int64_t anchorTime_ = 0;
    double rate_ = 0;
    std::shared_ptr<MovieTimeBase> master_;
};

// The four masks a window owns: their pixels and their texture names in the view's
// shared objects.
struct MixerMasks {
    // "Star", "SpeechBubbleMask", "brushmask" (alpha only) and "SpeechBubble" (colour).
    static constexpr const char* kNames[4] = {"Star", "SpeechBubbleMask", "brushmask", "SpeechBubble"};
    std::array<unsigned, 4> textures{};
    std::array<std::vector<uint8_t>, 4> pixels;
};

class AMVideoChannel {
  public:
    // Null, after logging why, when the movie or its texture context cannot be made.
    static std::shared_ptr<AMVideoChannel> createWithFilePath(const std::string& path, AMVideoMixView* view);
    ~AMVideoChannel();
    AMVideoChannel(const AMVideoChannel&) = delete;
    AMVideoChannel& operator=(const AMVideoChannel&) = delete;

    // Opacity in percent (unset reads as 0) and the mask (none, or 0..3); set under the
    // view's drawing lock.
    void setChannelOpacity(double percent);
    std::optional<double> channelOpacity() const;
    void setChannelShape(std::optional<int> shape);
    std::optional<int> channelShape() const;
    float opacity() const;
    void setTargetRect(platform::Rect r);
    platform::Rect targetRect() const;

    void prerollMovie(double rate);
    void startMovie(double rate, std::shared_ptr<MovieTimeBase> master);
    void stopMovie();
    std::shared_ptr<MovieTimeBase> timeBase() const { return timeBase_; }
    // Lets the worker look at the time at once.
    void task();

    // Display link thread (or the main thread while stopped): takes the newest decoded
    // frame as the current one; true when there was one.
    bool renderChannel(const platform::gl::DisplayTime& outputTime);
    // Drawing, with the view's context current and its lock held.
    void compositeChannelInRect(platform::Rect r, const MixerMasks& masks);
    void compositeChannelThumbnailInRect(platform::Rect r);
    void drawOutline(platform::Rect r);
    bool hasFrame() const;

    // Tests: waits until a decoded frame for a sample starting at or after `time` is
    // waiting or current, up to `seconds`.
    bool waitForFrameAt(int64_t time, double seconds);
    // Samples decoded so far.
    int framesDecoded() const { return decoded_.load(); }
    const platform::media::Movie& movie() const { return *movie_; }

    // Texture coordinates of the current frame's corners.
    std::array<float, 2> lowerLeft{0, 1}, lowerRight{1, 1}, upperRight{1, 0}, upperLeft{0, 0};

  private:
    AMVideoChannel() = default;
    void work(std::stop_token token);
    void quad(platform::Rect r, bool withMask);

    AMVideoMixView* view_ = nullptr;
    // Guarded by the view's drawing lock.
    std::optional<double> opacity_;
    std::optional<int> shape_;
    platform::Rect target_{{0, 0}, {kMixReferenceWidth, kMixReferenceHeight}};

    std::shared_ptr<platform::media::Movie> movie_;
    std::unique_ptr<platform::gl::OffscreenContext> visualContext_;
    std::shared_ptr<MovieTimeBase> timeBase_ = std::make_shared<MovieTimeBase>();
    int64_t duration_ = 0;

    // The worker's three textures: one shown (current), one waiting (pending), one to fill.
    mutable std::mutex frameMutex_;
    std::condition_variable_any wake_;
    std::array<unsigned, 3> textures_{};
    int current_ = -1, pending_ = -1;
    int64_t pendingSample_ = -1, currentSample_ = -1;
    bool woken_ = false;
    bool playing_ = false;
    bool prerollWanted_ = false;
    std::atomic<int> decoded_{0};
    std::condition_variable_any frameReady_;
    std::jthread worker_;
};

class AMVideoMixView : public platform::View {
  public:
    explicit AMVideoMixView(platform::Rect frame = {});
    ~AMVideoMixView() override;
    platform::ViewKind kind() const override { return platform::ViewKind::Custom; }
    bool drawsContent() const override { return true; }
    bool isFlipped() const override { return true; }

    AMVideoMixerController* controller = nullptr;

    void awakeFromNib() {}
    // The shared context and the drawing context that shares its objects; false without
    // OpenGL.
    bool setupSharedContext();
    platform::gl::OffscreenContext* sharedContext() const { return sharedContext_.get(); }
    // Takes the recursive drawing lock and, once the context is set up, makes the drawing
    // context current on this thread (let go again when the outermost lock is released).
    void lock();
    void unlock();
    void update();
    void reshape();
    void flushOutput();
    void clear();
    void setDirty(bool flag) { dirty_.store(flag); }
    bool dirty() const { return dirty_.load(); }
    bool needsReshape() const { return needsReshape_.load(); }
    bool contextIsInitialized() const { return contextIsInitialized_.load(); }
    // The view's size as the drawing threads see it (taken under the lock).
    platform::Size drawingSize() const;
    // The drawing lock alone, for state the drawing reads (no context made current).
    std::recursive_mutex& drawingMutex() const { return drawingLock_; }

    void frameChanged() override { reshape(); }
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;
    void mouseUp(const platform::Event& e) override;
    // The picture as last flushed (flushing first when nothing was drawn yet).
    bool renderContent(platform::ImageRGBA& out) override;

  private:
    mutable std::recursive_mutex drawingLock_;
    int lockDepth_ = 0;
    // The window system's context, let go while the main thread draws here.
    std::optional<platform::gl::HostContextPause> hostPause_;
    std::atomic<bool> contextIsInitialized_{false};
    std::atomic<bool> dirty_{false};
    std::atomic<bool> needsReshape_{true};
    bool flushedOnce_ = false;
    platform::Size size_;
    std::unique_ptr<platform::gl::OffscreenContext> sharedContext_;
    std::unique_ptr<platform::gl::OffscreenContext> drawingContext_;
};

class AMVideoMixerController {
  public:
    AMVideoMixerController();
    ~AMVideoMixerController();
    AMVideoMixerController(const AMVideoMixerController&) = delete;
    AMVideoMixerController& operator=(const AMVideoMixerController&) = delete;

    // Outlets.
    AMVideoMixView* mainView = nullptr;
    platform::Button* playButton = nullptr;
    std::array<platform::Button*, 3> positionSwitch{};
    platform::Window* window = nullptr;

    // The channel holders.
    std::shared_ptr<AMVideoChannel> channelController(int k) const;
    std::shared_ptr<MovieTimeBase> masterTimeBase;
    bool useMasterTimeBase = false;
    uint32_t mainViewDisplayID = 0;
    // Read by the display link's thread as it draws the outline.
    std::atomic<int> currentChannelPositioned{-1};

    void awakeFromNib();
    bool windowShouldClose(platform::Window* sender);
    // Stops, deletes the masks, lets the display link and the timer go (once).
    void teardown();

    void openChannelFile(platform::Control* sender);
    // The part of openChannelFile after the panel: the chosen file into channel k.
    void openChannelFileAtPath(int k, const std::string& path);
    void setChannelPosition(platform::Control* sender);
    void togglePlayback(platform::Control* sender);
    bool isPlaying() const { return isPlaying_.load(); }
    // The image the play button shows.
    const char* playButtonImage() const { return playButtonImage_; }

    int render(const platform::gl::DisplayTime& outputTime);
    void drawContent();
    platform::Rect mainVideoRect() const;
    static platform::Rect _calcTargetRect(platform::Rect target, platform::Rect video) {
        return mixerTargetInView(target, video);
    }
    static int _selectionHandleTest(platform::Point p, platform::Rect r) { return mixerHandleAt(p, r); }
    bool _loadTextureFromFile(const std::string& path, int index, bool alphaOnly);

    void mouseDown(const platform::Event& e);
    void mouseDragged(const platform::Event& e);
    void mouseUp(const platform::Event& e);
    void windowChangedScreen();
    void _qtHousekeeping();

    const MixerMasks& masks() const { return masks_; }
    platform::gl::DisplayLink* displayLink() const { return displayLink_.get(); }
    bool hasHousekeepingTimer() const { return qtHousekeepingTimer_ != nullptr; }

  private:
    void stopPlayback();
    void setPlayButtonImage();

    std::array<std::shared_ptr<AMVideoChannel>, 3> channels_;
    std::atomic<bool> isPlaying_{false};
    std::unique_ptr<platform::gl::DisplayLink> displayLink_;
    std::shared_ptr<platform::Timer> qtHousekeepingTimer_;
    MixerMasks masks_;
    const char* playButtonImage_ = "FS_Play_Normal.tif";
    bool tornDown_ = false;
    // The drag in progress: where it started (relative to the video rectangle), the
    // rectangle then, the handle and the scale.
    struct Drag {
        platform::Point start;
        platform::Rect target;
        int handle = 0;
        double sx = 1, sy = 1;
    };
    std::optional<Drag> drag_;
};

// Registers the interface "AMVideoMixer".
void registerVideoMixerInterface();
// The controllers of the open mixer windows, oldest first.
std::vector<AMVideoMixerController*> openVideoMixers();
