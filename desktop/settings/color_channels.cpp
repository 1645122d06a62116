#include "desktop/settings/color_channels.h"

#include <array>
#include <memory>

namespace {

FourCallColor standIn() {
    auto components = std::make_shared<std::array<float, 4>>();
    FourCallColor c;
    c.get = [components](int i) { return i >= 0 && i < 4 ? (*components)[static_cast<size_t>(i)] : 0.0f; };
    c.set = [components](int i, float v) {
        if (i >= 0 && i < 4) (*components)[static_cast<size_t>(i)] = v;
    };
    c.restart = [] {};
    return c;
}

std::array<FourCallColor, kColorViews>& channels() {
    static std::array<FourCallColor, kColorViews> all = {standIn(), standIn(), standIn(), standIn()};
    return all;
}

}  // namespace

FourCallColor& fourCallColor(ColorView view) { return channels()[static_cast<size_t>(view)]; }

void setFourCallColor(ColorView view, FourCallColor channel) {
    channels()[static_cast<size_t>(view)] = std::move(channel);
}

void resetFourCallColors() {
    for (auto& c : channels()) c = standIn();
}
