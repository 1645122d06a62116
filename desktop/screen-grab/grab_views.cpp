// The grab window's views.
//
//   [pictures]   clearing a bitmap, the picture of a view tree, frame animations
//   [tabs]       the tab view with its page transitions
//   [box]        the folding box
//   [image]      the image view
#include "desktop/screen-grab/grab_views.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#include "platform/appkit/image_view.h"
#include "platform/appkit/window.h"
#include "platform/foundation/files.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"
#include "platform/quartz/image_filters.h"

// ---- [pictures] ------------------------------------------------------------------------

void ClearBitmapImageRep(platform::ImageRGBA& bitmap) {
    if (bitmap.pixels.empty()) return;
    std::memset(bitmap.pixels.data(), 0, bitmap.pixels.size());
}

namespace {

// Draws the visible subviews of `view` whose origin in the canvas is (x, y) (bottom left).
void drawSubviews(platform::Canvas2D& c, platform::View& view, double x, double y) {
    using platform::ViewKind;
    for (auto& sub : view.subviews()) {
        if (sub->isHidden()) continue;
        const platform::Rect f = sub->frame();
        // A flipped parent counts its children's y from its top.
        const double sy = view.isFlipped() ? y + view.frame().size.height - f.origin.y - f.size.height : y + f.origin.y;
        const platform::Rect r = platform::NSMakeRect(x + f.origin.x, sy, f.size.width, f.size.height);
        platform::View& v = *sub;
        switch (v.kind()) {
            case ViewKind::Box: {
                c.setStrokeColor({0.6, 0.6, 0.6, 1});
                c.setLineWidth(1);
                c.strokeRect(platform::NSMakeRect(r.origin.x + 0.5, r.origin.y + 0.5, r.size.width - 1, r.size.height - 8));
                auto& box = static_cast<platform::Box&>(v);
                if (!box.title().empty()) {
                    c.setFillColor({0.1, 0.1, 0.1, 1});
                    c.selectFont("Sans", 11);
                    c.showTextAtPoint(r.origin.x + 8, r.maxY() - 11, box.title());
                }
                break;
            }
            case ViewKind::Button: {
                auto& b = static_cast<platform::Button&>(v);
                c.selectFont("Sans", 12);
                if (b.buttonType() == platform::ButtonType::Switch || b.buttonType() == platform::ButtonType::Radio) {
                    c.setFillColor(platform::Color::white());
                    const platform::Rect mark = platform::NSMakeRect(r.origin.x + 1, r.midY() - 6, 12, 12);
                    c.fillRect(mark);
                    c.setStrokeColor({0.4, 0.4, 0.4, 1});
                    c.strokeRect(mark);
                    if (b.state() == platform::NSOnState) {
                        c.setFillColor({0.2, 0.4, 0.8, 1});
                        c.fillRect(platform::NSMakeRect(mark.origin.x + 3, mark.origin.y + 3, 6, 6));
                    }
                    c.setFillColor({0.1, 0.1, 0.1, 1});
                    c.showTextAtPoint(r.origin.x + 18, r.midY() - 4, b.title());
                } else {
                    c.beginPath();
                    c.addRoundedRect(r, 4);
                    c.setFillColor({0.26, 0.45, 0.75, 1});
                    c.fillPath();
                    c.setFillColor(platform::Color::white());
                    const platform::Size ts = c.textSize(b.title());
                    c.showTextAtPoint(r.midX() - ts.width / 2, r.midY() - 4, b.title());
                }
                break;
            }
            case ViewKind::TextField:
            case ViewKind::TextView: {
                auto& ctl = static_cast<platform::Control&>(v);
                bool framed = v.kind() == ViewKind::TextView;
                if (auto* tf = dynamic_cast<platform::TextField*>(&v)) framed = tf->drawsBackground() || tf->isBordered();
                if (framed) {
                    c.setFillColor(platform::Color::white());
                    c.fillRect(r);
                    c.setStrokeColor({0.6, 0.6, 0.6, 1});
                    c.strokeRect(r);
                }
                c.setFillColor({0.1, 0.1, 0.1, 1});
                c.selectFont("Sans", 12);
                std::string text = ctl.stringValue();
                if (const size_t nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
                c.saveGState();
                c.beginPath();
                c.addRect(r);
                c.clip();
                c.showTextAtPoint(r.origin.x + 3, r.maxY() - 15, text);
                c.restoreGState();
                break;
            }
            case ViewKind::Slider: {
                auto& s = static_cast<platform::Slider&>(v);
                c.setStrokeColor({0.5, 0.5, 0.5, 1});
                c.setLineWidth(3);
                c.strokeLine(r.origin.x + 6, r.midY(), r.maxX() - 6, r.midY());
                const double span = s.maxValue() - s.minValue();
                const double t = span > 0 ? (s.doubleValue() - s.minValue()) / span : 0;
                c.setFillColor({0.26, 0.45, 0.75, 1});
                c.fillEllipseInRect(platform::NSMakeRect(r.origin.x + t * (r.size.width - 12), r.midY() - 6, 12, 12));
                break;
            }
            case ViewKind::PopUpButton: {
                auto& p = static_cast<platform::PopUpButton&>(v);
                c.setFillColor({0.85, 0.85, 0.85, 1});
                c.fillRect(r);
                c.setFillColor({0.1, 0.1, 0.1, 1});
                c.selectFont("Sans", 12);
                c.showTextAtPoint(r.origin.x + 6, r.midY() - 4, p.titleOfSelectedItem());
                break;
            }
            default:
                if (v.drawsContent()) {
                    platform::ImageRGBA content;
                    if (v.renderContent(content) && !content.empty()) c.drawImage(r, content);
                }
                break;
        }
        if (v.kind() != ViewKind::Matrix && v.kind() != ViewKind::TableView) drawSubviews(c, v, r.origin.x, r.origin.y);
    }
}

}  // namespace

platform::ImageRGBA pictureOfView(platform::View& view) {
    const platform::Rect b = view.bounds();
    const int w = static_cast<int>(std::ceil(b.size.width)), h = static_cast<int>(std::ceil(b.size.height));
    if (w <= 0 || h <= 0) return {};
    platform::Canvas2D canvas(w, h);
    canvas.setFillColor(platform::Color::windowBackground());
    canvas.fillRect(b);
    drawSubviews(canvas, view, 0, 0);
    return canvas.image();
}

namespace {

struct FrameMove {
    platform::Rect from, to;
};
struct FrameAnimation {
    std::map<platform::View*, FrameMove> moves;
    std::shared_ptr<platform::Timer> timer;
    double start = 0, duration = 0;
};

double easeInOut(double t) { return 0.5 - 0.5 * std::cos(std::clamp(t, 0.0, 1.0) * std::numbers::pi); }

platform::Rect lerp(const platform::Rect& a, const platform::Rect& b, double t) {
    return platform::NSMakeRect(a.origin.x + (b.origin.x - a.origin.x) * t, a.origin.y + (b.origin.y - a.origin.y) * t,
                                a.size.width + (b.size.width - a.size.width) * t,
                                a.size.height + (b.size.height - a.size.height) * t);
}

std::vector<std::unique_ptr<FrameAnimation>>& frameAnimations() {
    static auto* all = new std::vector<std::unique_ptr<FrameAnimation>>;
    return *all;
}

}  // namespace

void animateFrames(std::vector<std::pair<platform::View*, platform::Rect>> moves, double duration) {
    // A view moved again is taken out of the animation that moved it.
    for (auto& a : frameAnimations())
        for (auto& [view, to] : moves) a->moves.erase(view);
    if (duration <= 0) {
        for (auto& [view, to] : moves) view->setFrame(to);
        return;
    }
    auto anim = std::make_unique<FrameAnimation>();
    for (auto& [view, to] : moves) anim->moves[view] = FrameMove{view->frame(), to};
    auto& loop = platform::RunLoop::main();
    anim->start = loop.clock().now();
    anim->duration = duration;
    FrameAnimation* raw = anim.get();
    anim->timer = loop.scheduleTimer(1.0 / 60, true, [raw](platform::Timer& timer) {
        double t = (platform::RunLoop::main().clock().now() - raw->start) / raw->duration;
        if (t >= 1 - 1e-9) t = 1;
        for (auto& [view, m] : raw->moves) view->setFrame(t >= 1 ? m.to : lerp(m.from, m.to, easeInOut(t)));
        if (t >= 1 || raw->moves.empty()) {
            timer.invalidate();
            auto& all = frameAnimations();
            auto it = std::find_if(all.begin(), all.end(), [raw](auto& a) { return a.get() == raw; });
            if (it != all.end()) {
                auto last = std::make_shared<std::unique_ptr<FrameAnimation>>(std::move(*it));
                all.erase(it);
                platform::RunLoop::main().perform([last] {});
            }
        }
    });
    frameAnimations().push_back(std::move(anim));
}

// ---- [tabs] ----------------------------------------------------------------------------

// The picture of the running transition, drawn over the pages.
class AnimatingTabView::Overlay : public platform::View {
  public:
    explicit Overlay(platform::Rect frame) : View(frame) {}
    platform::ViewKind kind() const override { return platform::ViewKind::Custom; }
    bool drawsContent() const override { return !picture.empty(); }
    bool renderContent(platform::ImageRGBA& out) override {
        if (picture.empty()) return false;
        out = picture;
        return true;
    }
    platform::ImageRGBA picture;
};

AnimatingTabView::AnimatingTabView(platform::Rect frame) : TabView(frame) {
    willSelect = [this](platform::TabView&, int index) { willChange(index); };
    didSelect = [this](platform::TabView&, int index) { didChange(index); };
}

AnimatingTabView::~AnimatingTabView() {
    if (animation_) animation_->invalidate();
}

platform::TransitionKind AnimatingTabView::kindForStyle(int style) {
    using K = platform::TransitionKind;
    switch (style) {
        case 0: return K::CopyMachine;
        case 1: return K::DisintegrateWithMask;
        case 2: return K::Dissolve;
        case 3: return K::Flash;
        case 4: return K::Mod;
        case 5: return K::PageCurl;
        case 7: return K::Swipe;
        default: return K::Ripple;
    }
}

void AnimatingTabView::awakeFromNib() {
    auto load = [](const char* name, const char* type) -> platform::ImageRGBA {
        if (auto path = platform::paths::resourcePath(name, type, "Images"))
            if (auto bytes = platform::readWholeFile(path->string()))
                if (auto image = platform::decodeImage(bytes->span())) return std::move(*image);
        return {};
    };
    shading_ = load("restrictedshine", "tiff");
    if (shading_.empty()) shading_ = platform::makeShadingImage(128);
    mask_ = load("transitionmask", "jpg");
    if (mask_.empty()) mask_ = platform::makeTransitionMask(256, 256);
}

void AnimatingTabView::mouseDown(const platform::Event& e) {
    if (e.modifierFlags & platform::NSShiftKeyMask) slowMotionDemo_ = true;
    TabView::mouseDown(e);
}

const platform::ImageRGBA* AnimatingTabView::transitionPicture() const {
    return overlay_ && !overlay_->picture.empty() ? &overlay_->picture : nullptr;
}

platform::ImageRGBA AnimatingTabView::transitionFrame(const platform::ImageRGBA& initial,
                                                      const platform::ImageRGBA& target, double time) const {
    platform::TransitionInputs in;
    in.extent = platform::NSMakeRect(0, 0, initial.width, initial.height);
    in.center = {initial.width / 2.0, initial.height / 2.0};
    in.angle = -std::numbers::pi / 4;
    in.shading = shading_.empty() ? nullptr : &shading_;
    in.backside = &initial;
    in.mask = scaledMask_.width == initial.width && scaledMask_.height == initial.height ? &scaledMask_ : nullptr;
    return platform::transitionFrame(kindForStyle(transitionStyle_), initial, target, time, in);
}

void AnimatingTabView::willChange(int) {
    // A change during a transition ends it first; a shift-click meanwhile still counts.
    const bool slow = slowMotionDemo_;
    if (animation_) finish();
    slowMotionDemo_ = slow;
    const platform::View* old = pageAtIndex(indexOfSelectedTabViewItem());
    initial_ = old ? pictureOfView(*const_cast<platform::View*>(old)) : platform::ImageRGBA();
}

void AnimatingTabView::didChange(int index) {
    platform::View* page = pageAtIndex(index);
    if (!page || initial_.empty()) return;
    // Both pages fill the tab view, so their union is the page frame.
    imageRect_ = page->frame();
    target_ = pictureOfView(*page);
    if (target_.width != initial_.width || target_.height != initial_.height) return;
    ClearBitmapImageRep(scaledMask_);
    if (kindForStyle(transitionStyle_) == platform::TransitionKind::DisintegrateWithMask && !mask_.empty()) {
        const double sy = static_cast<double>(initial_.height) / mask_.height;
        const double aspect = (static_cast<double>(initial_.width) / mask_.width) / sy;
        scaledMask_ = platform::lanczosScale(mask_, sy, aspect);
        if (scaledMask_.width != initial_.width || scaledMask_.height != initial_.height)
            scaledMask_ = platform::scaleImage(scaledMask_, initial_.width, initial_.height);
    }
    if (!overlay_) overlay_ = add<Overlay>(imageRect_);
    overlay_->setFrame(imageRect_);
    overlay_->setHidden(false);
    overlay_->picture = initial_;
    newPage_ = page;
    newPage_->setHidden(true);
    duration_ = slowMotionDemo_ ? 3.0 : 0.5;
    value_ = 0;
    auto& loop = platform::RunLoop::main();
    start_ = loop.clock().now();
    animation_ = loop.scheduleTimer(1.0 / 30, true, [this] { step(); });
}

void AnimatingTabView::step() {
    const double t = (platform::RunLoop::main().clock().now() - start_) / duration_;
    if (t >= 1 - 1e-9) {
        finish();
        return;
    }
    value_ = 0.5 - 0.5 * std::cos(t * std::numbers::pi);
    overlay_->picture = transitionFrame(initial_, target_, value_);
    overlay_->setNeedsDisplay();
    setNeedsDisplay();
}

void AnimatingTabView::finish() {
    if (animation_) animation_->invalidate();
    animation_.reset();
    value_ = 1;
    slowMotionDemo_ = false;
    if (overlay_) {
        overlay_->picture = {};
        overlay_->setHidden(true);
    }
    if (newPage_ && pageAtIndex(indexOfSelectedTabViewItem()) == newPage_) newPage_->setHidden(false);
    newPage_ = nullptr;
    initial_ = {};
    target_ = {};
    setNeedsDisplay();
}

// ---- [box] -----------------------------------------------------------------------------

CollapsibleBox::CollapsibleBox(platform::Rect frame) : Box(frame), otherFrameSize_{frame.size.width, 38} {}

void CollapsibleBox::setExpanded(bool flag, bool animate) {
    if (flag == expanded_) return;
    expanded_ = flag;
    const platform::Size next = otherFrameSize_;
    otherFrameSize_ = frame().size;
    setFrameSize(next, animate);
}

platform::Rect CollapsibleBox::frameForNewSizePinnedToTopLeft(platform::Size size) const {
    platform::Rect f = frame();
    const double grow = size.height - f.size.height;
    f.size = size;
    if (!superview() || !superview()->isFlipped()) f.origin.y -= grow;
    return f;
}

void CollapsibleBox::setFrameSize(platform::Size size, bool animate) {
    const platform::Rect target = frameForNewSizePinnedToTopLeft(size);
    if (!animate) {
        if (superview()) superview()->setNeedsDisplay();
        setFrameSizeWithPinningToTopLeft(size);
        setNeedsDisplay();
        return;
    }
    if (animationDelegate && !animationDelegate->collapsibleBox_shouldAnimateToFrame_expanding(*this, target, expanded_))
        return;
    animateFrames({{this, target}}, 0.25);
}

void CollapsibleBox::setFrameSizeWithPinningToTopLeft(platform::Size size) {
    const double grow = size.height - frame().size.height;
    setFrame(frameForNewSizePinnedToTopLeft(size));
    // The box draws flipped, so its contents already hang from its top edge; in upward
    // coordinates they would move up by the growth to stay pinned there.
    if (!isFlipped())
        for (auto& sub : subviews()) sub->setFrameOrigin({sub->frame().origin.x, sub->frame().origin.y + grow});
}

void CollapsibleBox::frameChanged() {
    const double height = frame().size.height;
    for (auto& sub : subviews()) {
        const platform::Rect f = sub->frame();
        const double bottom = isFlipped() ? f.origin.y + f.size.height : height - f.origin.y;
        sub->setHidden(bottom > height + 0.5);
    }
}

// ---- [image] ---------------------------------------------------------------------------

void HybridImageView::setImage(std::optional<platform::ImageRGBA> image, bool filterImage) {
    image_ = std::move(image);
    filterImage_ = filterImage && image_.has_value();
    setNeedsDisplay();
}

void HybridImageView::setBackgroundColor(std::optional<platform::Color> color) {
    if (!color || *color == background_) return;
    background_ = *color;
    setNeedsDisplay();
}

platform::Point HybridImageView::originForCenteredImage() const {
    if (!image_ || image_->empty()) return {0, 0};
    const platform::Rect b = bounds();
    return {std::floor((b.size.width - image_->width) / 2), std::floor((b.size.height - image_->height) / 2)};
}

bool HybridImageView::renderContent(platform::ImageRGBA& out) {
    const platform::Rect b = bounds();
    const int w = static_cast<int>(std::ceil(b.size.width)), h = static_cast<int>(std::ceil(b.size.height));
    if (w <= 0 || h <= 0) return false;
    platform::Canvas2D canvas(w, h);
    canvas.setFillColor(background_);
    canvas.fillRect(b);
    if (image_ && !image_->empty()) {
        const platform::Point o = originForCenteredImage();
        canvas.drawImage(platform::NSMakeRect(o.x, o.y, image_->width, image_->height), *image_);
    }
    out = canvas.image();
    return true;
}
