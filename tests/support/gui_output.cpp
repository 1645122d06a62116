#include "tests/support/gui_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool listsWindow(const std::string& output, const std::string& title) {
    return output.find("GUI: window " + title + "\n") != std::string::npos;
}

std::optional<WindowFrame> frameOf(const std::string& output, const std::string& title) {
    const std::string key = "GUI: frame " + title + " ";
    for (size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1)) {
        WindowFrame f{};
        if (std::sscanf(output.c_str() + at + key.size(), "%d %d %d %d", &f.x, &f.y, &f.width, &f.height) ==
            4)
            return f;
    }
    return std::nullopt;
}

std::optional<double> printedNumber(const std::string& output, const std::string& item) {
    // Read without std::regex, whose inlined code makes GCC 12 warn.
    const std::string key = "GUI: " + item + " = ";
    const size_t at = output.find(key);
    if (at == std::string::npos) return std::nullopt;
    return std::strtod(output.c_str() + at + key.size(), nullptr);
}

int changedPixels(const platform::ImageRGBA& a, const platform::ImageRGBA& b, int left, int top, int right,
                  int bottom) {
    const int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
    int n = 0;
    for (int y = std::max(0, top); y < std::min(height, bottom); y += 2)
        for (int x = std::max(0, left); x < std::min(width, right); x += 2) n += a.at(x, y) != b.at(x, y);
    return n;
}
