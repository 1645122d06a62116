#pragma once
// Two-dimensional drawing as the Quartz views do it, on Cairo with Pango for text.
// The origin is the bottom-left corner and y grows upwards, or, in a flipped canvas (as
// flipped views draw), the top-left corner with y growing downwards; text and images read
// upright either way. One canvas belongs to one thread at a time.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/appkit/view.h"
#include "platform/foundation/data.h"
#include "platform/quartz/attributed_string.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class Origin { BottomLeft, TopLeft };

// An image in the drawing library's own form, converted once and drawn any number of
// times without conversion.
class DrawableImage {
  public:
    explicit DrawableImage(const ImageRGBA& image);
    ~DrawableImage();
    DrawableImage(const DrawableImage&) = delete;
    DrawableImage& operator=(const DrawableImage&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    // Its pixels as straight RGBA again.
    ImageRGBA pixels() const;

  private:
    friend class Canvas2D;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
};

class Canvas2D {
  public:
    // An image canvas, cleared to transparent.
    Canvas2D(int width, int height, Origin origin = Origin::BottomLeft);
    // A one-page PDF file of the given size in points; written when finished or destroyed.
    static std::unique_ptr<Canvas2D> pdf(const std::string& path, double width, double height);
    // A one-page PDF made in memory; finishPDF ends it and hands over its bytes.
    static std::unique_ptr<Canvas2D> pdfInMemory(double width, double height, Origin origin);
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isValid() const { return cr_ != nullptr; }
    bool isFlipped() const { return origin_ == Origin::TopLeft; }

    // Graphics state.
    void saveGState();
    void restoreGState();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void setFillColor(Color c);
    void setStrokeColor(Color c);
    Color fillColor() const { return fill_; }
    Color strokeColor() const { return stroke_; }
    void setRGBFillColor(double r, double g, double b, double a) { setFillColor({r, g, b, a}); }
    void setRGBStrokeColor(double r, double g, double b, double a) { setStrokeColor({r, g, b, a}); }
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setLineDash(double phase, const std::vector<double>& lengths);
    // Multiplies every later drawing's alpha.
    void setAlpha(double alpha);
    void setShouldAntialias(bool flag);

    // Paths.
    void beginPath();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void closePath();
    void addRect(Rect r);
    void addEllipseInRect(Rect r);
    // Angles in radians, counter-clockwise from the x axis unless clockwise.
    void addArc(double x, double y, double radius, double startAngle, double endAngle, bool clockwise);
    void addLines(const std::vector<Point>& points);
    // A rectangle with rounded corners: from the middle of the top edge, an arc at each
    // corner (top left, bottom left, bottom right, top right) of radius min(radius, half the
    // shorter side), closed. A radius of 0 or less adds the plain rectangle; an empty
    // rectangle adds nothing.
    void addRoundedRect(Rect r, double radius);
    void fillPath();
    // Fills the current path in the fill colour with a drop shadow beneath it: the path's
    // shape blurred by `blurRadius` (a Gaussian of standard deviation blurRadius / 2), in
    // `shadowColor`, moved by `offset` (in this canvas's coordinates, y up unless flipped).
    // The path is consumed, as fillPath consumes it.
    void fillPathWithShadow(Size offset, double blurRadius, Color shadowColor);
    void eoFillPath();
    void strokePath();
    void clip();

    void fillRect(Rect r);
    void strokeRect(Rect r);
    // Makes the rectangle transparent.
    void clearRect(Rect r);
    void fillEllipseInRect(Rect r);
    void strokeEllipseInRect(Rect r);
    void strokeLine(double x1, double y1, double x2, double y2);

    // Text in the fill colour. Mac family names map to the installed families
    // ("Helvetica" -> Sans, "Times" -> Serif, "Courier" -> Monospace); a "-Bold" suffix
    // selects bold. Sizes are in pixels.
    void selectFont(std::string_view family, double size);
    // Draws with the baseline's left end at (x, y).
    void showTextAtPoint(double x, double y, std::string_view utf8);
    Size textSize(std::string_view utf8);

    // Styled text with the bottom-left corner of its box at the point (the top-left one in
    // a flipped canvas); runs without a colour of their own take the fill colour.
    void drawAttributedString(Point origin, const AttributedString& text);
    // The natural size of styled text, not rounded.
    static Size attributedStringSize(const AttributedString& text);

    // The whole image scaled into the rectangle, upright.
    void drawImage(Rect r, const ImageRGBA& image);
    void drawImage(Rect r, const DrawableImage& image);

    // Image canvases: the pixels, and a PNG file of them.
    ImageRGBA image() const;
    // The pixels as premultiplied RGBA bytes, rows tightly packed, top row first.
    std::vector<uint8_t> premultipliedRGBA() const;
    bool writePNG(const std::string& path) const;
    // PDF canvases: ends the page and closes the file.
    void finish();
    // PDF canvases made in memory: ends the page and answers the document's bytes.
    Data finishPDF();

    cairo_t* cairo() const { return cr_; }

  private:
    Canvas2D() = default;
    void setUp();
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
    Origin origin_ = Origin::BottomLeft;
    std::unique_ptr<std::vector<uint8_t>> pdfBytes_;  // PDF canvases made in memory
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    double alpha_ = 1;
    std::string fontFamily_ = "Sans";
    bool fontBold_ = false;
    double fontSize_ = 12;
    std::vector<std::pair<Color, Color>> colorStack_;
};

bool writePNG(const ImageRGBA& image, const std::string& path);
// The image as a PNG file in memory (8-bit RGBA, straight alpha, so pixels read back
// exactly); none for an empty image.
std::optional<Data> encodePNG(const ImageRGBA& image);
// The whole image drawn, interpolated, over a new image of another size.
ImageRGBA scaleImage(const ImageRGBA& image, int width, int height);
std::optional<ImageRGBA> readPNG(const std::string& path);

// A view that draws with a Canvas2D. Main thread only.
class QuartzView : public View {
  public:
    explicit QuartzView(Rect frame = {}) : View(frame) {}
    ViewKind kind() const override { return ViewKind::Custom; }
    bool drawsContent() const override { return true; }
    // Draws the view; the canvas has the view's bounds, origin bottom left (top left when
    // the view is flipped).
    virtual void drawRect(Canvas2D& canvas, Rect dirty) = 0;
    bool renderContent(ImageRGBA& out) override;
};

}  // namespace platform
