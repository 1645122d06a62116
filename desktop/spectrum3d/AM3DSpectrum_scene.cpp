// The 3D scene: one drawing pass (gate, projection, eye, camera, image or palette, the
// surfaces of the selection, the top-view marker spheres, time stamp, environment mapping)
// and the composition of one surface slot with its companion, elements, brain-state
// squares and marks. Main thread, with the 3D view's context current.
//
// Sections: [scene pass] [composition] [flash requests]
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <iterator>
#include <mutex>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/mark_torus.h"
#include "desktop/display-kit/materials.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/scene_rules.h"

namespace {
using scene3d::whole;

float nextPalette(float p) { return p + 1 > 5 ? 0.0f : p + 1; }

// The marker spheres of the top view: where each group stands, when it shows and the
// source names around it (x, y, z, kind); the last two names only on the group's own spot.
struct SphereLabel {
    float x, y, z;
    int kind;
};
struct SphereGroup {
    int spot;  // show4sphere value of the group (5 shows them all)
    float x, y, z;
    SphereLabel labels[5];
    int always;  // labels shown for spot 5 too; the rest only on the group's own spot
    int count;
};
constexpr SphereGroup kSphereGroups[] = {
    {1,
     25,
     30,
     0,
     {{-70, 30, 50, 4}, {-70, 30, 120, 0}, {-70, -10, 120, 1}, {-70, 100, 20, 8}, {-70, -40, 20, 9}},
     5,
     5},
    {2, 85, 30, 80, {{-70, 30, 20, 5}, {-70, 60, 50, 2}, {-70, -40, 50, 3}}, 3, 3},
    {3, 65, 130, 60, {{-60, 30, 40, 6}, {-60, -40, 20, 0}, {-60, -30, 70, 2}}, 1, 3},
    {4, 65, -70, 60, {{-60, 40, 40, 7}, {-60, 60, 20, 1}, {-60, 50, 70, 3}}, 1, 3},
};
static_assert(std::size(kSphereGroups) == 4);

}  // namespace

// ---- [scene pass] ---------------------------------------------------------------------------

