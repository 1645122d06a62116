#include "desktop/spectrum2d/scene_kit.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/gl/glut.h"

namespace scenekit {

namespace {
using scene2d::whole;

constexpr Profile kProfiles[] = {
    {128, &rampColorCNXZ, &rampColorCBNXZ, &setMaterial2D, &ColorOffsetSliderX, &ColorGainSliderX,
     &setMaterialX, &selectXCHNXY, &xsizeZ, &izzzy, &fDisplayD, &edge64, &eegSampleRate},
    {64, &rampColorCNX, &rampColorCBNX, &setMaterial, &ColorOffsetBSMixSliderX, &ColorGainBSMixSliderX,
     &setBSMaterialX, &selectXCHNX, &xsize, &izzzz, &fDisplayDA, &edge64, &eegSampleRate},
};
static_assert(std::size(kProfiles) == static_cast<std::size_t>(Scene::Count));

// Corner cubes at rows 0 and 64 of both edges.
void frameCorners(double size, float edge) {
    const float corners[4][2] = {{0, 0}, {0, edge}, {64, 0}, {64, edge}};
    for (const auto& c : corners) cubeAt(c[0], c[1], size);
}

}  // namespace

int edge64() { return 64; }
int eegSampleRate() { return SampleSpeed.load(); }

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

namespace {

struct LabelBox {
    float left, bottom, right, top;
    uint32_t text;  // a hash of what it holds (the text itself may be gone by then)
};
// Per thread: views of different lanes draw their sheets at the same time.
thread_local LabelSheet* openSheet = nullptr;

uint32_t textHash(const char* text) {
    uint32_t h = 2166136261u;
    for (const char* c = text; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    return h;
}
// The open sheet's boxes; kept between drawings so a drawing allocates nothing.
std::vector<LabelBox>& sheetBoxes() {
    thread_local std::vector<LabelBox> boxes = [] {
        std::vector<LabelBox> b;
        b.reserve(256);
        return b;
    }();
    return boxes;
}

}  // namespace

LabelSheet::LabelSheet() {
    openSheet = this;
    sheetBoxes().clear();
}

LabelSheet::~LabelSheet() {
    if (openSheet == this) openSheet = nullptr;
}

void bitmapText(void* font, float x, float y, const char* text) {
    glRasterPos2f(x, y);
    if (openSheet) {
        GLboolean valid = GL_FALSE;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (!valid) return;  // off the view: nothing would show
        GLfloat at[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, at);
        // The ink of the glyphs as glBitmap lays them from the raster position; blanks have none.
        const uint32_t hash = textHash(text);
        LabelBox box{at[0], at[1], at[0], at[1], hash};
        bool ink = false;
        float pen = at[0];
        for (const char* c = text; *c; ++c) {
            const platform::gl::BitmapGlyph* g =
                platform::gl::bitmapGlyph(font, static_cast<unsigned char>(*c));
            if (!g) continue;
            if (*c != ' ' && g->width > 0 && g->height > 0) {
                const float left = pen - g->xorig, bottom = at[1] - g->yorig;
                const float right = left + static_cast<float>(g->width),
                            top = bottom + static_cast<float>(g->height);
                box = ink ? LabelBox{std::min(box.left, left), std::min(box.bottom, bottom),
                                     std::max(box.right, right), std::max(box.top, top), hash}
                          : LabelBox{left, bottom, right, top, hash};
                ink = true;
            }
            pen += g->advance;
        }
        // Two labels that touch read as one word, and two lines a pixel apart as one
        // overprinted line (the small windows' level labels): a gap of a few pixels is kept.
        // The same text a pixel or two away is the label's own shadow.
        constexpr float kGapX = 6, kGapY = 3, kShadow = 3;
        for (const LabelBox& b : sheetBoxes()) {
            if (!ink) break;
            const bool overlaps = box.left < b.right + kGapX && b.left < box.right + kGapX &&
                                  box.bottom < b.top + kGapY && b.bottom < box.top + kGapY;
            const bool shadow = std::abs(box.left - b.left) <= kShadow &&
                                std::abs(box.bottom - b.bottom) <= kShadow && b.text == hash;
            if (overlaps && !shadow) {
                ++openSheet->leftOut_;
                return;
            }
        }
        if (ink) sheetBoxes().push_back(box);
    }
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
    const auto far = static_cast<float>(p.edge());
    if (wide) {
        p.material(8);
        levelColor(p, height, 10, palette);
        drawFloorAZ(0, 0, -strip, length, strip);
        drawFloorAZ(0, 0, far, length, strip);
    }
    p.material(2);
    levelColor(p, height, 10, palette);
    if (!wide) {
        drawFloorAZ(0, 0, -strip, length, strip);
        drawFloorAZ(0, 0, far, length, strip);
    }
    frameCorners(edge, far);
}

void timeCubes(const Profile& p, double edge) {
    const auto far = static_cast<float>(p.edge());
    for (int i = 0; i <= p.rows / 8; ++i) {
        cubeAt(8.0f * i, 0, edge);
        cubeAt(8.0f * i, far, edge);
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
    const int far = p.edge();
    p.material(8);
    if (lineMode != 0)
        drawFloorAZ(0, -3, 0, 3, static_cast<float>(far));
    else
        drawFloorAZ(0, -1, 0, 1, static_cast<float>(far));
    p.material(2);
    int marks[scene2d::kMaxRulerMarks];
    const std::size_t n = scene2d::rulerMarks(points, bandMode, startFrequency, marks, p.sampleRate(), far);
    for (std::size_t i = 0; i < n; ++i) rulerCube(p, marks[i], lineMode, textureMode, PColor, FColor);
    p.material(*p.surfaceMaterial);
    *p.rulerLast = static_cast<float>(far) + *p.spacing;
}

}  // namespace scenekit
