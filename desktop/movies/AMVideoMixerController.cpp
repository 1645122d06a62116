// The mixer's controller: layout rules, set-up (display link, shared context, the
// window's own masks), opening channels, playback with the housekeeping timer, the
// composite drawn at each refresh, positioning with handles and drags, teardown.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "desktop/movies/AMVideoMixer.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/display_link.h"
#include "platform/gl/displays.h"
#include "platform/gl/offscreen.h"
#include "platform/paths/paths.h"
#include "platform/quartz/image_decode.h"

using platform::Point;
using platform::Rect;
using platform::Size;

// Layout -----------------------------------------------------------------------------------

Rect mixerVideoRect(Size bounds) {
    double width = bounds.width, height = bounds.height - 105;
    if (width / 4 > height / 3)
        width = 4 * (height / 3);
    else
        height = 3 * (width / 4);
    return {{(bounds.width - width) / 2, 0}, {width, height}};
}

Rect mixerThumbnailRect(Size bounds, int k) {
    return {{(bounds.width - 380) / 2 + 130.0 * k, bounds.height - 90}, {120, 90}};
}

Rect mixerTargetInView(Rect t, Rect v) {
    const double sx = v.size.width / kMixReferenceWidth, sy = v.size.height / kMixReferenceHeight;
    return {{sx * t.origin.x + v.origin.x, sy * t.origin.y + v.origin.y},
            {sx * t.size.width, sy * t.size.height}};
}

int mixerHandleAt(Point p, Rect r) {
    auto in = [&p](double x, double y) { return p.x >= x && p.x < x + 20 && p.y >= y && p.y < y + 20; };
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (in(x, y)) return 1;
    if (in(x + w - 20, y)) return 2;
    if (in(x + w - 20, y + h - 20)) return 4;
    if (in(x, y + h - 20)) return 3;
    return 0;
}

Rect mixerDraggedRect(Rect t, int handle, Point d) {
    Rect r = t;
    switch (handle) {
        case 0:
            r.origin.x += d.x;
            r.origin.y += d.y;
            break;
        case 1:
            r.origin.x += d.x;
            r.origin.y += d.y;
            r.size.width -= d.x;
            r.size.height -= d.y;
            break;
        case 2:
            r.origin.y += d.y;
            r.size.width += d.x;
            r.size.height -= d.y;
            break;
        case 3:
            r.origin.x += d.x;
            r.size.width -= d.x;
            r.size.height += d.y;
            break;
        case 4:
            r.size.width += d.x;
            r.size.height += d.y;
            break;
        default: break;
    }
    return r;
}

