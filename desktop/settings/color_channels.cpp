#include "desktop/settings/color_channels.h"

#include <array>
#include <memory>

namespace {

FourCallColor standIn() {
    auto components = std::make_shared<std::array<float, 4 * kColorSetups>>();
    auto inside = [](int i, int n) { return i >= 0 && i < 4 && n >= 0 && n < kColorSetups; };
    FourCallColor c;
    c.getAt = [components, inside](int i, int n) {
        return inside(i, n) ? (*components)[static_cast<size_t>(i * kColorSetups + n)] : 0.0f;
    };
    c.setAt = [components, inside](int i, float v, int n) {
        if (inside(i, n)) (*components)[static_cast<size_t>(i * kColorSetups + n)] = v;
    };
    c.get = [getAt = c.getAt](int i) { return getAt(i, 0); };
    c.set = [setAt = c.setAt](int i, float v) { setAt(i, v, 0); };
    c.restart = [] {};
    return c;
}

std::array<FourCallColor, kColorViews>& channels() {
    static std::array<FourCallColor, kColorViews> all = {standIn(), standIn(), standIn(),
                                                        standIn(), standIn(), standIn()};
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
