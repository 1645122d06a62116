#pragma once
// The phone's 3-D view: its own OpenGL ES 1.1 context (offscreen, platform/gl) with colour
// and depth renderbuffers and a repeating frame timer. Every tick it lets its delegate (the
// brain mesh) set the camera and advance one step, then builds vertex and colour arrays from
// the mesh heights itself and draws two coloured meshes in one of four colour modes; the
// presented frame is what the view paints in its window. A double tap steps the mesh through
// its image modes. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "phone/runtime/view.h"
#include "phone/runtime/window.h"
#include "platform/appkit/image.h"
#include "platform/foundation/runloop.h"

namespace platform::gl {
class OffscreenGLESContext;
}

namespace pulvane {

class AppDelegate;
class PulviView;

// ---- Process-wide values of the view ---------------------------------------------------------
extern int OpenGLESon;                      // 1 once a view initialised; teardown only while set
extern float XRotationMa, YRotationMa;      // accumulated angles of the meshes, degrees
extern float XRotationMout, YRotationMout;  // degrees per frame (the main screen's drag)

class PulviViewDelegate {
  public:
    virtual ~PulviViewDelegate() = default;
    // Whether the delegate has a set-up step; without one drawing starts at once.
    virtual bool respondsToSetupView() const { return true; }
    // Once, before the first frame.
    virtual void setupView(PulviView&) {}
    // Every frame, the projection set and the model-view matrix selected.
    virtual void drawView(PulviView& view) = 0;
};

// ---- One strip of a mesh ---------------------------------------------------------------------
// Where a colour byte comes from: the height byte Hc, or n × the lattice row or column.
enum class ByteSource : uint8_t { Height, Row, Column };
struct MeshRule {
    bool dataGridB;               // positdbB in data modes (else always positdb)
    bool below;                   // z = −0.1 − h/10 (else h/10)
    std::array<ByteSource, 3> rgb;
    bool useK;                    // n = K (else 8)
};
constexpr int kStripVertices = 192;
// The height byte of height h above the colour offset a: trunc((h − a) / 4), 255 above 255,
// else its low eight bits (so −1 gives 255).
uint8_t heightByte(float h, float a);
// Row r (0..31) of the 33 × 33 lattice of grid g at spacing s, six vertices a cell.
void buildStrip(const float (*g)[64], int r, float s, const MeshRule& rule, float a, int k,
                float vertices[kStripVertices * 3], uint8_t colors[kStripVertices * 4]);
// The grid a mesh of this rule draws now.
const float (*meshGrid(const MeshRule& rule))[64];

class PulviView : public phone::View {
  public:
    // The view with its context and framebuffer, or null when any of them fails.
    static std::shared_ptr<PulviView> create(phone::Rect frame);
    // The class-wide view made without a frame (null when it could not be made).
    static PulviView* sharedPulviView();
    ~PulviView() override;

    PulviViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PulviViewDelegate* delegate);
    void startAnimation();
    void stopAnimation();
    double animationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds);
    const std::shared_ptr<platform::Timer>& animationTimer() const { return animationTimer_; }
    // Replaces the timer without keeping the old one running.
    void setAnimationTimer(std::shared_ptr<platform::Timer> timer);

    bool createFramebuffer();
    void destroyFramebuffer();
    // One frame in the current colour mode (the timer's action).
    void drawView();
    void flatPlat(float z);
    // "needdeallocNotification": the drawing state goes (the timer stops, the context is let go).
    void needdealloc();

    void touchesBegan(const phone::Touch& touch) override;
    void drawRect(phone::Canvas2D& canvas, phone::Rect bounds) override;

    int backingWidth() const { return backingWidth_; }
    int backingHeight() const { return backingHeight_; }
    bool hasContext() const { return context_ != nullptr; }
    int inputImageOutput() const { return inputImageOutput_; }
    void setInputImageOutput(int mode) { inputImageOutput_ = mode; }
    // The last presented frame (what the view paints), and how many frames were presented.
    const platform::ImageRGBA& presentedImage() const { return presented_; }
    int presentedFrames() const { return presentedFrames_; }
    // What drawing the last frame took: the colour mode drawn (−1: nothing).
    int lastColorMode() const { return lastColorMode_; }

    explicit PulviView(phone::Rect frame);

  private:
    bool initGLES();
    void teardown();
    void prologue(bool withK, float& a, int& k);
    void drawMesh(const MeshRule& rule, float spacing, float a, int k);
    void present();

    int backingWidth_ = 0, backingHeight_ = 0;
    std::unique_ptr<platform::gl::OffscreenGLESContext> context_;
    std::shared_ptr<platform::Timer> animationTimer_;
    double animationInterval_ = 1.0 / 60;
    PulviViewDelegate* delegate_ = nullptr;
    bool delegateSetup_ = false;
    int inputImageOutput_ = 0;
    bool observing_ = false;
    platform::ImageRGBA presented_;
    int presentedFrames_ = 0;
    int lastColorMode_ = -1;
};

// ---- The OpenGL ES window --------------------------------------------------------------------
// The window's frame in display mode `mode` (openMode): 0 the screen less a part at y 52
// (link on) or 30, 1 a strip at y 157, 2 none (empty rectangle).
phone::Rect pulviWindowFrame(int mode, bool useWifi);
// Launch step 6 and the auxiliary screen: the window and the view of the mesh, drawing at
// 1/30 s; nothing in display mode 2.
void applicationRunPulvi(AppDelegate& delegate);
// Ends the window applicationRunPulvi made: the view's drawing state goes, then the window.
void ExapplicationRunPulvi(AppDelegate& delegate);
// The view in the delegate's OpenGL ES window, or null.
PulviView* pulviViewOf(AppDelegate& delegate);

// Wires the mesh into the application delegate's hooks and the main screen's mode taps.
void registerBrainMesh();

}  // namespace pulvane
