#include "desktop/editor/Xelo4Image.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"

void Xelo4Image::setImage(const PicturePtr& picture) {
    if (picture == image_) return;
    registerUndo<Xelo4Image>([old = image_, oldKept = keptImage_](Xelo4Image& g) {
        g.setImage(old);
        g.keptImage_ = oldKept;
    });
    image_ = picture;
    keptImage_ = {};
    clearCachedImage();
    didChange();
}

void Xelo4Image::setBounds(const GraphicRect& bounds) {
    const GraphicRect& current = storedBounds();
    if (bounds.width != current.width || bounds.height != current.height) clearCachedImage();
    Xelo4Graphic::setBounds(bounds);
}

std::shared_ptr<const platform::DrawableImage> Xelo4Image::transformedImage() const {
    if (cachedImage_ || !image_) return cachedImage_;
    const GraphicRect& b = storedBounds();
    if (b.width == image_->width() && b.height == image_->height() && !flippedHorizontally_ &&
        !flippedVertically_) {
        cachedImage_ = std::shared_ptr<const platform::DrawableImage>(image_, &image_->drawable());
        return cachedImage_;
    }
    if (b.isEmpty()) return nullptr;
    // Pictures beyond this many pixels a side are drawn at that size, scaled up.
    constexpr double kLargestSide = 8192;
    int w = static_cast<int>(std::ceil(std::fmin(b.width, kLargestSide)));
    int h = static_cast<int>(std::ceil(std::fmin(b.height, kLargestSide)));
    platform::Canvas2D canvas(w, h, platform::Origin::TopLeft);
    if (flippedHorizontally_ || flippedVertically_) {
        canvas.scale(flippedHorizontally_ ? -1 : 1, flippedVertically_ ? -1 : 1);
        canvas.translate(flippedHorizontally_ ? -w : 0, flippedVertically_ ? -h : 0);
    }
    canvas.drawImage(GraphicRect{0, 0, static_cast<double>(w), static_cast<double>(h)}, image_->drawable());
    cachedImage_ = std::make_shared<const platform::DrawableImage>(canvas.image());
    return cachedImage_;
}

void Xelo4Image::drawInView(platform::Canvas2D& canvas, const GraphicCanvas* view, bool selected) {
    const GraphicRect& b = storedBounds();
    if (drawsFill() && fillColor()) {
        canvas.setFillColor(*fillColor());
        canvas.fillRect(b);
    }
    if (auto picture = transformedImage())
        canvas.drawImage(GraphicRect{b.x, b.y, std::fmax(b.width, 0.0), std::fmax(b.height, 0.0)}, *picture);
    Xelo4Graphic::drawInView(canvas, view, selected);
}

void Xelo4Image::makeNaturalSize() {
    const GraphicRect& b = storedBounds();
    constexpr double kNoPictureSide = 10;
    double w = image_ ? image_->width() : kNoPictureSide, h = image_ ? image_->height() : kNoPictureSide;
    setBounds({b.x, b.y, w, h});
    setFlippedHorizontally(false);
    setFlippedVertically(false);
}

void Xelo4Image::setImageFile(const std::string& path) {
    std::string file = path;
    if (file == "~" || file.starts_with("~/")) file = platform::paths::homeFolder().string() + file.substr(1);
    std::ifstream in(std::filesystem::path(file).lexically_normal(), std::ios::binary);
    if (!in) return;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PicturePtr picture = decodePicture(platform::Data(std::move(bytes)));
    if (!picture) return;
    // Stored as PNG whatever the file was.
    auto info = platform::readImageInfo(picture->stored.span());
    if (!info || info->type != platform::kImageTypePNG) picture = pictureFromPixels(picture->pixels);
    if (picture) setImage(picture);
}

platform::PlistValue Xelo4Image::propertyListRepresentation() const {
    platform::PlistValue dictionary = Xelo4Graphic::propertyListRepresentation();
    auto& out = *dictionary.dictionary();
    putData(out, Xelo4ImageContentsKey, keptImage_, image_ ? std::optional(image_->stored) : std::nullopt);
    out.insert_or_assign(Xelo4FlippedHorizontallyKey, yesNo(flippedHorizontally_));
    out.insert_or_assign(Xelo4FlippedVerticallyKey, yesNo(flippedVertically_));
    return dictionary;
}

void Xelo4Image::loadPropertyListRepresentation(const platform::PlistValue& dictionary) {
    Xelo4Graphic::loadPropertyListRepresentation(dictionary);
    if (const platform::PlistValue* value = dictionary.find(Xelo4ImageContentsKey); value && value->data()) {
        if (PicturePtr picture = decodePicture(*value->data()))
            setImage(picture);
        else
            keptImage_ = *value->data();
    }
    if (auto flag = flagEntry(dictionary, Xelo4FlippedHorizontallyKey)) setFlippedHorizontally(*flag);
    if (auto flag = flagEntry(dictionary, Xelo4FlippedVerticallyKey)) setFlippedVertically(*flag);
    clearCachedImage();
}

void Xelo4Image::takeCopiedState(const Xelo4Graphic& original) {
    Xelo4Graphic::takeCopiedState(original);
    const auto& image = static_cast<const Xelo4Image&>(original);
    setImage(image.image_);
    keptImage_ = image.keptImage_;
    setFlippedHorizontally(image.flippedHorizontally_);
    setFlippedVertically(image.flippedVertically_);
}
