// The wave-mesh scene: the shared mesh's draw modes, its face-normal segments, the image
// steps, the four-wall frame and the GL set-up.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/scenes/AMnewave.h"
#include "desktop/scenes/globals.h"
#include "desktop/spectrum2d/mesh_kit.h"

namespace {

constexpr int kPalettesLast = 5;

// A slot the image engine holds a ready picture in.
bool slotHasImage(int slot) {
    if (slot < 0 || slot >= kSpriteSlots) return false;
    const GLSprite* s = shadow_app.slot(slot);
    return s && s->buffer && s->buffer->textureReady;
}

// The engine leaves the picture of the slot bound; a slot without one leaves no texture
// bound, so the sheet is drawn untextured instead of with an older picture.
void renderSlot(int slot) {
    setRender(slot);
    if (!slotHasImage(slot)) glBindTexture(GL_TEXTURE_2D, 0);
}

float nextPalette(float p) {
    p += 1;
    return p > kPalettesLast ? 0 : p;
}

}  // namespace

// ---- image steps ------------------------------------------------------------------------------

NewaveImagePlan planNewaveImages(const NewaveFrameArgs& a, int imagePositionN, int& ImageNXZ) {
    NewaveImagePlan plan;
    const bool images = a.texture == 2 || a.texture == 3;
    int slot = a.ImageNX;
    float P = a.PColor, F = a.FColor;
    // Step A.
    if (a.RunTexture) {
        ++slot;
        if (images && slot > a.maxImageNX - 1) slot = 0;
        if (a.texture == 0) P = nextPalette(P);
        if (a.texture == 1) F = nextPalette(F);
    } else if (images) {
        slot = static_cast<int>(a.texture == 2 ? a.Color_Map : a.Dynamic_Texture);
        if (slot > a.maxImageNX - 1) slot = a.maxImageNX - 1;
    }
    if (images && slot != ImageNXZ) {
        plan.renderA = slot;
        ImageNXZ = slot;
    }
    // Step B before every wall.
    for (int wall = 0; wall < 4; ++wall) {
        if (imagePositionN) {
            ++slot;
            if (images) {
                if (slot > a.maxImageNX - 1) slot = 0;
                plan.renderBeforeWall[wall] = slot;
            }
            if (a.texture == 0) P = nextPalette(P);
            if (a.texture == 1) F = nextPalette(F);
        }
        plan.PColor[wall] = P;
        plan.FColor[wall] = F;
    }
    plan.slot = slot;
    return plan;
}

void myReshapeXdn(int w, int h) {
    xsized = w;
    ysized = h;
    if (h != 0) aspectd = static_cast<float>(w) / static_cast<float>(h);
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// ---- the mesh's scene -------------------------------------------------------------------------

AMnewave& AMnewave::sharedAMnewave() {
    static AMnewave mesh(15, 0.004f, 1);
    return mesh;
}

void AMnewave::reversed() {
    for (int i = 1; i <= n_ - 2; ++i)
        for (int j = 1; j <= n_ - 2; ++j) veloc[i][j] = -veloc[i][j];
    if (!waving_) godn();
}

void AMnewave::setOtherd(int option) {
    if (option == 1) drawFaceNorms_ = !drawFaceNorms_;
}

void AMnewave::getFaceNormSegsd() {
    for (int i = 0; i < n_ - 1; ++i)
        for (int j = 0; j < n_ - 1; ++j) {
            const float p00[3] = {float(i), float(j), posit[i][j]};
            const float p01[3] = {float(i), float(j + 1), posit[i][j + 1]};
            const float p10[3] = {float(i + 1), float(j), posit[i + 1][j]};
            const float p11[3] = {float(i + 1), float(j + 1), posit[i + 1][j + 1]};
            const float* corners[2][3] = {{p00, p01, p10}, {p01, p10, p11}};
            for (int t = 0; t < 2; ++t) {
                float* centre = faceNormSegs[t][0][i][j];
                float* end = faceNormSegs[t][1][i][j];
                for (int k = 0; k < 3; ++k) {
                    centre[k] = (corners[t][0][k] + corners[t][1][k] + corners[t][2][k]) / 3.0f;
                    end[k] = centre[k] + faceNorms[t][i][j][k];
                }
            }
        }
}

void AMnewave::mainNewaved() {
    // The engine's GL defaults only: pictures the media browser loaded for this window stay.
    AppInit();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    glPolygonOffset(1, 1);
    glEnable(GL_CULL_FACE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPositiond);
    glEnable(GL_LIGHT0);
    reInitColorXZN();
    setdSized(0);
    setSpeeddn(2);
    setDisplayd(4);
    resetdn(1);
    // A new context has no picture bound yet: the first textured frame renders its slot.
    ImageNXZ = -1;
}

namespace {
void vertex(const AMnewave& m, int i, int j) { glVertex3f(float(i), float(j), m.posit[i][j]); }
}  // namespace

void AMnewave::drawWireframed() {
    glColor3f(1, 1, 1);
    for (int i = 0; i < n_; ++i) {
        glBegin(GL_LINE_STRIP);
        for (int j = 0; j < n_; ++j) vertex(*this, i, j);
        glEnd();
    }
    for (int j = 0; j < n_; ++j) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < n_; ++i) vertex(*this, i, j);
        glEnd();
    }
}

