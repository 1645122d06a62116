#pragma once
// The phone's views: a tree of rectangles with the origin at the top left and y growing
// downwards, as the phone's own window system has it. Main thread only.
//
// Views are shared objects: a superview holds its subviews, and a controller or owner that
// keeps a view holds it too (as the phone's retain counting does), so a view taken out of
// one place lives on while someone still keeps it. Geometry, colours, images and the
// drawing canvas are the platform's (platform/appkit, platform/quartz); a view paints
// itself into the screen's Cairo image, in its own coordinates.
//
// Sections: touches, View, helpers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/quartz/canvas2d.h"

namespace phone {

using platform::Canvas2D;
using platform::Color;
using platform::Point;
using platform::Rect;
using platform::Size;

class View;
class Window;

inline Rect CGRectMake(double x, double y, double w, double h) { return Rect{{x, y}, {w, h}}; }
inline Point CGPointMake(double x, double y) { return Point{x, y}; }
inline Size CGSizeMake(double w, double h) { return Size{w, h}; }
Rect CGRectInset(Rect r, double dx, double dy);
Rect CGRectOffset(Rect r, double dx, double dy);

// ---- Touches ----------------------------------------------------------------------------

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. Locations are in screen points (top-left origin); the view
// is the one the touch began in and keeps for its whole life.
struct Touch {
    int finger = 0;  // 0 for the first finger; later issues add more
    TouchPhase phase = TouchPhase::Began;
    Point location;
    Point previousLocation;
    int tapCount = 1;
    double timestamp = 0;
    View* view = nullptr;

    Point locationInView(const View* v) const;
    Point previousLocationInView(const View* v) const;
};

// ---- View -------------------------------------------------------------------------------

class View : public std::enable_shared_from_this<View> {
  public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Frame in the superview's coordinates; bounds in the view's own (origin 0, 0).
    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    Rect bounds() const { return {{0, 0}, frame_.size}; }
    void setBounds(Rect bounds) { setFrame({frame_.origin, bounds.size}); }
    // The centre is where the anchor point sits in the superview (the middle by default).
    Point center() const {
        return {frame_.origin.x + frame_.size.width * anchor_.x, frame_.origin.y + frame_.size.height * anchor_.y};
    }
    void setCenter(Point c) {
        setFrame({{c.x - frame_.size.width * anchor_.x, c.y - frame_.size.height * anchor_.y}, frame_.size});
    }
    // The point the view turns about, in units of its size ((0.5, 1) is its bottom middle);
    // changing it keeps the centre where it is, so the frame moves.
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(Point p) {
        const Point c = center();
        anchor_ = p;
        setCenter(c);
    }
    // A rotation about the anchor point in radians (positive turns clockwise on the screen),
    // as a layer transform: it changes the drawing only, not the frame or the hit tests.
    double transformRotation() const { return rotation_; }
    void setTransformRotation(double radians) { rotation_ = radians; }

