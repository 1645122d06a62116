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
#include "platform/gl/solid_batch.h"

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

// The cubes of one run of a scene element, through the model's batch where there is one
// and the kit's colours can be looked up, else one by one.
class CubeRun {
  public:
    CubeRun(const Profile& p, platform::gl::SolidBatch* solids)
        : p_(p), ramps_(solids ? displaykit::kitOfEntryPoints(p.ramp, p.blend) : nullptr),
          solids_(ramps_ ? solids : nullptr) {
        if (solids_) solids_->begin();
    }
    ~CubeRun() {
        if (solids_) solids_->end();
    }
    CubeRun(const CubeRun&) = delete;
    CubeRun& operator=(const CubeRun&) = delete;

    // A cube at (x, y, 0) in the colours in force.
    void cube(float x, float y, double edge) { cube(x, y, edge, {}); }
    // A cube in palette colour `entry` (p.ramp), or in blend colour `entry` at `level` (p.blend).
    void rampCube(float x, float y, double edge, int entry, int palette) {
        if (!solids_) {
            p_.ramp(entry, palette);
            cubeAt(x, y, edge);
            return;
        }
        const displaykit::ColorRampKit::Material m = ramps_->rampMaterial(entry, palette);
        cube(x, y, edge, {m.diffuse->data(), m.ambient->data()});
    }
    void blendCube(float x, float y, double edge, int entry, int level, int palette) {
        if (!solids_) {
            p_.blend(entry, level, palette);
            cubeAt(x, y, edge);
            return;
        }
        const displaykit::ColorRampKit::Material m = ramps_->blendMaterial(entry, level, palette);
        cube(x, y, edge, {m.diffuse->data(), m.ambient->data()});
    }

  private:
    void cube(float x, float y, double edge, platform::gl::SolidBatch::Colours colours) {
        if (solids_)
            solids_->cube(x, y, 0.0f, edge, colours);
        else
            cubeAt(x, y, edge);
    }
    const Profile& p_;
    const displaykit::ColorRampKit* ramps_;
    platform::gl::SolidBatch* solids_;
};

// Corner cubes at rows 0 and 64 of both edges.
void frameCorners(double size, float edge, platform::gl::SolidBatch* solids, const Profile& p) {
    const float corners[4][2] = {{0, 0}, {0, edge}, {64, 0}, {64, edge}};
    CubeRun run(p, solids);
    for (const auto& c : corners) run.cube(c[0], c[1], size);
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

void levelFrame(const Profile& p, float strip, double edge, bool wide, float height, int palette,
                platform::gl::SolidBatch* solids) {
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
    frameCorners(edge, far, solids, p);
}

void timeCubes(const Profile& p, double edge, platform::gl::SolidBatch* solids) {
    const auto far = static_cast<float>(p.edge());
    CubeRun run(p, solids);
    for (int i = 0; i <= p.rows / 8; ++i) {
        run.cube(8.0f * i, 0, edge);
        run.cube(8.0f * i, far, edge);
    }
}

namespace {
void rulerCube(const Profile& p, int y, int big, int textureMode, float pColor, float fColor, CubeRun& run) {
    if (!(*p.rulerLast >= static_cast<float>(y) + *p.spacing || big == 1)) return;
    const double edge = big == 0 ? 0.5 : 1.0;
    const float fromTop = static_cast<float>(64 - y);
    const auto at = static_cast<float>(y);
    if (textureMode == 0)
        run.rampCube(0, at, edge, whole(*p.colorOffset + fromTop * 2.5f), whole(pColor));
    else if (textureMode == 1)
        run.blendCube(0, at, edge, whole(*p.colorGain * fromTop), 100, whole(fColor));
    else
        run.cube(0, at, edge);
    *p.rulerLast = static_cast<float>(y);
}
}  // namespace

void rulerCube(const Profile& p, int y, int big, int textureMode, float pColor, float fColor,
               platform::gl::SolidBatch* solids) {
    CubeRun run(p, solids);
    rulerCube(p, y, big, textureMode, pColor, fColor, run);
}

void frequencyRuler(const Profile& p, int points, int bandMode, int textureMode, int lineMode, float PColor,
                    float FColor, int startFrequency, platform::gl::SolidBatch* solids) {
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
    {
        CubeRun run(p, solids);
        for (std::size_t i = 0; i < n; ++i) rulerCube(p, marks[i], lineMode, textureMode, PColor, FColor, run);
    }
    p.material(*p.surfaceMaterial);
    *p.rulerLast = static_cast<float>(far) + *p.spacing;
}

}  // namespace scenekit
