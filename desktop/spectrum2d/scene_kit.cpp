#include "desktop/spectrum2d/scene_kit.h"

#include <GL/gl.h>

#include <iterator>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "desktop/spectrum3d/globals.h"
#include "platform/gl/glut.h"

namespace scenekit {

namespace {
using scene2d::whole;

constexpr Profile kProfiles[] = {
    {128, &rampColorCNXZ, &rampColorCBNXZ, &setMaterial2D, &ColorOffsetSliderX, &ColorGainSliderX,
     &setMaterialX, &selectXCHNXY, &xsizeZ, &izzzy, &fDisplayD},
    {64, &rampColorCNX, &rampColorCBNX, &setMaterial, &ColorOffsetBSMixSliderX, &ColorGainBSMixSliderX,
     &setBSMaterialX, &selectXCHNX, &xsize, &izzzz, &fDisplayDA},
};
static_assert(std::size(kProfiles) == static_cast<std::size_t>(Scene::Count));

void frameCorners(double edge) {
    static constexpr float kCorners[4][2] = {{0, 0}, {0, 64}, {64, 0}, {64, 64}};
    for (const auto& c : kCorners) cubeAt(c[0], c[1], edge);
}

}  // namespace

const Profile& profile(Scene scene) { return kProfiles[static_cast<int>(scene)]; }

void sceneGLSetUp(const float* light) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glPolygonOffset(1.0f, 1.0f);
    glEnable(GL_CULL_FACE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
}

void bitmapText(void* font, float x, float y, const char* text) {
    glRasterPos2f(x, y);
    platform::gl::bitmapString(font, text);
}

void cubeAt(float x, float y, double edge) {
    glTranslatef(x, y, 0.0f);
    glutSolidCube(edge);
    glTranslatef(-x, -y, 0.0f);
}

void levelColor(const Profile& p, float height, double k, int palette) {
    p.ramp(whole(static_cast<double>(*p.colorOffset) + static_cast<double>(height) * k), palette);
}

void levelFrame(const Profile& p, float strip, double edge, bool wide, float height, int palette) {
    const auto length = static_cast<float>(p.rows);
    if (wide) {
        p.material(8);
        levelColor(p, height, 10, palette);
        drawFloorAZ(0, 0, -strip, length, strip);
        drawFloorAZ(0, 0, 64, length, strip);
    }
    p.material(2);
    levelColor(p, height, 10, palette);
    if (!wide) {
        drawFloorAZ(0, 0, -strip, length, strip);
        drawFloorAZ(0, 0, 64, length, strip);
    }
    frameCorners(edge);
}

void timeCubes(const Profile& p, double edge) {
    for (int i = 0; i <= p.rows / 8; ++i) {
        cubeAt(8.0f * i, 0, edge);
        cubeAt(8.0f * i, 64, edge);
    }
}

void rulerCube(const Profile& p, int y, int big, int textureMode, float pColor, float fColor) {
    if (!(*p.rulerLast >= static_cast<float>(y) + *p.spacing || big == 1)) return;
    const double edge = big == 0 ? 0.5 : 1.0;
    const float fromTop = static_cast<float>(64 - y);
    if (textureMode == 0)
        p.ramp(whole(*p.colorOffset + fromTop * 2.5f), whole(pColor));
    else if (textureMode == 1)
        p.blend(whole(*p.colorGain * fromTop), 100, whole(fColor));
    cubeAt(0, static_cast<float>(y), edge);
    *p.rulerLast = static_cast<float>(y);
}

void frequencyRuler(const Profile& p, int points, int bandMode, int textureMode, int lineMode, float PColor,
                    float FColor, int startFrequency) {
    *p.spacing = scene2d::labelSpacing(*p.selection, *p.viewWidth);
    p.material(8);
    if (lineMode != 0)
        drawFloorAZ(0, -3, 0, 3, 64);
    else
        drawFloorAZ(0, -1, 0, 1, 64);
    p.material(2);
    int marks[scene2d::kMaxRulerMarks];
    const std::size_t n = scene2d::rulerMarks(points, bandMode, startFrequency, marks);
    for (std::size_t i = 0; i < n; ++i) rulerCube(p, marks[i], lineMode, textureMode, PColor, FColor);
    p.material(*p.surfaceMaterial);
    *p.rulerLast = 64.0f + *p.spacing;
}

}  // namespace scenekit
