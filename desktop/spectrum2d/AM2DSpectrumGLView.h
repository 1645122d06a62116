#pragma once
// The OpenGL surface of the "Waterfall Window": one pass (mono) or two halves (stereo)
// per redraw, mouse and phone camera input, camera presets with their ten-pass glide,
// key markers into record buffer 0, and the display state the 2D model draws with. It
// draws on any renderer, Mesa's software one included. A windowless shared instance
// carries the requests, the element defaults and the background colour for callers
// that have no window at hand. Main thread only.
//
// Another waterfall's view (the sound one) derives from it and replaces the steps of a
// redraw it does differently: see the hooks under [profile].
//
// Sections: [shared instance and set-up] [settings] [camera] [background] [events]
//           [drawing] [fields]
#include <optional>

#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "platform/appkit/geometry.h"
#include "platform/gl/opengl_view.h"

// Process-wide state of the 2D views (the element table `displayMode2DX`, `FirstOne2D`
// and `ploopZZZ` live in spectrum2d/globals.h).
extern float clear_rgbaA[4];  // background colour components red, green, blue, alpha
extern int WinColor;          // calls of setBackgroundColorA since the last complete colour
extern int stereoView;        // 1: the next windows draw two halves side by side
extern int smozeloop;         // step 0..10 of the camera glide
extern int setDemoNumber2DA, setDemoNumber2DDidChanged;  // pending source request
extern int setDemoNumber2B, setDemoNumber2BDidChanged;   // pending view or camera request
extern int setdisplayStateFirstTime;
extern int cInt;              // key code of the last key press
extern double FPSXXnewwaveZ;  // frame rate of the last redraw (all 2D surfaces share one meter)

class AM2DSpectrumGLView : public platform::gl::OpenGLView {
  public:
    // initWithFrame: the set-up runs inside the first redraw.
    explicit AM2DSpectrumGLView(platform::Rect frame = {});
    ~AM2DSpectrumGLView() override = default;

    // ---- shared instance and set-up ----
    // The process-wide instance, never shown.
    static AM2DSpectrumGLView& sharedAM2DSpectrumGLView();
    virtual void initGL();
    // Element defaults (columns 0, 1, 4, 5, 9, 11 of every row) and the default background.
    void initDisplay();

    // ---- settings ----
    void setDemoNumber(int n);   // display selection 0..11
    void setDemoNumber2(int s);  // history speed index 0..15
    void setMovieSpeed();
    void setDemoNumberA(int n);  // requests from scripts and brain notes
    void setDemoNumberB(int n);
    void setViewX(int v);
    void didplayMode(int column, int state);
    // Pushes row `row` of the element table to the shared controller's check boxes.
    void setdisplayState(int row);
    void setDrawModeX(int mode);
    void setTextureModeX(int mode);
    void setDrawSurfaceLineX(int);
    void setDrawLargeGridX(int on);
    void setViewShowBrainSWX(int v) { drawSW = v; }
    void setRunTextureX(int v) { RunTextureX = v; }
    void setRunbyBrainswX(int v) { RunbyBrainswX = v; }
    void setPColor_value(float v) { PColor_value = v; }
    void setFColor_value(float v) { FColor_value = v; }
    void StartFrequecy(int bin) { StartFrequencyXX = bin; }
    void setviewA2D(int v) { viewA2D = v; }

    // ---- camera ----
    // Preset p (0 top, 1 front, 2 right, 3 left) for the selection's layout, glided to.
    virtual void setPositionZ(int p);
    // The same with the reset table, drawn once at once in this view's own context.
    void setResetPositionX(int p);

    // ---- background ----
    void setBackgroundColor(platform::Color c);
    // One component (0 red .. 3 alpha); the fourth call, on component 0, completes it.
    void setBackgroundColorA(int index, float value);
    float getBackgroundColor(int index) const;
    const std::optional<platform::Color>& backgroundColor() const { return backgroundColor_; }

    // ---- events ----
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const platform::Event& e) override;
    void keyUp(const platform::Event& e) override;
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;
    void mouseUp(const platform::Event& e) override;
    // Trackpad gestures are only logged.
    void magnifyWithEvent();
    void rotateWithEvent();
    void swipeWithEvent();
    // Keeps the key code and moves the camera by one for the arrow keys (shift: distance).
    virtual void getKey(int keyCode, unsigned mask);

    // ---- drawing ----
    // The pending requests of the scripts and brain notes (they reach the window
    // controllers), before the frame renders.
    void prepareContent() override;
    // Every 2D waterfall's surfaces, the sound ones too, share one lane: their redraws
    // write the same process-wide state (the pass marker, the frame-rate meter). The first
    // redraw, whose set-up talks to the window controller, renders on the main thread.
    const void* renderLane() const override;
    void drawRect(platform::Rect dirty) override;
    // The arguments of the model's display routine for this view's state and a camera.
    virtual DisplayArgs2D displayArgs(float sphi, float stheta, float x, float y, float depth) const;

    // ---- fields ----
    AM2DSpectrumGLView* _glView = nullptr;  // the window's two surfaces, when connected
    AM2DSpectrumGLView* _gl2View = nullptr;
    int colormodeX = 0;
    int mouse_down = 0;
    platform::Point mouse_pos;
    unsigned mouse_down_count = 0;
    int shapeChange = 0;
    int oneBrainwave = 0;
    float sphi = 0, stheta = 0, Xposition = 0, Yposition = 0, sdepth = 0;
    int downX = 0, downY = 0;
    int drawSW = 0;
    int displayUnnMode = 0;
    int textureMode = 0;
    int RunTextureX = 0, RunbyBrainswX = 0;
    int num = 0;
    int num2 = 0;
    int positionZX = 0;
    float PColor_value = 0, FColor_value = 0;
    float sphiA = 0, sthetaA = 0, XpositionA = 0, YpositionA = 0, sdepthA = 0;
    int setResetPositionXActive = 0;
    int viewA2D = 0;
    int StartFrequencyXX = 0;
    int Chigh = 0;
    bool initialised = false;  // initGL has run (processFunc cleared)

  protected:
    struct DerivedProfile {};
    // For a derived view: no 2D waterfall state is touched on construction.
    AM2DSpectrumGLView(platform::Rect frame, DerivedProfile);

    // ---- [profile]: the steps of a redraw a derived waterfall does its own way ----
    // The drawing size for the model's labels.
    virtual void reshapeModel(int width, int height);
    // The pending source and view requests of the scripts and brain notes.
    virtual void applyRequests();
    // One frame for the shared meter, published where the window controller reads it.
    virtual void measureFrame();
    virtual void setClearColor();
    // Two halves side by side.
    virtual bool stereo() const;
    // After the mouse, before the phone: a camera the layout fixes.
    virtual void forceCamera() {}
    // After the camera, before the passes.
    virtual void beforePasses();
    // The model's step and draw of one pass.
    virtual void drawModel(const DisplayArgs2D& a);
    // Step 0..10 of the camera glide.
    virtual int& glideStep();
    // After a key's marker is stored.
    virtual void keyMarked(int /*code*/) {}

    // The arrow keys' camera moves.
    void moveCamera(int keyCode, unsigned mask);
    void setTargets(int p, bool reset);
    std::optional<platform::Color> backgroundColor_;

  private:
    // One pass of the model with the plain camera or the glide.
    void drawPass();
};
