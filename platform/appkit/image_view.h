#pragma once
// A view showing an image, scaled to fit its bounds with its proportions kept and centred
// on a plain background. The GUI draws the rendered image. Main thread only.
#include <optional>

#include "platform/appkit/image.h"
#include "platform/appkit/view.h"

namespace platform {

class ImageView : public Control {
  public:
    explicit ImageView(Rect frame = {}) : Control(frame) {}
    ViewKind kind() const override { return ViewKind::Custom; }

    const std::optional<ImageRGBA>& image() const { return image_; }
    void setImage(std::optional<ImageRGBA> image) {
        image_ = std::move(image);
        setNeedsDisplay();
    }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }

    bool drawsContent() const override { return true; }
    bool renderContent(ImageRGBA& out) override;

  private:
    std::optional<ImageRGBA> image_;
    Color background_ = Color::windowBackground();
};

}  // namespace platform
