#pragma once
// The spring-mass wave mesh: an n x n grid of heights (n = 15, 31, 42 or 63, or the 17 a
// scene may start with) where each inner node pulls on its eight neighbours, one force,
// velocity and position step per frame while it waves. Reset patterns 1..10 shape the
// grid (borders always 0); normals and texture coordinates serve its drawing. Pure data:
// the OpenGL scenes that draw it keep one instance each.
//
// Not thread-safe: an owner shared between threads guards it.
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

  private:
    int n_;
    float dt_;
    int pattern_ = 1;
    int display_ = 4;
    bool waving_ = false;
    bool editing_ = true;
};
