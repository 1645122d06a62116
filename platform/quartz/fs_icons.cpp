#include "platform/quartz/fs_icons.h"

#include <map>
#include <string>
#include <tuple>

#include "platform/quartz/canvas2d.h"

namespace platform {

namespace {

// Drawn on a 32-unit grid scaled to the size asked for.
void drawPage(Canvas2D& c) {
    c.setFillColor({1, 1, 1, 1});
    c.setStrokeColor({0.45, 0.45, 0.5, 1});
    c.setLineWidth(1.2);
    // The sheet with its top right corner folded: filled, then outlined.
    for (const bool fill : {true, false}) {
        c.beginPath();
        c.addLines({{7, 2}, {20, 2}, {26, 8}, {26, 30}, {7, 30}});
        c.closePath();
        fill ? c.fillPath() : c.strokePath();
    }
    c.beginPath();
    c.moveTo(20, 2);
    c.lineTo(20, 8);
    c.lineTo(26, 8);
    c.strokePath();
    c.setStrokeColor({0.7, 0.72, 0.8, 1});
    for (double y = 13; y < 28; y += 4) c.strokeLine(10, y, 23, y);
}

void drawFolder(Canvas2D& c) {
    const Color back{0.36, 0.6, 0.88, 1}, front{0.5, 0.72, 0.96, 1};
    c.setFillColor(back);
    c.beginPath();
    c.moveTo(2, 7);
    c.lineTo(12, 7);
    c.lineTo(15, 10);
    c.lineTo(30, 10);
    c.lineTo(30, 27);
    c.lineTo(2, 27);
    c.closePath();
    c.fillPath();
    c.setFillColor(front);
    c.fillRect({{2, 13}, {28, 15}});
    c.setStrokeColor({0.22, 0.42, 0.7, 1});
    c.setLineWidth(1);
    c.strokeRect({{2, 13}, {28, 15}});
}

void drawLinkArrow(Canvas2D& c) {
    // A white badge in the bottom-left corner with a curved black arrow.
    c.setFillColor({1, 1, 1, 1});
    c.fillRect({{1, 19}, {12, 12}});
    c.setStrokeColor({0, 0, 0, 1});
    c.setLineWidth(1);
    c.strokeRect({{1, 19}, {12, 12}});
    c.setLineWidth(2);
    c.beginPath();
    c.moveTo(4, 29);
    c.curveTo(4, 24, 6, 23, 10, 23);
    c.strokePath();
    c.setFillColor({0, 0, 0, 1});
    c.beginPath();
    c.moveTo(8, 20);
    c.lineTo(12, 23);
    c.lineTo(8, 26);
    c.closePath();
    c.fillPath();
}

std::shared_ptr<const ImageRGBA> draw(int size, void (*painter)(Canvas2D&),
                                      void (*over)(Canvas2D&) = nullptr) {
    Canvas2D c(size, size, Origin::TopLeft);
    if (!c.isValid()) return nullptr;
    c.scale(size / 32.0, size / 32.0);
    painter(c);
    if (over) over(c);
    return std::make_shared<const ImageRGBA>(c.image());
}

using Painter = void (*)(Canvas2D&);

}  // namespace

std::shared_ptr<const ImageRGBA> namedIconImage(std::string_view name, int size) {
    if (size < 1) return nullptr;
    static const std::map<std::string, Painter, std::less<>> painters = {
        {kFSIconDefault, drawPage}, {kFSIconFolder, drawFolder}, {kFSIconLinkArrow, drawLinkArrow}};
    auto p = painters.find(name);
    if (p == painters.end()) return nullptr;
    static std::map<std::pair<std::string, int>, std::shared_ptr<const ImageRGBA>> drawn;
    auto& image = drawn[{std::string(name), size}];
    if (!image) image = draw(size, p->second);
    return image;
}

std::shared_ptr<const ImageRGBA> fileIconImage(bool isDirectory, bool isLink, int size) {
    if (size < 1) return nullptr;
    if (!isLink) return namedIconImage(isDirectory ? kFSIconFolder : kFSIconDefault, size);
    static std::map<std::pair<bool, int>, std::shared_ptr<const ImageRGBA>> links;
    auto& image = links[{isDirectory, size}];
    if (!image) image = draw(size, isDirectory ? drawFolder : drawPage, drawLinkArrow);
    return image;
}

}  // namespace platform
