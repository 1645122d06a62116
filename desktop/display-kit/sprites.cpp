#define GL_GLEXT_PROTOTYPES 1
#include "desktop/display-kit/sprites.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <string_view>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "platform/gl/offscreen.h"

// ---- Value types --------------------------------------------------------------------------

const float rgba_specs[9][4] = {
    {0, 0, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
    {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1},
};

RGBA::RGBA(RGBColors color) {
    const float* c = rgba_specs[color >= kClearColor && color <= kWhiteColor ? color : kWhiteColor];
    r = c[0];
    g = c[1];
    b = c[2];
    a = c[3];
}

Matrix Quat::GetMatrix() const {
    Matrix m;
    Q3Matrix4x4_SetQuaternion(&m, this);
    return m;
}

MatrixFrame::MatrixFrame() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    active = true;
}

void MatrixFrame::UnFrame() {
    if (!active) return;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    active = false;
}

MatrixFrame& MatrixFrame::operator<<=(const Vec& translation) {
    glTranslatef(translation.x, translation.y, translation.z);
    return *this;
}

MatrixFrame& MatrixFrame::operator<<=(const Matrix& matrix) {
    glMultMatrixf(&matrix.value[0][0]);
    return *this;
}

MatrixFrame& MatrixFrame::operator<<=(const Quat& rotation) { return *this <<= rotation.GetMatrix(); }

MatrixFrame& MatrixFrame::operator<<=(const QMatrix& placement) {
    *this <<= placement.translation;
    *this <<= placement.rotation;
    glScalef(placement.scale.x, placement.scale.y, placement.scale.z);
    return *this;
}

SpriteImageInfo::SpriteImageInfo(int mode, float width, float height)
    : filterMode(mode), frameSize{width, height} {}

// ---- Texture buffers ---------------------------------------------------------------------

GLBuffer::~GLBuffer() {
    if (textureName != 0 && context_ != 0)
        if (auto* maker = platform::gl::OffscreenContext::withId(context_)) maker->deleteTexture(textureName);
    if (factory_) factory_->list.Remove(this);
}

namespace {
// The buffer's bytes (alpha, red, green, blue) as packed 32-bit BGRA words.
constexpr GLenum kPixelType =
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    GL_UNSIGNED_INT_8_8_8_8_REV;
#else
    GL_UNSIGNED_INT_8_8_8_8;
#endif

void upload(int level, const GBuffer& b) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, static_cast<GLsizei>(b.bufferSize.width),
                 static_cast<GLsizei>(b.bufferSize.height), 0, GL_BGRA, kPixelType, b.pixels.data());
}

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    std::string_view list(all), want(name);
    for (size_t at = 0; (at = list.find(want, at)) != std::string_view::npos; at += want.size()) {
        size_t end = at + want.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
    }
    return false;
}
}  // namespace

bool GLBuffer::CreateTexture(int mode) {
    if (textureName == 0) {
        glGenTextures(1, &textureName);
        auto* current = platform::gl::OffscreenContext::current();
        context_ = current ? current->id() : 0;
    }
    if (textureName == 0) {
        Util::log("no texture");
        return false;
    }
    if (pixels.empty()) return false;
    anisotropic_ = hasExtension("GL_EXT_texture_filter_anisotropic");
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    GLint rowLength = 0, alignment = 4;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    upload(0, *this);
    if (mode <= 2) {
        GLint filter = mode <= 1 ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    } else {
        // Each level drawn scaled from the full picture.
        long w = static_cast<long>(bufferSize.width), h = static_cast<long>(bufferSize.height);
        int level = 0;
        while (w > 1 || h > 1) {
            if (w > 1) w /= 2;
            if (h > 1) h /= 2;
            GBuffer smaller;
            if (!smaller.Create({static_cast<double>(w), static_cast<double>(h)}, 32)) break;
            *this >> smaller;
            upload(++level, smaller);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, 0);
    textureReady = true;
    // A picture scaled into its buffer is addressed in its own pixels, so the whole of it
    // spans s and t 0..1.
    if (scaledToBuffer)
        texScale = {1.0 / imageWidth, 1.0 / imageHeight};
    else
        texScale = {1.0 / bufferSize.width, 1.0 / bufferSize.height};
    return true;
}

void GLBuffer::SetTexture(float quality) {
    glBindTexture(GL_TEXTURE_2D, textureName);
    if (anisotropic_) {
        GLfloat most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        double wanted = 1.0 + (static_cast<double>(quality) - 1.0) / 7.0 * most;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        static_cast<GLfloat>(std::min<double>(wanted, most)));
    }
    switch (filterMode) {
        case 1: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST); break;
        case 2: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); break;
        case 3: glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR); break;
        default: break;
    }
}

void GLBuffer::Render(const ImageRenderDef& def, platform::Point point) {
    if (def.color.a == 0) return;
    platform::Point corner =
        def.centered ? platform::Point{point.x - def.rect.size.width / 2, point.y - def.rect.size.height / 2}
                     : platform::Point{point.x - def.hotSpot.x, point.y - def.hotSpot.y};
    const RGBA colors[4] = {def.color, def.color, def.color, def.color};
    Render(def.rect, corner, colors, def.quality);
}

