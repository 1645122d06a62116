#include "flight-scene/glidewave/globals.h"

#include <array>
#include <cstddef>

float* A = nullptr;
int GridDim = glidewave::kGridDim;
float XYScale = glidewave::kXYScale;
float ScaleZ = glidewave::kScaleZ;
int Wxsize = 0, Wysize = 0;
int glidewaveTextureN = 0;

namespace {
std::array<bool, 9> buttons{};
}

int Xgetbutton(int button) {
    if (button < 0 || button >= static_cast<int>(buttons.size())) return 0;
    return buttons[static_cast<std::size_t>(button)] ? 1 : 0;
}

namespace glidewave {

void setButton(int button, bool down) {
    if (button >= 0 && button < static_cast<int>(buttons.size())) buttons[static_cast<std::size_t>(button)] = down;
}

void releaseButtons() { buttons.fill(false); }

}  // namespace glidewave
