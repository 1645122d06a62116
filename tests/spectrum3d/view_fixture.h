#pragma once
// The 3D view's tests: its process-wide state put back to the start values, a stand-in for
// the window controller that records what the view hands it, and a stand-in for the scene
// that records each pass.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/view_controls.h"
#include "platform/foundation/notification.h"
#include "tests/spectrum3d/fixture.h"

inline void resetView3DGlobals() {
    stereoView3D = 0;
    setDemoNumberA = setDemoNumberDidChanged = 0;
    setDemoNumber3B = setDemoNumber3BDidChanged = 0;
    for (float& c : clear_rgbaB) c = 0;
    WinBSColor = 0;
    FPSXXnewwave = 0;
    smozeloopBS = 0;
    setdisplayStateFirstTimeBS = 0;
    FirstOne = 0;
    for (auto& row : brainSWXZ)
        for (auto& w : row) w.setBits(0);
    for (int r = 0; r < bsw::Rows; ++r)
        RotateSpeedUp_valueZ[r] = RotateSpeedDown_valueZ[r] = RotateSpeedLeft_valueZ[r] =
            RotateSpeedRight_valueZ[r] = 0;
    sceneDrawStandIn() = nullptr;
    setWaterfallBSControls(nullptr);
}

// Records what the view asks of its window controller.
struct RecordingControls : WaterfallBSControls {
    void setDemoNumberAto3DBSC(int n) override { requestsA.push_back(n); }
    void setDemoNumberBto3DBSC(int n) override { requestsB.push_back(n); }
    void setElementColumn(int column, int state) override { columns.push_back({column, state}); }
    void setBackgroundColorWellA(platform::Color c) override { colours.push_back(c); }
    struct Column {
        int column, state;
    };
    std::vector<int> requestsA, requestsB;
    std::vector<Column> columns;
    std::vector<platform::Color> colours;
};

// Posts of the notification `name` while `action` runs.
inline int postsOf(const char* name, const std::function<void()>& action) {
    int posts = 0;
    int token;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(&token, name, [&posts](const platform::Notification&) { ++posts; });
    action();
    center.removeObserver(&token);
    return posts;
}

// One scene draw as the stand-in saw it.
struct Pass {
    int marker;
    GLint viewport[4];
    DisplayArgs3D args;
};

class View3DTest : public Waterfall3DTest {
  protected:
    void SetUp() override {
        Waterfall3DTest::SetUp();
        resetView3DGlobals();
        initbrainSWX();
        setWaterfallBSControls(&controls);
        sceneDrawStandIn() = [this](const DisplayArgs3D& a) {
            Pass p{FirstOne.load(), {}, a};
            glGetIntegerv(GL_VIEWPORT, p.viewport);
            passes.push_back(p);
            return a.ImageNX;
        };
    }
    void TearDown() override {
        resetView3DGlobals();
        Waterfall3DTest::TearDown();
    }
    RecordingControls controls;
    std::vector<Pass> passes;
};
