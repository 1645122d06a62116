#include "desktop/document/numbers.h"

#include <cstdio>

std::string decimalText(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

std::string realText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

int readInt(const std::string* text) { return text ? srtToLong(text->c_str()) : 0; }
float readFloat(const std::string* text) { return text ? srtToFloat(text->c_str()) : 0.0f; }
