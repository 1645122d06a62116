#pragma once
// The motion status scene in the motion-command rule panel: a rippling floor (a wave mesh
// whose pattern follows the motion pressed last), an object above it, a light that
// circles, swings or rises with the motion, and an overlay of the rules' last values, the
// nine band peaks of each side as spheres and one solid per motion lit while it is on.
// The arrow keys, comma and period press motions; dragging turns the scene.
// Main thread, except the floor hooks (any thread, under the floor's lock).
#include <mutex>

#include "desktop/scenes/AMnewave.h"
#include "platform/gl/opengl_view.h"

// The scene's light and caustics state, with the start values.
struct MotionSceneState {
    float lightHeight = 20.0f;
    float lightAngle = 0;
    int directionalLight = 1;
    int showCaustics = 1;
    float causticScale = 1.0f;
    int currentCaustic = 0;
    int causticIncrement = 2;
    int useMipmaps = 1;
    float lightDiffuseColor[4] = {1, 0, 0, 1};
    int wwun = 0, hhun = 0;    // view size at the last reshape
    int nextX = 0, nextY = 0;  // view size at the last draw
    int HaveTexObj = 0;
};
MotionSceneState& motionSceneState();

// The floor's wave mesh and its lock; the motions switch its pattern from any thread.
struct MotionFloor {
    std::mutex mutex;
    AMnewave mesh{17, 0.004f, 7};
    bool faceNormals = false;  // option 1
    bool antialias = false;    // option 2
    bool environment = false;  // option 3: sphere-mapped floor texture
    // The smooth draw mode (3) colours the floor with the wave mesh's colour kit, palettes
    // 0..5: by height (texture mode 0, `PColor`) or by column and height (1, `FColor`).
    // Its tables are the wave-mesh scene's: all zero until that scene has set up once.
    int textureMode = 0;
    float PColor = 0, FColor = 0;
};
MotionFloor& motionFloor();
// setDisplayW: the floor's draw mode, as the wave mesh's (0 wireframe, 1 hidden line, 2 flat,
// 3 smooth through the colour kit, 4 textured, the scene's start); any thread.
void setDisplayW(int mode);
// Fills the motions' floor hooks with this floor. Idempotent.
void installMotionFloor();

// The floor image's path: the resource "spheremap.rgb", else the one the build wrote.
std::string motionFloorImagePath();

class VUdedadazeveGLView : public platform::gl::OpenGLView {
  public:
    explicit VUdedadazeveGLView(platform::Rect frame = {});
    ~VUdedadazeveGLView() override;

    // The first frame runs it (set up GL, load the floor image, start the mesh).
    void initGL();
    void drawRect(platform::Rect dirty) override;
    bool acceptsFirstResponder() const override { return true; }
    void mouseDown(const platform::Event& e) override;
    void mouseDragged(const platform::Event& e) override;
    void mouseUp(const platform::Event& e) override;
    // Only key-down presses a motion; a release presses nothing.
    void keyDown(const platform::Event& e) override;
    void keyUp(const platform::Event&) override {}
    void getKey(int keyCode);

    // Where the floor image comes from (tests point it at a missing file).
    std::string floorImagePath;
    // Whether the floor image loaded at set-up.
    bool floorTextured() const { return floorTexture_ != 0; }

    // Drag state and turn, in degrees.
    bool processFunc = true;  // initGL still to run
    int mouse_down = 0;
    float mouse_pos[2] = {0, 0};
    unsigned mouse_down_count = 0;
    int moving = 0, startx = 0, starty = 0;
    float angle = -220, angle2 = 30;

    // Light marker radius of the last frame (1 + ButtonON / 10 before the count-down).
    float lastMarkerRadius() const { return markerRadius_; }

  private:
    void mainUnder();
    void myReshapeXun(int width, int height);
    void displayUnun(float yaw, float pitch);
    void drawSceneun(int pass);
    void drawFloor(int pass);
    void drawObject(int pass);
    void drawLightLocation();
    void drawLightA();
    void idleun();
    unsigned floorTexture_ = 0;
    unsigned causticTextures_[32] = {};
    float lightPosition_[4] = {0, 20, 0, 1};
    float markerRadius_ = 1;
};

// The motion colour (RGB) of moveModeSelect 0..5; red for any other value.
const float* motionColour(int mode);
