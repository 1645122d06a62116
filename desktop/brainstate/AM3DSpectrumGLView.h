#pragma once
// The 3D spectrum view: the OpenGL view of the "WaterfallBS Window" and the process-wide
// windowless instance that carries the brain-state step entry every output calls.
//
// The class is declared here because the outputs (below the windows) reach the step
// through it; its brain-state entries are defined in this folder and everything that
// draws or talks to the window (frame, settings, box editing, camera, overlays) in
// desktop/spectrum3d. The step entries run on any thread; everything else on the main
// thread.
//
// Sections: [shared instance and brain-state entries] [set-up and frame] [selection and
//           layout] [camera] [drawing settings] [speed] [boxes] [colours] [events]
//           [overlay] [fields]
#include <functional>
#include <memory>
#include <string>

#include "platform/appkit/geometry.h"
#include "platform/gl/camera.h"
#include "platform/gl/opengl_view.h"

namespace platform {
class Control;
}
class WaterfallBSControls;
class AM3DSpectrum;

class AM3DSpectrumGLView : public platform::gl::OpenGLView {
  public:
    // initWithFrame: the set-up (initGL) runs inside the first redraw.
    explicit AM3DSpectrumGLView(platform::Rect frame = {});
    ~AM3DSpectrumGLView() override;

    // ---- shared instance and brain-state entries ----
    // The process-wide view object, made on first use and never shown; distinct from the
    // views inside 3D windows. Any thread.
    static AM3DSpectrumGLView& sharedAM3DSpectrumGLView();
    // Brain-state analysis entry: runs one step for source n (0..3 = CH1..CH4, 4..9 =
    // pairs 1-2, 3-4, 1-3, 2-4, 1-4, 2-3) unless a 3D window is open or the transport
    // is paused; any other n does nothing. Callers read the count tables right after.
    // Any thread.
    void waven3DBSQC(int n);
    // Paced entry: one step for this view's own selection under the record-mode
    // pacing rule (a row every `tploop` samples while port 1 is open). Any thread.
    void waven3DBS();
    // The model this view steps and draws (the shared EEG model unless set). Set it before
    // the first redraw.
    AM3DSpectrum& model() const;
    void setModel(AM3DSpectrum* m) { model_ = m; }

    // ---- set-up and frame ----
    void initGL();
    // Element defaults and the default background; the shell calls it on the shared instance.
    void initDisplay();
    // The deferred selection and camera requests (they reach the window's controls),
    // before the frame renders.
    void prepareContent() override;
    // The views of the brain-state model share its lane. The first redraw (its set-up talks
    // to the controls) and the box editing (it posts to the brain-state windows) render on
    // the main thread.
    const void* renderLane() const override;
    void drawRect(platform::Rect dirty) override;
    // One pass (one eye): scene and overlays.
    void drawContent();
    // Frames drawn by this view (the window's tick steps the model itself while none come).
    long framesDrawn() const { return framesDrawn_; }

    // ---- selection and layout ----
    // Display selection 0..13 of the 3D pop-up; resets the brain-state model.
    void setDemoNumber(int n);
    void setDemoNumberA(int n);  // deferred to the next frame of any view
    // View buttons 0..11; sets the selection fields without a reset.
    void setViewX(int x);
    void setdisplayState(int n);
    void didplayMode(int column, int state);
    void setviewA3D(int v) { viewA3D = v; }

