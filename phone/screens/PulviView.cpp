#include "phone/screens/PulviView.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "phone/core/AppDelegate.h"
#include "phone/screens/BrainMesh.h"
#include "phone/screens/MainViewController.h"
#include "phone/core/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/gl/offscreen.h"
#include "platform/gl/offscreen_gles.h"

namespace pulvane {

int OpenGLESon = 0;
float XRotationMa = 0, YRotationMa = 0;

namespace {

constexpr const char* kNeedDealloc = "needdeallocNotification";
using S = ByteSource;

// The meshes of the four colour modes: mesh 1, mesh 2.
constexpr MeshRule kMode0[2] = {{true, false, {S::Height, S::Column, S::Row}, false},
                                {false, false, {S::Row, S::Column, S::Height}, false}};
constexpr MeshRule kMode1[2] = {{false, false, {S::Height, S::Column, S::Row}, true},
                                {true, true, {S::Row, S::Column, S::Height}, true}};
constexpr MeshRule kMode2[2] = {{true, false, {S::Height, S::Row, S::Column}, false},
                                {false, true, {S::Row, S::Column, S::Height}, false}};
constexpr float kSpacing0 = 1.0f / 32, kSpacing = 1.0f / 21.333334f;

uint8_t limited(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

void lattice(const float (*g)[64], int r, int c, float s, const MeshRule& rule, float a, int n, float* v,
             uint8_t* rgba) {
    const float h = g[r][c];
    v[0] = 0.5f - static_cast<float>(r) * s;
    v[1] = 0.5f - static_cast<float>(c) * s;
    const float z = h / 10;
    v[2] = rule.below ? static_cast<float>(-0.1 - static_cast<double>(z)) : z;
    for (int k = 0; k < 3; ++k) {
        switch (rule.rgb[static_cast<size_t>(k)]) {
            case S::Height: rgba[k] = heightByte(h, a); break;
            case S::Row: rgba[k] = limited(n * r); break;
            case S::Column: rgba[k] = limited(n * c); break;
        }
    }
    rgba[3] = 255;
}

// The colour offsets of a frame from the sound level.
float offsetA(float p) { return static_cast<float>(5.0 * p + 5); }
int offsetK(float p) {
    const double k = std::trunc(100.0 * p);
    return (std::isfinite(k) ? static_cast<int>(std::clamp(k, -1e6, 1e6)) : 0) + 10;
}

}  // namespace

uint8_t heightByte(float h, float a) {
    const double t = std::trunc(static_cast<double>(h - a) * 0.25);
    if (!(t <= 255)) return 255;  // above 255 (or no number at all)
    const double low = std::max(t, -2147483648.0);
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int64_t>(low)) & 0xFFu);
}

const float (*meshGrid(const MeshRule& rule))[64] {
    return rule.dataGridB && static_cast<unsigned>(inputImageOutputX) >= 10 ? positdbB : positdb;
}

void buildStrip(const float (*g)[64], int r, float s, const MeshRule& rule, float a, int k,
                float vertices[kStripVertices * 3], uint8_t colors[kStripVertices * 4]) {
    const int n = rule.useK ? k : 8;
    static constexpr int kCorners[6][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, {1, 0}};
    int index = 0;
    for (int c = 0; c < 32; ++c)
        for (const auto& corner : kCorners) {
            lattice(g, r + corner[0], c + corner[1], s, rule, a, n, vertices + 3 * index, colors + 4 * index);
            ++index;
        }
}

// ---- The view --------------------------------------------------------------------------------

PulviView::PulviView(phone::Rect frame) : View(frame) {}

std::shared_ptr<PulviView> PulviView::create(phone::Rect frame) {
    auto view = std::make_shared<PulviView>(frame);
    if (!view->initGLES()) return nullptr;
    return view;
}

PulviView* PulviView::sharedPulviView() {
    static std::shared_ptr<PulviView> shared = create({});
    return shared.get();
}