void AMnewave::drawHiddenLined() {
    auto strips = [this] {
        for (int i = 0; i < n_ - 1; ++i) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int j = 0; j < n_; ++j) {
                vertex(*this, i, j);
                vertex(*this, i + 1, j);
            }
            glEnd();
        }
    };
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(0.8f, 0.2f, 0.8f);
    strips();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColor3f(1, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    strips();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void AMnewave::drawFlatShadedd() {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(0.8f, 0.2f, 0.8f);
    for (int i = 0; i < n_ - 1; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        vertex(*this, i, 0);
        vertex(*this, i + 1, 0);
        for (int j = 1; j < n_; ++j) {
            glNormal3fv(faceNorms[0][i][j - 1]);
            vertex(*this, i, j);
            glNormal3fv(faceNorms[1][i][j - 1]);
            vertex(*this, i + 1, j);
        }
        glEnd();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void AMnewave::drawSmoothShadedd(int textureMode, float PColor, float FColor) {
    auto colour = [&](int i, int j) {
        const float h = posit[i][j];
        if (textureMode == 0)
            rampColorCNXN(static_cast<int>(50 + 10.0 * h), static_cast<int>(PColor));
        else if (textureMode == 1)
            rampColorCBNXN(8 * j, 100 - static_cast<int>(10.0 * h), static_cast<int>(FColor));
    };
    auto node = [&](int i, int j) {
        colour(i, j);
        glNormal3fv(vertNorms[i][j]);
        vertex(*this, i, j);
    };
    // Each strip once each way, so both sides show while back faces are culled.
    for (int reverse = 0; reverse < 2; ++reverse)
        for (int i = 0; i < n_ - 1; ++i) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int j = 0; j < n_; ++j) {
                node(i + reverse, j);
                node(i + 1 - reverse, j);
            }
            glEnd();
        }
}

void AMnewave::drawTexturedd() {
    auto node = [&](int i, int j) {
        glNormal3fv(vertNorms[i][j]);
        glTexCoord2fv(texCoords[i][j]);
        vertex(*this, i, j);
    };
    for (int reverse = 0; reverse < 2; ++reverse) {
        glColor3f(1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        for (int i = 0; i < n_ - 1; ++i) {
            glBegin(GL_TRIANGLE_STRIP);
            for (int j = 0; j < n_; ++j) {
                node(i + reverse, j);
                node(i + 1 - reverse, j);
            }
            glEnd();
        }
        glDisable(GL_TEXTURE_2D);
    }
}

void AMnewave::drawFaceNormalsd() {
    glColor3f(1, 1, 1);
    glBegin(GL_LINES);
    for (int i = 0; i < n_ - 1; ++i)
        for (int j = 0; j < n_ - 1; ++j)
            for (int t = 0; t < 2; ++t) {
                glVertex3fv(faceNormSegs[t][0][i][j]);
                glVertex3fv(faceNormSegs[t][1][i][j]);
            }
    glEnd();
}

int AMnewave::displayUndn(const NewaveFrameArgs& a) {
    const int g = n_;
    // The display set-up the view chose last: 3 and 4 shade smoothly with lighting on (the
    // choice is made outside the context, so it takes effect here).
    if (display_ == 3 || display_ == 4) {
        glShadeModel(GL_SMOOTH);
        glEnable(GL_LIGHTING);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(64, aspectd, zNeard, zFard);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (g == 31) glTranslatef(0, 0, -22);
    glTranslatef(a.Xposi, 0, 0);
    glTranslatef(0, a.Yposi, 0);

    const NewaveImagePlan plan = planNewaveImages(a, imagePositionN, ImageNXZ);
    if (plan.renderA >= 0) renderSlot(plan.renderA);

    glTranslatef(0, 0, -a.sdept);
    glRotatef(-a.sthet, 1, 0, 0);
    glRotatef(a.displayUndn, 0, 0, 1);
    glRotatef(180, 0, 1, 0);
    const int c = (g + 1) / 2 - 1;
    glTranslatef(float(-c), float(-c), 0);
    glTranslatef(0, 0, float(-c));

    for (int wall = 0; wall < 4; ++wall) {
        if (plan.renderBeforeWall[wall] >= 0) renderSlot(plan.renderBeforeWall[wall]);
        if (wall > 0) {
            glRotatef(-90, 1, 0, 0);
            glTranslatef(0, float(-(g - 1)), 0);
        }
        getFaceNormsd();
        getVertNormsd();
        switch (a.displayUnn) {
            case 0: drawWireframed(); break;
            case 1: drawHiddenLined(); break;
            case 2: drawFlatShadedd(); break;
            case 3: drawSmoothShadedd(a.texture, plan.PColor[wall], plan.FColor[wall]); break;
            case 4: drawTexturedd(); break;
            default: break;
        }
        if (drawFaceNorms_) {
            getFaceNormSegsd();
            drawFaceNormalsd();
        }
    }

    if (a.EnvMode) {
        if (a.Env) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            glEnable(GL_TEXTURE_GEN_S);
            glEnable(GL_TEXTURE_GEN_T);
        } else {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glDisable(GL_TEXTURE_GEN_S);
            glDisable(GL_TEXTURE_GEN_T);
        }
    }
    return plan.slot;
}
