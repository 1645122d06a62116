#pragma once
// What the viewer sees: the terrain of the height field, lit and shaded by height, a cloud
// layer above it, and the twenty paper planes, from the viewer's pose. The images come
// through read_bwimage; the drawing needs a current OpenGL context (compatibility
// profile). Main thread only.
#include <vector>

namespace glidewave {

class Flight;

class Scene {
  public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Reads the terrain and cloud images and makes the height field A (GridDim, XYScale and
    // ScaleZ keep their values). False, with a flat field, when the terrain image is missing.
    bool load();
    // The GL objects, made in the current context; again after release().
    void prepare();
    // Frees the GL objects (the context they were made in current).
    void release();
    // Draws the frame into the current context's framebuffer of that size.
    void draw(int width, int height, const Flight& flight);
    // Leaves the planes out (a test compares a frame with and without them).
    void setDrawPlanes(bool draw) { drawPlanes_ = draw; }

  private:
    void buildTerrainList();
    void drawPlane(const float* pose) const;

    std::vector<float> field_;
    std::vector<unsigned char> clouds_;
    int cloudSide_ = 0;
    unsigned terrainList_ = 0;
    unsigned cloudTexture_ = 0;
    bool prepared_ = false;
    bool drawPlanes_ = true;
};

}  // namespace glidewave
