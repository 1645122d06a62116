#pragma once
// The sound waterfall's OpenGL view: the 2D waterfall's view (spectrum2d/AM2DSpectrumGLView)
// with the sound profile. One pass a redraw (no stereo), cleared with the view's colour or,
// in colour mode 1, with the stored colour of window `forGL`; the camera of the 128-column
// layout fixed every frame; the sound model's step and drawing under its lock; the sound
// requests, glide step and frame-rate meter; the key marks' character sent to the device.
// Its drawing settings are process-wide (below), shared by every sound waterfall view.
//
// The class-wide instance holds what every sound waterfall view shares (the per-window
// background colours, element switches and frames, the camera presets' targets) and is
// what the sound settings, the launch set-up and the sound brain-state consumers talk to;
// it never draws. Main thread only, except the step.
#include <optional>

#include "desktop/document/window_state.h"  // boundsWaterFallSound, the frame of each window 0..11
#include "desktop/sound-input/globals.h"  // tlongESound, the entry chosen in the FFT-size lists
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "platform/appkit/geometry.h"

// The waterfall's logarithmic-scale switch (0 at start).
extern int SpectrumSoundLOGX;
// What the peak labels of the rows show: 1 note numbers, 2 note names, 3 frequencies in
// Hz, any other value nothing [0]. Main thread.
extern int NoteLabelX;
// Drawing settings of every sound waterfall view: draw mode [3], colour mode [0], palette
// cycling [0], palettes by value and by frequency [1.0], first bin shown [0].
extern int displayUnnModeX, textureModeX, RunTextureXSound;
extern float PColor_valueX, FColor_valueX;
extern int StartFrequencyXXX;
// Background colour per window: component (0 red .. 3 alpha) x window 0..11.
extern float clear_rgbaASound[4][12];
// Window whose colour a view in colour mode 1 clears with; counter of component writes;
// glide step 0..9; last preset of setPositionZ; the views' smoothed frame rate.
extern int forGL, WinColorSound, smozeloopSound, positionZZSound;
extern double FPSXXnewwaveZSound;
// Requests the next redraw applies: a source and a view mode, each with its flag.
extern int setDemoNumber2DASound, setDemoNumber2DDidChangedSound;
extern int setDemoNumber2BSound, setDemoNumber2BDidChangedSound;

class AM2DSpectrumSoundGLView : public AM2DSpectrumGLView {
  public:
    explicit AM2DSpectrumSoundGLView(platform::Rect frame = {});
    static AM2DSpectrumSoundGLView& sharedAM2DSpectrumSoundGLView();

    // The 2D waterfall's GL set-up first (it builds the colour ramps both use), then the
    // sound model's, the front preset, smooth lit shading; selects the stored source.
    void initGL() override;
    // Launch reset: element switches 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0 of every window,
    // every window's colour (0.543744, 0.652981, 0.897959, 1) written alpha first, every
    // frame (400, 400, 655, 552), and the coherence-high flag on.
    void initDisplay();

    // ---- source and settings ----
    // Source index 0..11 becomes shape code index + 1 (others keep it); the current
    // preset is aimed at again.
    void setDemoNumber(int index);
    void setDemoNumberA(int index);  // applied by the next redraw
    // 0..3 also aim at that reset preset; 10 and above hand mode - 10 to the window
    // controller.
    void setDemoNumberB(int mode);
    // Keeps the index; 0..10 also become tlongESound.
    void setDemoNumber2(int index);
    void setViewX(int variant);  // 0..11
    void setRunTextureX(int v);
    // Mode 3 also asks the outlet view for a redraw.
    void setDrawModeX(int mode);
    // 0 or 1: the colour mode, smooth lit shading (in this view's own context) and draw
    // mode 3; other values change nothing. The outlet view is asked for a redraw.
    void setTextureModeX(int mode);
    void setPeakNumberX(int n);
    // 0..2: the mark size and no peak line; 3: the peak line; others nothing.
    void setPeakSizeX(int tag);
    // 0..6: sound gain steps 0, 1, 5, 6, 7, 8, 9; others nothing.
    void setPowerGainX(int index);
    void setPeakMaterialX(int material);
    void setWaterFallMaterialX(int material);
    void setNoteLabelX(int mode) { NoteLabelX = mode; }
    int getNoteLabelX() const { return NoteLabelX; }
    // 128 columns for a non-zero flag, else 64; clears the model's histories and posts
    // "setFFTPointPopupNotification".
    void setDrawSurfaceLineX(int flag);
    void setDrawLargeGridX(int on);
    void setPColor_value(float v) { PColor_valueX = v; }
    void setFColor_value(float v) { FColor_valueX = v; }
    void StartFrequecy(int bin) { StartFrequencyXXX = bin; }
    void setSpectrumSoundLOGX(int value);
    // Sets the coherence-high flag, whatever the arguments.
    void didplayMode(int row, int window, int state);
    // Clear with the stored colour of window forGL.
    void setColor();

    // ---- camera ----
    // Preset 0..3 of the shape code's layout as the glide's target (another preset keeps
    // the targets); the glide starts either way. setResetPositionX (the reset table, one
    // frame drawn at once in the view's own context) is the 2D view's.
    void setPositionZ(int preset) override;

    // ---- background colours per window ----
    float getBackgroundColor(int component, int window) const;
    // Stores a component; every fourth write since launch that writes red (0) makes the
    // window's stored colour the view's background colour.
    void setBackgroundColorA(int component, float value, int window);
    // A colour other than the current one becomes it, in colour mode 0, stored for the window.
    void setBackgroundColor(platform::Color c, int window);

    // The sound brain-state step of table row 0 (L), 1 (R) or 4 (their coherence): one
    // history step of that source from bin 0 on the linear scale, then its counting; any
    // other row does nothing. Any thread.
    void waven3DBSSoundQC(int m);

    int demoNumber() const { return num2; }

    // ---- keys ----
    // Keeps the key code in cIntSound; the arrow keys move the camera.
    void getKey(int keyCode, unsigned mask) override;

    // ---- drawing ----
    // The model's arguments: the view's source, variant and camera with the shared sound
    // settings, the log flag as scallM.
    DisplayArgs2D displayArgs(float sphi, float stheta, float x, float y, float depth) const override;

  protected:
    void reshapeModel(int width, int height) override;
    void applyRequests() override;
    void measureFrame() override;
    void setClearColor() override;
    bool stereo() const override { return false; }
    // The 128-column layout fixes pan and distance of shape codes 1, 3, 4 and 7.
    void forceCamera() override;
    // The coherence-high flag is the view's own; nothing is forced.
    void beforePasses() override {}
    void drawModel(const DisplayArgs2D& a) override;
    int& glideStep() override;
    // Sends the mark's character to the acquisition device.
    void keyMarked(int code) override;

  private:
    void redrawOutlet();
};
