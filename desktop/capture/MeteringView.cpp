#include "desktop/capture/MeteringView.h"

#include <algorithm>
#include <cmath>

#include "platform/quartz/canvas2d.h"

using platform::Color;
using platform::Rect;

double dbamp(double decibels) { return std::pow(10.0, 0.05 * decibels); }
double ampdb(double amplitude) { return 20.0 * std::log10(amplitude); }

namespace {
Color grey(double w) { return {w, w, w, 1}; }
const Color kFrameLight = grey(0.37), kFrameDark = grey(0.53), kUnlit = grey(0.4), kPeak = grey(0.8);
const Color kLit{0.0, 0.8, 0.0, 1};
const Color kRed{1.0, 0.0, 0.0, 1};
const Color kHeldRed{0.75, 0.18, 0.18, 1};
}  // namespace

// The two orientations: which axis the tracks are placed along and the bars grow along.
struct MeteringView::Orientation {
    bool barsAlongX;         // bars grow to the right (horizontal) or upwards
    double clickAlongSize;   // the light's click area along the bar
};
const MeteringView::Orientation& MeteringView::orientation() const {
    static const Orientation kVertical{false, 6}, kHorizontal{true, 9};
    return horizontal_ ? kHorizontal : kVertical;
}

MeteringView::MeteringView(Rect frame, bool horizontal)
    : View(frame), horizontal_(horizontal), mMinDB(ampdb(0.0)), mMaxDB(ampdb(1.0)) {}

MeteringView::~MeteringView() = default;

double MeteringView::along() const { return orientation().barsAlongX ? frame().size.width : frame().size.height; }
double MeteringView::across() const { return orientation().barsAlongX ? frame().size.height : frame().size.width; }

void MeteringView::computeOffset() {
    firstTrackOffset_ = static_cast<float>(std::floor((across() - (kTrackPitch * mNumChannels - 3)) / 2));
}

void MeteringView::setNumChannels(int n) {
    if (n == mNumChannels) return;
    mNumChannels = std::max(n, 0);
    mMeterValues.assign(2 * static_cast<size_t>(mNumChannels), 0.0f);
    mOldMeterValues.assign(2 * static_cast<size_t>(mNumChannels), 0.0f);
    mClipValues.assign(static_cast<size_t>(mNumChannels), 0);
    drawsMetersOnly = false;
    computeOffset();
    setNeedsDisplay();
}

void MeteringView::setMinValue(double a) {
    if (a == mMinValue) return;  // a NaN never equals: it counts as a change
    mMinValue = a;
    mMinDB = ampdb(a);
    drawsMetersOnly = false;
    setNeedsDisplay();
}
void MeteringView::setMaxValue(double a) {
    if (a == mMaxValue) return;
    mMaxValue = a;
    mMaxDB = ampdb(a);
    drawsMetersOnly = false;
    setNeedsDisplay();
}
void MeteringView::setMinDB(double d) {
    if (d == mMinDB) return;
    mMinDB = d;
    mMinValue = dbamp(d);
    drawsMetersOnly = false;
    setNeedsDisplay();
}
void MeteringView::setMaxDB(double d) {
    if (d == mMaxDB) return;
    mMaxDB = d;
    mMaxValue = dbamp(d);
    drawsMetersOnly = false;
    setNeedsDisplay();
}
void MeteringView::setHasClipIndicator(bool flag) {
    if (flag == mHasClip) return;
    mHasClip = flag;
    drawsMetersOnly = false;
    setNeedsDisplay();
}

float MeteringView::pixelForValue(double amplitude, int size) const {
    return static_cast<float>((amplitude - mMinValue) / (mMaxValue - mMinValue) * size);
}

void MeteringView::updateMeters(const float* values) {
    if (liveResize_ || !values) return;
    const double L = along();
    const double top = mHasClip ? L - 10 : L - 2;
    for (size_t i = 0; i < mMeterValues.size(); ++i) {
        const double amplitude = dbamp(values[i]);
        mOldMeterValues[i] = mMeterValues[i];
        double p = pixelForValue(amplitude, static_cast<int>(L));
        if (!(p >= 0)) p = 0;  // a level that is no number draws an empty bar
        mMeterValues[i] = static_cast<float>(std::clamp(p, 0.0, std::max(top, 0.0)));
        if (mHasClip && amplitude > mMaxValue) mClipValues[i / 2] = 1;
    }
    drawsMetersOnly = true;
    setNeedsDisplay();
}

void MeteringView::frameChanged() {
    computeOffset();
    drawsMetersOnly = false;
    canvas_.reset();
}

void MeteringView::viewDidMoveToWindow() {
    if (window()) setNeedsDisplay();
}

Rect MeteringView::rectAt(double a, double c, double alongLength, double acrossLength) const {
    if (orientation().barsAlongX) return {{a, c}, {alongLength, acrossLength}};
    return {{c, a}, {acrossLength, alongLength}};
}

