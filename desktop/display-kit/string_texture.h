#pragma once
// Styled text held as an 8-bit RGBA rectangle texture and drawn as a screen-aligned
// quad. The text is laid out into an image (a filled box, a one-unit frame and the text;
// colours with alpha 0 are not drawn), uploaded by the first draw after any change, and
// deleted in the OpenGL context that made it. Main thread, with an offscreen context of
// platform::gl current for making and drawing.
#include <cstdint>
#include <string>

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/quartz/attributed_string.h"

class StringTexture {
  public:
    StringTexture(platform::AttributedString string, platform::Color textColor, platform::Color boxColor,
                  platform::Color borderColor);
    StringTexture(std::string string, platform::TextAttributes attributes, platform::Color textColor,
                  platform::Color boxColor, platform::Color borderColor);
    // White text alone (box and frame white with alpha 0).
    explicit StringTexture(platform::AttributedString string);
    StringTexture(std::string string, platform::TextAttributes attributes);
    ~StringTexture();
    StringTexture(const StringTexture&) = delete;
    StringTexture& operator=(const StringTexture&) = delete;

    unsigned texName() const { return texName_; }
    // The captured bitmap's size: the texture's width and height in texels.
    platform::Size texSize() const { return texSize_; }
    platform::Color textColor() const { return textColor_; }
    platform::Color boxColor() const { return boxColor_; }
    platform::Color borderColor() const { return borderColor_; }
    platform::Size marginSize() const { return marginSize_; }
    bool staticFrame() const { return staticFrame_; }
    // Computed from the text when a dynamic frame has none yet.
    platform::Size frameSize();
    const platform::AttributedString& string() const { return string_; }
    // The offscreen context that made the texture (its number), 0 without a texture.
    uint64_t cgl_ctx() const { return context_; }

    // Every setter drops the texture; the next draw makes it again.
    void setString(platform::AttributedString string);
    void setString(std::string string, platform::TextAttributes attributes);
    void setTextColor(platform::Color color);
    void setBoxColor(platform::Color color);
    void setBorderColor(platform::Color color);
    void setMargins(platform::Size margins);
    void useStaticFrame(platform::Size frame);
    // Only a static frame becomes dynamic; on a dynamic frame nothing happens.
    void useDynamicFrame();

    // Renders the text and uploads it into the current context; without one, logs and
    // leaves no texture.
    void genTexture();
    // One texel per unit, the top-left corner of the box at the point (under a projection
    // with y downward).
    void drawAtPoint(platform::Point point);
    void drawWithBounds(platform::Rect bounds);
    void deleteTexture();

    // Uploads an image as a rectangle texture under *name (a new name when it is 0),
    // leaving the unpack row length and alignment set for its rows.
    static void textureFromImage(const platform::ImageRGBA& image, unsigned* name);

  private:
    platform::AttributedString string_;
    platform::Color textColor_, boxColor_, borderColor_;
    uint64_t context_ = 0;
    unsigned texName_ = 0;
    bool toldNoContext_ = false;
    platform::Size texSize_{0, 0};
    bool staticFrame_ = false;
    platform::Size marginSize_{4.0, 2.0};
    platform::Size frameSize_{0, 0};
};
