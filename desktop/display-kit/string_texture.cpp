#define GL_GLEXT_PROTOTYPES 1
#include "desktop/display-kit/string_texture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "platform/foundation/log.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"

using platform::AttributedString;
using platform::Color;
using platform::Size;

namespace {
const Color kClearWhite{1, 1, 1, 0};
}

StringTexture::StringTexture(AttributedString string, Color textColor, Color boxColor, Color borderColor)
    : string_(std::move(string)), textColor_(textColor), boxColor_(boxColor), borderColor_(borderColor) {}

StringTexture::StringTexture(std::string string, platform::TextAttributes attributes, Color textColor,
                             Color boxColor, Color borderColor)
    : StringTexture(AttributedString(std::move(string), std::move(attributes)), textColor, boxColor,
                    borderColor) {}

StringTexture::StringTexture(AttributedString string)
    : StringTexture(std::move(string), Color::white(), kClearWhite, kClearWhite) {}

StringTexture::StringTexture(std::string string, platform::TextAttributes attributes)
    : StringTexture(AttributedString(std::move(string), std::move(attributes))) {}

StringTexture::~StringTexture() { deleteTexture(); }

Size StringTexture::frameSize() {
    if (!staticFrame_ && frameSize_.width == 0 && frameSize_.height == 0) {
        Size text = platform::Canvas2D::attributedStringSize(string_);
        frameSize_ = {text.width + 2 * marginSize_.width, text.height + 2 * marginSize_.height};
    }
    return frameSize_;
}

void StringTexture::setString(AttributedString string) {
    deleteTexture();
    string_ = std::move(string);
    if (!staticFrame_) frameSize_ = {0, 0};
}

void StringTexture::setString(std::string string, platform::TextAttributes attributes) {
    setString(AttributedString(std::move(string), std::move(attributes)));
}

void StringTexture::setTextColor(Color color) {
    deleteTexture();
    textColor_ = color;
}

void StringTexture::setBoxColor(Color color) {
    deleteTexture();
    boxColor_ = color;
}

void StringTexture::setBorderColor(Color color) {
    deleteTexture();
    borderColor_ = color;
}

void StringTexture::setMargins(Size margins) {
    deleteTexture();
    marginSize_ = margins;
    if (!staticFrame_) frameSize_ = {0, 0};
}

void StringTexture::useStaticFrame(Size frame) {
    deleteTexture();
    frameSize_ = frame;
    staticFrame_ = true;
}

void StringTexture::useDynamicFrame() {
    if (!staticFrame_) return;
    deleteTexture();
    staticFrame_ = false;
    frameSize_ = {0, 0};
}

void StringTexture::genTexture() {
    deleteTexture();
    Size frame = frameSize();
    // The image covers the frame; a fraction of a pixel takes a whole one.
    int width = std::max(1, static_cast<int>(std::ceil(frame.width)));
    int height = std::max(1, static_cast<int>(std::ceil(frame.height)));
    platform::Canvas2D image(width, height);
    const platform::Rect all{{0, 0}, frame};
    if (boxColor_.alpha != 0) {
        image.setFillColor(boxColor_);
        image.fillRect(all);
    }
    if (borderColor_.alpha != 0) {
        image.setStrokeColor(borderColor_);
        image.setLineWidth(1);
        image.strokeRect({{0.5, 0.5}, {frame.width - 1, frame.height - 1}});
    }
    image.setFillColor(textColor_);
    image.drawAttributedString({marginSize_.width, marginSize_.height}, string_);
    std::vector<uint8_t> pixels = image.premultipliedRGBA();
    texSize_ = {static_cast<double>(width), static_cast<double>(height)};

    platform::gl::OffscreenContext* current = platform::gl::OffscreenContext::current();
    if (!current) {
        // Drawn every frame, a text without a context would fill the log: once per text.
        if (!toldNoContext_)
            platform::logText("StringTexture -genTexture: Failure to get current OpenGL context\n");
        toldNoContext_ = true;
        return;
    }
    context_ = current->id();
    glGenTextures(1, &texName_);
    glBindTexture(GL_TEXTURE_RECTANGLE, texName_);
    // The rows are tightly packed; the caller's unpack settings come back afterwards.
    GLint rowLength = 0, skipRows = 0, skipPixels = 0, alignment = 4;
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void StringTexture::drawAtPoint(platform::Point point) {
    if (texName_ == 0) genTexture();
    if (texName_ != 0) drawWithBounds({point, texSize_});
}

void StringTexture::drawWithBounds(platform::Rect bounds) {
    if (texName_ == 0) genTexture();
    if (texName_ == 0) return;
    const GLfloat x = static_cast<GLfloat>(bounds.origin.x), y = static_cast<GLfloat>(bounds.origin.y);
    const GLfloat w = static_cast<GLfloat>(bounds.size.width), h = static_cast<GLfloat>(bounds.size.height);
    const GLfloat s = static_cast<GLfloat>(texSize_.width), t = static_cast<GLfloat>(texSize_.height);
    glBindTexture(GL_TEXTURE_RECTANGLE, texName_);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(0, t);
    glVertex2f(x, y + h);
    glTexCoord2f(s, t);
    glVertex2f(x + w, y + h);
    glTexCoord2f(s, 0);
    glVertex2f(x + w, y);
    glEnd();
}

void StringTexture::deleteTexture() {
    if (texName_ == 0 || context_ == 0) return;
    // A context that is gone took its textures with it.
    if (auto* maker = platform::gl::OffscreenContext::withId(context_)) maker->deleteTexture(texName_);
    texName_ = 0;
    context_ = 0;
}

void StringTexture::textureFromImage(const platform::ImageRGBA& image, unsigned* name) {
    if (!name) return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (*name == 0) glGenTextures(1, name);
    glBindTexture(GL_TEXTURE_RECTANGLE, *name);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    if (image.empty()) return;
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
}
