#pragma once
// The main menu: the navigation controller's root. It makes every other screen once, keeps
// it for the life of the program and pushes it when asked (its menu entries, notifications,
// board releases and toolbar buttons). Its own view is the main screen: the board of pieces
// and flip tiles (display modes 1 and 2), the detail button that leaves display mode 0, one
// of two toolbars, and the gestures that send values and turn and scale the brain mesh.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone/core/SoundEffect.h"
#include "phone/runtime/actionsheet.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/segmented.h"
#include "phone/runtime/window.h"
#include "platform/foundation/runloop.h"

namespace pulvane {

// ---- Process-wide values of the main screen ---------------------------------------------------
extern float kTransitionDuration;  // seconds of the next tile flip
extern int fromOpenGLESon;         // 1 once the switch away from display mode 0 was confirmed
extern float XRotationMout, YRotationMout;  // the drag's extra mesh rotation per frame
extern phone::Point touchCount1, touchCount2;        // where the two fingers landed
extern phone::Point touchCountEnd1, touchCountEnd2;  // their last positions (E of the drag)
extern int inputImageOutput;             // the mesh image mode the triple taps step
extern int loadViewApplicationRunPulvi;  // cleared when menu row 5 is chosen
extern int OpenGLESon;                   // 1 while the OpenGL ES view exists
extern float kTeapotScale;               // the mesh scene's scale, 0.2..4

// The two-finger scale: the four points' distances summed; 20..400 → size / 100 (at least
// 0.2), anything else 1.0. Prints the differences and the size; sets kTeapotScale.
void setChangeOpenGLESScall(phone::Point p1, phone::Point p2, phone::Point p3, phone::Point p4);
float sceneScaleForSize(double size);
// Puts the values above back to their start (tests start clean).
void resetMainScreenValues();

// The notification names of the menu.
extern const char* const kSelectionNotifications[11];  // "needUpdatoneOfSelectionNotification" ..
extern const char* const kFlipNotification;           // "needUpdatflipActionXNotification"

class MainViewController : public phone::ViewController,
                           public phone::AlertViewDelegate,
                           public phone::ActionSheetDelegate {
  public:
    struct Entry {
        std::string title;
        std::shared_ptr<phone::ViewController> viewController;
    };
    // A flip as the animation would run it: the tile (1..3), its duration, and whether it
    // flipped from the left (front face was showing).
    struct Flip {
        int tile;
        float duration;
        bool fromLeft;
    };

    MainViewController();
    ~MainViewController() override;

    // Builds the menu, the main screen, the bars and the sounds.
    void awakeFromNib();

    // ---- Menu -------------------------------------------------------------------------------
    const std::vector<Entry>& menuList() const { return menuList_; }
    void oneOfSelection(int index);
    void tableView_didSelectRow(int row);
    // Screens the menu makes for its entries; later parts of the program replace the titled
    // placeholders: make(index, title) for entry index.
    static std::function<std::shared_ptr<phone::ViewController>(int, const std::string&)>& screenFactory();

    // ---- Board --------------------------------------------------------------------------------
    // Pieces 1..10 (index 0 unused; 10 stays empty). Pieces 2, 4, 6 are the tiles' fronts.
    phone::ImageView* piece(int n) const;
    phone::View* tile(int k) const;
    bool tileShowsFront(int k) const;
    const std::vector<Flip>& flips() const { return flips_; }
    bool timerRunning() const { return timerX_ != nullptr; }
    int countN() const { return countN_; }
    void startTimer();
    void stopTimer();
    void needUpdatflipActionX();

    // ---- Sounds: the numbers played (after the sound switch), for tests and the trace ------
    const std::vector<int>& soundsPlayed() const { return soundsPlayed_; }
    void playSound(int n);

    // ---- Bars -------------------------------------------------------------------------------
    phone::Toolbar* buttonBar() const { return buttonBar_.get(); }
    phone::ImageSegmentedControl* buttonBarSegmentedControl() const { return segments_.get(); }
    void togglePickers(int segment);
    void togglePickers2(int segment);
    void flipAction();
    // The re-run question's answer: 0 "OK" (destructive), 1 "Cancel".
    void actionSheet_clickedButtonAtIndex(phone::ActionSheet& sheet, int index) override;
    // The re-run question while it is up (or after), for a touch on its buttons.
    phone::ActionSheet* sheet() const { return sheet_.get(); }

    // ---- Gestures (locations in the main view) ----------------------------------------------
    void touchesBegan(const std::vector<phone::Touch>& touches);
    void touchesMoved(const std::vector<phone::Touch>& touches);
    void touchesEnded(const std::vector<phone::Touch>& touches);
    void touchesCancelled(const std::vector<phone::Touch>& touches);
    void dispatchFirstTouchAtPoint(phone::Point p);
    void dispatchTouchEndEvent(phone::Point p);
    static int Yclip(float a);
    static int Xclip(float a);

    // The system browser; tests replace it. The default spawns the desktop's opener.
    static std::function<void(const std::string& address)>& urlOpener();
    // The folder address of the three web pages (PULVANE_WEB_BASE overrides it).
    static std::string webBaseAddress();
    // The mesh's image mode (the mesh replaces it).
    static std::function<void(int)>& inputImageOutputN();

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void alertView_clickedButtonAtIndex(phone::AlertView& alert, int buttonIndex) override;

  private:
    void buildBoard();
    void createButtonBar(float offset);
    void createButtonBar2(float offset);
    void makeBar(float offset, std::vector<std::string> images, void (MainViewController::*handler)(int));
    void flipTile(int k);
    void afterPause(std::function<void()> fn);
    std::shared_ptr<phone::ImageView> newPieceViewWithImageNamed(const std::string& name, double x, double y);

    std::vector<Entry> menuList_;
    std::shared_ptr<phone::ImageView> pieces_[11];
    std::shared_ptr<phone::View> tiles_[4];
    std::shared_ptr<phone::ImageView> backs_[4];
    std::unique_ptr<SoundEffect> sounds_[5];  // 1 tock, 2 tick, 3 Drag, 4 Drop
    std::vector<int> soundsPlayed_;
    std::vector<Flip> flips_;
    int countN_ = 0;
    std::shared_ptr<platform::Timer> timerX_;
    std::vector<std::shared_ptr<platform::Timer>> pauses_;
    std::shared_ptr<phone::Toolbar> buttonBar_;
    std::shared_ptr<phone::ImageSegmentedControl> segments_;
    std::shared_ptr<phone::ActionSheet> sheet_;
    std::shared_ptr<phone::AlertView> restartAlert_;
    int touchCount_ = 0;
    bool observing_ = false;
};

// Makes the main menu the navigation controller's root (called once by the program).
void registerMainMenu();

}  // namespace pulvane