void MeteringView::fill(double a, double c, double alongLength, double acrossLength, Color colour) {
    if (alongLength <= 0 || acrossLength <= 0) return;
    canvas_->setFillColor(colour);
    canvas_->fillRect(rectAt(a, c, alongLength, acrossLength));
    ++paints_;
}

// A sunken frame from `from` to `to` along, 11 across from `across`: left and top edges dark
// grey, right and bottom ones lighter.
void MeteringView::frameBox(double from, double to, double t) {
    const Rect r = rectAt(from, t, to - from, 10);
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    canvas_->setLineWidth(1);
    canvas_->setStrokeColor(kFrameLight);
    canvas_->strokeLine(x0, y0, x0, y1);
    canvas_->strokeLine(x0, y1, x1, y1);
    canvas_->setStrokeColor(kFrameDark);
    canvas_->strokeLine(x1, y1, x1, y0);
    canvas_->strokeLine(x1, y0, x0, y0);
}

void MeteringView::fullDrawing() {
    const double L = along(), c = mHasClip ? kClipLength : 0;
    canvas_->setFillColor(Color::windowBackground());
    canvas_->fillRect(bounds());
    for (int i = 0; i < mNumChannels; ++i) {
        const double t = firstTrackOffset_ + 0.5 + kTrackPitch * i;
        frameBox(0, L - 0.5 - c, t);
        if (mHasClip) frameBox(L + 2.5 - c, L - 0.5, t);
        const double m = std::round(mMeterValues[2 * static_cast<size_t>(i)]);
        fill(m + 1, t + 0.5, L - 2 - m - c, 9, kUnlit);
        if (mHasClip) {
            const int state = mClipValues[static_cast<size_t>(i)];
            fill(L + 3 - c, t + 0.5, 4.5, 9, state == 0 ? kUnlit : state <= 9 ? kRed : kHeldRed);
        }
        fill(1, t + 0.5, m + 1, 9, kLit);
    }
}

void MeteringView::partialDrawing() {
    const double L = along(), c = mHasClip ? kClipLength : 0;
    for (int i = 0; i < mNumChannels; ++i) {
        const auto k = static_cast<size_t>(i);
        const double t = firstTrackOffset_ + 0.5 + kTrackPitch * i;
        const double o = std::round(mOldMeterValues[2 * k]), m = std::round(mMeterValues[2 * k]);
        const double op = std::round(mOldMeterValues[2 * k + 1]) + 0.5, np = std::round(mMeterValues[2 * k + 1]) + 0.5;
        int& state = mClipValues[k];
        if (op != np) fill(op - 0.5, t + 0.5, 1, 9, kUnlit);
        if (o < m) fill(std::max(o, 1.0), t + 0.5, m - o, 9, kLit);
        if (m < o) fill(m + 1, t + 0.5, o - m, 9, kUnlit);
        if (op != np || state == 1) fill(np - 0.5, t + 0.5, 1, 9, state == 1 ? kRed : kPeak);
        if (mHasClip) {
            if (state == 1) {
                fill(L + 3 - c, t + 0.5, 4.5, 9, kRed);
                state = 2;
            } else if (state >= 2 && state <= 9) {
                ++state;
            } else if (state == 10) {
                fill(L + 3 - c, t + 0.5, 4.5, 9, kHeldRed);
                state = 11;
            }
        }
    }
}

void MeteringView::drawRect() {
    const int w = std::max(1, static_cast<int>(frame().size.width));
    const int h = std::max(1, static_cast<int>(frame().size.height));
    bool fresh = false;
    if (!canvas_) {
        canvas_ = std::make_unique<platform::Canvas2D>(w, h);
        fresh = true;
    }
    paints_ = 0;
    if (drawsMetersOnly && !fresh)
        partialDrawing();
    else
        fullDrawing();
    drawsMetersOnly = false;
    setNeedsDisplay(false);
}

bool MeteringView::renderContent(platform::ImageRGBA& out) {
    if (needsDisplay() || !canvas_) drawRect();
    out = canvas_->image();
    return true;
}

void MeteringView::mouseDown(const platform::Event& e) {
    if (mHasClip) {
        const platform::Point p = convertFromWindow(e.locationInWindow);
        const double L = along();
        const double a = orientation().barsAlongX ? p.x : p.y, c = orientation().barsAlongX ? p.y : p.x;
        for (int i = 0; i < mNumChannels; ++i) {
            const double t = firstTrackOffset_ + 0.5 + kTrackPitch * i;
            if (a >= L - 9 && a < L - 9 + orientation().clickAlongSize && c >= t + 0.5 && c < t + 9.5) {
                mClipValues[static_cast<size_t>(i)] = 0;
                break;
            }
        }
    }
    drawsMetersOnly = false;
    setNeedsDisplay();
}
