#pragma once
// The background colours of the four EEG analysis views as the display-colour group reads
// and writes them: one component at a time, and a colour taken only when the fourth call of
// a block (alpha, blue, green, red) carries red. Each view plugs its own channel in when it
// comes into being; until then a stand-in keeps the four values, so a document saves what it
// read. Main thread only.
#include <functional>

enum class ColorView : int { Spectrum2D = 0, Spectrum3D = 1, Bargraph = 2, Rawwave = 3 };
inline constexpr int kColorViews = 4;

struct FourCallColor {
    std::function<float(int component)> get;              // 0 red, 1 green, 2 blue, 3 alpha
    std::function<void(int component, float value)> set;  // one call of a block
    std::function<void()> restart;                        // the next call starts a block
};

FourCallColor& fourCallColor(ColorView view);
void setFourCallColor(ColorView view, FourCallColor channel);
// Every view back to its stand-in (tests).
void resetFourCallColors();
