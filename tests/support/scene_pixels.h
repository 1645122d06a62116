#pragma once
// Pixel comparisons of the offscreen scene tests: how much two renders differ at a point
// and around it. Positions are (x, y) with the top row first.
#include <algorithm>
#include <cstdlib>

#include "platform/appkit/image.h"

namespace scenepixels {

struct Pixel {
    int x, y;
};

// Sum of the red, green and blue differences at p.
inline int difference(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Pixel p) {
    const auto pa = a.at(p.x, p.y), pb = b.at(p.x, p.y);
    return std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]);
}

// Pixels within (dx, dy) of p that differ by more than 30.
inline int changedAround(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Pixel p, int dx,
                         int dy) {
    int n = 0;
    for (int y = std::max(0, p.y - dy); y <= std::min(a.height - 1, p.y + dy); ++y)
        for (int x = std::max(0, p.x - dx); x <= std::min(a.width - 1, p.x + dx); ++x)
            n += difference(a, b, {x, y}) > 30;
    return n;
}

}  // namespace scenepixels
