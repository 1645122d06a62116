#include "desktop/editor/stored_values.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"

namespace {

class Writer {
  public:
    // Made whole at once: inserting into the empty vector makes GCC warn of an overflow
    // that cannot happen (under the thread sanitizer).
    explicit Writer(const char (&tag)[5])
        : bytes_{static_cast<uint8_t>(tag[0]), static_cast<uint8_t>(tag[1]), static_cast<uint8_t>(tag[2]),
                 static_cast<uint8_t>(tag[3]), kStoredFormVersion} {}
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v) { unsigned_(v, 2); }
    void u32(uint32_t v) { unsigned_(v, 4); }
    void f64(double v) { unsigned_(std::bit_cast<uint64_t>(v), 8); }
    void text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    platform::Data take() { return platform::Data(std::move(bytes_)); }

  private:
    void unsigned_(uint64_t v, int n) {
        for (int k = n - 1; k >= 0; --k) bytes_.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }
    std::vector<uint8_t> bytes_;
};

// Reads a form back; every read past the end, and a wrong tag or version, fails the whole.
class Reader {
  public:
    Reader(const platform::Data& data, const char (&tag)[5]) : data_(data) {
        ok_ = data.length() >= 5 && std::memcmp(data.bytes(), tag, 4) == 0 &&
              data.bytes()[4] == kStoredFormVersion;
        at_ = 5;
    }
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == data_.length(); }
    uint8_t u8() { return static_cast<uint8_t>(unsigned_(1)); }
    uint16_t u16() { return static_cast<uint16_t>(unsigned_(2)); }
    uint32_t u32() { return static_cast<uint32_t>(unsigned_(4)); }
    double f64() { return std::bit_cast<double>(unsigned_(8)); }
    std::string text(size_t n) {
        if (!take(n)) return {};
        return std::string(reinterpret_cast<const char*>(data_.bytes()) + at_ - n, n);
    }

  private:
    bool take(size_t n) {
        if (!ok_ || data_.length() - at_ < n) return ok_ = false;
        at_ += n;
        return true;
    }
    uint64_t unsigned_(int n) {
        if (!take(static_cast<size_t>(n))) return 0;
        uint64_t v = 0;
        for (int k = 0; k < n; ++k)
            v = (v << 8) | data_.bytes()[at_ - static_cast<size_t>(n) + static_cast<size_t>(k)];
        return v;
    }
    const platform::Data& data_;
    size_t at_ = 0;
    bool ok_ = false;
};

void writeColor(Writer& w, const platform::Color& c) {
    w.f64(c.red);
    w.f64(c.green);
    w.f64(c.blue);
    w.f64(c.alpha);
}

std::optional<platform::Color> readColor(Reader& r) {
    platform::Color c{r.f64(), r.f64(), r.f64(), r.f64()};
    for (double v : {c.red, c.green, c.blue, c.alpha})
        if (!std::isfinite(v)) return std::nullopt;
    return c;
}

bool validUTF8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        if (n == 2 && c < 0xC2) return false;  // overlong
        i += n;
    }
    return true;
}

bool characterBoundary(const std::string& s, size_t at) {
    return at >= s.size() || (static_cast<unsigned char>(s[at]) >> 6) != 0x2;
}

}  // namespace

platform::Data encodeColor(const platform::Color& color) {
    Writer w(kStoredColorTag);
    writeColor(w, color);
    return w.take();
}

std::optional<platform::Color> decodeColor(const platform::Data& data) {
    Reader r(data, kStoredColorTag);
    auto c = readColor(r);
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return c;
}

const platform::DrawableImage& Picture::drawable() const {
    if (!drawable_) drawable_ = std::make_unique<platform::DrawableImage>(pixels);
    return *drawable_;
}

PicturePtr decodePicture(const platform::Data& data) {
    auto pixels = platform::decodeImage(data.span());
    if (!pixels || pixels->empty()) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->pixels = std::move(*pixels);
    picture->stored = data;
    return picture;
}

PicturePtr pictureFromPixels(platform::ImageRGBA pixels) {
    auto png = platform::encodePNG(pixels);
    if (!png) return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->pixels = std::move(pixels);
    picture->stored = std::move(*png);
    return picture;
}

platform::Data encodeStyledText(const platform::AttributedString& text) {
    Writer w(kStoredTextTag);
    w.u32(static_cast<uint32_t>(text.length()));
    w.text(text.string());
    w.u32(static_cast<uint32_t>(text.runs().size()));
    for (const auto& run : text.runs()) {
        w.u32(static_cast<uint32_t>(run.length));
        w.u16(static_cast<uint16_t>(run.attributes.fontName.size()));
        w.text(run.attributes.fontName);
        w.f64(run.attributes.fontSize);
        w.u8(run.attributes.foreground ? 1 : 0);
        if (run.attributes.foreground) writeColor(w, *run.attributes.foreground);
    }
    return w.take();
}

std::optional<platform::AttributedString> decodeStyledText(const platform::Data& data) {
    Reader r(data, kStoredTextTag);
    std::string text = r.text(r.u32());
    if (!r.ok() || !validUTF8(text)) return std::nullopt;
    uint32_t runs = r.u32();
    platform::AttributedString out;
    size_t at = 0;
    for (uint32_t k = 0; k < runs && r.ok(); ++k) {
        uint32_t length = r.u32();
        platform::TextAttributes attributes;
        attributes.fontName = r.text(r.u16());
        attributes.fontSize = r.f64();
        uint8_t hasColor = r.u8();
        if (hasColor > 1 || !std::isfinite(attributes.fontSize) || !validUTF8(attributes.fontName))
            return std::nullopt;
        if (hasColor == 1) {
            attributes.foreground = readColor(r);
            if (!attributes.foreground) return std::nullopt;
        }
        if (length > text.size() - at || !characterBoundary(text, at + length)) return std::nullopt;
        out.append(text.substr(at, length), std::move(attributes));
        at += length;
    }
    if (!r.ok() || !r.atEnd() || at != text.size()) return std::nullopt;
    return out;
}
