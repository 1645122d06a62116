#pragma once
// Points, sizes, rectangles and colours in the window system's coordinates: the origin
// is the bottom-left corner and y grows upwards, in windows, views and on the screen.
#include <algorithm>

namespace platform {

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // Half-open: the bottom and left edges belong to the rectangle, the top and right do not.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect NSMakeRect(double x, double y, double w, double h) { return Rect{{x, y}, {w, h}}; }
inline Point NSMakePoint(double x, double y) { return Point{x, y}; }
inline Size NSMakeSize(double w, double h) { return Size{w, h}; }
inline bool NSPointInRect(Point p, const Rect& r) { return r.contains(p); }

// Components 0..1.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color windowBackground() { return {0.93, 0.93, 0.93, 1}; }
    static Color lightGray() { return {2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1}; }
    // The system's colours of resize knobs and of the dark shadow under them.
    static Color knob() { return {0.45, 0.45, 0.45, 1}; }
    static Color controlDarkShadow() { return {0, 0, 0, 1}; }
};

}  // namespace platform
