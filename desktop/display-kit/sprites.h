#pragma once
// Image texture sprites: picture files become mipmapped OpenGL textures in two sets of
// 1000 numbered slots, `shadow_app` for the wave and motion scenes and `shadow_appAX` for
// the 3D spectrum window. Drawing slot n draws its sprite and leaves its texture bound,
// so the surfaces a scene draws next carry that picture. Main thread, with the drawing
// view's context current; a texture belongs to the context current when it was made.
//
// Sections: value types, render descriptions, texture buffers, sprites, factories, slot
// sets, plain entry points.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/display-kit/picture_buffer.h"
#include "desktop/display-kit/qmath.h"
#include "platform/appkit/geometry.h"

// ---- Value types --------------------------------------------------------------------------

enum RGBColors {
    kClearColor,
    kBlackColor,
    kRedColor,
    kGreenColor,
    kBlueColor,
    kYellowColor,
    kCyanColor,
    kMagentaColor,
    kWhiteColor
};
extern const float rgba_specs[9][4];

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
    RGBA() = default;
    RGBA(RGBColors color);
    RGBA(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};

struct Vec : TQ3Vector3D {
    Vec(float x0 = 0, float y0 = 0, float z0 = 0) : TQ3Vector3D{x0, y0, z0} {}
    void Set(float x0, float y0, float z0) { *this = Vec(x0, y0, z0); }
};

struct Matrix : TQ3Matrix4x4 {
    Matrix() : TQ3Matrix4x4{} { Q3Matrix4x4_SetIdentity(this); }
};

struct Quat : TQ3Quaternion {
    Quat() : TQ3Quaternion{} { Reset(); }
    void Reset() { Q3Quaternion_SetIdentity(this); }
    Matrix GetMatrix() const;
};

// A sprite's placement: translation, then rotation, then scale.
struct QMatrix {
    Quat rotation;
    Vec translation;
    Vec scale{1, 1, 1};
    void Init() { *this = QMatrix(); }
};

// Pushes the model-view matrix while it lives (or until UnFrame).
class MatrixFrame {
  public:
    MatrixFrame();
    ~MatrixFrame() { UnFrame(); }
    MatrixFrame(const MatrixFrame&) = delete;
    MatrixFrame& operator=(const MatrixFrame&) = delete;
    void UnFrame();
    MatrixFrame& operator<<=(const Vec& translation);
    MatrixFrame& operator<<=(const Matrix& matrix);
    MatrixFrame& operator<<=(const Quat& rotation);
    MatrixFrame& operator<<=(const QMatrix& placement);

  private:
    bool active = false;
};

// ---- Render descriptions -----------------------------------------------------------------

struct ImageRenderDef {
    platform::Rect rect;  // source rectangle in buffer pixels, rewritten before every draw
    bool centered = false;
    platform::Point hotSpot{0, 0};
    float quality = 1.0f;     // anisotropy setting 1..8
    RGBA color{kWhiteColor};  // alpha exactly 0 draws nothing
};

struct SpriteImageInfo {
    SpriteImageInfo(int mode, float width, float height);
    ImageRenderDef renderDef;
    int filterMode;  // 1 nearest, 2 linear, 3 mipmapped trilinear
    platform::Point frameOrigin{0, 0};
    platform::Size frameSize;  // a side of 0 or less: the whole picture
    int columns = 1, rows = 1;
};

// ---- Texture buffers ---------------------------------------------------------------------

class GLBlitter;

class GLBuffer : public GBuffer {
  public:
    explicit GLBuffer(GLBlitter* factory = nullptr) : factory_(factory) {}
    // Deletes the texture in the context that made it and leaves its factory's list.
    ~GLBuffer() override;

    bool CreateTexture(int mode);
    // Binds the texture (it stays bound), sets its anisotropy and minification filter.
    void SetTexture(float quality);
    void Render(const ImageRenderDef& def, platform::Point point);
    void Render(platform::Rect rect, platform::Point point, const RGBA colors[4], float quality);
    GLBuffer* Retain();
    // Deletes the buffer when the last holder lets go.
    void Release();
    platform::Size Rescale(platform::Size size) const { return size; }

