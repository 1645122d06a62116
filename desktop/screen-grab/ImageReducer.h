#pragma once
// The image reducer of the grab window: takes a grabbed image, cuts it to the selection of a
// region auto-save when one runs, scales it down to fit a maximum size (Lanczos), sharpens it
// when asked (unsharp mask) and renders the result into a new bitmap with an optional
// border, rounded at its corners, and an optional drop shadow on a transparent background.
// It owns the reducer window "Imaging and Save". Main thread only.
//
// The filter chain is rebuilt on every change of input or parameter, and the reduced image
// is computed when first asked for after that; the output bitmap is rendered afresh on
// every request. Observers hear the keys that changed ("outputCIImage", "outputPixelsWide",
// "outputPixelsHigh" and each property's own name).
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

namespace platform {
class Control;
class Window;
}  // namespace platform

// The shadow: offset, blur radius and colour (the system's default, black at a third).
struct GrabShadow {
    double offsetWidth = 6.0;
    double offsetHeight = -4.0;
    double shadowBlurRadius = 9.0;
    platform::Color shadowColor{0, 0, 0, 1.0 / 3.0};
};

class ImageReducer {
  public:
    // The filters of the chain with their own defaults.
    struct LanczosScaleFilter {
        double inputScale = 1.0;
        double inputAspectRatio = 1.0;
    };
    struct UnsharpMaskFilter {
        double inputRadius = 2.5;
        double inputIntensity = 0.5;
    };
    enum class Filter { Scale, UnsharpMask };

    // The process-wide reducer (no window), made on first use like any other.
    static ImageReducer& sharedImageReducer();

    // Counts one more live reducer in showImageReducerWindow and puts SelectSizeR back to
    // (0, 0, 500, 500).
    ImageReducer();
    ~ImageReducer();
    ImageReducer(const ImageReducer&) = delete;
    ImageReducer& operator=(const ImageReducer&) = delete;

    using Observer = std::function<void(ImageReducer&, std::string_view key)>;
    void addObserver(const void* owner, Observer observer);
    void removeObserver(const void* owner);

    // The input: a new bitmap made from the image (BitmapImageRepFromNSImage); none clears it.
    void setInputImage(const std::optional<platform::ImageRGBA>& image);
    const std::shared_ptr<const platform::ImageRGBA>& inputBitmapImageRep() const { return input_; }
    void setInputBitmapImageRep(std::shared_ptr<const platform::ImageRGBA> bitmap);

    bool scalesImage() const { return scalesImage_; }
    void setScalesImage(bool flag);
    int maxPixelsWide() const { return maxPixelsWide_; }
    void setMaxPixelsWide(int pixels);
    int maxPixelsHigh() const { return maxPixelsHigh_; }
    void setMaxPixelsHigh(int pixels);
    bool sharpensImage() const { return sharpensImage_; }
    void setSharpensImage(bool flag);
    bool drawBorder() const { return drawBorder_; }
    void setDrawBorder(bool flag);
    float borderCornerRadius() const { return borderCornerRadius_; }
    void setBorderCornerRadius(float radius);
    float borderThickness() const { return borderThickness_; }
    void setBorderThickness(float thickness);
    platform::Color borderColor() const { return borderColor_; }
    void setBorderColor(platform::Color color);
    bool addsShadow() const { return addsShadow_; }
    void setAddsShadow(bool flag);

    const GrabShadow& shadow() const { return shadow_; }
    void setShadowBlurRadius(double radius);
    const UnsharpMaskFilter& unsharpMaskFilter() const { return unsharp_; }
    void setUnsharpMaskRadius(double radius);
    void setUnsharpMaskIntensity(double intensity);
    const LanczosScaleFilter& scaleTransformFilter() const { return scale_; }

    // At most 1: the reducer never enlarges; 1 without input or with scaling off.
    float scaleFactor() const;
    int outputPixelsWide() const;
    int outputPixelsHigh() const;
    // The end of the chain (the input itself without filters); none without input.
    const std::optional<platform::ImageRGBA>& outputCIImage();
    // The rendered output of outputPixelsWide × outputPixelsHigh pixels, the image at the top
    // left with its border and shadow; none without input. Sets imageDestinationRectX.
    std::optional<platform::ImageRGBA> outputBitmapImageRep();
    // The reduced image alone; none without input.
    std::optional<platform::ImageRGBA> outputImage();

    // The chain.
    void updateOutputImage();
    void clearFilterChain() { chain_.clear(); }
    void addFilter(Filter filter) { chain_.push_back(filter); }
    const std::vector<Filter>& filterChain() const { return chain_; }
    // Rebuilds so far (tests: a setter given the value held rebuilds nothing).
    int rebuildCount() const { return rebuilds_; }

    // The reducer window.
    platform::Window* windowB = nullptr;
    void closeXWindowB(platform::Control* sender);
    // Closes the reducer window (once: a window already closing is left alone); a reducer
    // without a window counts itself off at once.
    void closeXWindowB();
    void closeTheWindow(platform::Window* window);
    // The window's will-close notice: the one place a window's close is counted off.
    void windowWillClose();

  private:
    void announce(std::string_view key);
    void announceSize();

    std::shared_ptr<const platform::ImageRGBA> input_;
    std::optional<platform::ImageRGBA> output_;
    bool outputValid_ = false;
    std::vector<Filter> chain_;
    bool scalesImage_ = false;
    int maxPixelsWide_ = 400;
    int maxPixelsHigh_ = 1000;
    LanczosScaleFilter scale_;
    bool sharpensImage_ = false;
    UnsharpMaskFilter unsharp_;
    bool drawBorder_ = true;
    float borderCornerRadius_ = 0.0f;
    float borderThickness_ = 2.0f;
    platform::Color borderColor_ = platform::Color::white();
    bool addsShadow_ = true;
    GrabShadow shadow_;
    int rebuilds_ = 0;
    bool counted_ = true;  // still counted in showImageReducerWindow
    bool closing_ = false;
    std::vector<std::pair<const void*, Observer>> observers_;
};

// A new bitmap of the image: cut to SelectSizeR while a region auto-save runs (TimerStop 0,
// TimerPause 0, AutoSaveWindowImage set), else the whole image. A crop reaching outside the
// image is cut to it; one with nothing on the image gives none, as does no image.
std::optional<platform::ImageRGBA> BitmapImageRepFromNSImage(const std::optional<platform::ImageRGBA>& image);
