#pragma once
// The stored forms of the values a graphic dictionary holds as data. Brain notes written
// elsewhere may hold forms we cannot read; a graphic keeps such bytes and writes them back
// unchanged until its value is edited. Any thread.
//
//   value        keys                      form (all numbers big-endian)
//   -----------  ------------------------  ------------------------------------------------
//   colour       FillColor, StrokeColor    "XCLR", version byte 1, then red, green, blue,
//                                          alpha as 64-bit IEEE floats (37 bytes)
//   picture      Image                     a PNG file; PNG, JPEG and TIFF files are read,
//                                          and a picture read is written back byte for byte
//   styled text  Text                      "XTXT", version byte 1, text length (u32), the
//                                          UTF-8 text, run count (u32), then per run, in
//                                          order and together covering the text: length
//                                          (u32), font-name length (u16), font name, size
//                                          (64-bit float), colour flag (u8: 1 = a colour
//                                          follows), [red, green, blue, alpha (64-bit floats)]
#include <memory>
#include <optional>

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/foundation/data.h"
#include "platform/quartz/attributed_string.h"
#include "platform/quartz/canvas2d.h"

inline constexpr char kStoredColorTag[] = "XCLR";
inline constexpr char kStoredTextTag[] = "XTXT";
inline constexpr uint8_t kStoredFormVersion = 1;

platform::Data encodeColor(const platform::Color& color);
std::optional<platform::Color> decodeColor(const platform::Data& data);

// A picture as loaded: its pixels and the file bytes it is stored as. Main thread only.
struct Picture {
    platform::ImageRGBA pixels;
    platform::Data stored;
    double width() const { return pixels.width; }
    double height() const { return pixels.height; }
    // The pixels ready to draw, converted on first use.
    const platform::DrawableImage& drawable() const;

  private:
    mutable std::unique_ptr<platform::DrawableImage> drawable_;
};
using PicturePtr = std::shared_ptr<const Picture>;
// A picture from the bytes of an image file (kept as they are); none when no picture.
PicturePtr decodePicture(const platform::Data& data);
// A picture from pixels, stored as PNG; none for an empty image.
PicturePtr pictureFromPixels(platform::ImageRGBA pixels);

platform::Data encodeStyledText(const platform::AttributedString& text);
// None when the bytes are no styled text of ours, the text is no UTF-8, or the runs do
// not cover it exactly.
std::optional<platform::AttributedString> decodeStyledText(const platform::Data& data);
