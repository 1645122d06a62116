#pragma once
// The grab window's views: a tab view that changes pages through an animated picture
// transition, a box that folds to a strip and back, an image view for a reduced image, and
// the picture of a view tree the transitions start from. Main thread only.
//
// Animations run on the main run loop's clock (a virtual one in tests): a transition lasts
// 0.5 s, or 3.0 s after a shift-click on the tabs; a box folds in 0.25 s.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/view.h"
#include "platform/quartz/transitions.h"

namespace platform {
class Timer;
}

// Sets every byte of the bitmap's pixels to 0; an empty bitmap is left alone.
void ClearBitmapImageRep(platform::ImageRGBA& bitmap);

// A picture of a view and its visible subviews as the window shows them, in the view's
// bounds (top row first): boxes, buttons, text, sliders and views that draw themselves.
platform::ImageRGBA pictureOfView(platform::View& view);

// Moves views to new frames together over `duration` seconds on the main run loop (eased in
// and out); a duration of 0 or less moves them at once. A later call for the same view
// takes it over.
void animateFrames(std::vector<std::pair<platform::View*, platform::Rect>> moves, double duration);

// ---- AnimatingTabView ------------------------------------------------------------------

class AnimatingTabView : public platform::TabView {
  public:
    explicit AnimatingTabView(platform::Rect frame = {});
    ~AnimatingTabView() override;

    // Styles 0..7 as below; any other value is the ripple.
    int transitionStyle() const { return transitionStyle_; }
    void setTransitionStyle(int style) { transitionStyle_ = style; }
    static platform::TransitionKind kindForStyle(int style);

    // Loads the shading and mask pictures from the resources ("restrictedshine.tiff",
    // "transitionmask.jpg"), or makes our own when they are missing.
    void awakeFromNib();

    // A shift-click makes the next page change slow.
    void mouseDown(const platform::Event& e) override;
    bool slowMotionDemo() const { return slowMotionDemo_; }
    void setSlowMotionDemo(bool flag) { slowMotionDemo_ = flag; }

    // During a transition: its length, its eased time 0..1 and the picture shown over the
    // pages in imageRect (the union of the old and the new page's frames).
    bool isAnimating() const { return animation_ != nullptr; }
    double transitionDuration() const { return duration_; }
    double currentValue() const { return value_; }
    platform::Rect imageRect() const { return imageRect_; }
    const platform::ImageRGBA* transitionPicture() const;

    // One picture of a transition between two pictures by this view's style and inputs.
    platform::ImageRGBA transitionFrame(const platform::ImageRGBA& initial, const platform::ImageRGBA& target,
                                        double time) const;

  private:
    void willChange(int index);
    void didChange(int index);
    void step();
    void finish();

    int transitionStyle_ = 0;
    bool slowMotionDemo_ = false;
    platform::ImageRGBA shading_;
    platform::ImageRGBA mask_;
    platform::ImageRGBA initial_, target_, scaledMask_;
    platform::Rect imageRect_;
    platform::View* newPage_ = nullptr;
    class Overlay;
    Overlay* overlay_ = nullptr;
    std::shared_ptr<platform::Timer> animation_;
    double start_ = 0, duration_ = 0.5, value_ = 0;
};

// ---- CollapsibleBox --------------------------------------------------------------------

class CollapsibleBox;
// Asked before a box animates a fold; false: the delegate moves it (and its siblings).
class CollapsibleBoxDelegate {
  public:
    virtual ~CollapsibleBoxDelegate() = default;
    virtual bool collapsibleBox_shouldAnimateToFrame_expanding(CollapsibleBox& box, platform::Rect frame,
                                                               bool expanding) = 0;
};

class CollapsibleBox : public platform::Box {
  public:
    // No title, expanded, the other size (own width, 38).
    explicit CollapsibleBox(platform::Rect frame = {});
    bool isFlipped() const override { return true; }

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool flag) { setExpanded(flag, true); }
    void setExpanded(bool flag, bool animate);
    platform::Size otherFrameSize() const { return otherFrameSize_; }
    void setOtherFrameSize(platform::Size size) { otherFrameSize_ = size; }
    CollapsibleBoxDelegate* animationDelegate = nullptr;

    void setFrameSize(platform::Size size, bool animate);
    // The frame with the new size and the top-left corner kept.
    platform::Rect frameForNewSizePinnedToTopLeft(platform::Size size) const;
    void setFrameSizeWithPinningToTopLeft(platform::Size size);
    // Contents that no longer fit a folded box are hidden, and shown again when it unfolds.
    void frameChanged() override;

  private:
    bool expanded_ = true;
    platform::Size otherFrameSize_;
};

// ---- HybridImageView -------------------------------------------------------------------

// Shows a ready bitmap (drawn as it is) or the reduced image straight from the filter chain,
// centred at whole pixels on its background colour.
class HybridImageView : public platform::View {
  public:
    explicit HybridImageView(platform::Rect frame = {}) : View(frame) {}
    platform::ViewKind kind() const override { return platform::ViewKind::Custom; }
    bool drawsContent() const override { return true; }
    bool isOpaque() const { return true; }

    const std::optional<platform::ImageRGBA>& image() const { return image_; }
    // filterImage: the image is the chain's output rather than a rendered bitmap.
    void setImage(std::optional<platform::ImageRGBA> image, bool filterImage = false);
    bool showsFilterImage() const { return filterImage_; }
    platform::Color backgroundColor() const { return background_; }
    // None (a fully transparent colour) and the colour held are ignored.
    void setBackgroundColor(std::optional<platform::Color> color);
    // (0, 0) without an image; else the image centred, rounded down to whole pixels.
    platform::Point originForCenteredImage() const;
    bool renderContent(platform::ImageRGBA& out) override;

  private:
    std::optional<platform::ImageRGBA> image_;
    bool filterImage_ = false;
    platform::Color background_{0.75, 0.75, 0.75, 1.0};
};
