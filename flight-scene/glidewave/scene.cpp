// The terrain is one display list of triangle strips over the whole field (normals from the
// neighbouring samples, colours by height); the clouds a large textured quad above the
// highest ground; fog fades the distance into the sky's colour.
#include "flight-scene/glidewave/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "flight-scene/glidewave/flight.h"
#include "flight-scene/glidewave/globals.h"
#include "platform/foundation/log.h"

namespace glidewave {
namespace {

constexpr float kSky[4] = {0.52f, 0.70f, 0.92f, 1.0f};
constexpr float kCloudHeight = 24.0f;
constexpr float kCloudSpan = 600.0f;    // the layer reaches past the fog on every side
constexpr float kCloudRepeat = 60.0f;   // world units per repetition of the cloud image
constexpr float kFogStart = 40.0f, kFogEnd = 170.0f;
constexpr double kFieldOfView = 60.0;   // degrees, vertically
constexpr float kLookDown = 0.08f;      // the view dips this much per unit ahead
constexpr float kPlaneSize = 0.45f;

// Colour of ground at a height of 0 .. 1 of the highest: meadow, then earth, then rock.
void groundColour(float h, float out[3]) {
    static constexpr float stops[][3] = {{0.22f, 0.46f, 0.20f}, {0.42f, 0.52f, 0.24f}, {0.55f, 0.45f, 0.30f},
                                         {0.78f, 0.76f, 0.72f}};
    const float t = std::clamp(h, 0.0f, 1.0f) * 3.0f;
    const int i = std::min(static_cast<int>(t), 2);
    const float f = t - static_cast<float>(i);
    for (int c = 0; c < 3; ++c) out[c] = stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f;
}

}  // namespace

Scene::~Scene() = default;

bool Scene::load() {
    int w = 0, h = 0;
    unsigned char* terrain = read_bwimage("roswellCrop", &w, &h);
    const bool ok = terrain && w == GridDim && h == GridDim;
    field_.assign(static_cast<size_t>(GridDim) * GridDim, 0.0f);
    if (ok)
        for (size_t k = 0; k < field_.size(); ++k) field_[k] = terrain[k];
    else
        platform::NSLog("Glidewave: no terrain image, the ground is flat");
    std::free(terrain);
    A = field_.data();

    unsigned char* clouds = read_bwimage("cydniaClouds", &w, &h);
    if (clouds) {
        cloudSide_ = w;
        clouds_.assign(clouds, clouds + static_cast<size_t>(w) * h);
    } else {
        cloudSide_ = 0;
        clouds_.clear();
        platform::NSLog("Glidewave: no cloud image, the sky is clear");
    }
    std::free(clouds);
    return ok;
}

void Scene::buildTerrainList() {
    const int g = GridDim;
    // Colours span the field's own range of heights.
    const auto [lowest, highest] = std::minmax_element(field_.begin(), field_.end());
    const float low = *lowest, range = std::max(1.0f, *highest - *lowest);
    terrainList_ = glGenLists(1);
    glNewList(terrainList_, GL_COMPILE);
    auto vertex = [&](int i, int j) {
        const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, g - 1);
        const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, g - 1);
        const float dzdx = (field_[static_cast<size_t>(i1 * g + j)] - field_[static_cast<size_t>(i0 * g + j)]) *
                           ScaleZ / (static_cast<float>(i1 - i0) * XYScale);
        const float dzdy = (field_[static_cast<size_t>(i * g + j1)] - field_[static_cast<size_t>(i * g + j0)]) *
                           ScaleZ / (static_cast<float>(j1 - j0) * XYScale);
        const float n = std::sqrt(dzdx * dzdx + dzdy * dzdy + 1.0f);
        const float v = field_[static_cast<size_t>(i * g + j)];
        float colour[3];
        groundColour((v - low) / range, colour);
        glColor3fv(colour);
        glNormal3f(-dzdx / n, -dzdy / n, 1.0f / n);
        glVertex3f(static_cast<float>(i) * XYScale, static_cast<float>(j) * XYScale, v * ScaleZ);
    };
    for (int i = 0; i + 1 < g; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j < g; ++j) {
            vertex(i, j);
            vertex(i + 1, j);
        }
        glEnd();
    }
    glEndList();
}