Rect mixerNormalizedRect(Rect r) {
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

// Set-up and teardown ----------------------------------------------------------------------

AMVideoMixerController::AMVideoMixerController() = default;

AMVideoMixerController::~AMVideoMixerController() { teardown(); }

std::shared_ptr<AMVideoChannel> AMVideoMixerController::channelController(int k) const {
    return k >= 0 && k < 3 ? channels_[static_cast<size_t>(k)] : nullptr;
}

void AMVideoMixerController::awakeFromNib() {
    uint32_t mask = 0;
    if (auto displays = platform::gl::activeDisplays())
        for (const auto& d : *displays) mask |= d.displayMask;
    mainViewDisplayID = platform::gl::mainDisplayID();
    int error = 0;
    displayLink_ = platform::gl::DisplayLink::createWithDisplays(mask, error);
    if (!displayLink_) {
        platform::NSLog("DisplayLink created with error:%d", error);
        return;
    }
    if (window) window->didMove = [this](platform::Window&) { windowChangedScreen(); };
    displayLink_->setOutputCallback([this](const platform::gl::DisplayTime&,
                                           const platform::gl::DisplayTime& out) { return render(out); });
    currentChannelPositioned = -1;
    if (mainView) {
        mainView->setupSharedContext();
        // The masks belong to this window: loaded into its shared objects, freed at teardown.
        mainView->lock();
        if (mainView->sharedContext()) {
            glGenTextures(4, masks_.textures.data());
            for (int i = 0; i < 4; ++i)
                _loadTextureFromFile(platform::pathForResource(MixerMasks::kNames[i], "tif"), i, i < 3);
        }
        mainView->unlock();
        mainView->reshape();
    }
    masterTimeBase.reset();
    useMasterTimeBase = false;
}

bool AMVideoMixerController::_loadTextureFromFile(const std::string& path, int index, bool alphaOnly) {
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = platform::decodeImage(bytes);
    if (!image) return false;
    auto& pixels = masks_.pixels[static_cast<size_t>(index)];
    if (alphaOnly) {
        pixels.resize(static_cast<size_t>(image->width) * image->height);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = image->pixels[i * 4 + 3];
    } else {
        pixels = image->pixels;
    }
    glBindTexture(GL_TEXTURE_2D, masks_.textures[static_cast<size_t>(index)]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_ALPHA8 : GL_RGBA8, image->width, image->height, 0,
                 alphaOnly ? GL_ALPHA : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

bool AMVideoMixerController::windowShouldClose(platform::Window*) {
    teardown();
    return true;
}

void AMVideoMixerController::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    std::printf("deallocMixVideo\n");
    std::fflush(stdout);
    if (isPlaying()) stopPlayback();
    if (mainView && masks_.textures[0] != 0) {
        mainView->lock();
        glDeleteTextures(4, masks_.textures.data());
        mainView->unlock();
    }
    masks_.textures = {};
    for (auto& pixels : masks_.pixels) std::vector<uint8_t>().swap(pixels);
    displayLink_.reset();
    if (qtHousekeepingTimer_) qtHousekeepingTimer_->invalidate();
    qtHousekeepingTimer_.reset();
    if (window) window->didMove = nullptr;
    for (auto& c : channels_) c.reset();
    masterTimeBase.reset();
}

// Channels ---------------------------------------------------------------------------------

void AMVideoMixerController::openChannelFile(platform::Control* sender) {
    const int k = sender ? sender->tag() : -1;
    if (isPlaying()) togglePlayback(nullptr);
    platform::OpenPanel panel;
    panel.setAllowsMultipleSelection(false);
    if (panel.runModalForDirectory(platform::paths::moviesFolder().string(), {},
                                   {"mov", "mp4", "m4v", "avi", "mkv", "mpg", "mpeg", "dv", "3gp"}) !=
            platform::NSOKButton ||
        panel.filenames().empty())
        return;
    openChannelFileAtPath(k, panel.filenames().front());
}

void AMVideoMixerController::openChannelFileAtPath(int k, const std::string& path) {
    if (isPlaying()) togglePlayback(nullptr);
    std::shared_ptr<AMVideoChannel> channel = AMVideoChannel::createWithFilePath(path, mainView);
    if (k < 0 || k > 2) return;
    if (k == 0 && channel) channel->setChannelOpacity(100);
    channels_[static_cast<size_t>(k)] = channel;
    if (positionSwitch[static_cast<size_t>(k)]) positionSwitch[static_cast<size_t>(k)]->setEnabled(true);
    if (k == 0) masterTimeBase = channel ? channel->timeBase() : nullptr;
    // Stopped: the first frame shows once decoded.
    if (channel && mainView) {
        channel->waitForFrameAt(0, 2.0);
        channel->renderChannel({});
        mainView->setDirty(true);
        mainView->flushOutput();
        mainView->setNeedsDisplay();
    }
}

// Playback ---------------------------------------------------------------------------------

void AMVideoMixerController::setPlayButtonImage() {
    playButtonImage_ = isPlaying() ? "FS_Pause_Normal.tif" : "FS_Play_Normal.tif";
    if (playButton) playButton->setTitle(isPlaying() ? "Pause" : "Play");
}

void AMVideoMixerController::stopPlayback() {
    if (displayLink_) displayLink_->stop();
    isPlaying_ = false;
    if (qtHousekeepingTimer_) qtHousekeepingTimer_->invalidate();
    qtHousekeepingTimer_.reset();
    for (auto& c : channels_)
        if (c) c->stopMovie();
}

void AMVideoMixerController::togglePlayback(platform::Control*) {
    if (isPlaying()) {
        stopPlayback();
    } else {
        constexpr double kRate = 1.0;
        for (auto& c : channels_)
            if (c) c->prerollMovie(kRate);
        if (displayLink_ && displayLink_->start()) {
            std::shared_ptr<MovieTimeBase> master = useMasterTimeBase ? masterTimeBase : nullptr;
            isPlaying_ = true;
            for (int k = 2; k >= 0; --k)
                if (auto& c = channels_[static_cast<size_t>(k)]) c->startMovie(kRate, master);
            _qtHousekeeping();
            qtHousekeepingTimer_ = platform::RunLoop::main().scheduleTimer(
                0.015, true, [this] { _qtHousekeeping(); }, platform::kDefaultRunLoopMode);
        }
    }
    setPlayButtonImage();
}

void AMVideoMixerController::_qtHousekeeping() {
    for (auto& c : channels_)
        if (c) c->task();
    // The window shows the picture the display link's thread flushed last.
    if (mainView) mainView->setNeedsDisplay();
}

int AMVideoMixerController::render(const platform::gl::DisplayTime& outputTime) {
    bool fresh = false;
    for (auto& c : channels_)
        if (c && c->renderChannel(outputTime)) fresh = true;
    if (fresh && mainView) mainView->setDirty(true);
    if (mainView) mainView->flushOutput();
    return 0;
}

// Composition ------------------------------------------------------------------------------

Rect AMVideoMixerController::mainVideoRect() const {
    return mainView ? mixerVideoRect(mainView->drawingSize()) : Rect{};
}

void AMVideoMixerController::drawContent() {
    const Size bounds = mainView->drawingSize();
    const Rect v = mixerVideoRect(bounds);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int k = 0; k < 3; ++k) {
        const auto& c = channels_[static_cast<size_t>(k)];
        if (!c) continue;
        c->compositeChannelThumbnailInRect(mixerThumbnailRect(bounds, k));
        c->compositeChannelInRect(mixerTargetInView(c->targetRect(), v), masks_);
    }
    const int k = currentChannelPositioned;
    if (k >= 0 && k <= 2 && channels_[static_cast<size_t>(k)])
        channels_[static_cast<size_t>(k)]->drawOutline(
            mixerTargetInView(channels_[static_cast<size_t>(k)]->targetRect(), v));
    glFlush();
}

// Positioning ------------------------------------------------------------------------------

void AMVideoMixerController::setChannelPosition(platform::Control* sender) {
    for (platform::Button* s : positionSwitch)
        if (s && s != sender) s->setState(0);
    auto* on = dynamic_cast<platform::Button*>(sender);
    currentChannelPositioned = on && on->state() != 0 ? on->tag() : -1;
    if (!isPlaying() && mainView) {
        mainView->setDirty(true);
        mainView->flushOutput();
        mainView->setNeedsDisplay();
    }
}

void AMVideoMixerController::mouseDown(const platform::Event& e) {
    drag_.reset();
    const auto channel = channelController(currentChannelPositioned.load());
    if (!channel || !mainView) return;
    const Rect t = channel->targetRect();
    const Rect v = mainVideoRect();
    const Point local = mainView->convertFromWindow(e.locationInWindow);
    const Point p{local.x - v.origin.x, local.y - v.origin.y};
    const double sx = v.size.width / kMixReferenceWidth, sy = v.size.height / kMixReferenceHeight;
    // Picked on the rectangle as shown, so a mirrored one can be taken and dragged back;
    // a corner hit there is the same corner of the stored (mirrored) rectangle.
    const Rect s =
        mixerNormalizedRect({{sx * t.origin.x, sy * t.origin.y}, {sx * t.size.width, sy * t.size.height}});
    if (!(p.x >= s.origin.x && p.x < s.origin.x + s.size.width && p.y >= s.origin.y &&
          p.y < s.origin.y + s.size.height))
        return;
    int handle = mixerHandleAt(p, s);
    if (handle != 0 && t.size.width < 0) handle = handle == 1 ? 2 : handle == 2 ? 1 : handle == 3 ? 4 : 3;
    if (handle != 0 && t.size.height < 0) handle = handle == 1 ? 3 : handle == 3 ? 1 : handle == 2 ? 4 : 2;
    drag_ = Drag{p, t, handle, sx, sy};
}

void AMVideoMixerController::mouseDragged(const platform::Event& e) {
    const auto channel = channelController(currentChannelPositioned.load());
    if (!drag_ || !channel || !mainView) return;
    const Rect v = mainVideoRect();
    const Point local = mainView->convertFromWindow(e.locationInWindow);
    const Point p{local.x - v.origin.x, local.y - v.origin.y};
    const Point d{(p.x - drag_->start.x) / drag_->sx, (p.y - drag_->start.y) / drag_->sy};
    channel->setTargetRect(mixerDraggedRect(drag_->target, drag_->handle, d));
    if (!isPlaying()) {
        mainView->setDirty(true);
        mainView->flushOutput();
    }
    mainView->setNeedsDisplay();
}

void AMVideoMixerController::mouseUp(const platform::Event&) { drag_.reset(); }

void AMVideoMixerController::windowChangedScreen() {
    if (!window || !displayLink_) return;
    const uint32_t id = platform::gl::displayContaining(window->frame());
    if (id != 0 && id != mainViewDisplayID) {
        displayLink_->setCurrentDisplay(id);
        mainViewDisplayID = id;
    }
}