int AM3DSpectrum::displayUnn(const DisplayArgs3D& a) {
    // The step and the drawing of its meshes are one unit: no other thread moves a mesh
    // while this pass draws it.
    std::lock_guard lock(mutex());

    // 1. History gate.
    const bool paused = setPauseX.load() != 0;
    const scene2d::GateRule gate =
        scene2d::historyGate(setRecX.load() != 0, ploop.load(), tploopBB.load(), tploop.load(),
                             openPort.load() != 0 || openBluetooth.load() != 0, paused);
    if (gate.step) waven(a.oneBrain, a.towBrain, a.shapeC, a.startFrequency, a.Coherencehigh);
    if (gate.mark) tploopBB = ploop.load();

    // 2. Projection; 3. the eye of a stereo pass.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(64.0, aspect, zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float eyeX = 0;
    if (scene2d::stereoEye(FirstOne.load(), StereoEyeDistance, eyeX))
        gluLookAt(eyeX, 8, 20, 0, 8, 0, 0, 1, 0);

    // 4. Camera; 5. centring.
    glTranslatef(a.Xposi, 0, 0);
    glTranslatef(0, a.Yposi, 0);
    glTranslatef(0, 0, -a.sdept);
    glRotatef(-a.sthet, 1, 0, 0);
    if (rotateX != 0)
        glRotatef(a.sph, 0, 1, 0);
    else
        glRotatef(a.sph, 0, 0, 1);
    const auto c = static_cast<float>(scene2d::meshCentre(grid.load()));
    glTranslatef(-c, -c, 0);

    // 6. Image or palette of the pass.
    int image = a.ImageNX;
    const bool pictures = a.texture == 2 || a.texture == 3;
    if (a.RunTexture != 0) {
        ++image;
        if (pictures && image > a.maxImageNX - 1) image = 0;
        if (a.texture == 0) PColor_valueYM = nextPalette(PColor_valueYM);
        if (a.texture == 1) FColor_valueYM = nextPalette(FColor_valueYM);
    } else if (pictures) {
        image = whole(a.texture == 2 ? a.Color_Map : a.Dynamic_Texture);
        if (image > a.maxImageNX - 1) image = a.maxImageNX - 1;
    } else if (a.texture == 0) {
        PColor_valueYM = a.PColor;
    } else if (a.texture == 1) {
        FColor_valueYM = a.FColor;
    }
    if (pictures) {
        if (image != ImageNZ) setRenderAX(image);
        ImageNZ = image;
    }

    // Before each placed surface, while imagePosition is on: the next image or palette.
    auto advance = [&] {
        if (imagePosition == 0) return;
        ++image;
        if (pictures) {
            if (image > a.maxImageNX - 1) image = 0;
            setRenderAX(image);
        } else if (a.texture == 0) {
            PColor_valueYM = nextPalette(PColor_valueYM);
        } else if (a.texture == 1) {
            FColor_valueYM = nextPalette(FColor_valueYM);
        }
    };
    auto draw = [&](int slot, int drawS) {
        drawSQ(slot, drawS, a.displayUnn, a.texture, a.towBrain, a.shapeC, whole(PColor_valueYM),
               whole(FColor_valueYM), a.drawM, a.startFrequency, a.Coherencehigh);
    };

    // 7. Layout.
    const float V = a.Viwe_Mode;
    if (scene3d::singleLayout(a.shapeC, a.towBrain)) {
        advance();
        glTranslatef(-2 * V, 0, 0);
        draw(scene3d::singleSlot(a.shapeC), a.drawS);
        glTranslatef(2 * V, 0, 0);
    } else {
        const scene3d::SceneLayout l = scene3d::sceneLayout(V, a.Viwe_ModeH, a.Viwe_ModeL, a.TopNON != 0);
        const float A = a.displayUnnAngle, A1 = a.Viwe_Angle1, A2 = a.Viwe_Angle2, W = l.W;
        const bool flatPower = displayModeX[0][11] != 0;
        // C1, C2: slots 0 and 1.
        advance();
        glPushMatrix();
        glTranslatef(l.shift01, 32, l.depth01);
        glRotatef(A, 0, 0, 1);
        const float k = A / 3 - (35 - A) / 20;
        glTranslatef(A, -k, 0);
        draw(0, a.drawS);
        glPopMatrix();
        advance();
        glPushMatrix();
        glTranslatef(l.shift01, -32, l.depth01);
        glRotatef(-A, 0, 0, 1);
        draw(1, a.drawS);
        glPopMatrix();
        // C3: slot 2 with the flat maps or the second set's last pairs; its depth stays.
        advance();
        glTranslatef(0, 0, l.depth2);
        glTranslatef(-2 * W, 0, 0);
        draw(2, a.drawS);
        if (a.oneBrain != 0 || a.towBrain == 0) {
            if (flatPower) {
                glTranslatef(0, 70, 0);
                draw(20, 0);
                glTranslatef(0, -140, 0);
                draw(21, 0);
                glTranslatef(0, 70, 0);
            }
        } else {
            glTranslatef(0, 110, 0);
            draw(8, 1);
            glTranslatef(0, -220, 0);
            draw(9, 1);
            glTranslatef(0, 110, 0);
        }
        glTranslatef(2 * W, 0, 0);
        glTranslatef(0, 0, l.depthStep);
        if (a.oneBrain == 0) {
            // C5, C6: slots 3 and 4.
            advance();
            glPushMatrix();
            glTranslatef(0, 0, l.depth34);
            glTranslatef(l.shift34, 32, 0);
            glRotatef(A1, 0, 0, 1);
            glTranslatef(A1 / 0.95f, -A1 / 3.5f, 0);
            glTranslatef(W, 0, 0);
            draw(3, a.drawS);
            glPopMatrix();
            advance();
            glPushMatrix();
            glTranslatef(0, 0, l.depth34);
            glTranslatef(l.shift34, -32, 0);
            glRotatef(-A1, 0, 0, 1);
            glTranslatef(W, 0, 0);
            draw(4, a.drawS);
            glPopMatrix();
            // C7: slot 5.
            advance();
            glPushMatrix();
            glTranslatef(0, 0, l.depth5);
            glTranslatef(2 * W, 0, 0);
            draw(5, a.drawS);
            glPopMatrix();
            // C8: slots 6 and 7 of the second set.
            if (a.towBrain != 0) {
                glPushMatrix();
                glTranslatef(0, 0, l.depth67);
                advance();
                glPushMatrix();
                glTranslatef(0, l.y67, 0);
                glRotatef(A2, 0, 0, 1);
                glTranslatef(A2 / 0.95f + W, 45 - A2 / 3.5f, 0);
                draw(6, a.drawS);
                glPopMatrix();
                advance();
                glPushMatrix();
                glTranslatef(0, -l.y67, 0);
                glRotatef(-A2, 0, 0, 1);
                glTranslatef(W, -45, 0);
                draw(7, a.drawS);
                glPopMatrix();
                glPopMatrix();
            }
            // C9: the marker spheres of the top view.
            if (scene3d::nearTopPreset(a.sph, a.sthet, a.Xposi, a.Yposi)) {
                for (const SphereGroup& g : kSphereGroups) {
                    const bool own = show4sphere == g.spot;
                    if (!own && show4sphere != 5) continue;
                    glTranslatef(g.x, g.y, g.z);
                    setMaterial(8);
                    drawMark(ShowTextBSMix, 30);
                    setMaterial(2);
                    const int shown = own ? g.count : g.always;
                    for (int i = 0; i < shown; ++i)
                        labelSphereBig(g.labels[i].x, g.labels[i].y, g.labels[i].z, g.labels[i].kind);
                    glTranslatef(-g.x, -g.y, -g.z);
                }
                setMaterial(setBSMaterialX);
            }
        }
    }

    // 8. Undo the camera shift; 9. time stamp; 10. environment mapping from the next pass on.
    glTranslatef(0, -a.Yposi, 0);
    glTranslatef(-a.Xposi, 0, 0);
    if (!paused) setupTimeNumber(ploop.load());
    if (a.EnvModeC != 0) {
        if (a.Env != 0) {
            glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
    return image;
}

// ---- [composition] --------------------------------------------------------------------------

void AM3DSpectrum::drawSQ(int slot, int drawS, int displayUnn, int textureMode, int towBrain, int shapeC,
                          int PColor, int FColor, int drawM, int startFrequency, int Coherencehigh) {
    static constexpr float kShrink[3] = {1.0f, 0.8f, 0.6f};
    const int markRamp = scene2d::markPalette(textureMode, PColor, FColor);
    const int channel = scene3d::slotChannel(slot, shapeC, towBrain);
    const bool flatMap = slot == 20 || slot == 21;
    const bool hasChannel = channel >= 0 && !flatMap;
    const auto pc = static_cast<float>(PColor), fc = static_cast<float>(FColor);
    const int g = grid.load();
    auto surfaceOf = [&](int s) {
        glPushMatrix();
        setMaterial(setBSMaterialX);
        getFaceNorms(s);
        getVertNorms();
        drawSurface(displayUnn, s, textureMode, towBrain, shapeC, pc, fc, Coherencehigh);
        if (drawFaceNorms != 0) {
            getFaceNormSegs(s);
            drawFaceNormals();
        }
        glPopMatrix();
    };
    // A mark's colours at `level`, at `place` along the frequencies (colour modes 0 and 1).
    auto markColours = [&](float level, float place) -> platform::gl::SolidBatch::Colours {
        displaykit::ColorRampKit::Material m{};
        if (textureMode == 0)
            m = rampMaterialCNX(whole(level * 5.0f + ColorOffsetBSMixSliderX), markRamp);
        else if (textureMode == 1)
            m = rampMaterialCBNX(whole(ColorGainBSMixSliderX * place), 100, markRamp);
        else
            return {};
        return {m.diffuse->data(), m.ambient->data()};
    };
    auto flat = [&](int kind, float height) {
        drawSQflat(kind, 0, textureMode, 0, 0, height, pc, fc, std::max(channel, 0), startFrequency,
                   Coherencehigh);
    };

    // 3. Main surface.
    if (drawM != 0) surfaceOf(slot);

    // 4. Companion surface with the source's name and the best bands of every state.
    float markSize = 1.0f;
    if (drawS != 0 && hasChannel) {
        const bool shift = g == 64;
        if (shift) glTranslatef(70, 0, 0);
        setMaterial(setBSMaterialX);
        surfaceOf(slot + 10);
        markSize = scene3d::companionMarkSize(setBSPeakSizeX);
        setMaterial(setBSTopMaterialX);
        glTranslatef(0, 0, 2);
        const char* own = channel >= 0 && channel < 10 ? sources().sources[channel].name : nullptr;
        outputSSSSS(10, 50, own ? own : scene3d::sourceName(channel));
        glTranslatef(0, 0, -2);
        const BSCountTable& table = scene3d::isCoherenceChannel(channel) ? coherenceCounts() : powerCounts();
        const int places = std::min(setBSPeakModeX, 3);
        solids_.begin();
        for (int b = 0; b <= 8; ++b)
            for (int k = 0; k < places; ++k) {
                const BSCountRecord& rec = table[channel][b][k];
                const float level = rec.value;
                if (!(level > 0.2f)) continue;
                const int band = rec.band;
                const auto row = static_cast<float>(rec.row.load()), y = static_cast<float>(63 - band);
                displaykit::peakMark(solids_, ShowTextBSMix, row, y, level, markSize * kShrink[k],
                                     markColours(level, static_cast<float>(band)));
            }
        solids_.end();
        if (shift) glTranslatef(-70, 0, 0);
    }

    // 5. The kind-12 element of every slot.
    flat(12, 10);

    // 6. Flat elements of the main surface.
    const int* flags = hasChannel ? displayModeX[channel] : nullptr;
    if (drawM != 0 && flags) {
        scene2d::FlatElement elements[scene2d::kMaxElements];
        const std::size_t n = scene3d::sourceElements(channel, flags, Coherencehigh, elements);
        for (std::size_t i = 0; i < n; ++i) flat(elements[i].kind, elements[i].height);
    }

    // 7. Flash bookkeeping.
    scene3d::flashBookkeeping(flatMap ? -1 : channel);

    // 8. Brain-state squares of a single-source view.
    if (hasChannel && shapeC >= 2 && shapeC <= 11)
        for (int n = 0; n < 8; ++n) {
            const scene3d::Square q = scene3d::squareOf(channel, n, startFrequency);
            if (!q.shown) continue;
            flushC[n] = q.flash;
            drawSQBS(flushC[n], q.epoch, q.f1, q.f2, q.a1, q.a2);
        }

    // 9. Main peak marks' material and size.
    setMaterial(setPeakWFMaterialX);
    const float peakSize = scene3d::peakMarkSize(setPeakWFSizeX, markSize);

    if (hasChannel && channel <= 3) {
        // The peak ring is the source's own: the sound inputs have none, and must not show the
        // EEG channels' peaks on their surfaces.
        const int ring = sources().sources[channel].ringSlot;
        // 10. Main peak marks along the history.
        if (setPeakWFModeX >= 1 && ring >= 0) {
            const int peaks = std::min(setPeakWFModeX, 3);
            solids_.begin();
            for (int i = scene3d::firstMarkedRow(shapeC); i < kRows; ++i)
                for (int k = 0; k < peaks; ++k) {
                    const PeakRecord& rec = PeakfftPowerFV[ring][i][k];
                    const float power = rec.value2;
                    float y = 0;
                    if (!scene2d::peakMarkY(startFrequency, rec.bin, power, y)) continue;
                    const auto row = static_cast<float>(rec.row.load());
                    displaykit::peakMark(solids_, ShowTextBSMix, row, y, power, peakSize * kShrink[k],
                                         markColours(power, y));
                }
            solids_.end();
        }
        // 11. Level floors. Without a ring there is no peak to lay a floor at (it comes first).
        scene2d::FlatElement floors[3];
        const float peak = ring >= 0 ? PeakfftPowerFV[ring][0][0].value2.load() : 0.0f;
        const std::size_t m = scene3d::sourceFloors(channel, flags, peak, floors);
        const std::size_t first = ring < 0 && flags[scene2d::kPeakFloor] ? 1 : 0;
        for (std::size_t i = first; i < m; ++i) flat(floors[i].kind, floors[i].height);
    }

    // 12. The brain-state mark element beside the companion, shifted whatever the grid.
    if (drawS != 0 && hasChannel && flags[10] != 0) {
        glTranslatef(70, 0, 0);
        flat(2, 10);
        glTranslatef(-70, 0, 0);
    }
    setMaterial(setBSMaterialX);
}

// ---- [flash requests] -----------------------------------------------------------------------

void AM3DSpectrum::setONFlashBSdisplay(int state, int channel) {
    BrainCHXX = channel;
    BSCHXX = state;
    OffFlashBS = 0;
}

void AM3DSpectrum::setOffFlashBSdisplay(int state, int channel) {
    BrainCHXX = channel;
    BSCHXX = state;
    OffFlashBS = 1;
}
