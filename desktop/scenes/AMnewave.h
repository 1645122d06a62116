#pragma once
// The spring-mass wave mesh: an n x n grid of heights (n = 15, 31, 42 or 63, or the 17 a
// scene may start with) where each inner node pulls on its eight neighbours, one force,
// velocity and position step per frame while it waves. Reset patterns 1..10 shape the
// grid (borders always 0); normals and texture coordinates serve its drawing. Pure data:
// the OpenGL scenes that draw it keep one instance each. The wave-mesh window's instance
// (sharedAMnewave) also draws its scene: the sheet as the four walls of a square tube, in
// one of five draw modes, with colour ramps or images.
//
// Sections: [frame arguments] [mesh] [scene]
//
// Not thread-safe: an owner shared between threads guards it. The scene's functions run on
// the main thread with the drawing view's GL context current.

// [frame arguments] One frame of the scene, as the wave-mesh view passes it.
struct NewaveFrameArgs {
    float displayUndn = 0;  // turn of the tube about z, degrees
    float sthet = 0;        // tilt about x, degrees
    float Xposi = 0, Yposi = 0;
    float sdept = 0;        // distance from the eye
    int DX = 0, DY = 0, drawS = 0;  // passed on, unused by the scene
    int displayUnn = 0;     // draw mode: 0 wireframe, 1 hidden line, 2 flat, 3 smooth, 4 textured
    int texture = 0;        // texture mode: 0 palette, 1 blended ramp, 2 chosen image, 3 dynamic image
    int RunTexture = 0;     // 1: step the palette or image every frame
    int RunbyBrainsw = 0;   // unused by the scene
    int Env = 0;            // 1: sphere-mapped texture environment
    int EnvMode = 0;        // 1: apply Env at the end of this frame
    int ImageNX = 0;        // current image slot
    int maxImageNX = 1;     // image slots available
    float PColor = 0, FColor = 0;  // palettes 0..5 of texture modes 0 and 1
    float Color_Map = 0, Dynamic_Texture = 0;  // images of texture modes 2 and 3
};

// What one frame's image steps do: the slot step A renders (-1: none), the slot rendered
// before each wall (-1: none), the palettes each wall is drawn with and the slot returned.
struct NewaveImagePlan {
    int renderA = -1;
    int renderBeforeWall[4] = {-1, -1, -1, -1};
    float PColor[4] = {}, FColor[4] = {};
    int slot = 0;
};
// Works out step A (once) and step B (before each wall while imagePositionN is set);
// ImageNXZ follows step A's render.
NewaveImagePlan planNewaveImages(const NewaveFrameArgs& a, int imagePositionN, int& ImageNXZ);

// The view's drawing size: xsized, ysized, aspectd (width / height; a zero height keeps the
// previous aspect), the viewport, and cleared buffers.
void myReshapeXdn(int w, int h);

class AMnewave {
  public:
    static constexpr int kMaxNodes = 63;
    static constexpr int kSizes[4] = {15, 31, 42, 63};
    static constexpr float kTimeSteps[3] = {0.001f, 0.004f, 0.008f};

    // A grid of `nodes` (at most kMaxNodes) with the time step, reset to the pattern.
    AMnewave(int nodes = 15, float timeStep = 0.001f, int pattern = 1);

    // One simulation step while waving: forces, velocities, positions.
    void wavedn();
    void godn();    // waving on, editing off
    void stopdn();  // waving off
    // Pattern 1..10 (0 keeps the current one): stops waving, clears forces and velocities,
    // shapes the heights; the borders get 0. Other patterns leave the heights at 0.
    void resetdn(int pattern);
    // Grid 0..3 -> 15, 31, 42, 63 nodes; a smaller grid takes the current pattern again.
    void setdSized(int index);
    // Time step 0..2 -> 0.001, 0.004, 0.008.
    void setSpeeddn(int index);
    // Negates the velocity of every inner node, then starts the sheet if it was stopped.
    void reversed();
    // Shading: 0, 1 flat without lighting, 2 flat with lighting, 3, 4 smooth with lighting.
    void setDisplayd(int mode) { display_ = mode; }

    void getforced();
    void getvelocdityd();
    void getpositdiond();
    void getFaceNormsd();
    void getVertNormsd();
    // Node (i, j) -> (j / (n - 1), i / (n - 1)).
    void getTexCoordsd();

    int nodes() const { return n_; }
    float timeStep() const { return dt_; }
    int pattern() const { return pattern_; }
    int display() const { return display_; }
    bool waving() const { return waving_; }
    bool editing() const { return editing_; }

    float posit[kMaxNodes][kMaxNodes]{};
    float veloc[kMaxNodes][kMaxNodes]{};
    float force[kMaxNodes][kMaxNodes]{};
    float faceNorms[2][kMaxNodes][kMaxNodes][3]{};
    float vertNorms[kMaxNodes][kMaxNodes][3]{};
    float texCoords[kMaxNodes][kMaxNodes][2]{};

    // [scene]
    // The wave-mesh window's mesh, made on first use and kept for the process.
    static AMnewave& sharedAMnewave();
    // GL set-up and first start: the image engine's GL defaults (filled image slots stay),
    // depth, culling, light 0, the colour ramps; 15 nodes, step 0.008, flat and stopped.
    void mainNewaved();
    // Option 1 toggles the face-normal segments; another does nothing.
    void setOtherd(int option);
    bool drawFaceNormsd() const { return drawFaceNorms_; }
    // Per cell and triangle: [t][0] its centroid, [t][1] the centroid plus its unit normal.
    void getFaceNormSegsd();
    float faceNormSegs[2][2][kMaxNodes][kMaxNodes][3]{};
    // The draw modes, once in the current transform.
    void drawWireframed();
    void drawHiddenLined();
    void drawFlatShadedd();
    void drawSmoothShadedd(int textureMode, float PColor, float FColor);
    void drawTexturedd();
    void drawFaceNormalsd();
    // One frame of the scene; returns the image slot after the frame's steps.
    int displayUndn(const NewaveFrameArgs& a);

  private:
    bool drawFaceNorms_ = false;
    int n_;
    float dt_;
    int pattern_ = 1;
    int display_ = 4;
    bool waving_ = false;
    bool editing_ = true;
};