PulviView::~PulviView() {
    if (OpenGLESon) teardown();
    stopAnimation();
    if (context_) {
        platform::gl::HostContextPause pause;
        context_.reset();
    }
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

bool PulviView::initGLES() {
    // A window system's context current on this thread is let go meanwhile and taken back.
    platform::gl::HostContextPause pause;
    platform::NotificationCenter::defaultCenter().addObserver(this, kNeedDealloc,
                                                              [this](const platform::Notification&) { needdealloc(); });
    observing_ = true;
    setOpaque(true);
    context_ = platform::gl::OffscreenGLESContext::create();
    if (!context_ || !context_->makeCurrent() || !createFramebuffer()) {
        context_.reset();
        return false;
    }
    // Not left current: a window system's context may be made current on this thread later.
    platform::gl::OffscreenGLESContext::clearCurrent();
    setMultipleTouchEnabled(true);
    OpenGLESon = 1;
    std::printf(" OpenGLESon in the PulviView initGLES %d\n", OpenGLESon);
    animationInterval_ = 1.0 / 60;
    return true;
}

bool PulviView::createFramebuffer() {
    if (!context_) return false;
    // The colour renderbuffer takes the layer's size: one pixel a point.
    const unsigned status = context_->createFramebuffer(static_cast<int>(bounds().size.width),
                                                       static_cast<int>(bounds().size.height));
    backingWidth_ = context_->width();
    backingHeight_ = context_->height();
    if (status != platform::gl::OffscreenGLESContext::kFramebufferComplete) {
        platform::NSLog("failed to make complete framebuffer object %x", status);
        return false;
    }
    return true;
}

void PulviView::destroyFramebuffer() {
    if (context_) context_->destroyFramebuffer();
}

void PulviView::setDelegate(PulviViewDelegate* delegate) {
    delegate_ = delegate;
    delegateSetup_ = !(delegate && delegate->respondsToSetupView());
}

void PulviView::startAnimation() {
    std::printf("startAnimation PulviView ");
    std::fflush(stdout);
    std::weak_ptr<View> weak = weak_from_this();
    animationTimer_ = platform::RunLoop::main().scheduleTimer(animationInterval_, true, [weak] {
        if (auto view = std::static_pointer_cast<PulviView>(weak.lock())) view->drawView();
    });
}

void PulviView::stopAnimation() {
    if (animationTimer_) {
        animationTimer_->invalidate();
        animationTimer_.reset();
    }
}

void PulviView::setAnimationInterval(double seconds) {
    animationInterval_ = seconds;
    if (animationTimer_) {
        stopAnimation();
        startAnimation();
    }
}

void PulviView::setAnimationTimer(std::shared_ptr<platform::Timer> timer) {
    if (animationTimer_) animationTimer_->invalidate();
    animationTimer_ = std::move(timer);
}

void PulviView::drawView() {
    const float m = OpenGLEScolorMode;
    // The mode is truncated toward zero; outside 0..3 nothing is drawn.
    lastColorMode_ = -1;
    if (!(m > -1.0f && m < 4.0f) || !context_) return;
    const int mode = static_cast<int>(m);
    // A window system's context current on this thread is let go for the frame and taken
    // back after it (the frame's own context is then no longer current).
    platform::gl::HostContextPause pause;
    float a = 0;
    int k = 0;
    prologue(mode == 1 || mode == 3, a, k);
    switch (mode) {
        case 0:
            glTranslatef(0, 0, 0.4f);
            glTranslatef(0, 0.2f, 0);
            glTranslatef(0.2f, 0, 0);
            drawMesh(kMode0[0], kSpacing0, a, k);
            glTranslatef(0, 0, 0.2f);
            glTranslatef(0, 0, -0.6f);
            glTranslatef(0, -0.2f, 0);
            glTranslatef(-0.2f, 0, 0);
            glTranslatef(0, 0, -0.2f);
            glTranslatef(-0.5f, 0, 0);
            drawMesh(kMode0[1], kSpacing0, a, k);
            flatPlat(-0.1f);
            break;
        case 1:
        case 3:
            glTranslatef(0, -0.5f, -0.5f);
            glTranslatef(0, 0, -0.4f);
            glTranslatef(0, 0.4f, 0);
            glTranslatef(0.3f, 0, 0);
            glRotatef(-45, 1, 0, 0);
            glRotatef(25, 0, 1, 0);
            glRotatef(-90, 1, 0, 0);
            glTranslatef(0, 0, -0.6f);
            if (mode == 3) glTranslatef(0, 0, -0.2f);
            drawMesh(kMode1[0], kSpacing, a, k);
            if (mode == 3) {
                glRotatef(45, 0, 0, 1);
                glTranslatef(0, 0, 0.3f);
            }
            drawMesh(kMode1[1], kSpacing, a, k);
            break;
        case 2:
            glTranslatef(0, 0, -0.5f);
            glTranslatef(0, -0.5f, 0);
            glTranslatef(0.2f, 0, 0);
            glRotatef(-45, 1, 0, 0);
            glRotatef(25, 0, 1, 0);
            glRotatef(-90, 1, 0, 0);
            glTranslatef(0, 0, -0.6f);
            drawMesh(kMode2[0], kSpacing, a, k);
            glTranslatef(0, 0, 1.2f);
            drawMesh(kMode2[1], kSpacing, a, k);
            break;
        default: break;
    }
    lastColorMode_ = mode;
    present();
    platform::gl::OffscreenGLESContext::clearCurrent();
}

void PulviView::prologue(bool withK, float& a, int& k) {
    // The set-up's state goes into the view's context: it is current here as it was when the
    // view was made (between frames it is not, so that the window's own context can be).
    context_->makeCurrent();
    if (!delegateSetup_) {
        if (delegate_) delegate_->setupView(*this);
        delegateSetup_ = true;
    }
    const float p = audioPeakZ;
    a = offsetA(p);
    k = withK ? offsetK(p) : 0;
    context_->bindFramebuffer();
    glViewport(0, 0, backingWidth_, backingHeight_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(-1, 1, -1.5f, 1.5f, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    if (delegate_) delegate_->drawView(*this);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    XRotationMa += XRotationMout;
    YRotationMa += YRotationMout;
    glRotatef(XRotationMa, 1, 0, 0);
    glRotatef(YRotationMa, 0, 1, 0);
}

void PulviView::drawMesh(const MeshRule& rule, float spacing, float a, int k) {
    // One strip at a time on the stack, reused for the 32 strips.
    float vertices[kStripVertices * 3];
    uint8_t colors[kStripVertices * 4];
    const float (*grid)[64] = meshGrid(rule);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int r = 0; r < 32; ++r) {
        buildStrip(grid, r, spacing, rule, a, k, vertices, colors);
        glVertexPointer(3, GL_FLOAT, 0, vertices);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, kStripVertices);
    }
}

void PulviView::flatPlat(float z) {
    const GLfloat vertices[] = {-1, -1, z, 1, -1, z, -1, 1, z, 1, 1, z};
    const GLubyte colors[] = {255, 255, 0, 20, 0, 255, 255, 25, 0, 0, 0, 25, 255, 0, 255, 25};
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void PulviView::present() {
    context_->bindColorRenderbuffer();
    presented_ = context_->readPixels();
    ++presentedFrames_;
    setNeedsDisplay();
}

void PulviView::drawRect(phone::Canvas2D& canvas, phone::Rect bounds) {
    if (presented_.width > 0 && presented_.height > 0 && presentedFrames_ > 0)
        canvas.drawImage(bounds, presented_);
}

void PulviView::teardown() {
    stopAnimation();
    if (context_) {
        platform::gl::HostContextPause pause;
        if (context_->isCurrent()) platform::gl::OffscreenGLESContext::clearCurrent();
        context_.reset();  // its framebuffer with it
    }
}

void PulviView::needdealloc() {
    if (!OpenGLESon) return;
    teardown();
    // The view hears no more of it once its drawing state is gone.
    if (observing_) {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        observing_ = false;
    }
}

void PulviView::touchesBegan(const phone::Touch& touch) {
    if (touch.tapCount < 2) return;
    platform::NSLog("numTaps");
    inputImageOutput_ += 1;
    if (inputImageOutput_ == 10) inputImageOutput_ = 11;
    if (inputImageOutput_ > 13) inputImageOutput_ = 0;
    BrainMesh::shared().inputImageOutputN(inputImageOutput_);
}

// ---- The window ------------------------------------------------------------------------------

phone::Rect pulviWindowFrame(int mode, bool useWifi) {
    const phone::Rect screen = phone::Screen::main().bounds();
    switch (mode) {
        case 0: {
            const double h = screen.size.height / (useWifi ? 1.36 : 1.3);
            return phone::CGRectMake(screen.origin.x, useWifi ? 52 : 30, screen.size.width, h);
        }
        case 1:
            return phone::CGRectMake(screen.origin.x - 2, 157, screen.size.width + 6, screen.size.height / 2.8);
        default: return {};
    }
}

void applicationRunPulvi(AppDelegate& delegate) {
    if (openMode != 0 && openMode != 1) return;
    const phone::Rect frame = pulviWindowFrame(openMode, useWifiONX != 0);
    // The view takes the window's frame as its own, inside the window.
    auto view = PulviView::create(frame);
    if (!view) {
        // An empty window would only take the touches of the screens under it.
        platform::NSLog("applicationRunPulvi: no OpenGL ES view, the mesh is not shown");
        return;
    }
    delegate.window3 = phone::make<phone::Window>(frame);
    delegate.window3->addSubview(view);
    BrainMesh::shared().accel = &delegate.accel;
    view->setDelegate(&BrainMesh::shared());
    view->setAnimationInterval(1.0 / 30);
    view->startAnimation();
    delegate.window3->makeKeyAndVisible();
    BrainMesh::shared().godnb();
    platform::NSLog("applicationRunPulvi");
}

PulviView* pulviViewOf(AppDelegate& delegate) {
    if (!delegate.window3) return nullptr;
    for (const auto& v : delegate.window3->subviews())
        if (auto* view = dynamic_cast<PulviView*>(v.get())) return view;
    return nullptr;
}

void ExapplicationRunPulvi(AppDelegate& delegate) {
    if (PulviView* view = pulviViewOf(delegate)) view->needdealloc();
    if (delegate.window3) {
        delegate.window3->removeFromSuperview();
        delegate.window3.reset();
    }
    platform::NSLog("removeFromSuperview -> ExapplicationRunPulvi");
}

void registerBrainMesh() {
    AppDelegate::hooks().applicationRunPulvi = [](AppDelegate& d) { applicationRunPulvi(d); };
    AppDelegate::hooks().resetColorXZNb = [](AppDelegate&, int type) { BrainMesh::shared().resetColorXZNb(type); };
    MainViewController::inputImageOutputN() = [](int mode) { BrainMesh::shared().inputImageOutputN(mode); };
}

}  // namespace pulvane
