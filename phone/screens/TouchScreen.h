#pragma once
// The touch screens: pieces that play frame animations and send brain-state values and
// commands to the desktop when they are touched, dragged and released; the phone's tilt and
// the desktop's releases move and grow them through notifications. One class serves the
// six screens, each told by its row of touch_table.h; the named classes below are the
// entry points the main menu makes. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "phone/core/SoundEffect.h"
#include "phone/runtime/animation.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/picker.h"
#include "phone/runtime/segmented.h"
#include "phone/runtime/slider.h"
#include "phone/screens/touch_table.h"

namespace pulvane {

// ---- Process-wide values of the touch screens -----------------------------------------------
extern float YoffsetY;  // 70: the top of the vertical range
// Set once the link opened while screen 1 (2, 3, 4) was built: its every appearance then
// builds the transport bar again.
extern int WifiONX, WifiONX2, WifiONX3, WifiONX4;

// The names of the select and unselect notifications of piece k (1..8).
std::string selectNotificationName(int k);
std::string unselectNotificationName(int k);

// The frame names of a list ("pA1-pA3 pC40" → pA1, pA2, pA3, pC40), and its images up to the
// first that is missing.
std::vector<std::string> frameNames(std::string_view list);
std::vector<phone::Image> frameImages(std::string_view list);

class TouchScreenViewController : public phone::ViewController {
  public:
    explicit TouchScreenViewController(const touch::Screen& row);
    ~TouchScreenViewController() override;

    const touch::Screen& row() const { return row_; }
    int ImageIndexN() const { return imageIndexN_; }

    // ---- Views ----------------------------------------------------------------------------
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Piece k (1..8), or null before the view is built or past the screen's pieces.
    phone::AnimatedImageView* piece(int k) const;
    // The control screen's label under piece k, or null.
    phone::Label* trackingLabel(int k) const;
    phone::Slider* sliderA() const { return sliderA_.get(); }
    phone::Slider* sliderB() const { return sliderB_.get(); }

    // ---- Transport bar (screens 1 to 4) ----------------------------------------------------
    void createButtonBar(float offset);
    void needcreateButtonBarX();
    void togglePickers(int segment);
    phone::Toolbar* buttonBar() const { return buttonBar_.get(); }
    phone::ImageSegmentedControl* buttonBarSegmentedControl() const { return segments_.get(); }

    // ---- Touches (locations in the screen's view) -----------------------------------------
    void touchesBegan(const std::vector<phone::Touch>& touches);
    void touchesMoved(const std::vector<phone::Touch>& touches);
    void touchesEnded(const std::vector<phone::Touch>& touches);
    void touchesCancelled(const std::vector<phone::Touch>& touches);
    void dispatchFirstTouchAtPoint(phone::Point p);
    void dispatchTouchEvent(phone::Point p);
    void dispatchTouchEndEvent(phone::Point p);
    bool piecesOnTop() const { return piecesOnTop_; }
    // The last coordinate piece k sent on an axis (the dead band's reference).
    float lastSent(int k, touch::Coord coord) const;

    // The conversions: the whole part of c kept in 0..255, turned over (vertical) or not
    // (horizontal), times BSoutGain.
    static int verticalValue(float c);
    static int horizontalValue(float c);

    // ---- Notifications ---------------------------------------------------------------------
    void needUpdateselect(int k);
    void needUpdateUnselect(int k);
    void needUpdatSlider();
    // Screen 1 in tilt mode: shifts the emphasis between the two overlaid pieces.
    void setAnimationSpeedYINPUT(float X, float Y);

    // ---- Control screen ---------------------------------------------------------------------
    void sliderAction(phone::Slider* slider);
    void sliderBAction(phone::Slider* slider);

    // ---- Sounds: the types played (after the sound switch), for tests and the trace --------
    void playSound(int type);
    const std::vector<int>& soundsPlayed() const { return soundsPlayed_; }

    // ---- Factories ------------------------------------------------------------------------
    std::shared_ptr<phone::AnimatedImageView> newPieceViewWithImageNamed(const std::string& name, phone::Point centre);
    std::shared_ptr<phone::Label> newLabelWithOffset(double top, unsigned lines);
    std::shared_ptr<phone::Label> newLabelWithOffsetX(double top, double left, unsigned lines);
    std::shared_ptr<phone::Label> newLabelWithOffsetY(double top, double left, unsigned lines);

  private:
    struct PieceState {
        const touch::Piece* spec = nullptr;
        std::shared_ptr<phone::AnimatedImageView> view;
        float lastX = 0, lastY = 0;
    };
    PieceState& at(int k) { return pieces_[static_cast<size_t>(k)]; }
    int mode() const;
    int* barFlag() const;
    void send(int k, phone::Point p);
    void grow(int k);
    void toFullSize(int k);
    void restart(int k);
    void firstTouch(int k, phone::Point p);
    void dragRow(int k, phone::Point p);
    void dragPair(phone::Point p);
    void dragColumn(int k, phone::Point p);
    void release(int k, phone::Point p);
    void moveApart();
    void tiltSelect(int k);
    void setupSounds();
    void observe();
    bool holds(int k, phone::Point p) const;
    // Screen 1 moves its two pieces as one.
    void putAt(int k, phone::Point c);

    const touch::Screen& row_;
    int imageIndexN_ = 23;
    std::array<PieceState, 9> pieces_{};  // 0 unused
    std::array<std::shared_ptr<phone::Label>, 9> labels_{};
    std::shared_ptr<phone::Slider> sliderA_, sliderB_;
    std::shared_ptr<phone::Toolbar> buttonBar_;
    std::shared_ptr<phone::ImageSegmentedControl> segments_;
    std::array<std::unique_ptr<SoundEffect>, 5> sounds_{};  // 1 tock, 2 tick, 3 Drag, 4 Drop
    std::vector<int> soundsPlayed_;
    phone::Rect designBounds_;
    bool piecesOnTop_ = false;
    bool observing_ = false;
};

class PulviTouch1ViewController : public TouchScreenViewController {
  public:
    PulviTouch1ViewController() : TouchScreenViewController(touch::rows::kScreen1) {}
};
class PulviTouch2ViewController : public TouchScreenViewController {
  public:
    PulviTouch2ViewController() : TouchScreenViewController(touch::rows::kScreen2) {}
};
class PulviTouch3ViewController : public TouchScreenViewController {
  public:
    PulviTouch3ViewController() : TouchScreenViewController(touch::rows::kScreen3) {}
};
class PulviTouch4ViewController : public TouchScreenViewController {
  public:
    PulviTouch4ViewController() : TouchScreenViewController(touch::rows::kScreen4) {}
};
class PulviTouch8ViewController : public TouchScreenViewController {
  public:
    PulviTouch8ViewController() : TouchScreenViewController(touch::rows::kScreen8) {}
};
// The control screen: eight remote-control buttons and two sliders; it follows nothing.
class PulviTouch10ViewController : public TouchScreenViewController {
  public:
    PulviTouch10ViewController() : TouchScreenViewController(touch::rows::kControl) {}
};

}  // namespace pulvane
