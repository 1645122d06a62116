#include "desktop/scenes/AMnewaveGLView.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/scenes/AMnewave.h"
#include "desktop/scenes/globals.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/gl/offscreen.h"

namespace {

AMnewave& model() { return AMnewave::sharedAMnewave(); }

// The context the wave-mesh pictures are made in; every window's view shares with it.
std::unique_ptr<platform::gl::OffscreenContext>& textureContext() {
    static std::unique_ptr<platform::gl::OffscreenContext> context;
    return context;
}

// Start code of each restart key.
struct KeyStart {
    unsigned short keyCode;
    int start;
};
constexpr KeyStart kKeys[] = {{16, 0}, {32, 1}, {34, 2}, {31, 3}, {35, 4},
                              {4, 5},  {38, 6}, {40, 7}, {37, 8}, {46, 9}};

// The program's own pictures, the first image set of a window opened before any was loaded.
constexpr const char* kOwnPictures[] = {"Xeloa1.png", "Xeloc.png", "Xelod.png", "Xeloe.png", "pentagram.png"};

// A moving start: the spike's ripples run over the walls (the flat sheet stands still).
constexpr int kOpeningShape = 2;

}  // namespace

void AMnewaveGLView::loadOwnPicturesWhenNoneLoaded() {
    if (shadow_app.slot(0)) return;
    const std::string folder = platform::resourceFolder() + "/Images/";
    int loaded = 0;
    inTextureContext([&] {
        for (const char* name : kOwnPictures) {
            const std::string path = folder + name;
            if (path.size() >= kPathRowBytes || loaded >= kPathRows) continue;
            std::snprintf(outCHARM[loaded], kPathRowBytes, "%s", path.c_str());
            loaded += ImageInitMX(loaded);
        }
    });
    if (loaded == 0) {
        platform::NSLog("The wave mesh found none of its own pictures in %s", folder.c_str());
        return;
    }
    maxImageN = maxImageNX = loaded;
}

AMnewaveGLView::AMnewaveGLView(platform::Rect frame) : OpenGLView(frame) { processFunc = &AMnewaveGLView::initGL; }

AMnewaveGLView::~AMnewaveGLView() = default;

AMnewaveGLView& AMnewaveGLView::sharedAMnewaveGLView() {
    static AMnewaveGLView view;
    return view;
}

void AMnewaveGLView::inTextureContext(const std::function<void()>& fn) {
    // The GUI's own context lets go while ours is current (an action runs inside its frame).
    platform::gl::HostContextPause pause;
    auto& context = textureContext();
    if (!context) {
        context = platform::gl::OffscreenContext::create(1, 1);
        if (!context) return;
    }
    context->runCurrent(fn);
}

const platform::gl::OffscreenContext* AMnewaveGLView::shareContext() const {
    auto& context = textureContext();
    if (!context) {
        // Made without being left current: the view makes its own current next.
        context = platform::gl::OffscreenContext::create(1, 1);
        platform::gl::OffscreenContext::clearCurrent();
    }
    return context.get();
}

void AMnewaveGLView::redraw() { (_glView ? _glView : this)->setNeedsDisplay(true); }

// ---- set-up and frame -------------------------------------------------------------------------

void AMnewaveGLView::initGL() {
    maxImageNXopen = maxImageN;
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    model().mainNewaved();
    model().resetdn(kOpeningShape);
    model().godn();
    platform::logf("initGL mainNewaved in GLView maxImageNXopen =%d \n", maxImageNXopen);
    PColor_value = 1.0f;
    FColor_value = 1.0f;
    Color_Map_value = 0;
    Dynamic_Texture_value = 0;
    setDrawModeX(4);
    sphi = 90;
    stheta = 45;
    sdepth = 19.75f;
    Xposition = Yposition = 0;
    ImageNXopen = 0;
}