    // ---- camera ----
    void setResetPositionX(int p);
    void setDemoNumberB(int b);  // deferred camera request
    void setViewAngleXX(float v) { Viwe_Angle_value = v; }
    void setViewAngleXX1(float v) { Viwe_Angle1_value = v; }
    void setViewAngleXX2(float v) { Viwe_Angle2_value = v; }
    void setViewModeXX(float v);
    void setViewAngleHXX(float v) { Viwe_ModeH_value = v; }
    void setViewAngleLXX(float v) { Viwe_ModeL_value = v; }
    void setRotateSpeedUpXX(float v) { RotateSpeedUp_value = v; }
    void setRotateSpeedDownXX(float v) { RotateSpeedDown_value = v; }
    void setRotateSpeedLeftXX(float v) { RotateSpeedLeft_value = v; }
    void setRotateSpeedRightXX(float v) { RotateSpeedRight_value = v; }
    void setAutoUpX(int) { sthetaAuto = 2, sphiAuto = 0; }
    void setAutoDownX(int) { sthetaAuto = 1, sphiAuto = 0; }
    void setAutoLeftX(int) { sphiAuto = 2, sthetaAuto = 0; }
    void setAutoRightX(int) { sphiAuto = 1, sthetaAuto = 0; }
    void setAutoStopX(int);
    void setMoveModeX(int m);
    void StartFrequecy(int bin) { StartFrequencyXX = bin; }

    // ---- drawing settings ----
    void setViewShowBrainSWX(int v) { drawSW = v, changeSW = 1; }
    void setViewShowMainX(int v) { drawSWMain = v, changeSW = 1; }
    void setDrawModeX(int d);
    void setTextureModeX(int t);
    void setDisplaynX(int d);
    void setDrawSurfaceLineX(int);
    void setDrawLargeGridX(int v);
    void setimagePositionX(int v);
    void setTextureEnvX(int e) { EnvMode = e, EnvModeChanged = 1; }
    void setRunTextureX(int v) { RunTextureX = v; }
    void setRunbyBrainswX(int v) { RunbyBrainswX = v; }
    void setLoadTextuerX(int);

    // ---- speed ----
    void setDemoNumber2(int i);
    void setMovieSpeed();

    // ---- boxes ----
    // BS b+1's show flag v in the records of the current selection.
    void setXelochBS(int b, int v);
    bool isThisBSonlyON(int record, int box);
    void drawBSDefaultsizeRectaction();
    void drawBSsizeRectaction();
    void drawBSmoveRectaction();

    // ---- colours ----
    void setPColor_value(float v) { PColor_value = v; }
    void setFColor_value(float v) { FColor_value = v; }
    void setColor_Map_value(float v) { Color_Map_value = v; }
    void setDynamic_Texture_value(float v) { Dynamic_Texture_value = v; }
    void setColor(int);
    float getBackgroundColor(int index) const;
    void setBackgroundColorA(int index, float value);
    void setBackgroundColor(platform::Color c);
    bool hasBackgroundColor() const { return hasBackground_; }
    platform::Color backgroundColor() const { return background_; }

