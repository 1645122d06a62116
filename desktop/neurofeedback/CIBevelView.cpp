// The bevel view and its base: the image shown through an OpenGL texture, the curve through
// the control points, the chain of image operations, point dragging and the twirl timer.
#include "desktop/neurofeedback/CIBevelView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/appkit/event.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/displays.h"
#include "platform/paths/paths.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"
#include "platform/quartz/image_filters.h"

using platform::Point;
using platform::Rect;

// [VeskCIView] -------------------------------------------------------------------------------

VeskCIView::~VeskCIView() {
    if (texture_ != 0 && context()) context()->deleteTexture(texture_);
}

void VeskCIView::setImage(const platform::ImageRGBA& image) { setImage(image, bounds()); }

void VeskCIView::setImage(const platform::ImageRGBA& image, Rect) {
    if (_image && _image->width == image.width && _image->height == image.height &&
        _image->pixels == image.pixels)
        return;
    _image = image;
    textureStale_ = true;
    setNeedsDisplay();
}

void VeskCIView::viewDidMoveToWindow() {
    if (hasContext_) displayProfileChanged();
}

void VeskCIView::displayProfileChanged() {
    const uint32_t id = window() ? platform::gl::displayContaining(window()->frame()) : 0;
    if (hasContext_ && id == _did) return;
    _did = id;
    hasContext_ = true;
    ++contextsMade_;
}

void VeskCIView::prepareOpenGL() {
    platform::gl::prepareFlatImageDrawing();
}

void VeskCIView::updateMatrices() {
    if (platform::gl::setPixelProjection(bounds(), _lastBounds)) viewBoundsDidChange(_lastBounds);
}

void VeskCIView::drawRect(Rect dirty) {
    // The window may have reached another display since the last drawing.
    displayProfileChanged();
    updateMatrices();
    const Rect r{{std::floor(dirty.origin.x), std::floor(dirty.origin.y)},
                 {std::ceil(dirty.size.width), std::ceil(dirty.size.height)}};
    glScissor(static_cast<GLint>(r.origin.x), static_cast<GLint>(r.origin.y),
              static_cast<GLsizei>(r.size.width), static_cast<GLsizei>(r.size.height));
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!drawRectInContext(r) && _image && !_image->empty()) {
        if (texture_ == 0) glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        if (textureStale_) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _image->width, _image->height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, _image->pixels.data());
            textureStale_ = false;
        }
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // The image's top row first: texture row 0 goes to the top of the view.
        const double w = _image->width, h = _image->height;
        glBegin(GL_QUADS);
        glTexCoord2d(0, 1), glVertex2d(0, 0);
        glTexCoord2d(1, 1), glVertex2d(w, 0);
        glTexCoord2d(1, 0), glVertex2d(w, h);
        glTexCoord2d(0, 0), glVertex2d(0, h);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_SCISSOR_TEST);
    glFlush();
}

// [CIBevelView] ------------------------------------------------------------------------------

platform::ImageRGBA loadLightball() {
    if (auto path = platform::paths::resourcePath("lightball", "tiff", "Images")) {
        std::ifstream in(*path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (auto image = platform::decodeImage(bytes)) return *image;
    }
    platform::NSLog("lightball image missing: the relief is shaded grey");
    platform::ImageRGBA ramp(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto g = static_cast<uint8_t>(255 - 2 * std::max(std::abs(x - 32), std::abs(y - 32)));
            uint8_t* p = &ramp.pixels[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = p[1] = p[2] = g, p[3] = 255;
        }
    return ramp;
}

std::array<Point, 5>& CIBevelView::points() {
    static std::array<Point, 5> p;
    return p;
}

CIBevelView::CIBevelView(Rect frame) : VeskCIView(frame) {
    points() = {Point{200, 20}, Point{50, 160}, Point{150, 240}, Point{100, 320}, Point{200, 400}};
    twirlCenter = {frame.size.width / 2, frame.size.height / 2};
    shading_ = loadLightball();
    // The timer stops with the view, so no tick reaches a view that is gone.
    timer_ = platform::RunLoop::main().scheduleTimer(
        1.0 / 30, true, [this](platform::Timer& t) { changeTwirlAngle(t.interval()); });
}

CIBevelView::~CIBevelView() {
    if (timer_) timer_->invalidate();
}

void CIBevelView::changeTwirlAngle(double interval) {
    angleTime += interval;
    twirlAngle = static_cast<float>(-0.2 * std::sin(5 * angleTime));
    updateImage();
}

void CIBevelView::pickPoint(Point p) {
    double best = 10000;
    int chosen = -1;
    for (int i = 0; i < 5; ++i) {
        const double dx = points()[static_cast<size_t>(i)].x - p.x,
                     dy = points()[static_cast<size_t>(i)].y - p.y;
        const double d = dx * dx + dy * dy;
        if (d < best) best = d, chosen = i;
    }
    if (chosen >= 0) currentPoint = static_cast<unsigned>(chosen);
}

void CIBevelView::mouseDown(const platform::Event& e) {
    pickPoint(convertFromWindow(e.locationInWindow));
    mouseDragged(e);
}

void CIBevelView::mouseDragged(const platform::Event& e) {
    points()[currentPoint % 5] = convertFromWindow(e.locationInWindow);
    lineImage_.reset();
}

void CIBevelView::updateImage() {
    if (lineImage_) return;
    const Rect b = bounds();
    const int w = std::max(1, static_cast<int>(b.size.width)),
              h = std::max(1, static_cast<int>(b.size.height));
    platform::Canvas2D layer(w, h);
    const auto& p = points();
    layer.beginPath();
    layer.moveTo(p[0].x, p[0].y);
    for (size_t i = 0; i < 4; ++i) {
        const double o = -std::floor(std::fabs(p[i].x - p[i + 1].x) / 2);
        const Point c{o + (p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2};
        // The quadratic curve as the cubic the canvas draws.
        layer.curveTo(p[i].x + 2.0 / 3 * (c.x - p[i].x), p[i].y + 2.0 / 3 * (c.y - p[i].y),
                      p[i + 1].x + 2.0 / 3 * (c.x - p[i + 1].x), p[i + 1].y + 2.0 / 3 * (c.y - p[i + 1].y),
                      p[i + 1].x, p[i + 1].y);
    }
    layer.setStrokeColor({1, 1, 1, 1});
    layer.setLineCap(platform::LineCap::Round);
    layer.setLineWidth(10);
    layer.strokePath();
    lineImage_ = layer.image();
    const auto height = platform::heightFieldFromMask(*lineImage_, heightRadius);
    const auto twirled = platform::twirlDistortion(height, twirlCenter, twirlRadius, twirlAngle);
    setImage(platform::shadedMaterial(twirled, shading_, shadedScale));
}