void Scene::prepare() {
    if (prepared_) return;
    if (GridDim >= 2 && field_.size() == static_cast<size_t>(GridDim) * GridDim) buildTerrainList();
    if (cloudSide_ > 0) {
        // White everywhere; the grey value is how much cloud covers the sky there.
        std::vector<unsigned char> la(clouds_.size() * 2);
        for (size_t k = 0; k < clouds_.size(); ++k) {
            la[2 * k] = 255;
            la[2 * k + 1] = clouds_[k];
        }
        glGenTextures(1, &cloudTexture_);
        glBindTexture(GL_TEXTURE_2D, cloudTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_LUMINANCE_ALPHA, cloudSide_, cloudSide_, GL_LUMINANCE_ALPHA,
                          GL_UNSIGNED_BYTE, la.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    prepared_ = true;
}

void Scene::release() {
    if (terrainList_) glDeleteLists(terrainList_, 1);
    if (cloudTexture_) glDeleteTextures(1, &cloudTexture_);
    terrainList_ = 0;
    cloudTexture_ = 0;
    prepared_ = false;
}

void Scene::drawPlane(const float* pose) const {
    glPushMatrix();
    glTranslatef(pose[0], pose[1], pose[2]);
    glRotatef(pose[3], 0, 0, 1);  // heading: 0 along +x, counter-clockwise seen from above
    glRotatef(pose[4], 0, 1, 0);  // pitch: a climbing plane's nose up
    glRotatef(pose[5], 1, 0, 0);  // roll
    glScalef(kPlaneSize, kPlaneSize, kPlaneSize);
    glBegin(GL_TRIANGLES);
    // The two wings, folded up a little from the keel.
    glColor3f(0.97f, 0.96f, 0.90f);
    glNormal3f(0.0f, 0.25f, 0.97f);
    glVertex3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-0.6f, 0.0f, 0.0f);
    glVertex3f(-0.6f, 0.55f, 0.12f);
    glNormal3f(0.0f, -0.25f, 0.97f);
    glVertex3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-0.6f, -0.55f, 0.12f);
    glVertex3f(-0.6f, 0.0f, 0.0f);
    // The keel under them.
    glColor3f(0.85f, 0.30f, 0.22f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-0.6f, 0.0f, -0.18f);
    glVertex3f(-0.6f, 0.0f, 0.0f);
    glEnd();
    glPopMatrix();
}

void Scene::draw(int width, int height, const Flight& flight) {
    prepare();
    glViewport(0, 0, width, height);
    glClearColor(kSky[0], kSky[1], kSky[2], kSky[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, height > 0 ? static_cast<double>(width) / height : 1.0, 0.05, 400.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Heading 0 looks along +y, heading pi/2 along +x, as the viewer moves.
    const float* v = flight.viewer();
    const double ax = std::sin(static_cast<double>(v[3])), ay = std::cos(static_cast<double>(v[3]));
    gluLookAt(v[0], v[1], v[2], v[0] + ax, v[1] + ay, v[2] - kLookDown, 0, 0, 1);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, kFogStart);
    glFogf(GL_FOG_END, kFogEnd);
    glFogfv(GL_FOG_COLOR, kSky);

    // Sunlight from the south-west, low enough to shade the slopes, and the sky's light on every side.
    const float sun[4] = {-0.60f, -0.40f, 0.55f, 0.0f};
    const float sunColour[4] = {0.85f, 0.82f, 0.74f, 1.0f};
    const float ambient[4] = {0.38f, 0.40f, 0.45f, 1.0f};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, sunColour);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_NORMALIZE);

    if (terrainList_) glCallList(terrainList_);
    if (drawPlanes_)
        for (int i = 0; i < kFlockSize; ++i) drawPlane(flight.plane(i));

    glDisable(GL_LIGHTING);
    if (cloudTexture_) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, cloudTexture_);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glColor4f(1, 1, 1, 0.9f);
        const float lo = 100.0f - kCloudSpan / 2, hi = 100.0f + kCloudSpan / 2;
        const float t = kCloudSpan / kCloudRepeat;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(lo, lo, kCloudHeight);
        glTexCoord2f(t, 0);
        glVertex3f(hi, lo, kCloudHeight);
        glTexCoord2f(t, t);
        glVertex3f(hi, hi, kCloudHeight);
        glTexCoord2f(0, t);
        glVertex3f(lo, hi, kCloudHeight);
        glEnd();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace glidewave
