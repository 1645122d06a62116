#include "platform/media/movie_view.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/runloop.h"

namespace platform::media {

MovieView::~MovieView() {
    if (redraw_) redraw_->invalidate();
}

void MovieView::setMovie(std::shared_ptr<Movie> movie) {
    if (movie_) movie_->stop();
    movie_ = std::move(movie);
    if (movie_) movie_->setLooping(loopMode_ == 1);
    setNeedsDisplay();
}

void MovieView::keepDrawing() {
    setNeedsDisplay();
    if (isPlaying()) {
        if (!redraw_)
            redraw_ = RunLoop::main().scheduleTimer(1.0 / 30, true, [this] {
                setNeedsDisplay();
                if (!isPlaying()) {
                    redraw_->invalidate();
                    redraw_.reset();
                }
            });
    }
}

void MovieView::start(Control*) {
    if (!movie_) return;
    movie_->setRate(rate_ == 0 ? 1.0f : rate_);
    keepDrawing();
}

void MovieView::stop(Control*) {
    if (movie_) movie_->stop();
    setNeedsDisplay();
}

void MovieView::gotoBeginning(Control*) {
    if (movie_) movie_->goToBeginning();
    setNeedsDisplay();
}

void MovieView::gotoEnd(Control*) {
    if (movie_) movie_->goToEnd();
    setNeedsDisplay();
}

void MovieView::stepBack(Control*) {
    if (movie_) movie_->stepBackward();
    setNeedsDisplay();
}

void MovieView::stepForward(Control*) {
    if (movie_) movie_->stepForward();
    setNeedsDisplay();
}

void MovieView::setRate(float rate) {
    rate_ = rate;
    if (movie_ && movie_->isPlaying()) {
        movie_->setRate(rate == 0 ? 0.01f : rate);
        keepDrawing();
    }
}

void MovieView::setLoopMode(int mode) {
    loopMode_ = mode;
    if (movie_) movie_->setLooping(mode == 1);
}

void MovieView::setPlaysSelectionOnly(bool flag) {
    if (movie_) movie_->setPlaysSelectionOnly(flag);
}

void MovieView::showController(bool show, bool adjustingSize) {
    if (show == controller_) return;
    controller_ = show;
    if (adjustingSize) {
        Rect f = frame();
        f.size.height = std::max(0.0, f.size.height + (show ? kControllerHeight : -kControllerHeight));
        setFrame(f);
        if (didResize) didResize(*this, f.size);
    }
    setNeedsDisplay();
}

void MovieView::resizeWithMagnification(float magnification) {
    if (!std::isfinite(magnification) || magnification <= 0) return;
    magnification_ = magnification;
    if (!movie_) return;
    const double w = std::max(1.0, std::round(movie_->naturalWidth() * double{magnification}));
    const double h =
        std::round(movie_->naturalHeight() * double{magnification}) + (controller_ ? kControllerHeight : 0);
    Rect f = frame();
    f.size = {std::min(w, 8192.0), std::min(h, 8192.0)};
    setFrame(f);
    if (didResize) didResize(*this, f.size);
    setNeedsDisplay();
}

bool MovieView::renderContent(ImageRGBA& out) {
    const int w = static_cast<int>(std::lround(bounds().size.width));
    const int h = static_cast<int>(std::lround(bounds().size.height));
    setNeedsDisplay(isPlaying());
    if (w <= 0 || h <= 0) return false;
    out.resize(w, h);
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 0;
        out.pixels[i + 3] = 255;
    }
    const int bar = controller_ ? static_cast<int>(kControllerHeight) : 0;
    const int ph = std::max(0, h - bar);
    if (movie_ && ph > 0) {
        drawFitted(movie_->currentFrame(), out, 0, 0, w, ph);
    }
    if (bar > 0) {
        // The bar: light grey, a play or pause mark at the left, the track and its head.
        for (int y = ph; y < h; ++y) {
            uint8_t* o = out.row(y);
            for (int x = 0; x < w; ++x, o += 4) o[0] = o[1] = o[2] = y == ph ? 120 : 210;
        }
        const auto put = [&](int x, int y, uint8_t v) {
            if (x >= 0 && x < w && y >= 0 && y < h) {
                uint8_t* o = out.row(y) + static_cast<size_t>(x) * 4;
                o[0] = o[1] = o[2] = v;
            }
        };
        const int mid = ph + bar / 2;
        if (isPlaying()) {
            for (int y = mid - 4; y <= mid + 4; ++y) {
                put(5, y, 40), put(6, y, 40), put(9, y, 40), put(10, y, 40);
            }
        } else {
            for (int dx = 0; dx < 8; ++dx)
                for (int dy = -(4 - dx / 2); dy <= 4 - dx / 2; ++dy) put(5 + dx, mid + dy, 40);
        }
        const int left = 20, right = w - 8;
        for (int x = left; x < right; ++x) put(x, mid, 90);
        if (movie_ && movie_->duration() > 0 && right > left) {
            const double f = static_cast<double>(movie_->time()) / static_cast<double>(movie_->duration());
            const int hx = left + static_cast<int>(f * (right - left));
            for (int y = mid - 4; y <= mid + 4; ++y) put(hx, y, 30), put(hx + 1, y, 30);
        }
    }
    return true;
}

}  // namespace platform::media
