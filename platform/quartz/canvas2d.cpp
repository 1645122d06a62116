#include "platform/quartz/canvas2d.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/quartz/image_filters.h"
#include "platform/quartz/pango_text.h"

namespace platform {

// Mac font names to the families fontconfig knows.
void mapFamily(std::string_view mac, std::string& family, bool& bold) {
    std::string name(mac);
    bold = false;
    if (auto dash = name.find('-'); dash != std::string::npos) {
        std::string style = name.substr(dash + 1);
        bold = style.find("Bold") != std::string::npos;
        name = name.substr(0, dash);
    }
    static const std::pair<const char*, const char*> table[] = {
        {"Helvetica", "Sans"},
        {"Arial", "Sans"},
        {"Lucida Grande", "Sans"},
        {"LucidaGrande", "Sans"},
        {"Geneva", "Sans"},
        {"Verdana", "Sans"},
        {"Times", "Serif"},
        {"Times New Roman", "Serif"},
        {"TimesNewRomanPSMT", "Serif"},
        {"Georgia", "Serif"},
        {"Courier", "Monospace"},
        {"Courier New", "Monospace"},
        {"Monaco", "Monospace"},
        {"Menlo", "Monospace"},
    };
    for (auto& [from, to] : table)
        if (name == from) {
            family = to;
            return;
        }
    family = name.empty() ? "Sans" : name;
}

namespace {

void setSource(cairo_t* cr, Color c, double alpha) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

}  // namespace

Canvas2D::Canvas2D(int width, int height, Origin origin)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), origin_(origin) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    setUp();
}

namespace {
cairo_status_t appendPDFBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::unique_ptr<Canvas2D> Canvas2D::pdfInMemory(double width, double height, Origin origin) {
    std::unique_ptr<Canvas2D> c(new Canvas2D());
    c->width_ = static_cast<int>(std::ceil(std::max(width, 0.0)));
    c->height_ = static_cast<int>(std::ceil(std::max(height, 0.0)));
    c->origin_ = origin;
    c->pdfBytes_ = std::make_unique<std::vector<uint8_t>>();
    c->surface_ = cairo_pdf_surface_create_for_stream(appendPDFBytes, c->pdfBytes_.get(),
                                                      std::max(width, 0.0), std::max(height, 0.0));
    c->setUp();
    return c;
}

std::unique_ptr<Canvas2D> Canvas2D::pdf(const std::string& path, double width, double height) {
    std::unique_ptr<Canvas2D> c(new Canvas2D());
    c->width_ = static_cast<int>(std::ceil(width));
    c->height_ = static_cast<int>(std::ceil(height));
    c->surface_ = cairo_pdf_surface_create(path.c_str(), width, height);
    c->setUp();
    return c;
}

void Canvas2D::setUp() {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    // Cairo's own space has its origin at the top left; the window system's has y up.
    if (origin_ == Origin::BottomLeft) {
        cairo_translate(cr_, 0, height_);
        cairo_scale(cr_, 1, -1);
    }
    cairo_set_line_width(cr_, 1);
}

Canvas2D::~Canvas2D() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
}

void Canvas2D::finish() {
    if (!cr_) return;
    cairo_show_page(cr_);
    cairo_surface_finish(surface_);
}

Data Canvas2D::finishPDF() {
    if (!pdfBytes_) return {};
    finish();
    Data bytes(std::move(*pdfBytes_));
    pdfBytes_->clear();
    return bytes;
}

void Canvas2D::saveGState() {
    if (!cr_) return;
    cairo_save(cr_);
    colorStack_.push_back({fill_, stroke_});
}

void Canvas2D::restoreGState() {
    if (!cr_ || colorStack_.empty()) return;
    cairo_restore(cr_);
    fill_ = colorStack_.back().first;
    stroke_ = colorStack_.back().second;
    colorStack_.pop_back();
}

