#pragma once
// The background colours of the four EEG analysis views and the two sound graph views as the
// display-colour groups read and write them: one component at a time, and a colour taken
// only when the fourth call of a block (alpha, blue, green, red) carries red. The sound views
// keep one background per window number 0..11 (the setup); the EEG views one (setup 0).
// Each view plugs its own channel in when it comes into being; until then a stand-in keeps
// the values, so a document saves what it read. Main thread only.
#include <functional>

enum class ColorView : int {
    Spectrum2D = 0,
    Spectrum3D = 1,
    Bargraph = 2,
    Rawwave = 3,
    SoundBargraph = 4,
    SoundRawwave = 5,
};
inline constexpr int kColorViews = 6;
inline constexpr int kColorSetups = 12;  // the sound views' window numbers 0..11

struct FourCallColor {
    std::function<float(int component)> get;              // 0 red, 1 green, 2 blue, 3 alpha
    std::function<void(int component, float value)> set;  // one call of a block
    std::function<void()> restart;                        // the next call starts a block
    // The same for one setup 0..11 (get and set are setup 0).
    std::function<float(int component, int setup)> getAt;
    std::function<void(int component, float value, int setup)> setAt;
};

FourCallColor& fourCallColor(ColorView view);
void setFourCallColor(ColorView view, FourCallColor channel);
// Every view back to its stand-in (tests).
void resetFourCallColors();
