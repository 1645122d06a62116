#pragma once
// The wave-mesh window ("AMnewave"): its 1/30 s tick redraws the view and, while the
// brain-state link is on, runs the brain-state step for the chosen channel or pair, sorts
// the chosen state's best-band frequency into eight rhythm bands and applies the band's
// effect when the band changes. The other controls go to the view. The class-wide instance
// has no window; it keeps the transparency the display preferences send.
// Main thread only.
#include <array>
#include <cstddef>
#include <memory>

#include "desktop/display-kit/drawer_controller.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_alpha.h"

namespace platform {
class Button;
class ColorWell;
class Control;
class Matrix;
class MenuItem;
class PopUpButton;
class Slider;
class TextField;
class Timer;
class Window;
}  // namespace platform
class AMnewaveGLView;

// The rhythm band of a peak frequency: 0 Eye (below 2 Hz, 40 Hz and more, not a number),
// 1 Delta, 2 Theta, 3 Alpha, 4 SMR, 5 BetaM, 6 Beta, 7 Gamma.
int newaveBandOf(float hz);
inline constexpr int kNewaveBands = 8;

class AMnewaveAppController : public WindowAlphaKeeper {
  public:
    // The class-wide instance: no window, no view, link off.
    static AMnewaveAppController& sharedAMnewaveAppController();
    // Prints "awakeFromNib init " and starts the 1/30 s tick (default and event-tracking modes).
    AMnewaveAppController();
    ~AMnewaveAppController();
    AMnewaveAppController(const AMnewaveAppController&) = delete;
    AMnewaveAppController& operator=(const AMnewaveAppController&) = delete;

    void awakeFromNib();
    void showTheWindow(platform::Window* window);
    // The window is closing: the tick stops before the window and view go.
    void windowWillClose();
    void timerUpdate();
    void CubicTunnelControl();
    // Code truncated toward zero: 0..9 restart the sheet, 10..13 texture modes, 14..17
    // rotation speeds, 18 reset position, 19 stop all rotation; others do nothing.
    void CubicTunnelEffect(float code);
    void setBSrhythmStateAllOff();
    void setMaxTextuerSlider(int n);

    // Source and brain state.
    void selectRerizEreri(platform::Control* sender);
    void setRerizEreriNumber(int row) { setRerizEreriNumberX = row; }
    void selectSoundPFC(platform::Control* sender);
    void setSoundPFCNumber(int state) { setSoundPFCNumberX = state; }
    void RunbyBrainswX(platform::Control* sender);
    void setRunbyBrainswX(int v);
    // Fills the source pop-up for DeviceConfig.
    void fillSourcePopup();

    // Bands: the effect value of band 0..7 (applied at once), and its lit button.
    void setBandEffect(int band, float v);
    void setBandButton(int band, int v);
    void bandSlider(platform::Control* sender);  // tag = band
    void bandButton(platform::Control* sender);  // tag = band

    // Controls passed to the view.
    void setPColorX(platform::Control* sender);
    void setFColorX(platform::Control* sender);
    void setColorMapX(platform::Control* sender);
    void setDynamicTextureX(platform::Control* sender);
    void setRotateSpeedUpX(platform::Control* sender);
    void setRotateSpeedDownX(platform::Control* sender);
    void setRotateSpeedLeftX(platform::Control* sender);
    void setRotateSpeedRightX(platform::Control* sender);
    void imagePositionX(platform::Control* sender);
    void ViewShowBrainSWX(platform::Control* sender);
    void MoveModeX(platform::Control* sender);
    void DrawModeX(platform::Control* sender);
    void TextureModeX(platform::Control* sender);
    void DrawSurfaceLineX(platform::Control* sender);
    void DrawLargeGridX(platform::Control* sender);
    void TextureEnvX(platform::Control* sender);
    void ReversedX(platform::Control* sender);
    void RunTextureX(platform::Control* sender);
    void ResetPositionX(platform::Control* sender);
    void LoadTextuerX(platform::Control* sender);
    void AutoStopX(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    // Numbered buttons (tags 0..10): 0..9 restart the sheet, 10 stops it; tag 1 also
    // restarts the letter logo's fly-in.
    void button(platform::Control* sender);

    // Outlets.
    AMnewaveGLView* _glView = nullptr;
    std::shared_ptr<platform::Timer> timer;
    platform::MenuItem* menuItem_New = nullptr;
    std::unique_ptr<platform::Window> Window;
    platform::ColorWell* backgroundColorWell = nullptr;
    platform::TextField* displayHereTextureNumber = nullptr;
    platform::PopUpButton* RerizEreri = nullptr;
    platform::PopUpButton* SoundPFC = nullptr;
    platform::Slider *setPColorXX = nullptr, *setFColorXX = nullptr;
    platform::Slider *setColorMapXX = nullptr, *setDynamicTextureXX = nullptr;
    std::array<platform::TextField*, 2> imageSliderCaptions{};  // shown and hidden with them
    platform::Slider *setRotateSpeedUpXX = nullptr, *setRotateSpeedDownXX = nullptr;
    platform::Slider *setRotateSpeedLeftXX = nullptr, *setRotateSpeedRightXX = nullptr;
    std::array<platform::Slider*, kNewaveBands> bandSliders{};
    std::array<platform::Button*, kNewaveBands> bandButtons{};
    platform::Button* setRunbyBrainswXButton = nullptr;
    platform::Button *RunTextureXButton = nullptr, *TextureEnvXButton = nullptr;
    platform::Matrix *DrawModeXMatrix = nullptr, *TextureModeXMatrix = nullptr;
    std::unique_ptr<AMnewaveController> drawers;

    // Values.
    int setRerizEreriNumberX = 0;
    int setSoundPFCNumberX = 0;
    int BSpeakFrequencyZZ = 0;
    int RunbyBrainswXValue = 0;
    std::array<float, kNewaveBands> bandEffect{1, 2, 3, 4, 5, 6, 7, 8};
    std::array<int, kNewaveBands> bandFlag{};
    int maxImageNXopen = 1;
    int maxImageNZZ = 0;

  private:
    // The class-wide instance: its ticks would have nothing to do, so it has no timer.
    struct Windowless {};
    explicit AMnewaveAppController(Windowless);
    void redraw();
    void stopRotationSliders();
};

// Registers the interface "AMnewave" (owner-less: the menu and the media browser load it),
// and the browser's display-mode hook. Safe to call more than once.
void registerWaveMeshInterface();
// The open wave-mesh windows, oldest first (tests).
size_t openWaveMeshWindowCount();
AMnewaveAppController* openWaveMeshWindow(size_t index);
