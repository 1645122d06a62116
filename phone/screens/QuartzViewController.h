#pragma once
// The drawing screens: a view whose picture comes from a drawing object (its delegate),
// redrawn every 0.1 s while its screen is shown. "Brain Rhythm" charts the desktop's last
// 64-byte data block as 32 rows of mirrored bars in the mesh's current palette; "Lines"
// draws a fixed sample of lines. Main thread only.
#include <memory>
#include <string>

#include "phone/runtime/controller.h"
#include "phone/runtime/view.h"
#include "phone/runtime/window.h"
#include "platform/foundation/runloop.h"

namespace pulvane {

class QuartzView;

class QuartzViewDelegate {
  public:
    virtual ~QuartzViewDelegate() = default;
    virtual void drawView(QuartzView& view, phone::Canvas2D& context, phone::Rect bounds) = 0;
};

// The tick's notification; every view that has drawn hears it once.
extern const char* const kNeedUpdateDrawRectNotification;  // "needUpdateDrawRectNotification"

class QuartzView : public phone::View {
  public:
    explicit QuartzView(phone::Rect frame = {}) : View(frame) {}
    ~QuartzView() override;
    QuartzViewDelegate* delegate() const { return delegate_; }
    void setDelegate(QuartzViewDelegate* delegate) { delegate_ = delegate; }
    void drawRect(phone::Canvas2D& canvas, phone::Rect bounds) override;
    // The notification's observer: one redraw request per tick of this view's own screen.
    void needUpdateDrawRect();
    // The view's own redraw flag: set by its screen's tick, cleared by the redraw it admits.
    int timerUpdateUpdate = 0;
    // Redraws asked for by ticks (the runtime paints every view on each paint).
    int redrawRequests() const { return redrawRequests_; }

  private:
    QuartzViewDelegate* delegate_ = nullptr;
    bool observing_ = false;
    int redrawRequests_ = 0;
};

class QuartzViewController : public phone::ViewController {
  public:
    explicit QuartzViewController(std::string title);
    ~QuartzViewController() override;
    // The main menu's two screens.
    static std::shared_ptr<QuartzViewController> brainRhythm();
    static std::shared_ptr<QuartzViewController> lines();

    // Keeps the drawing (owned) and makes it the view's delegate.
    void setQuartzViewDelegate(std::unique_ptr<QuartzViewDelegate> drawing);
    QuartzViewDelegate* quartzViewDelegate() const { return drawing_.get(); }
    QuartzView* quartzView() const { return quartzView_.get(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void startTimer();
    void stopTimer();
    void timerUpdateX();
    bool timerRunning() const { return timerX_ != nullptr; }

    phone::BarStyle barStyle = phone::BarStyle::Black;
    phone::Screen::StatusBarStyle statusStyle = phone::Screen::StatusBarStyle::BlackOpaque;

  private:
    std::shared_ptr<QuartzView> quartzView_;
    std::unique_ptr<QuartzViewDelegate> drawing_;
    std::shared_ptr<platform::Timer> timerX_;
};

// "Brain Rhythm": bYb as 32 mirrored rows, coloured from difambAXNb.
class RectDrawing : public QuartzViewDelegate {
  public:
    void drawView(QuartzView& view, phone::Canvas2D& context, phone::Rect bounds) override;
    // The bar length of byte value v when the block's largest byte is m (0 counts as 0.1).
    static double barLength(uint8_t v, double m);
};

// "Lines": white lines of width 2.
class LineDrawing : public QuartzViewDelegate {
  public:
    void drawView(QuartzView& view, phone::Canvas2D& context, phone::Rect bounds) override;
};

}  // namespace pulvane