void AMnewaveGLView::drawRect(platform::Rect rect) {
    if (processFunc) {
        (this->*processFunc)();
        processFunc = nullptr;
    }
    if (static_cast<float>(rect.size.width) != static_cast<float>(wwdn) ||
        static_cast<float>(rect.size.height) != static_cast<float>(hhdn)) {
        wwdn = static_cast<int>(rect.size.width);
        hhdn = static_cast<int>(rect.size.height);
        myReshapeXdn(wwdn, hhdn);
    }
    glClearColor(static_cast<float>(backgroundColor.red), static_cast<float>(backgroundColor.green),
                 static_cast<float>(backgroundColor.blue), static_cast<float>(backgroundColor.alpha));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SysInfo& in = sys_infoAMnewave;
    if (in.mouse_down == 1) {
        if (in.mouse_down_count <= 1) {
            downX = static_cast<int>(in.mouse_pos[0]);
            downY = static_cast<int>(in.mouse_pos[1]);
        }
        const float dx = in.mouse_pos[0] - static_cast<float>(downX);
        const float dy = static_cast<float>(downY) - in.mouse_pos[1];
        switch (MoveModeX) {
            case 0:
                sphi = static_cast<float>(sphi + dx / 4.0);
                stheta = static_cast<float>(stheta + dy / 4.0);
                break;
            case 1:
                Xposition = static_cast<float>(Xposition + dx / 4.0);
                Yposition = static_cast<float>(Yposition + dy / 4.0);
                break;
            case 2: sdepth = static_cast<float>(sdepth + dy / 10.0); break;
            default: break;
        }
        downX = static_cast<int>(in.mouse_pos[0]);
        downY = static_cast<int>(in.mouse_pos[1]);
    }
    model().wavedn();
    if (RotateSpeedUp_value > 0) stheta += RotateSpeedUp_value;
    if (RotateSpeedDown_value > 0) stheta -= RotateSpeedDown_value;
    if (RotateSpeedLeft_value > 0) sphi += RotateSpeedLeft_value;
    if (RotateSpeedRight_value > 0) sphi -= RotateSpeedRight_value;
    NewaveFrameArgs a;
    a.displayUndn = sphi;
    a.sthet = stheta;
    a.Xposi = Xposition;
    a.Yposi = Yposition;
    a.sdept = sdepth;
    a.DX = downX;
    a.DY = downY;
    a.drawS = drawSW;
    a.displayUnn = displayUnnMode;
    a.texture = textureMode;
    a.RunTexture = RunTextureX;
    a.RunbyBrainsw = RunbyBrainswX;
    a.Env = EnvMode;
    a.EnvMode = EnvModeChanged;
    a.ImageNX = ImageNXopen;
    a.maxImageNX = maxImageNXopen;
    a.PColor = PColor_value;
    a.FColor = FColor_value;
    a.Color_Map = Color_Map_value;
    a.Dynamic_Texture = Dynamic_Texture_value;
    ImageNXopen = model().displayUndn(a);
    if (EnvModeChanged == 1) EnvModeChanged = 0;
    glFinish();
}

// ---- input ------------------------------------------------------------------------------------

void AMnewaveGLView::mouseDown(const platform::Event& e) {
    sys_infoAMnewave.mouse_down = 1;
    mouseDragged(e);
}

void AMnewaveGLView::mouseDragged(const platform::Event& e) {
    const platform::Point p = convertFromWindow(e.locationInWindow);
    sys_infoAMnewave.mouse_pos[0] = static_cast<float>(p.x);
    sys_infoAMnewave.mouse_pos[1] = static_cast<float>(-p.y);
    ++sys_infoAMnewave.mouse_down_count;
}

void AMnewaveGLView::mouseUp(const platform::Event&) {
    sys_infoAMnewave.mouse_down = 0;
    sys_infoAMnewave.mouse_down_count = 0;
}

void AMnewaveGLView::keyDown(const platform::Event& e) { getKey(e.keyCode); }
void AMnewaveGLView::keyUp(const platform::Event& e) { getKey(e.keyCode); }

void AMnewaveGLView::getKey(unsigned short keyCode) {
    for (const KeyStart& k : kKeys)
        if (k.keyCode == keyCode) {
            model().setSpeeddn(2);
            model().resetdn(k.start);
            model().godn();
            return;
        }
}

// ---- setters ----------------------------------------------------------------------------------

void AMnewaveGLView::setDrawModeX(int x) {
    displayUnnMode = x;
    if (x == 3) {
        textureMode = 0;
        model().setDisplayd(3);
    } else if (x == 4) {
        textureMode = 2;
        model().setDisplayd(4);
    }
    redraw();
}

void AMnewaveGLView::setTextureModeX(int x) {
    if (x >= 0 && x <= 3) {
        textureMode = x;
        displayUnnMode = x <= 1 ? 3 : 4;
        model().setDisplayd(displayUnnMode);
    }
    redraw();
}

void AMnewaveGLView::setDisplaydX(int x) { model().setDisplayd(x); }
void AMnewaveGLView::setDrawSurfaceLineX(int) { model().setOtherd(1); }

void AMnewaveGLView::setDrawLargeGridX(int x) {
    model().setdSized(x);
    model().godn();
}

void AMnewaveGLView::setTextureEnvX(int x) {
    EnvMode = x;
    EnvModeChanged = 1;
}

void AMnewaveGLView::setReversedX(int) { model().reversed(); }
void AMnewaveGLView::setimagePositionX(int x) { imagePositionN = x; }

void AMnewaveGLView::setRotateSpeedUpXX(float v) {
    RotateSpeedUp_value = v;
    platform::logf("RotateSpeedUp_value =%f\n", static_cast<double>(v));
}

void AMnewaveGLView::setMoveModeX(int x) {
    if (x >= 0 && x <= 2) MoveModeX = x;
}

void AMnewaveGLView::setAutoStopX(int) {
    RotateSpeedUp_value = RotateSpeedDown_value = RotateSpeedLeft_value = RotateSpeedRight_value = 0;
}

void AMnewaveGLView::setResetPositionX(int) {
    const int g = model().nodes();
    if (g != 15 && g != 31) return;
    sphi = 90;
    stheta = 45;
    sdepth = 20;
    Xposition = Yposition = 0;
}

void AMnewaveGLView::setLoadTextuerX(int) {
    if (!platform::loadNibNamed("MainMenuB", *this)) return;
}