    unsigned textureName = 0;
    int retainCount = 1;
    bool textureReady = false;
    int filterMode = 0;
    platform::Size texScale{0, 0};

  private:
    friend class GLBlitter;
    GLBlitter* factory_;
    uint64_t context_ = 0;
    bool anisotropic_ = false;
};

// ---- Sprites -----------------------------------------------------------------------------

class GLSprite {
  public:
    GLSprite() : info(3, 0, 0) {}
    // Lets go of its buffer.
    virtual ~GLSprite() { Reset(); }
    GLSprite(const GLSprite&) = delete;
    GLSprite& operator=(const GLSprite&) = delete;
    virtual void Process() {}
    virtual void Render();

    bool Set(GLBuffer* buffer, const SpriteImageInfo& description);
    void Reset();
    void SetImageOption(float quality) { info.renderDef.quality = quality; }

    GLBuffer* buffer = nullptr;
    QMatrix transform;
    SpriteImageInfo info;
    float frame = 0;
};

// ---- Factories ---------------------------------------------------------------------------

// A growable list of plain pointers that neither owns nor retains them.
template <class T>
struct List {
    std::vector<T> array;
    int count = 0;
    int& countRef = count;
    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    int Append(T item) {
        array.push_back(item);
        return ++count;
    }
    void Remove(T item) {
        std::erase(array, item);
        count = static_cast<int>(array.size());
    }
};

class GLBlitter {
  public:
    GLBlitter() = default;
    GLBlitter(const GLBlitter&) = delete;
    GLBlitter& operator=(const GLBlitter&) = delete;
    // A new texture buffer with the picture read, decoded and uploaded (each step runs
    // whatever the one before gave), in a new sprite that holds it.
    std::unique_ptr<GLSprite> CreateSprite(const char* path, const SpriteImageInfo& description);
    // The texture buffers alive now.
    List<GLBuffer*> list;
};

// ---- Slot sets ---------------------------------------------------------------------------

constexpr int kSpriteSlots = 1000;
constexpr int kPathRows = 256;
constexpr int kPathRowBytes = 1000;
// Paths of this many bytes or more do not fit the loader's working string.
constexpr size_t kSpritePathLimit = 255;

class ShadowApp {
  public:
    explicit ShadowApp(GLBlitter& factory) : factory_(&factory) {}
    // Empties every slot, letting go of its sprite, buffer and texture.
    void ShadowAppX();
    // Draws slot n (an empty slot draws nothing) and leaves lighting off.
    void RenderScene(int n);
    // Loads slot n from outCHAR (emptying it first); 1, or 0 when refused.
    int InitAXS(int n);
    // Loads slot n from row n of outCHARM; 1, or 0 when refused.
    int InitAXMX(int n);
    GLSprite* slot(int n) const {
        return n >= 0 && n < kSpriteSlots ? slots_[static_cast<size_t>(n)].get() : nullptr;
    }

  private:
    int load(int n, const char* path, size_t capacity);
    GLBlitter* factory_;
    std::array<std::unique_ptr<GLSprite>, kSpriteSlots> slots_;
};

class ShadowAppAX : public ShadowApp {
  public:
    using ShadowApp::ShadowApp;
    void RenderSceneAX(int n) { RenderScene(n); }
};

extern GLBlitter blitter, blitterAX;
extern ShadowApp shadow_app;
extern ShadowAppAX shadow_appAX;

// ---- Plain entry points ------------------------------------------------------------------

void textureInitX();
void textureInitXAX();
// The GL defaults of the image engine; the slots keep their pictures (textureInitX empties them).
void AppInit();
void AppInitAX();
int ImageInitMX(int n);
int ImageInitMXAX(int n);
void textureInitReadS();
void textureInitReadSAX();
void setRender(int n);
void setRenderAX(int n);
void InitGL();
void InitGLAX();
