// One mixer channel: its movie decoded on a worker of its own into three textures shared
// with the mixer view's drawing context, its clock, and how it draws itself.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "desktop/movies/AMVideoMixer.h"
#include "platform/foundation/log.h"
#include "platform/gl/display_link.h"
#include "platform/gl/offscreen.h"
#include "platform/media/movie.h"

using platform::Rect;
using platform::media::Movie;

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The movie library's "file not found" and "no context" codes for the log lines.
constexpr int kFileNotFound = -43;
constexpr int kNoContext = -2;

}  // namespace

// MovieTimeBase ----------------------------------------------------------------------------

int64_t MovieTimeBase::time() const {
    std::shared_ptr<MovieTimeBase> master;
    {
        std::lock_guard lock(mutex_);
        if (!master_) {
            const double elapsed = rate_ == 0 ? 0 : steadySeconds() - anchorClock_;
            return anchorTime_ + static_cast<int64_t>(std::floor(elapsed * rate_ * 600.0));
        }
        master = master_;
    }
    return master->time();
}

void MovieTimeBase::setTime(int64_t t) {
    std::lock_guard lock(mutex_);
    anchorTime_ = t;
    anchorClock_ = steadySeconds();
}

void MovieTimeBase::setRate(double rate) {
    // A slave's own time stands still under its master's; only its rate is kept.
    const int64_t now = master() ? 0 : time();
    std::lock_guard lock(mutex_);
    if (master_) {
        rate_ = rate;
        return;
    }
    anchorTime_ = now;
    anchorClock_ = steadySeconds();
    rate_ = rate;
}

double MovieTimeBase::rate() const {
    std::lock_guard lock(mutex_);
    return rate_;
}

void MovieTimeBase::setMaster(std::shared_ptr<MovieTimeBase> master) {
    std::lock_guard lock(mutex_);
    master_ = std::move(master);
}

std::shared_ptr<MovieTimeBase> MovieTimeBase::master() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// AMVideoChannel ---------------------------------------------------------------------------

std::shared_ptr<AMVideoChannel> AMVideoChannel::createWithFilePath(const std::string& path,
                                                                   AMVideoMixView* view) {
    std::shared_ptr<AMVideoChannel> channel(new AMVideoChannel());
    channel->view_ = view;
    platform::gl::HostContextPause pause;
    // The channel's texture context shares its objects with the view's.
    if (view && view->sharedContext())
        channel->visualContext_ = platform::gl::OffscreenContext::create(1, 1, view->sharedContext());
    if (!channel->visualContext_) {
        platform::NSLog("QTVisualContext creation failed with error:%d", kNoContext);
        return nullptr;
    }
    glGenTextures(3, channel->textures_.data());
    platform::gl::OffscreenContext::clearCurrent();
    channel->movie_ = Movie::open(path);
    if (!channel->movie_) {
        platform::NSLog("NewMovieFromProperties failed with %d", kFileNotFound);
        return nullptr;
    }
    // Picture only, looping: the worker reads the time modulo the duration and never
    // plays the movie's own sound.
    channel->duration_ = channel->movie_->duration();
    channel->prerollWanted_ = true;
    channel->worker_ = std::jthread([c = channel.get()](std::stop_token token) { c->work(token); });
    return channel;
}

AMVideoChannel::~AMVideoChannel() {
    if (worker_.joinable()) {
        worker_.request_stop();
        wake_.notify_all();
        worker_.join();
    }
    if (visualContext_) {
        platform::gl::HostContextPause pause;
        const auto names = textures_;
        visualContext_->runCurrent([&names] { glDeleteTextures(3, names.data()); });
        visualContext_.reset();
    }
}

void AMVideoChannel::setChannelOpacity(double percent) {
    std::lock_guard lock(view_->drawingMutex());
    opacity_ = percent;
}

std::optional<double> AMVideoChannel::channelOpacity() const {
    std::lock_guard lock(view_->drawingMutex());
    return opacity_;
}

void AMVideoChannel::setChannelShape(std::optional<int> shape) {
    if (shape && (*shape < 0 || *shape > 3)) shape.reset();
    std::lock_guard lock(view_->drawingMutex());
    shape_ = shape;
}

std::optional<int> AMVideoChannel::channelShape() const {
    std::lock_guard lock(view_->drawingMutex());
    return shape_;
}

float AMVideoChannel::opacity() const {
    std::lock_guard lock(view_->drawingMutex());
    return static_cast<float>(opacity_.value_or(0) / 100.0);
}

void AMVideoChannel::setTargetRect(Rect r) {
    std::lock_guard lock(view_->drawingMutex());
    target_ = r;
}

Rect AMVideoChannel::targetRect() const {
    std::lock_guard lock(view_->drawingMutex());
    return target_;
}

void AMVideoChannel::prerollMovie(double) {
    timeBase_->setRate(0);
    timeBase_->setTime(0);
    std::lock_guard lock(frameMutex_);
    prerollWanted_ = true;
    woken_ = true;
    wake_.notify_all();
}

void AMVideoChannel::startMovie(double rate, std::shared_ptr<MovieTimeBase> master) {
    if (master && master != timeBase_) timeBase_->setMaster(std::move(master));
    timeBase_->setRate(rate);
    std::lock_guard lock(frameMutex_);
    playing_ = true;
    woken_ = true;
    wake_.notify_all();
}

void AMVideoChannel::stopMovie() {
    timeBase_->setRate(0);
    std::lock_guard lock(frameMutex_);
    playing_ = false;
}

void AMVideoChannel::task() {
    std::lock_guard lock(frameMutex_);
    woken_ = true;
    wake_.notify_all();
}

