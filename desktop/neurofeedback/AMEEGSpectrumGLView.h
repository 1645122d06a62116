#pragma once
// The OpenGL view of the threshold-training windows: it sets up OpenGL, has the bar scene
// draw each frame with its camera, layout and modes, keeps the camera presets and the
// background colour, and stores the settings its controller hands to it. A windowless
// shared instance takes the background colour a document carries. Main thread only.
//
// Sections: [set-up] [settings] [camera] [background] [events] [drawing] [fields]
#include <optional>

#include "desktop/neurofeedback/AMEEGSpectrum.h"
#include "desktop/neurofeedback/training_feedback.h"
#include "platform/appkit/geometry.h"
#include "platform/gl/opengl_view.h"

// The view family's frame-rate meter (its own state; a double-precision clock).
double mtimeatNewwaveZZ();
double filteratnewwaveZ(double input, double* state);
double displayFPSnewwaveZE();

// A camera: turn, tilt, shift and distance.
struct TrainingCamera {
    float sphi, stheta, Xposition, Yposition, sdepth;
};
// The camera of preset 0..3 for a layout; none for another preset.
std::optional<TrainingCamera> trainingCameraPreset(int layout, int preset);

class AMEEGSpectrumGLView : public platform::gl::OpenGLView {
  public:
    // initWithFrame: initGL is pending until the first drawing or the window's set-up.
    explicit AMEEGSpectrumGLView(platform::Rect frame = {});

    // ---- [set-up] ----
    // The process-wide instance: only the settings decoder uses it; it never draws.
    static AMEEGSpectrumGLView& sharedAMEEGSpectrumGLView();
    // The view's settings at their start (layout 1, camera preset 1, smooth shading, colour
    // mode 1, the 64-band mode off). Runs once; OpenGL's own set-up follows at the first
    // drawing, in this view's context.
    void initGL();
    bool processFunc() const { return processFunc_; }

    // ---- [settings] ----
    void setDemoNumber(int n);  // display source 0..7: layout n + 1
    void setDemoNumber2(int n) { num2 = n; }
    void setColor(int n);  // preset clear colour 0..3
    void setDrawModeX(int mode);
    void setTextureModeX(int mode);
    void setDrawLargeGridX(int on);
    void setViewShowBrainSWX(int v) { drawSW = v; }
    void setRunTextureX(int v) { RunTextureX = v; }
    void setRunbyBrainswX(int v) { RunbyBrainswX = v; }
    void setleftMaxX(float v);
    void setleftMinX(float v);
    void setrightMaxX(float v);
    void setrightMinX(float v);
    void setsessionlength(int v);
    void setselectProtocol(int v);
    void setselectHemisphericMode(int v);
    void setCostum1LowF(int v);
    void setCostum2LowF(int v);
    void setCostum3LowF(int v);
    void setCostum1High(int v);
    void setCostum2High(int v);
    void setCostum3High(int v);

    // ---- [stages and sounds] ----
    // A session starts in the both-sides (setEEGSpectrumX:) or one-side (setEEGSpectrum1X:)
    // training window; setEEGSpectrumSettingX: goes back to set-up. The argument is unused.
    void setEEGSpectrumX(int);
    void setEEGSpectrum1X(int);
    void setEEGSpectrumSettingX(int);
    void setplayExceedsSound() { sounds.setplayExceedsSound(); }
    void setplayInRangeSound() { sounds.setplayInRangeSound(); }
    void setplayFailsToExceedSound() { sounds.setplayFailsToExceedSound(); }
    neurofeedback::TrainingSounds sounds;

    // ---- [camera] ----
    void setPositionZ(int preset);
    void setResetPositionX(int ignored);

    // ---- [background] ----
    void setBackgroundColor(platform::Color c);
    float getBackgroundColor(int channel);  // 0 red, 1 green, 2 blue, 3 alpha
    // One component from a document; the fourth call of a cycle, on red, makes the colour.
    void setBackgroundColorA(int channel, float value);
    const std::optional<platform::Color>& backgroundColor() const { return backgroundColor_; }

    // ---- [events] ----
    bool acceptsFirstResponder() const override { return true; }
    void mouseDown(const platform::Event&) override {}
    void mouseDragged(const platform::Event&) override {}
    void mouseUp(const platform::Event& e) override;
    void keyDown(const platform::Event&) override {}
    void keyUp(const platform::Event&) override {}
    int getKey(int keyCode) const { return keyCode; }
    void drawScene() {}

    // ---- [drawing] ----
    void drawRect(platform::Rect dirty) override;
    // The frame's arguments for this view's state.
    EEGFrameArgs frameArgs() const;
    // Frames drawn so far (the controller's tick refreshes the levels itself when none came).
    long framesDrawn() const { return framesDrawn_; }

    // ---- [fields] ----
    int colormodeX = 0;
    float sphi = 0, stheta = 0, Xposition = 0, Yposition = 0, sdepth = 0;
    int positionZX = 0;
    int oneBrainwave = 1, viewModeX = 0;
    int num = 0, num2 = 0;
    int displayUnnMode = 3;
    int textureMode = 1;
    int drawSW = 0;
    int RunTextureX = 0, RunbyBrainswX = 0;
    int wwnZ = 0, hhnZ = 0;
    float sthetaAuto = 0, sphiAuto = 0;
    int downX = 0, downY = 0;
    float Viwe_Angle_value = 0, Viwe_Angle1_value = 0, Viwe_Angle2_value = 0, Viwe_Mode_value = 0;
    int towBrainwave = 0, shapeChange = 0;
    int mouse_down = 0;
    unsigned mouse_down_count = 0;

  private:
    bool processFunc_ = true;
    bool glPrepared_ = false;
    int sceneDisplayMode_ = 3;  // the scene's shading and lighting, applied in this context
    int presetClear_ = 0;
    std::optional<platform::Color> backgroundColor_;
    long framesDrawn_ = 0;
};