    // ---- events ----
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const platform::Event& e) override;
    void keyUp(const platform::Event& e) override;
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;
    void mouseUp(const platform::Event& e) override;
    // The other buttons' presses are not passed on, so their drags move only the recorded
    // pointer and never turn or move the view; their releases end the drag as mouseUp does.
    void rightMouseDown(const platform::Event&) override {}
    void rightMouseDragged(const platform::Event& e) override { mouseDragged(e); }
    void rightMouseUp(const platform::Event& e) override { mouseUp(e); }
    void otherMouseDown(const platform::Event&) override {}
    void otherMouseDragged(const platform::Event& e) override { mouseDragged(e); }
    void otherMouseUp(const platform::Event& e) override { mouseUp(e); }
    void scrollWheel(const platform::Event& e) override;
    void getKey(int keyCode, unsigned mask);

    // ---- overlay ----
    void setBSinfo(int v) { setshowBSinfoX = v; }
    void setupDrawText() { fInfo = fAnimate = true; }
    void animate(platform::Control*) { fAnimate = !fAnimate; }
    void info(platform::Control*);
    void drawText();
    void resizeGL();
    // The camera record's look-at into the model-view matrix, and its perspective frustum
    // multiplied into a fresh projection matrix (only the wheel asks for it); both in the
    // view's own context when it has one, and both rebuild the camera line. The scene and
    // the overlays load their own matrices when they draw.
    void updateModelView();
    void updateProjection();
    void updateCameraString();
    // Seconds of the platform's absolute time (since 1 January 2001, UTC): the time stamp
    // of the GL error lines.
    static double getElapsedTime();
    void updateBSString(int row);
    void updateBSCString(int row);
    void updateBSNString(int row);
    void updateonlyBSNString(int row);
    void updatePeak0String(int channel);
    void updatePeak1String(int channel);
    void updatePeak3String();
    void updatePeak4String();
    void updateBrainString();
    void drawInfo();
    void drawBSonlyInfo(int row);
    // The text an overlay field holds now ("" when never written); fields by name as in
    // the overlay tables ("BS0", "BSN9", "peak1", "camera", "Left", "Coherence23", ...).
    std::string overlayText(const std::string& field) const;

    // ---- fields ----
    AM3DSpectrumGLView* _glView = nullptr;    // the window's two views, when connected
    WaterfallBSControls* controls = nullptr;  // the window's controller (else the shared one)
    AM3DSpectrumGLView* _gl3View = nullptr;
    int colormodeX = 0;
    int mouse_down = 0;
    platform::Point mouse_pos;
    unsigned mouse_down_count = 0;
    float Viwe_Angle_value = 0, Viwe_Angle1_value = 0, Viwe_Angle2_value = 0;
    float Viwe_Mode_value = 0, Viwe_ModeH_value = 0, Viwe_ModeL_value = 0;
    float sphi = 0, stheta = 0, Xposition = 0, Yposition = 0, sdepth = 0;
    float sphiA = 0, sthetaA = 0, XpositionA = 0, YpositionA = 0, sdepthA = 0;
    int towBrainwave = 0;  // two-brain display: both channel pairs
    int shapeChange = 0;   // selection code of the display
    int oneBrainwave = 0;  // one-brain display: one channel pair and its coherence
    int MoveModeX = 0;     // 0 rotate, 1 pan, 3 box editing
    float XBSposition = 0, YBSposition = 0, XBSpositionZ = 0, YBSpositionZ = 0;
    int selectedChannel = 0;
    float sthetaAuto = 0, sphiAuto = 0;
    int downX = 0, downY = 0;
    int drawSW = 0;
    int displayUnnMode = 0, textureMode = 0;
    int viewModeX = 0;
    int RunTextureX = 0, RunbyBrainswX = 0;
    float RotateSpeedUp_value = 0, RotateSpeedDown_value = 0, RotateSpeedLeft_value = 0,
          RotateSpeedRight_value = 0;
    int num = 0, num2 = 0;
    int drawSWMain = 0;
    int setResetPositionXActive = 0;
    int EnvMode = 0, EnvModeChanged = 0;
    int maxImageNXopen = 1, ImageNXopen = 0;
    float PColor_value = 0, FColor_value = 0, Color_Map_value = 0, Dynamic_Texture_value = 0;
    int TopNO = 0;
    int setshowBSinfoX = 0;
    bool fGLInit = false, fAnimate = false, fInfo = false;
    // Nothing moves the camera record's position, direction or up vector: only the wheel
    // changes its aperture and resizeGL its view size.
    platform::gl::Camera camera;
    float shapeSize = 0;
    int viewA3D = 0;
    int StartFrequencyXX = 0;  // FFT bin of the first history column
    int changeSW = 0;
    bool initialised = false;  // initGL has run (processFunc cleared)

  private:
    struct Overlay;
    Overlay& overlay();
    void writeText(int field, const std::string& text);
    // Runs fn with the view's context current (restoring what was current), when it has one.
    void inContext(const std::function<void()>& fn);
    void drawScene(float sph, float sthet, float x, float y, float depth);
    // The six layout fields from a preset or re-framing row, except where it keeps them.
    template <class Row>
    void setLayout(const Row& r);
    void beginOverlay();
    void endOverlay();
    void overlayBlocks();
    bool hasBackground_ = false;
    platform::Color background_{0, 0, 0, 0};
    long framesDrawn_ = 0;
    AM3DSpectrum* model_ = nullptr;
    std::unique_ptr<Overlay> overlay_;
};