bool AMVideoChannel::renderChannel(const platform::gl::DisplayTime&) {
    std::lock_guard lock(frameMutex_);
    if (pending_ < 0) return false;
    current_ = pending_;
    currentSample_ = pendingSample_;
    pending_ = -1;
    return true;
}

bool AMVideoChannel::hasFrame() const {
    std::lock_guard lock(frameMutex_);
    return current_ >= 0;
}

bool AMVideoChannel::waitForFrameAt(int64_t time, double seconds) {
    std::unique_lock lock(frameMutex_);
    return frameReady_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return (pending_ >= 0 && pendingSample_ >= time) || (current_ >= 0 && currentSample_ >= time);
    });
}

void AMVideoChannel::work(std::stop_token token) {
    if (!visualContext_->makeCurrent()) return;
    int64_t shown = -2;
    double wait = 0;
    std::vector<uint8_t> flipped;
    int texWidth[3] = {0, 0, 0}, texHeight[3] = {0, 0, 0};
    while (!token.stop_requested()) {
        int64_t t = 0;
        bool look = false;
        {
            std::unique_lock lock(frameMutex_);
            wake_.wait_for(lock, token, std::chrono::duration<double>(wait), [this] { return woken_; });
            if (token.stop_requested()) break;
            woken_ = false;
            if (prerollWanted_) {
                prerollWanted_ = false;
                shown = -2;
                look = true;
            } else if (playing_) {
                t = timeBase_->time();
                look = true;
            }
        }
        wait = 0.05;
        if (!look) continue;
        // Looping: the time line wraps at the end.
        if (duration_ > 0) t = ((t % duration_) + duration_) % duration_;
        int64_t sample = movie_->previousVideoSampleTime(t + 1);
        if (sample < 0) sample = 0;
        if (sample != shown) {
            const platform::ImageRGBA& image = movie_->frameAt(t);
            if (!image.empty()) {
                int slot = 0;
                {
                    std::lock_guard lock(frameMutex_);
                    while (slot == current_ || slot == pending_) ++slot;
                }
                glBindTexture(GL_TEXTURE_2D, textures_[slot]);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                if (texWidth[slot] == image.width && texHeight[slot] == image.height) {
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA,
                                    GL_UNSIGNED_BYTE, image.pixels.data());
                } else {
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                                 GL_UNSIGNED_BYTE, image.pixels.data());
                    texWidth[slot] = image.width;
                    texHeight[slot] = image.height;
                }
                // The drawing context binds it only once it is complete.
                glFinish();
                std::lock_guard lock(frameMutex_);
                pending_ = slot;
                pendingSample_ = sample;
                ++decoded_;
                frameReady_.notify_all();
            }
            shown = sample;
        }
        // Sleep until the next sample is due on the clock (or a wake-up comes first).
        const double rate = timeBase_->master() ? timeBase_->master()->rate() : timeBase_->rate();
        if (rate > 0) {
            int64_t next = movie_->nextVideoSampleTime(t);
            if (next < 0) next = duration_;
            wait = std::clamp((next - t) / (600.0 * rate), 0.002, 0.05);
        }
    }
    platform::gl::OffscreenContext::clearCurrent();
}

// Drawing ----------------------------------------------------------------------------------

void AMVideoChannel::quad(Rect r, bool withMask) {
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    glBegin(GL_QUADS);
    auto corner = [withMask](const std::array<float, 2>& tex, float mx, float my, double x, double y) {
        glMultiTexCoord2f(GL_TEXTURE0, tex[0], tex[1]);
        if (withMask) glMultiTexCoord2f(GL_TEXTURE1, mx, my);
        glVertex2d(x, y);
    };
    corner(upperLeft, 0, 0, x0, y0);
    corner(upperRight, 1, 0, x1, y0);
    corner(lowerRight, 1, 1, x1, y1);
    corner(lowerLeft, 0, 1, x0, y1);
    glEnd();
}

void AMVideoChannel::compositeChannelInRect(Rect r, const MixerMasks& masks) {
    unsigned texture = 0;
    {
        std::lock_guard lock(frameMutex_);
        if (current_ < 0) return;
        texture = textures_[current_];
    }
    const float a = opacity();
    const std::optional<int> shape = channelShape();
    if (shape) {
        glActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, masks.textures[static_cast<size_t>(*shape)]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glActiveTexture(GL_TEXTURE0);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1, 1, 1, a);
    quad(r, shape.has_value());
    if (shape) {
        glActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
    }
    if (shape == 1) {
        // The bubble's own picture over the cut-out.
        glBindTexture(GL_TEXTURE_2D, masks.textures[3]);
        glColor4f(1, 1, 1, 1);
        const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2d(x0, y0);
        glTexCoord2f(1, 0);
        glVertex2d(x1, y0);
        glTexCoord2f(1, 1);
        glVertex2d(x1, y1);
        glTexCoord2f(0, 1);
        glVertex2d(x0, y1);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

void AMVideoChannel::compositeChannelThumbnailInRect(Rect r) {
    unsigned texture = 0;
    {
        std::lock_guard lock(frameMutex_);
        if (current_ < 0) return;
        texture = textures_[current_];
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1, 1, 1, 1);
    quad(r, false);
    glDisable(GL_TEXTURE_2D);
}

void AMVideoChannel::drawOutline(Rect r) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glPushAttrib(GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(1);
    glColor4f(1, 0, 0, 1);
    const double x0 = r.origin.x + 0.5, y0 = r.origin.y + 0.5;
    const double x1 = r.origin.x + r.size.width - 0.5, y1 = r.origin.y + r.size.height - 0.5;
    glBegin(GL_QUADS);
    glVertex2d(x0, y0);
    glVertex2d(x1, y0);
    glVertex2d(x1, y1);
    glVertex2d(x0, y1);
    glEnd();
    glPopAttrib();
}
