#pragma once
// Xelo4Image: a picture on a brain note, scaled to its bounds and mirrored as flipped. It
// keeps the picture as drawn (scaled and mirrored) until the picture, the size or a flip
// changes, so a redraw only composites. Main thread only.
#include <memory>
#include <string>

#include "desktop/editor/Xelo4Graphic.h"
#include "desktop/editor/stored_values.h"

inline constexpr const char* Xelo4ImageContentsKey = "Image";
inline constexpr const char* Xelo4FlippedHorizontallyKey = "FlippedHorizontally";
inline constexpr const char* Xelo4FlippedVerticallyKey = "FlippedVertically";

class Xelo4Image : public Xelo4Graphic {
  public:
    const char* className() const override { return "Xelo4Image"; }

    const PicturePtr& image() const { return image_; }
    void setImage(const PicturePtr& picture);
    bool flippedHorizontally() const { return flippedHorizontally_; }
    bool flippedVertically() const { return flippedVertically_; }
    void setFlippedHorizontally(bool flag) { setFlag(&Xelo4Image::flippedHorizontally_, flag); }
    void setFlippedVertically(bool flag) { setFlag(&Xelo4Image::flippedVertically_, flag); }
    void flipHorizontally() override { setFlippedHorizontally(!flippedHorizontally_); }
    void flipVertically() override { setFlippedVertically(!flippedVertically_); }

    // A new size drops the picture as drawn.
    void setBounds(const GraphicRect& bounds) override;
    bool drawsStroke() const override { return false; }
    bool canDrawStroke() const override { return false; }

    // The picture as drawn: the picture itself at its own size without flips, else a copy
    // of the bounds' size; none when the bounds are empty or there is no picture.
    std::shared_ptr<const platform::DrawableImage> transformedImage() const;
    void drawInView(platform::Canvas2D& canvas, const GraphicCanvas* view, bool selected) override;
    // The picture's size (10 x 10 without one), no flips.
    void makeNaturalSize() override;

    // Loads a picture file ("~" is the home folder); a file that is no picture changes
    // nothing. The file name is not remembered: imageFile is always "".
    void setImageFile(const std::string& path);
    std::string imageFile() const { return {}; }

    platform::PlistValue propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const platform::PlistValue& dictionary) override;

  protected:
    std::shared_ptr<Xelo4Graphic> newInstance() const override { return std::make_shared<Xelo4Image>(); }
    void takeCopiedState(const Xelo4Graphic& original) override;

    // A flip draws the picture anew.
    void flagChanged() override { clearCachedImage(); }

  private:
    void clearCachedImage() { cachedImage_.reset(); }

    PicturePtr image_;
    mutable std::shared_ptr<const platform::DrawableImage> cachedImage_;
    bool flippedHorizontally_ = false;
    bool flippedVertically_ = false;
    // Picture bytes of a brain note written elsewhere, written back until the picture changes.
    platform::Data keptImage_;
};