void Canvas2D::translate(double dx, double dy) {
    if (cr_) cairo_translate(cr_, dx, dy);
}
void Canvas2D::scale(double sx, double sy) {
    if (cr_ && sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}
void Canvas2D::rotate(double radians) {
    if (cr_) cairo_rotate(cr_, radians);
}
void Canvas2D::setFillColor(Color c) { fill_ = c; }
void Canvas2D::setStrokeColor(Color c) { stroke_ = c; }
void Canvas2D::setLineWidth(double width) {
    if (cr_) cairo_set_line_width(cr_, std::max(width, 0.0));
}

void Canvas2D::setLineCap(LineCap cap) {
    if (!cr_) return;
    cairo_set_line_cap(cr_, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}

void Canvas2D::setLineJoin(LineJoin join) {
    if (!cr_) return;
    cairo_set_line_join(cr_, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}

void Canvas2D::setLineDash(double phase, const std::vector<double>& lengths) {
    if (cr_) cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void Canvas2D::setAlpha(double alpha) { alpha_ = std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0); }

void Canvas2D::setShouldAntialias(bool flag) {
    if (cr_) cairo_set_antialias(cr_, flag ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Canvas2D::beginPath() {
    if (cr_) cairo_new_path(cr_);
}
void Canvas2D::moveTo(double x, double y) {
    if (cr_) cairo_move_to(cr_, x, y);
}

void Canvas2D::lineTo(double x, double y) {
    if (!cr_) return;
    if (cairo_has_current_point(cr_))
        cairo_line_to(cr_, x, y);
    else
        cairo_move_to(cr_, x, y);
}

void Canvas2D::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    if (cr_) cairo_curve_to(cr_, c1x, c1y, c2x, c2y, x, y);
}

void Canvas2D::closePath() {
    if (cr_) cairo_close_path(cr_);
}
void Canvas2D::addRect(Rect r) {
    if (cr_) cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void Canvas2D::addEllipseInRect(Rect r) {
    if (!cr_ || r.size.width <= 0 || r.size.height <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    cairo_scale(cr_, r.size.width / 2, r.size.height / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Canvas2D::addArc(double x, double y, double radius, double a0, double a1, bool clockwise) {
    if (!cr_) return;
    // y is up here, so counter-clockwise in our space is cairo's positive direction.
    if (clockwise)
        cairo_arc_negative(cr_, x, y, radius, a0, a1);
    else
        cairo_arc(cr_, x, y, radius, a0, a1);
}

void Canvas2D::addRoundedRect(Rect r, double radius) {
    if (!cr_ || r.size.width <= 0 || r.size.height <= 0) return;
    if (!(radius > 0)) {
        addRect(r);
        return;
    }
    const double rr = std::min(radius, std::min(r.size.width, r.size.height) / 2);
    const double minX = r.origin.x, minY = r.origin.y;
    const double maxX = minX + r.size.width, maxY = minY + r.size.height;
    constexpr double kPi = std::numbers::pi;
    // Counter-clockwise in y-up space: top left, bottom left, bottom right, top right.
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, (minX + maxX) / 2, maxY);
    cairo_arc(cr_, minX + rr, maxY - rr, rr, kPi / 2, kPi);
    cairo_arc(cr_, minX + rr, minY + rr, rr, kPi, 3 * kPi / 2);
    cairo_arc(cr_, maxX - rr, minY + rr, rr, 3 * kPi / 2, 2 * kPi);
    cairo_arc(cr_, maxX - rr, maxY - rr, rr, 0, kPi / 2);
    cairo_close_path(cr_);
}

void Canvas2D::addLines(const std::vector<Point>& points) {
    if (!cr_ || points.empty()) return;
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
}

void Canvas2D::fillPath() {
    if (!cr_) return;
    setSource(cr_, fill_, alpha_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
}

void Canvas2D::fillPathWithShadow(Size offset, double blurRadius, Color shadowColor) {
    if (!cr_) return;
    cairo_path_t* path = cairo_copy_path(cr_);
    // The shape alone, in device pixels, blurred and laid down shifted before the fill.
    cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* sc = cairo_create(shape);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_set_matrix(sc, &m);
    cairo_append_path(sc, path);
    cairo_set_source_rgba(sc, 1, 1, 1, 1);
    cairo_fill(sc);
    cairo_destroy(sc);
    cairo_surface_flush(shape);
    ImageRGBA alpha(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(shape);
    const int stride = cairo_image_surface_get_stride(shape);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            uint32_t v;
            std::memcpy(&v, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
            uint8_t* o = alpha.row(y) + x * 4;
            o[0] = o[1] = o[2] = 255;
            o[3] = static_cast<uint8_t>(v >> 24);
        }
    cairo_surface_destroy(shape);
    ImageRGBA shadow = gaussianBlur(alpha, blurRadius);
    const double a = shadowColor.alpha * alpha_;
    for (size_t i = 0; i + 3 < shadow.pixels.size(); i += 4) {
        shadow.pixels[i] = static_cast<uint8_t>(std::lround(std::clamp(shadowColor.red, 0.0, 1.0) * 255));
        shadow.pixels[i + 1] = static_cast<uint8_t>(std::lround(std::clamp(shadowColor.green, 0.0, 1.0) * 255));
        shadow.pixels[i + 2] = static_cast<uint8_t>(std::lround(std::clamp(shadowColor.blue, 0.0, 1.0) * 255));
        shadow.pixels[i + 3] = static_cast<uint8_t>(std::lround(shadow.pixels[i + 3] * std::clamp(a, 0.0, 1.0)));
    }
    // The shadow image is in device pixels; the offset is in user space (y up unless flipped).
    double dx = offset.width, dy = offset.height;
    cairo_user_to_device_distance(cr_, &dx, &dy);
    {
        DrawableImage drawable(shadow);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_new_path(cr_);
        cairo_set_source_surface(cr_, drawable.surface_, dx, dy);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_path_destroy(path);
    fillPath();
}

void Canvas2D::eoFillPath() {
    if (!cr_) return;
    setSource(cr_, fill_, alpha_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Canvas2D::strokePath() {
    if (!cr_) return;
    setSource(cr_, stroke_, alpha_);
    cairo_stroke(cr_);
}

void Canvas2D::clip() {
    if (cr_) cairo_clip(cr_);
}

void Canvas2D::fillRect(Rect r) {
    beginPath();
    addRect(r);
    fillPath();
}
void Canvas2D::strokeRect(Rect r) {
    beginPath();
    addRect(r);
    strokePath();
}

void Canvas2D::clearRect(Rect r) {
    if (!cr_) return;
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Canvas2D::fillEllipseInRect(Rect r) {
    beginPath();
    addEllipseInRect(r);
    fillPath();
}
void Canvas2D::strokeEllipseInRect(Rect r) {
    beginPath();
    addEllipseInRect(r);
    strokePath();
}

void Canvas2D::strokeLine(double x1, double y1, double x2, double y2) {
    beginPath();
    moveTo(x1, y1);
    lineTo(x2, y2);
    strokePath();
}

void Canvas2D::selectFont(std::string_view family, double size) {
    mapFamily(family, fontFamily_, fontBold_);
    fontSize_ = size > 0 ? size : 12;
}

namespace {
PangoLayout* makeLayout(cairo_t* cr, const std::string& family, bool bold, double size,
                        std::string_view text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}
}  // namespace

void Canvas2D::showTextAtPoint(double x, double y, std::string_view utf8) {
    if (!cr_ || utf8.empty()) return;
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    if (!isFlipped()) cairo_scale(cr_, 1, -1);  // text reads upright
    PangoLayout* layout = makeLayout(cr_, fontFamily_, fontBold_, fontSize_, utf8);
    double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    cairo_move_to(cr_, 0, -baseline);
    setSource(cr_, fill_, alpha_);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    cairo_restore(cr_);
}

Size Canvas2D::textSize(std::string_view utf8) {
    if (!cr_) return {};
    PangoLayout* layout = makeLayout(cr_, fontFamily_, fontBold_, fontSize_, utf8);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return {static_cast<double>(w), static_cast<double>(h)};
}

// Every run its own font and, where it has one, its colour.
PangoAttrList* attributeListOf(const AttributedString& text) {
    PangoAttrList* list = pango_attr_list_new();
    for (const AttributedString::Run& run : text.runs()) {
        std::string family;
        bool bold = false;
        mapFamily(run.attributes.fontName, family, bold);
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, family.c_str());
        pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // Sizes from files are kept within what a font can be drawn at.
        double size = run.attributes.fontSize > 0 ? std::min(run.attributes.fontSize, 4096.0) : 12;
        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
        auto place = [&run](PangoAttribute* a) {
            a->start_index = static_cast<guint>(run.start);
            a->end_index = static_cast<guint>(run.start + run.length);
            return a;
        };
        pango_attr_list_insert(list, place(pango_attr_font_desc_new(desc)));
        pango_font_description_free(desc);
        if (const auto& c = run.attributes.foreground) {
            auto channel = [](double v) {
                return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
            };
            pango_attr_list_insert(
                list, place(pango_attr_foreground_new(channel(c->red), channel(c->green), channel(c->blue))));
            pango_attr_list_insert(list, place(pango_attr_foreground_alpha_new(channel(c->alpha))));
        }
    }
    return list;
}

namespace {
// A layout of styled text on a context.
PangoLayout* makeAttributedLayout(cairo_t* cr, const AttributedString& text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_text(layout, text.string().data(), static_cast<int>(text.length()));
    PangoAttrList* list = attributeListOf(text);
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    return layout;
}

Size logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {logical.width / static_cast<double>(PANGO_SCALE),
            logical.height / static_cast<double>(PANGO_SCALE)};
}
}  // namespace

void Canvas2D::drawAttributedString(Point origin, const AttributedString& text) {
    if (!cr_ || text.length() == 0) return;
    PangoLayout* layout = makeAttributedLayout(cr_, text);
    Size size = logicalSize(layout);
    cairo_save(cr_);
    // The layout's top-left corner, with the text reading upright.
    if (isFlipped()) {
        cairo_translate(cr_, origin.x, origin.y);
    } else {
        cairo_translate(cr_, origin.x, origin.y + size.height);
        cairo_scale(cr_, 1, -1);
    }
    cairo_move_to(cr_, 0, 0);
    setSource(cr_, fill_, alpha_);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
}

Size Canvas2D::attributedStringSize(const AttributedString& text) {
    if (text.length() == 0) return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    PangoLayout* layout = makeAttributedLayout(cr, text);
    Size size = logicalSize(layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return size;
}

namespace {
// Unpremultiplied RGBA rows to a premultiplied Cairo surface.
cairo_surface_t* surfaceFromImage(const ImageRGBA& image) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
        const uint8_t* in = &image.pixels[static_cast<size_t>(y * image.width * 4)];
        for (int x = 0; x < image.width; ++x, in += 4) {
            uint32_t a = in[3];
            uint32_t r = in[0] * a / 255, g = in[1] * a / 255, b = in[2] * a / 255;
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The w x h pixels of an image surface (premultiplied ARGB32, or RGB24 when `opaque`)
// as straight RGBA.
void imageFromSurface(cairo_surface_t* s, int w, int h, bool opaque, ImageRGBA& out) {
    out.resize(w, h);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint8_t* o = out.row(y);
        for (int x = 0; x < w; ++x, o += 4) {
            uint32_t p = in[x];
            uint32_t a = opaque ? 255 : p >> 24;
            uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            o[0] = static_cast<uint8_t>(r);
            o[1] = static_cast<uint8_t>(g);
            o[2] = static_cast<uint8_t>(b);
            o[3] = static_cast<uint8_t>(a);
        }
    }
}
}  // namespace

DrawableImage::DrawableImage(const ImageRGBA& image) {
    if (image.empty()) return;
    surface_ = surfaceFromImage(image);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    width_ = image.width;
    height_ = image.height;
}

DrawableImage::~DrawableImage() {
    if (surface_) cairo_surface_destroy(surface_);
}

ImageRGBA DrawableImage::pixels() const {
    ImageRGBA out;
    if (!surface_) return out;
    cairo_surface_flush(surface_);
    imageFromSurface(surface_, width_, height_, false, out);
    return out;
}

void Canvas2D::drawImage(Rect r, const ImageRGBA& image) {
    if (!cr_ || image.empty() || r.size.width <= 0 || r.size.height <= 0) return;
    DrawableImage drawable(image);
    drawImage(r, drawable);
}

void Canvas2D::drawImage(Rect r, const DrawableImage& image) {
    if (!cr_ || !image.surface_ || r.size.width <= 0 || r.size.height <= 0) return;
    cairo_surface_t* s = image.surface_;
    cairo_save(cr_);
    // Images are stored top row first; unless flipped, our space has y up.
    if (isFlipped()) {
        cairo_translate(cr_, r.origin.x, r.origin.y);
        cairo_scale(cr_, r.size.width / image.width_, r.size.height / image.height_);
    } else {
        cairo_translate(cr_, r.origin.x, r.origin.y + r.size.height);
        cairo_scale(cr_, r.size.width / image.width_, -r.size.height / image.height_);
    }
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_paint_with_alpha(cr_, alpha_);
    cairo_restore(cr_);
}

ImageRGBA Canvas2D::image() const {
    ImageRGBA out;
    if (!surface_ || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return out;
    cairo_surface_flush(surface_);
    imageFromSurface(surface_, width_, height_, false, out);
    return out;
}

std::vector<uint8_t> Canvas2D::premultipliedRGBA() const {
    std::vector<uint8_t> out;
    if (!surface_ || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return out;
    cairo_surface_flush(surface_);
    out.resize(static_cast<size_t>(width_) * height_ * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint8_t* o = out.data();
    for (int y = 0; y < height_; ++y) {
        auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x, o += 4) {
            uint32_t p = in[x];
            o[0] = static_cast<uint8_t>(p >> 16);
            o[1] = static_cast<uint8_t>(p >> 8);
            o[2] = static_cast<uint8_t>(p);
            o[3] = static_cast<uint8_t>(p >> 24);
        }
    }
    return out;
}

ImageRGBA scaleImage(const ImageRGBA& image, int width, int height) {
    ImageRGBA out;
    if (image.empty() || width <= 0 || height <= 0) return out;
    cairo_surface_t* src = surfaceFromImage(image);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(src) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_status(dst) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(dst);
        cairo_scale(cr, static_cast<double>(width) / image.width, static_cast<double>(height) / image.height);
        cairo_set_source_surface(cr, src, 0, 0);
        // Edges keep their own colour rather than fading into nothing.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(dst);
        imageFromSurface(dst, width, height, false, out);
    }
    cairo_surface_destroy(src);
    cairo_surface_destroy(dst);
    return out;
}

bool Canvas2D::writePNG(const std::string& path) const {
    if (!surface_ || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writePNG(const ImageRGBA& image, const std::string& path) {
    if (image.empty()) return false;
    cairo_surface_t* s = surfaceFromImage(image);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

std::optional<ImageRGBA> readPNG(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    ImageRGBA out;
    imageFromSurface(s, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                     cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24, out);
    cairo_surface_destroy(s);
    return out;
}

bool QuartzView::renderContent(ImageRGBA& out) {
    int w = static_cast<int>(std::lround(frame().size.width));
    int h = static_cast<int>(std::lround(frame().size.height));
    if (w <= 0 || h <= 0) return false;
    Canvas2D canvas(w, h, isFlipped() ? Origin::TopLeft : Origin::BottomLeft);
    if (!canvas.isValid()) return false;
    drawRect(canvas, bounds());
    out = canvas.image();
    setNeedsDisplay(false);
    return true;
}

}  // namespace platform