    // The tree.
    void addSubview(std::shared_ptr<View> view);
    void insertSubviewAtIndex(std::shared_ptr<View> view, size_t index);
    // Leaves its superview (or, for a window, the screen). The view lives on while others
    // keep it.
    virtual void removeFromSuperview();
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    // The window the view is in, or null.
    Window* window() const;
    bool isDescendantOfView(const View* view) const;
    View* viewWithTag(int tag);
    // Searches the tree for a view whose accessibility label (or, for labels and buttons,
    // whose text) is `label`; the first found depth first, visible views only.
    View* viewWithLabel(std::string_view label);

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool flag) { opaque_ = flag; }
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool flag) { clips_ = flag; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // The text a driver looks a view up by: the accessibility label unless a kind has
    // its own (a label's text, a button's title).
    virtual std::string labelText() const { return accessibilityLabel_; }

    // Coordinates: points between this view and another (null: the screen).
    Point convertPointToView(Point p, const View* to) const;
    Point convertPointFromView(Point p, const View* from) const;
    Rect convertRectToView(Rect r, const View* to) const;
    Point convertToScreen(Point p) const;
    Point convertFromScreen(Point p) const;
    Rect frameOnScreen() const;

    // Touches: the deepest visible, interactive view under a point of this view.
    bool isUserInteractionEnabled() const { return interaction_; }
    void setUserInteractionEnabled(bool flag) { interaction_ = flag; }
    bool isMultipleTouchEnabled() const { return multipleTouch_; }
    void setMultipleTouchEnabled(bool flag) { multipleTouch_ = flag; }
    virtual bool pointInside(Point p) const;
    virtual View* hitTest(Point p);
    // The defaults hand the touch to the superview (the next responder).
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    // Layout: runs before the next paint after setNeedsLayout (and after a size change).
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size the view would like within `size`; the default keeps its own.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Animations, as the phone's view animations run them: the model changes at once (frame()
    // answers the new frame, and touches and layout go by it) while the drawing follows over
    // the time, eased in and out, on the main run loop's clock.
    // Moves the frame to `frame` over `seconds` (at once for 0 or less).
    void animateFrame(Rect frame, double seconds);
    // The frame as drawn now.
    Rect presentationFrame() const;
    // Draws the view in place of its content and subviews until the run-loop clock reaches
    // `until` (a transition under way: transition.h). Null takes it away.
    using PaintInPlace = std::function<void(Canvas2D& canvas, Rect bounds)>;
    void setPaintInPlace(PaintInPlace painter, double until);
    bool hasPaintInPlace() const;
    // Paints the view as it would be without anything in place of it, into a picture of its
    // bounds' size.
    platform::ImageRGBA snapshot();

    // Drawing: the view's own content over its background, in its bounds; subviews are
    // drawn over it afterwards.
    virtual void drawRect(Canvas2D& canvas, Rect bounds);
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }

    // Called after the view entered or left a superview or window.
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}

    // Paints the view and its subviews with the canvas's origin at the view's top left.
    void paint(Canvas2D& canvas);

  protected:
    virtual void frameChanged(Size oldSize);

  private:
    friend class Window;
    friend class Screen;
    void detachChild(View* child);
    void moveToWindow(Window* window);

    Rect frame_;
    // A frame animation under way: where it started, when (run-loop clock) and how long.
    struct FrameAnimation {
        Rect from;
        double start = 0, seconds = 0;
    };
    std::optional<FrameAnimation> frameAnimation_;
    PaintInPlace paintInPlace_;
    double paintInPlaceUntil_ = 0;
    Point anchor_{0.5, 0.5};
    double rotation_ = 0;
    bool hidden_ = false;
    double alpha_ = 1;
    Color background_ = Color::clear();
    bool opaque_ = true;
    bool clips_ = false;
    int tag_ = 0;
    bool interaction_ = true;
    bool multipleTouch_ = false;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    std::string accessibilityLabel_;
    View* superview_ = nullptr;
    Window* window_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
};

// Makes a shared view: auto v = make<Label>(frame).
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// ---- Helpers ------------------------------------------------------------------------------

// The pace of the phone's view animations: slow at both ends. t in 0..1.
double easeInEaseOut(double t);

// Colours the phone's views use by name.
namespace colors {
inline Color gray() { return {0.5, 0.5, 0.5, 1}; }
inline Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
inline Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
inline Color blue() { return {0, 0, 1, 1}; }
inline Color red() { return {1, 0, 0, 1}; }
inline Color green() { return {0, 1, 0, 1}; }
inline Color selectionBlue() { return {0.02, 0.45, 0.90, 1}; }
inline Color groupTableViewBackground() { return {0.77, 0.80, 0.85, 1}; }
inline Color withAlpha(Color c, double a) {
    c.alpha = a;
    return c;
}
}  // namespace colors

// A key's translation: the phone shows the key itself when no translation exists, and
// the program ships none.
std::string NSLocalizedString(std::string_view key);

}  // namespace phone
