#pragma once
// A window frame as the windows keep it: origin x, origin y, width and height in points.
struct WindowFrame {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};