void GLBuffer::Render(platform::Rect rect, platform::Point point, const RGBA colors[4], float quality) {
    SetTexture(quality);
    const double s0 = rect.origin.x * texScale.width, s1 = s0 + rect.size.width * texScale.width;
    const double t0 = rect.origin.y * texScale.height, t1 = t0 + rect.size.height * texScale.height;
    const double x = point.x, y = point.y, w = rect.size.width, h = rect.size.height;
    auto corner = [](double s, double t, const RGBA& c, double vx, double vy) {
        glTexCoord2d(s, t);
        glColor4f(c.r, c.g, c.b, c.a);
        glVertex3i(static_cast<GLint>(vx), static_cast<GLint>(vy), 0);
    };
    glBegin(GL_QUADS);
    corner(s0, t0, colors[0], x, y);
    corner(s0, t1, colors[1], x, y + h);
    corner(s1, t1, colors[2], x + w, y + h);
    corner(s1, t0, colors[3], x + w, y);
    glEnd();
}

GLBuffer* GLBuffer::Retain() {
    ++retainCount;
    return this;
}

void GLBuffer::Release() {
    if (--retainCount <= 0) delete this;
}

// ---- Sprites -----------------------------------------------------------------------------

bool GLSprite::Set(GLBuffer* newBuffer, const SpriteImageInfo& description) {
    Reset();
    buffer = newBuffer ? newBuffer->Retain() : nullptr;
    info = description;
    if ((info.frameSize.width <= 0 || info.frameSize.height <= 0) && buffer)
        info.frameSize = {buffer->imageWidth, buffer->imageHeight};
    return true;
}

void GLSprite::Reset() {
    if (buffer) buffer->Release();
    buffer = nullptr;
}

void GLSprite::Render() {
    if (!buffer || !buffer->textureReady) return;
    buffer->filterMode = info.filterMode;
    MatrixFrame frameGuard;
    frameGuard <<= transform;
    const int f = static_cast<int>(frame);
    const int columns = std::max(info.columns, 1), rows = std::max(info.rows, 1);
    const double fw = info.frameSize.width, fh = info.frameSize.height;
    info.renderDef.rect = {
        {info.frameOrigin.x + (f % columns) * fw, info.frameOrigin.y + ((f / columns) % rows) * fh},
        {fw, fh}};
    buffer->Render(info.renderDef, {0, 0});
}

// ---- Factories ---------------------------------------------------------------------------

std::unique_ptr<GLSprite> GLBlitter::CreateSprite(const char* path, const SpriteImageInfo& description) {
    auto* buffer = new GLBuffer(this);
    list.Append(buffer);
    buffer->SetImage(path ? path : "");
    buffer->LoadImage();
    buffer->CreateTexture(description.filterMode);
    auto sprite = std::make_unique<GLSprite>();
    sprite->Set(buffer, description);
    buffer->Release();  // the sprite holds the only reference
    return sprite;
}

// ---- Slot sets ---------------------------------------------------------------------------

GLBlitter blitter, blitterAX;
ShadowApp shadow_app(blitter);
ShadowAppAX shadow_appAX(blitterAX);

void ShadowApp::ShadowAppX() {
    for (auto& s : slots_) s.reset();
}

void ShadowApp::RenderScene(int n) {
    if (n < 0 || n >= kSpriteSlots) {
        Util::log("no picture slot %d", n);
        return;
    }
    if (GLSprite* sprite = slots_[static_cast<size_t>(n)].get()) sprite->Render();
    glEnable(GL_LIGHTING);
    glDisable(GL_LIGHTING);
}

int ShadowApp::load(int n, const char* path, size_t capacity) {
    size_t length = strnlen(path, capacity);
    if (length >= kSpritePathLimit) {
        Util::log("picture path of %zu bytes or more is too long", length);
        return 0;
    }
    char working[kSpritePathLimit] = {};
    std::memcpy(working, path, length);
    SpriteImageInfo description(3, 0, 0);
    // The slot's sprite, buffer and texture go before the new ones come.
    slots_[static_cast<size_t>(n)].reset();
    auto sprite = factory_->CreateSprite(working, description);
    sprite->info.renderDef.centered = true;
    sprite->SetImageOption(8);
    slots_[static_cast<size_t>(n)] = std::move(sprite);
    return 1;
}

int ShadowApp::InitAXS(int n) {
    if (n < 0 || n >= kSpriteSlots) {
        Util::log("no picture slot %d", n);
        return 0;
    }
    slots_[static_cast<size_t>(n)].reset();
    const auto path = outCHAR.load();
    return load(n, path->c_str(), path->size() + 1);
}

int ShadowApp::InitAXMX(int n) {
    if (n < 0 || n >= kSpriteSlots) {
        Util::log("no picture slot %d", n);
        return 0;
    }
    if (n >= kPathRows) {
        Util::log("no picture path row %d", n);
        return 0;
    }
    return load(n, outCHARM[n], kPathRowBytes);
}

// ---- Plain entry points ------------------------------------------------------------------

void textureInitX() { shadow_app.ShadowAppX(); }
void textureInitXAX() { shadow_appAX.ShadowAppX(); }

// The GL defaults only: the wave-mesh view sets itself up at its first draw, after the media
// browser has opened its window and filled the slots; emptying them here lost the pictures.
void AppInit() { InitGL(); }

void AppInitAX() {
    InitGLAX();
    shadow_appAX.ShadowAppX();
}

int ImageInitMX(int n) { return shadow_app.InitAXMX(n); }
int ImageInitMXAX(int n) { return shadow_appAX.InitAXMX(n); }

void textureInitReadS() {
    shadow_app.InitAXS(0);
    setRender(0);
}

void textureInitReadSAX() {
    shadow_appAX.InitAXS(0);
    setRenderAX(0);
}

void setRender(int n) { shadow_app.RenderScene(n); }
void setRenderAX(int n) { shadow_appAX.RenderSceneAX(n); }

void InitGL() {
    glShadeModel(GL_SMOOTH);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const GLfloat white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glEnable(GL_LIGHT0);
    glDisable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 0);
}

void InitGLAX() { InitGL(); }
