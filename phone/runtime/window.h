#pragma once
// The phone's screen, its windows and its alerts. Main thread only.
//
// The screen is 320 × 480 points with a 20-point status bar at the top; the application
// frame is the rest. Windows are views in screen coordinates, stacked in the order they
// became visible (the latest on top); the screen keeps every visible window until it is
// hidden or taken off (removeFromSuperview). Alerts stand above every window; while one is
// up, touches go only to the topmost alert.
//
// The screen paints itself into a Cairo image (tests save it as PNG); with a display the
// host shows that image and turns a mouse press into a touch (screen.h's Screen::touch).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/runtime/view.h"
#include "platform/appkit/image.h"

namespace phone {

class AlertView;
class Responder;

class Window : public View {
  public:
    explicit Window(Rect frame = {});
    ~Window() override;

    // Puts the window on top of the screen's stack and makes it the key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const;
    // Takes the window off the screen.
    void removeFromSuperview() override;

    // A window with a root view controller's view (the navigation controller's) sizes it.
    void layoutSubviews() override;
};

// What a view that takes typed text answers (text fields and text views).
class Responder {
  public:
    virtual ~Responder() = default;
    virtual void insertText(std::string_view text) = 0;
    virtual void deleteBackward() = 0;
    // The return key; false when the responder refused it.
    virtual bool returnKey() = 0;
    // The screen takes the focus away (another responder took it, or the field left the
    // screen).
    virtual void focusTaken() = 0;
};

class Screen {
  public:
    static Screen& main();

    static constexpr double kWidth = 320;
    static constexpr double kHeight = 480;
    static constexpr double kStatusBarHeight = 20;

    Rect bounds() const { return {{0, 0}, {kWidth, kHeight}}; }
    // The screen less the status bar (while it shows).
    Rect applicationFrame() const;
    bool statusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    // The status bar's look (0 default, 1 black translucent, 2 black opaque) and its
    // network activity indicator, which screens switch on while they load.
    enum class StatusBarStyle { Default, BlackTranslucent, BlackOpaque };
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool flag) { networkActivity_ = flag; }

    // Windows, back to front.
    std::vector<Window*> windows() const;
    Window* keyWindow() const { return key_; }

    // Alerts shown now, bottom to top.
    std::vector<AlertView*> alerts() const;
    AlertView* topAlert() const;

    // Every alert shown since the last clear, for tests and the driver.
    struct AlertRecord {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    const std::vector<AlertRecord>& alertHistory() const { return history_; }
    void clearAlertHistory() { history_.clear(); }

    // A touch of the first finger at a screen point: Began, then Moved and Ended.
    void touch(Point p, TouchPhase phase);
    // A touch of one of several fingers (0 the first). Each finger goes to the view under
    // it; a view that does not take several touches gets only the first that lands on it.
    void touch(int finger, Point p, TouchPhase phase);
    // Taps that begin within this time of the previous tap's end and this near it count
    // on (the touch's tapCount 2, 3, ...).
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20;
    // A tap: down and up at the point.
    void tap(Point p);
    // The view a touch at this point would go to (alerts first), or null.
    View* viewAt(Point p);

    // Typed text goes to the view that has the keyboard focus.
    void setFocus(Responder* responder);
    Responder* focus() const { return focus_; }
    void typeText(std::string_view text);
    void pressReturn();

    // Lays out and paints everything into an image of 320 × 480 pixels at `scale`.
    platform::ImageRGBA paint(double scale = 1.0);
    bool writePNG(const std::string& path, double scale = 1.0);

    // Runs after each touch the screen handled (the host repaints); tests leave it empty.
    std::function<void(const Touch&)> touchObserver;

    // Forgets every window, alert and focus (tests start clean).
    void reset();

  private:
    friend class Window;
    friend class AlertView;
    Screen() = default;
    void show(const std::shared_ptr<Window>& window);
    void hide(Window* window);
    void showAlert(const std::shared_ptr<AlertView>& alert);
    void hideAlert(AlertView* alert);
    void forgetView(View* view);
    void paintStatusBar(Canvas2D& canvas);

    std::vector<std::shared_ptr<Window>> windows_;  // back to front
    std::vector<std::shared_ptr<AlertView>> alerts_;
    std::vector<AlertRecord> history_;
    Window* key_ = nullptr;
    Responder* focus_ = nullptr;
    bool statusBarHidden_ = false;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool networkActivity_ = false;
    // The touches under way, one per finger.
    struct ActiveTouch {
        Touch touch;
        std::weak_ptr<View> view;
    };
    std::vector<ActiveTouch> touches_;
    // The last tap that ended: where, when and its count.
    Point lastTapAt_;
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
};

// ---- Alerts -------------------------------------------------------------------------------

class AlertView;

class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertView_clickedButtonAtIndex(AlertView& alert, int buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
};

// A titled box with a message and buttons, over everything else. The cancel button is
// index 0 when given, the other buttons follow in order.
class AlertView : public View {
  public:
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate, std::string cancelButtonTitle,
              std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    AlertViewDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertViewDelegate* d) { delegate_ = d; }
    // The buttons, cancel first.
    const std::vector<std::string>& buttons() const { return buttons_; }
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    // Runs when a button is tapped, after the delegate (the phone's blocks-less code uses
    // the delegate; tests may use this).
    std::function<void(AlertView&, int)> onClicked;

    void show();
    bool isVisible() const { return visible_; }
    // Takes the alert away and tells the delegate the button.
    void dismissWithClickedButtonIndex(int index, bool animated = true);
    // Finds the button by its title; false when there is none.
    bool tapButtonTitled(std::string_view title);
    // The screen rectangle of a button (for a touch on it).
    Rect buttonFrame(int index) const;

    void layoutSubviews() override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesBegan(const Touch& t) override;
    void touchesEnded(const Touch& t) override;

  private:
    std::string title_, message_;
    AlertViewDelegate* delegate_;
    std::vector<std::string> buttons_;
    bool hasCancel_ = false;
    bool visible_ = false;
    int pressed_ = -1;
    Rect box_;
};

}  // namespace phone
