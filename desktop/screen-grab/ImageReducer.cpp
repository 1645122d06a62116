// The image reducer.
//
//   [life]     creation, the process-wide reducer, observers
//   [input]    intake and the crop of region auto-saves
//   [chain]    properties, the chain rebuild, the scale factor and output size
//   [output]   the reduced image and the rendered bitmap
//   [window]   the reducer window's close
#include "desktop/screen-grab/ImageReducer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/screen-grab/MainController.h"
#include "desktop/screen-grab/globals.h"
#include "desktop/screen-grab/screen_grab.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_filters.h"

// ---- [life] ----------------------------------------------------------------------------

ImageReducer& ImageReducer::sharedImageReducer() {
    static ImageReducer* shared = new ImageReducer;
    return *shared;
}

ImageReducer::ImageReducer() {
    static const bool announced = [] {
        platform::logText("initializeImageReducer\n");
        return true;
    }();
    (void)announced;
    ++showImageReducerWindow;
    SelectSizeR[0] = 0;
    SelectSizeR[1] = 0;
    SelectSizeR[2] = 500;
    SelectSizeR[3] = 500;
}

ImageReducer::~ImageReducer() {
    platform::logText("dealloc\n");
    observers_.clear();
}

void ImageReducer::addObserver(const void* owner, Observer observer) {
    observers_.emplace_back(owner, std::move(observer));
}

void ImageReducer::removeObserver(const void* owner) {
    std::erase_if(observers_, [owner](const auto& o) { return o.first == owner; });
}

void ImageReducer::announce(std::string_view key) {
    // A copy: an observer may add or remove observers while it is told.
    auto observers = observers_;
    for (auto& [owner, observer] : observers) observer(*this, key);
}

void ImageReducer::announceSize() {
    announce("outputPixelsWide");
    announce("outputPixelsHigh");
}

// ---- [input] ---------------------------------------------------------------------------

std::optional<platform::ImageRGBA> BitmapImageRepFromNSImage(const std::optional<platform::ImageRGBA>& image) {
    if (!image || image->empty()) return std::nullopt;
    if (TimerStop == 0 && TimerPause == 0 && AutoSaveWindowImage != 0) return cropToScreenRect(*image, SelectSizeR);
    return *image;
}

void ImageReducer::setInputImage(const std::optional<platform::ImageRGBA>& image) {
    auto bitmap = BitmapImageRepFromNSImage(image);
    setInputBitmapImageRep(bitmap ? std::make_shared<const platform::ImageRGBA>(std::move(*bitmap)) : nullptr);
}

void ImageReducer::setInputBitmapImageRep(std::shared_ptr<const platform::ImageRGBA> bitmap) {
    if (bitmap == input_) return;
    input_ = std::move(bitmap);
    updateOutputImage();
    announceSize();
}

// ---- [chain] ---------------------------------------------------------------------------

namespace {
// Floats compare by value, so a not-a-number always counts as a change.
template <class T>
bool changes(const T& held, const T& value) {
    return !(held == value);
}
}  // namespace

void ImageReducer::setScalesImage(bool flag) {
    if (!changes(scalesImage_, flag)) return;
    scalesImage_ = flag;
    updateOutputImage();
    announce("scalesImage");
}
void ImageReducer::setMaxPixelsWide(int pixels) {
    if (!changes(maxPixelsWide_, pixels)) return;
    maxPixelsWide_ = pixels;
    updateOutputImage();
    announceSize();
}
void ImageReducer::setMaxPixelsHigh(int pixels) {
    if (!changes(maxPixelsHigh_, pixels)) return;
    maxPixelsHigh_ = pixels;
    updateOutputImage();
    announceSize();
}
void ImageReducer::setSharpensImage(bool flag) {
    if (!changes(sharpensImage_, flag)) return;
    sharpensImage_ = flag;
    updateOutputImage();
    announce("sharpensImage");
}
void ImageReducer::setDrawBorder(bool flag) {
    if (!changes(drawBorder_, flag)) return;
    drawBorder_ = flag;
    updateOutputImage();
    announce("drawBorder");
}
void ImageReducer::setBorderCornerRadius(float radius) {
    if (!changes(borderCornerRadius_, radius)) return;
    borderCornerRadius_ = radius;
    updateOutputImage();
    announce("borderCornerRadius");
}
void ImageReducer::setBorderThickness(float thickness) {
    if (!changes(borderThickness_, thickness)) return;
    borderThickness_ = thickness;
    updateOutputImage();
    announce("borderThickness");
}
void ImageReducer::setBorderColor(platform::Color color) {
    if (!changes(borderColor_, color)) return;
    borderColor_ = color;
    updateOutputImage();
    announce("borderColor");
}
void ImageReducer::setAddsShadow(bool flag) {
    if (!changes(addsShadow_, flag)) return;
    addsShadow_ = flag;
    updateOutputImage();
    announce("addsShadow");
    announceSize();
}
void ImageReducer::setShadowBlurRadius(double radius) {
    if (!changes(shadow_.shadowBlurRadius, radius)) return;
    shadow_.shadowBlurRadius = radius;
    updateOutputImage();
    announceSize();
}
void ImageReducer::setUnsharpMaskRadius(double radius) {
    if (!changes(unsharp_.inputRadius, radius)) return;
    unsharp_.inputRadius = radius;
    updateOutputImage();
}
void ImageReducer::setUnsharpMaskIntensity(double intensity) {
    if (!changes(unsharp_.inputIntensity, intensity)) return;
    unsharp_.inputIntensity = intensity;
    updateOutputImage();
}

