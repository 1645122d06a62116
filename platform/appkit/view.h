#pragma once
// Views and controls: the headless models every window is made of. Main thread only.
//
// A view owns its subviews. Frames are in the superview's coordinates with the origin
// at the bottom left. A control sends its action, a function that takes the sending
// control, when the user changes it; code that calls an action itself passes null.
// Tests drive the models directly: set a value, fire the action, read the state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/event.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"

namespace platform {

class Window;
class Control;

using Action = std::function<void(Control* sender)>;

// Binds an action to a member function of its target: bindAction(owner, &Owner::samplingF).
template <class Target>
Action bindAction(Target* target, void (Target::*method)(Control*)) {
    return [target, method](Control* sender) { (target->*method)(sender); };
}

// How views of different kinds look: the GUI backend picks a widget per kind.
enum class ViewKind {
    Plain,
    Box,
    Button,
    PopUpButton,
    Slider,
    TextField,
    TextView,
    Matrix,
    Stepper,
    LevelIndicator,
    ProgressIndicator,
    TabView,
    TableView,
    SplitView,
    MenuItem,
    ColorWell,
    ScrollView,
    ComboBox,
    Browser,
    Custom,
};

class View {
  public:
    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual ViewKind kind() const { return ViewKind::Plain; }

    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    void setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }
    void setFrameSize(Size size) { setFrame({frame_.origin, size}); }
    Rect bounds() const { return {{0, 0}, frame_.size}; }
    // Called after the frame changed.
    virtual void frameChanged() {}

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string text) { toolTip_ = std::move(text); }

    // Subviews, back to front.
    View* addSubview(std::unique_ptr<View> view);
    template <class T, class... Args>
    T* add(Args&&... args) {
        return static_cast<T*>(addSubview(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes the view out of its superview and hands it to the caller.
    std::unique_ptr<View> removeFromSuperview();
    const std::vector<std::unique_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    Window* window() const { return window_; }

    // Searches this view and its descendants, depth first.
    View* viewWithTag(int tag);
    View* viewWithIdentifier(std::string_view identifier);
    template <class T>
    T* find(std::string_view identifier) {
        return dynamic_cast<T*>(viewWithIdentifier(identifier));
    }

    // Coordinate conversion between this view and its window's content.
    Point convertFromWindow(Point p) const;
    Point convertToWindow(Point p) const;
    Rect frameInWindow() const;
    // The deepest visible view under a point given in window coordinates.
    View* hitTest(Point windowPoint);

    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay(bool flag = true) { needsDisplay_ = flag; }
    // Flipped views put their origin at the top left.
    virtual bool isFlipped() const { return false; }

    // Events, delivered by the window: mouse events to the view under the pointer,
    // keys to the first responder. The defaults pass them on to the superview.
    virtual bool acceptsFirstResponder() const { return false; }
    virtual void mouseDown(const Event& e);
    virtual void mouseDragged(const Event& e);
    virtual void mouseUp(const Event& e);
    virtual void rightMouseDown(const Event& e);
    virtual void rightMouseDragged(const Event& e);
    virtual void rightMouseUp(const Event& e);
    virtual void otherMouseDown(const Event& e);
    virtual void otherMouseDragged(const Event& e);
    virtual void otherMouseUp(const Event& e);
    virtual void scrollWheel(const Event& e);
    virtual void keyDown(const Event& e);
    virtual void keyUp(const Event& e);
    virtual void flagsChanged(const Event& e);

    // Called when the view moves into a window (or out of it, with null).
    virtual void viewDidMoveToWindow() {}

    // Views that draw themselves (Quartz and OpenGL views) render into an image of
    // their bounds' size, which the GUI shows and tests read.
    virtual bool drawsContent() const { return false; }
    virtual bool renderContent(ImageRGBA& out) {
        (void)out;
        return false;
    }

  private:
    friend class Window;
    void setWindow(Window* window);

    Rect frame_;
    bool hidden_ = false;
    bool needsDisplay_ = true;
    int tag_ = 0;
    std::string identifier_;
    std::string toolTip_;
    View* superview_ = nullptr;
    Window* window_ = nullptr;
    std::vector<std::unique_ptr<View>> subviews_;
};

// A titled group of views.
class Box : public View {
  public:
    explicit Box(Rect frame = {}, std::string title = {}) : View(frame), title_(std::move(title)) {}
    ViewKind kind() const override { return ViewKind::Box; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

  private:
    std::string title_;
};

// A control holds one value, read and written as number or text, and sends its action.
// The base keeps a number; text-based controls override the accessors.
class Control : public View {
  public:
    explicit Control(Rect frame = {}) : View(frame) {}

    void setAction(Action action) { action_ = std::move(action); }
    template <class Target>
    void setAction(Target* target, void (Target::*method)(Control*)) {
        setAction(bindAction(target, method));
    }
    const Action& action() const { return action_; }
    // Runs the action with this control as sender, when enabled. Returns whether one ran.
    bool sendAction();
    // What a user's click does: the control's own change, then its action.
    virtual void performClick();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool flag) { continuous_ = flag; }

    virtual double doubleValue() const { return value_; }
    virtual void setDoubleValue(double value);
    float floatValue() const { return static_cast<float>(doubleValue()); }
    void setFloatValue(float value);
    // Saturates to the int range; NaN reads as 0.
    virtual int intValue() const;
    virtual void setIntValue(int value) { setDoubleValue(value); }
    virtual std::string stringValue() const;
    virtual void setStringValue(std::string_view text);

    // Font size and alignment, for the backend.
    double fontSize() const { return fontSize_; }
    void setFontSize(double size) { fontSize_ = size; }
    enum class Alignment { Left, Center, Right };
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }

  protected:
    // Called by setDoubleValue after the value changed (sliders clamp here).
    virtual double constrain(double value) const { return value; }
    double value_ = 0;

  private:
    Action action_;
    bool enabled_ = true;
    bool continuous_ = false;
    double fontSize_ = 13;
    Alignment alignment_ = Alignment::Left;
};

// Shortest text in fixed notation that reads back as the same number ("0.1", "3",
// "1000000", "0.00001"); never an exponent.
std::string formatNumber(double value);
std::string formatNumber(float value);
// The leading number of a text, as the window system reads control text: leading
// blanks skipped, then an optional sign and digits (and for doubles a fraction and an
// exponent); anything else ends the number; no number reads as 0. intValue saturates.
int parseIntValue(std::string_view text);
double parseDoubleValue(std::string_view text);

}  // namespace platform
