#include "desktop/brainstate/box_scripts.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/script/applescript.h"

namespace {

struct BoxFrame {
    int x, y, width, height;
};

// In single precision throughout, as the canvas scale was always applied; every
// conversion truncates toward zero.
BoxFrame frameOf(float lowAmplitude, float highAmplitude, float lowFrequency, float highFrequency) {
    auto floor = [](float v) { return v < 0.0001f ? 0.00001f : v; };
    lowAmplitude = floor(lowAmplitude);
    highAmplitude = floor(highAmplitude);
    lowFrequency = floor(lowFrequency);
    highFrequency = floor(highFrequency);
    constexpr float kf = 0.072463766f;  // 1 / 13.8
    constexpr float ka = 0.090090089f;  // 1 / 11.1
    BoxFrame f{};
    f.x = static_cast<int>(lowFrequency / kf + 36.0f);
    f.y = static_cast<int>(highAmplitude / -ka + 300.0f);
    f.width = static_cast<int>(highFrequency / kf - static_cast<float>(f.x) + 36.0f);
    f.height = static_cast<int>(-(lowAmplitude / ka - 300.0f + static_cast<float>(f.y)));
    f.width = std::max(f.width, 1);
    f.height = std::max(f.height, 1);
    return f;
}

// The four number fields, each right-aligned in four characters; a wider number (a box
// far above the canvas, "-1920") is written whole, never cut.
std::string fields(const BoxFrame& f) {
    char text[160];
    std::snprintf(text, sizeof text, "x position:%4d, y position:%4d, width:%4d, height:%4d", f.x, f.y,
                  f.width, f.height);
    return text;
}

struct Fill {
    int red, green, blue;
};
constexpr Fill kFills[] = {
    {65535, 65535, 400}, {65535, 0, 50400},   {65535, 2909, 400},  {65535, 15535, 400}, {65535, 25535, 400},
    {65535, 35535, 400}, {65535, 45535, 400}, {65535, 55535, 400}, {65535, 65535, 400},
};

}  // namespace

std::string setBSrectangleScript(int box, float lowAmplitude, float highAmplitude, float lowFrequency,
                                 float highFrequency) {
    return platform::tellSelf("set the properties of box " + std::to_string(box) + " of front document to {" +
                              fields(frameOf(lowAmplitude, highAmplitude, lowFrequency, highFrequency)) + "}");
}

std::string drawBSrectangleScript(unsigned colour, float lowAmplitude, float highAmplitude,
                                  float lowFrequency, float highFrequency) {
    const Fill& fill = kFills[std::min<size_t>(colour, std::size(kFills) - 1)];
    char text[64];
    std::snprintf(text, sizeof text, "{%5d, %5d, %5d}", fill.red, fill.green, fill.blue);
    return platform::tellSelf(std::string("make new box at end of front document with properties {fill color:") +
                              text + "," + fields(frameOf(lowAmplitude, highAmplitude, lowFrequency, highFrequency)) +
                              "}");
}

void setBSrectangle(int box, float lowAmplitude, float highAmplitude, float lowFrequency,
                    float highFrequency) {
    SimpleRunAppleScript(
        setBSrectangleScript(box, lowAmplitude, highAmplitude, lowFrequency, highFrequency).c_str());
}

void drawBSrectangle(unsigned colour, float lowAmplitude, float highAmplitude, float lowFrequency,
                     float highFrequency) {
    SimpleRunAppleScript(
        drawBSrectangleScript(colour, lowAmplitude, highAmplitude, lowFrequency, highFrequency).c_str());
}
