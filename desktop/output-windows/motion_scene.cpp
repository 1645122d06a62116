#include "desktop/output-windows/motion_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/globals.h"
#include "desktop/output/rgb_image.h"
#include "desktop/spectrum3d/scene.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/gl/glut.h"

#ifndef XELO_BUILT_RESOURCES
#define XELO_BUILT_RESOURCES ""
#endif

using platform::logf;

namespace {

constexpr GLuint kFloorTexture = 100;

const float kMotionColours[6][3] = {
    {0, 0.027f, 1},        // Fly
    {0.023f, 1, 0.957f},   // Left
    {0.03f, 1, 0.01f},     // Front
    {0.99f, 1, 0.0078f},   // Right
    {1, 0.0078f, 0.851f},  // Back
    {1, 0, 0},             // none (Stop)
};

const float kBandColours[kMotionBands][3] = {
    {0.0078f, 0.1f, 1},  {0.0117f, 0.757f, 1}, {0.0156f, 1, 0.35f},
    {0.517f, 1, 0.035f}, {1, 0.984f, 0.031f},  {1, 0.43f, 0.0196f},
    {1, 0, 0},           {1, 0.023f, 0.839f},  {0.411f, 0.0156f, 1},
};

// setOtherW: 1 face normals, 2 antialiasing, 3 the sphere-mapped environment texture.
void setOtherW(MotionFloor& floor, int option) {
    switch (option) {
        case 1: floor.faceNormals = !floor.faceNormals; break;
        case 2:
            floor.antialias = !floor.antialias;
            if (floor.antialias) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glEnable(GL_LINE_SMOOTH);
                glLineWidth(1.5f);
            } else {
                glDisable(GL_BLEND);
                glDisable(GL_LINE_SMOOTH);
                glLineWidth(1.0f);
            }
            break;
        case 3:
            floor.environment = !floor.environment;
            if (floor.environment) {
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
            break;
        default: break;  // 0, full screen: the panel has none
    }
}

// The mesh's GL set-up and its start: 42 nodes, time step 0.008, smooth shading, the
// environment texture, pattern 10.
void mainNewaveW(MotionFloor& floor) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    glPolygonOffset(1, 1);
    glEnable(GL_CULL_FACE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const float position[4] = {0, 0, 1, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    std::lock_guard lock(floor.mutex);
    floor.mesh.setdSized(2);
    floor.mesh.setSpeeddn(2);
    floor.mesh.setDisplayd(4);
    setOtherW(floor, 3);
    floor.mesh.resetdn(10);
}

// drawTexturedW: one white triangle strip per pair of rows.
void drawTexturedW(AMnewave& m) {
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    const int n = m.nodes();
    for (int i = 0; i + 1 < n; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j < n; ++j)
            for (int r : {i, i + 1}) {
                glNormal3fv(m.vertNorms[r][j]);
                glTexCoord2fv(m.texCoords[r][j]);
                glVertex3f(float(r), float(j), m.posit[r][j]);
            }
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
}

}  // namespace

const float* motionColour(int mode) { return kMotionColours[mode >= 0 && mode <= 5 ? mode : 5]; }

MotionSceneState& motionSceneState() {
    static MotionSceneState state;
    return state;
}

MotionFloor& motionFloor() {
    static auto* floor = new MotionFloor();  // the motions reach it until the process ends
    return *floor;
}

void setDisplayW(int mode) {
    MotionFloor& f = motionFloor();
    std::lock_guard lock(f.mutex);
    f.mesh.setDisplayd(mode);
}

void installMotionFloor() {
    auto& hooks = motionFloorHooks();
    hooks.resetdW = [](int pattern) {
        MotionFloor& f = motionFloor();
        std::lock_guard lock(f.mutex);
        f.mesh.resetdn(pattern);
    };
    hooks.godW = [] {
        MotionFloor& f = motionFloor();
        std::lock_guard lock(f.mutex);
        f.mesh.godn();
    };
}

std::string motionFloorImagePath() {
    std::string path = platform::pathForResource("spheremap", "rgb");
    if (path.empty() && std::strlen(XELO_BUILT_RESOURCES) > 0)
        path = std::string(XELO_BUILT_RESOURCES) + "/spheremap.rgb";
    return path;
}

VUdedadazeveGLView::VUdedadazeveGLView(platform::Rect frame) : OpenGLView(frame) {}
VUdedadazeveGLView::~VUdedadazeveGLView() = default;

// ---- set-up -------------------------------------------------------------------------------

void VUdedadazeveGLView::initGL() {
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    const std::string path = floorImagePath.empty() ? motionFloorImagePath() : floorImagePath;
    logf("filePath: %s\n", path.c_str());
    floorImagePath = path;
    mainUnder();
    MotionSceneState& s = motionSceneState();
    myReshapeXun(s.nextX, s.nextY);
    angle = -220;
    angle2 = 30;
    moving = 0;
    MotionFloor& floor = motionFloor();
    mainNewaveW(floor);
    std::lock_guard lock(floor.mutex);
    floor.mesh.godn();
}

void VUdedadazeveGLView::mainUnder() {
    MotionSceneState& s = motionSceneState();
    s.causticIncrement = 2;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    s.HaveTexObj = version && std::strcmp(version, "1.1") >= 0 ? 1 : 0;
    glEnable(GL_TEXTURE_2D);
    logf("loading RGB textures: floor");
    std::fflush(stdout);
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = read_rgb_texture(floorImagePath.c_str(), &width, &height);
    if (pixels.empty()) {
        // The panel goes on with an untextured floor.
        std::fprintf(stderr, "%s: could not load image file\n", floorImagePath.c_str());
        floorTexture_ = 0;
    } else {
        logf(".\n");
        floorTexture_ = kFloorTexture;
        glBindTexture(GL_TEXTURE_2D, kFloorTexture);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (s.useMipmaps) {
            gluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 8, 60, 0, 8, 0, 0, 1, 0);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, s.lightDiffuseColor);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void VUdedadazeveGLView::myReshapeXun(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, height > 0 ? double(width) / double(height) : 1.0, 20.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

// ---- frame ----------------------------------------------------------------------------------

void VUdedadazeveGLView::drawRect(platform::Rect) {
    MotionSceneState& s = motionSceneState();
    const int w = int(bounds().size.width), h = int(bounds().size.height);
    if (processFunc) {
        s.nextX = w;
        s.nextY = h;
        initGL();
        processFunc = false;
    }
    if (w != s.wwun || h != s.hhun) {
        s.wwun = w;
        s.hhun = h;
        myReshapeXun(w, h);
    }
    s.nextX = w;
    s.nextY = h;
    // Black and opaque: the window shows the scene, not its own background through it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (mouse_down == 1) {
        if (mouse_down_count <= 1) {
            moving = 1;
            startx = int(mouse_pos[0]);
            starty = int(mouse_pos[1]);
        } else {
            moving = 0;
        }
        angle += float(int(mouse_pos[0]) - startx) / 4;
        angle2 += float(starty - int(mouse_pos[1])) / 4;
        startx = int(mouse_pos[0]);
        starty = int(mouse_pos[1]);
    }
    {
        MotionFloor& floor = motionFloor();
        std::lock_guard lock(floor.mutex);
        floor.mesh.wavedn();
    }
    idleun();
    displayUnun(angle, angle2);
    glFinish();
}

void VUdedadazeveGLView::idleun() {
    MotionSceneState& s = motionSceneState();
    s.currentCaustic = (s.currentCaustic + s.causticIncrement) % 32;
}

void VUdedadazeveGLView::displayUnun(float yaw, float pitch) {
    MotionSceneState& s = motionSceneState();
    const int flash = ButtonON.load();
    const float speed = flash > 0 ? float(flash) / 20 : 0.1f;
    float& t = s.lightAngle;
    const float h = s.lightHeight;
    float x = 0, y = h, z = 0;
    switch (moveModeSelect.load()) {
        case 3:
            t += speed;
            if (t > 360) t = 0;
            x = 12 * std::cos(t), z = 12 * std::sin(t);
            break;
        case 1:
            t -= speed;
            if (t < -360) t = 0;
            x = 12 * std::cos(t), z = 12 * std::sin(t);
            break;
        case 2:
            t += 0.8f;
            if (t > 10) t = -30;
            x = z = 0.5f * t;
            break;
        case 4:
            t -= 0.6f;
            if (t < -14) t = 5;
            x = z = 1.5f * t;
            break;
        case 0:
            t += 0.1f;
            if (t > 10) t = 0;
            y = h + 0.5f * t;
            break;
        default: break;
    }
    lightPosition_[0] = x, lightPosition_[1] = y, lightPosition_[2] = z;
    lightPosition_[3] = s.directionalLight ? 0.f : 1.f;

    glPushMatrix();
    glRotatef(pitch, 1, 0, 0);
    glRotatef(yaw, 0, 1, 0);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition_);
    drawLightLocation();
    drawSceneun(0);
    if (s.showCaustics == 1) {
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_EQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        glColor3f(1, 1, 1);
        glDisable(GL_LIGHTING);
        const float k = s.causticScale;
        const float sPlane[4] = {0.05f * k, 0.03f * k, 0, 0}, tPlane[4] = {0, 0.03f * k, 0.05f * k, 0};
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
        glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
        glTexGenfv(GL_T, GL_OBJECT_PLANE, tPlane);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glBindTexture(GL_TEXTURE_2D, GLuint(s.currentCaustic + 1));
        drawSceneun(1);
        glEnable(GL_LIGHTING);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
    }
    glPopMatrix();
    if (ButtonON.load() > 0) ButtonON.fetch_sub(1);
    if (ButtonON.load() < 0) ButtonON = 0;
    drawLightA();
}

void VUdedadazeveGLView::drawLightLocation() {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3fv(motionColour(moveModeSelect.load()));
    motionSceneState().directionalLight = 0;
    markerRadius_ = 1.0f + float(ButtonON.load()) / 10;
    glPushMatrix();
    glTranslatef(lightPosition_[0], lightPosition_[1], lightPosition_[2]);
    glutSolidSphere(markerRadius_, 10, 10);
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

void VUdedadazeveGLView::drawSceneun(int pass) {
    drawFloor(pass);
    drawObject(pass);
}

void VUdedadazeveGLView::drawFloor(int) {
    glBindTexture(GL_TEXTURE_2D, floorTexture_);
    glPushMatrix();
    glRotatef(-90, 1, 0, 0);
    glTranslatef(-20, -20, 0);
    MotionFloor& floor = motionFloor();
    std::lock_guard lock(floor.mutex);
    floor.mesh.getFaceNormsd();
    floor.mesh.getVertNormsd();
    // The floor's draw modes are the wave mesh's; 4, the scene's own, textures it.
    switch (floor.mesh.display()) {
        case 0: floor.mesh.drawWireframed(); break;
        case 1: floor.mesh.drawHiddenLined(); break;
        case 2: floor.mesh.drawFlatShadedd(); break;
        case 3: floor.mesh.drawSmoothShadedd(floor.textureMode, floor.PColor, floor.FColor); break;
        default: drawTexturedW(floor.mesh); break;
    }
    glPopMatrix();
}

void VUdedadazeveGLView::drawObject(int) {
    glDisable(GL_TEXTURE_2D);
    glPushMatrix();
    glTranslatef(0, 12, 0);
    switch (moveModeSelect.load()) {
        case 0:
        case 2:
        case 4: glutSolidSphere(6, 20, 20); break;
        case 1:
        case 3:
            glRotatef(90, 1, 0, 0);
            glutSolidTorus(4, 5, 12, 12);
            break;
        default: glutSolidCube(10); break;
    }
    glPopMatrix();
    glEnable(GL_TEXTURE_2D);
}

// The overlay, without the turn: light colour, the rules' numbers, the band spheres and
// the motion solids.
void VUdedadazeveGLView::drawLightA() {
    MotionSceneState& s = motionSceneState();
    const float* colour = motionColour(moveModeSelect.load());
    for (int k = 0; k < 3; ++k) s.lightDiffuseColor[k] = colour[k];
    glLightfv(GL_LIGHT0, GL_DIFFUSE, s.lightDiffuseColor);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 0.1f, 1);
    const std::pair<const std::atomic<float>*, float> numbers[12] = {
        {&NumberOutFly1, 0},    {&NumberOutFly2, 2},    {&NumberOutL1, 5},     {&NumberOutL2, 7},
        {&NumberOutFront1, 10}, {&NumberOutFront2, 12}, {&NumberOutR1, 15},    {&NumberOutR2, 17},
        {&NumberOutBack1, 20},  {&NumberOutBack2, 22},  {&NumberOutStop1, 25}, {&NumberOutStop2, 27},
    };
    for (const auto& [value, d] : numbers) {
        char text[64];
        std::snprintf(text, sizeof text, "%02.2f", double(value->load()));
        outputSS(21, 27.5f - d, text);
    }
    // dataCut: the same clamp as the rules'.
    for (auto* side : {&kBandPeaksL, &kBandPeaksR})
        for (auto* band : *side) {
            float v = band->load();
            if (v > 1.0f) v = 1.0f;
            if (!(v >= 0.0001f)) v = 0.0001f;
            band->store(v);
        }
    for (int side = 0; side < 2; ++side) {
        const auto& bands = side == 0 ? kBandPeaksL : kBandPeaksR;
        for (int b = 0; b < kMotionBands; ++b) {
            glColor3fv(kBandColours[b]);
            glPushMatrix();
            glTranslatef(-25.0f + 5.0f * float(b), side == 0 ? 27.0f : 23.0f, 0);
            glutSolidSphere(2 * bands[b]->load(), 10, 10);
            glPopMatrix();
        }
    }
    struct Solid {
        const std::atomic<int>* state;
        int mode;
        void (*draw)();
    };
    const Solid solids[6] = {
        {&FlyState, 0, glutSolidDodecahedron}, {&LeftState, 1, glutSolidTetrahedron},
        {&FrontState, 2, glutSolidOctahedron}, {&RightState, 3, glutSolidTetrahedron},
        {&BackState, 4, glutSolidIcosahedron}, {&StopSate, 5, [] { glutSolidSphere(2, 10, 10); }},
    };
    for (int k = 0; k < 6; ++k) {
        if (solids[k].state->load() != 0)
            glColor3fv(motionColour(solids[k].mode));
        else
            glColor3f(1, 1, 1);
        glPushMatrix();
        glTranslatef(27, 27.0f - 5.0f * float(k), 0);
        solids[k].draw();
        glPopMatrix();
    }
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

// ---- events ---------------------------------------------------------------------------------

void VUdedadazeveGLView::mouseDown(const platform::Event& e) {
    mouse_down = 1;
    mouseDragged(e);
}

void VUdedadazeveGLView::mouseDragged(const platform::Event& e) {
    const platform::Point p = convertFromWindow(e.locationInWindow);
    mouse_pos[0] = float(p.x);
    mouse_pos[1] = float(p.y);
    ++mouse_down_count;
}

void VUdedadazeveGLView::mouseUp(const platform::Event&) {
    mouse_down = 0;
    mouse_down_count = 0;
}

void VUdedadazeveGLView::keyDown(const platform::Event& e) { getKey(e.keyCode); }

void VUdedadazeveGLView::getKey(int keyCode) {
    auto& c = VUdedadazeveAppController::sharedVUdedadazeveAppController();
    switch (keyCode) {
        case 123: c.setLeftButton(1); break;
        case 124: c.setRightButton(1); break;
        case 125: c.setBackButton(1); break;
        case 126: c.setFrontButton(1); break;
        case 43: c.setFlyButton(1); break;
        case 47: c.setStopButton(1); break;
        default: break;
    }
}