void ImageReducer::updateOutputImage() {
    ++rebuilds_;
    clearFilterChain();
    if (scalesImage_) {
        scale_.inputScale = scaleFactor();
        addFilter(Filter::Scale);
    }
    if (sharpensImage_) addFilter(Filter::UnsharpMask);
    outputValid_ = false;
    output_.reset();
    announce("outputCIImage");
}

float ImageReducer::scaleFactor() const {
    if (!input_ || !scalesImage_ || input_->empty()) return 1.0f;
    const float sx = static_cast<float>(maxPixelsWide_) / static_cast<float>(input_->width);
    const float sy = static_cast<float>(maxPixelsHigh_) / static_cast<float>(input_->height);
    return std::min(1.0f, std::min(sx, sy));
}

namespace {
// A side scaled to the largest size comes out a hair above it in float (400.00003): it is
// that size, not a pixel more.
double scaledSide(int side, float factor) {
    const double scaled = static_cast<double>(static_cast<float>(side) * factor);
    const double whole = std::round(scaled);
    return std::fabs(scaled - whole) < 1e-3 ? whole : scaled;
}
}  // namespace

int ImageReducer::outputPixelsWide() const {
    const double scaled = scaledSide(input_ ? input_->width : 0, scaleFactor());
    if (addsShadow_)
        return static_cast<int>(std::ceil(scaled + std::fabs(shadow_.offsetWidth) + shadow_.shadowBlurRadius));
    return static_cast<int>(std::floor(scaled));
}

int ImageReducer::outputPixelsHigh() const {
    const double scaled = scaledSide(input_ ? input_->height : 0, scaleFactor());
    if (addsShadow_)
        return static_cast<int>(std::ceil(scaled + std::fabs(shadow_.offsetHeight) + shadow_.shadowBlurRadius));
    return static_cast<int>(std::floor(scaled));
}

// ---- [output] --------------------------------------------------------------------------

const std::optional<platform::ImageRGBA>& ImageReducer::outputCIImage() {
    if (outputValid_) return output_;
    outputValid_ = true;
    output_.reset();
    if (!input_ || input_->empty()) return output_;
    platform::ImageRGBA image = *input_;
    for (Filter f : chain_) {
        if (f == Filter::Scale)
            image = platform::lanczosScale(image, scale_.inputScale, scale_.inputAspectRatio);
        else
            image = platform::unsharpMask(image, unsharp_.inputRadius, unsharp_.inputIntensity);
        if (image.empty()) return output_;
    }
    output_ = std::move(image);
    return output_;
}

std::optional<platform::ImageRGBA> ImageReducer::outputImage() {
    if (!input_) return std::nullopt;
    return outputCIImage();
}

std::optional<platform::ImageRGBA> ImageReducer::outputBitmapImageRep() {
    const auto& image = outputCIImage();
    if (!image) return std::nullopt;
    const int W = outputPixelsWide(), H = outputPixelsHigh();
    if (W <= 0 || H <= 0) return std::nullopt;
    const double ew = image->width, eh = image->height;
    platform::Canvas2D canvas(W, H);
    if (!canvas.isValid()) return std::nullopt;
    // The image sits at the top left; the grab window is framed after it.
    const platform::Rect R = platform::NSMakeRect(0, H - eh, ew, eh);
    imageDestinationRectX[0] = 0;
    imageDestinationRectX[1] = static_cast<float>(H - eh);
    imageDestinationRectX[2] = static_cast<float>(ew + 30);
    imageDestinationRectX[3] = static_cast<float>(eh + 60);
    canvas.saveGState();
    const double inset = borderThickness_ / 2.0;
    const platform::Rect P = platform::NSMakeRect(R.origin.x + inset, R.origin.y + inset, R.size.width - 2 * inset,
                                                  R.size.height - 2 * inset);
    auto shadowed = [&](auto addShape) {
        canvas.saveGState();
        canvas.beginPath();
        addShape();
        canvas.setFillColor(platform::Color::white());
        canvas.fillPathWithShadow({shadow_.offsetWidth, shadow_.offsetHeight}, shadow_.shadowBlurRadius,
                                  shadow_.shadowColor);
        canvas.restoreGState();
    };
    if (drawBorder_) {
        if (addsShadow_) shadowed([&] { canvas.addRoundedRect(P, borderCornerRadius_); });
        canvas.beginPath();
        canvas.addRoundedRect(P, borderCornerRadius_);
        canvas.clip();
    } else if (addsShadow_) {
        shadowed([&] { canvas.addRect(R); });
    }
    canvas.drawImage(R, *image);
    canvas.restoreGState();
    if (drawBorder_) {
        canvas.beginPath();
        canvas.addRoundedRect(P, borderCornerRadius_);
        canvas.setLineWidth(borderThickness_);
        canvas.setStrokeColor(borderColor_);
        canvas.strokePath();
    }
    return canvas.image();
}

// ---- [window] --------------------------------------------------------------------------

void ImageReducer::closeXWindowB(platform::Control*) { closeXWindowB(); }

void ImageReducer::closeXWindowB() {
    platform::logText("closeXWindowB\n");
    if (windowB && windowB->isOpen()) {
        if (!closing_) closeTheWindow(windowB);
        return;
    }
    // No window to close: count this reducer off here, once.
    if (counted_) {
        counted_ = false;
        showImageReducerWindow = std::max(0, showImageReducerWindow - 1);
    }
}

void ImageReducer::closeTheWindow(platform::Window* window) {
    MainController::sharedMainController().timerStop();
    if (window && window->isOpen()) window->close();
}

void ImageReducer::windowWillClose() {
    if (closing_) return;
    closing_ = true;
    if (counted_) {
        counted_ = false;
        showImageReducerWindow = std::max(0, showImageReducerWindow - 1);
    }
    platform::logText("windowWillClose\n");
}
