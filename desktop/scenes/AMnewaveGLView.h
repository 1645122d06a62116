#pragma once
// The wave-mesh window's OpenGL view: the scene's camera (turn, tilt, shift, depth), its
// draw and texture modes and their options; drags move the camera, ten keys restart the
// sheet; every draw adds the rotation speeds, steps the shared mesh once and draws the
// scene. Its context shares its textures with the windowless class-wide view's, in which
// the media browser loads the pictures. Main thread only.
#include <functional>
#include <memory>

#include "platform/appkit/geometry.h"
#include "platform/gl/opengl_view.h"

class AMnewaveGLView : public platform::gl::OpenGLView {
  public:
    explicit AMnewaveGLView(platform::Rect frame = {});
    ~AMnewaveGLView() override;

    // The windowless class-wide view (the media browser sets its display mode).
    static AMnewaveGLView& sharedAMnewaveGLView();
    // Runs fn with the context the wave-mesh pictures belong to current (made on first use;
    // nothing runs without OpenGL). The media browser loads its pictures in it.
    static void inTextureContext(const std::function<void()>& fn);
    // A window opened with no picture loaded would draw its texture mode as a blank shape:
    // the program's own pictures become the first image set then (maxImageN their count).
    // Main thread.
    static void loadOwnPicturesWhenNoneLoaded();

    void initGL();
    void drawRect(platform::Rect rect) override;
    const platform::gl::OffscreenContext* shareContext() const override;

    // Input: drags and keys.
    bool acceptsFirstResponder() const override { return true; }
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;
    void mouseUp(const platform::Event& e) override;
    void keyDown(const platform::Event& e) override;
    void keyUp(const platform::Event& e) override;
    // Key codes 16, 32, 34, 31, 35, 4, 38, 40, 37, 46 (Y U I O P H J K L M) restart the
    // sheet with start code 0..9; others do nothing.
    void getKey(unsigned short keyCode);

    // Setters of the scene controller.
    void setDrawModeX(int x);
    void setTextureModeX(int x);
    void setDisplaydX(int x);
    void setDrawSurfaceLineX(int);
    void setDrawLargeGridX(int x);
    void setTextureEnvX(int x);
    void setReversedX(int);
    void setRunTextureX(int x) { RunTextureX = x; }
    void setRunbyBrainswX(int x) { RunbyBrainswX = x; }
    void setViewShowBrainSWX(int x) { drawSW = x; }
    void setimagePositionX(int x);
    void setRotateSpeedUpXX(float v);
    void setRotateSpeedDownXX(float v) { RotateSpeedDown_value = v; }
    void setRotateSpeedLeftXX(float v) { RotateSpeedLeft_value = v; }
    void setRotateSpeedRightXX(float v) { RotateSpeedRight_value = v; }
    void setMoveModeX(int x);
    void setAutoStopX(int);
    void setResetPositionX(int);
    void setLoadTextuerX(int);
    void setPColor_value(float v) { PColor_value = v; }
    void setFColor_value(float v) { FColor_value = v; }
    void setColor_Map_value(float v) { Color_Map_value = v; }
    void setDynamic_Texture_value(float v) { Dynamic_Texture_value = v; }
    void setBackgroundColor(platform::Color c) { backgroundColor = c; }
    void setColor(int) { redraw(); }

    // Pointer state of the drag.
    struct SysInfo {
        int mouse_down = 0;
        float mouse_pos[2] = {0, 0};
        unsigned mouse_down_count = 0;
    } sys_infoAMnewave;

    void (AMnewaveGLView::*processFunc)() = nullptr;
    AMnewaveGLView* _glView = nullptr;  // receives the mode setters' redraw requests
    platform::Color backgroundColor{0, 0, 0, 0};
    int MoveModeX = 0;  // 0 turn, 1 shift, 2 depth
    float sphi = 0, stheta = 0, Xposition = 0, Yposition = 0, sdepth = 0;
    int downX = 0, downY = 0;
    int drawSW = 0;
    int displayUnnMode = 0, textureMode = 0;
    int RunTextureX = 0, RunbyBrainswX = 0;
    float RotateSpeedUp_value = 0, RotateSpeedDown_value = 0, RotateSpeedLeft_value = 0, RotateSpeedRight_value = 0;
    int EnvMode = 0, EnvModeChanged = 0;
    int ImageNXopen = 0, maxImageNXopen = 1;
    float PColor_value = 0, FColor_value = 0, Color_Map_value = 0, Dynamic_Texture_value = 0;

  private:
    void redraw();
};
