#pragma once
// Reading back what the program's GUI script printed (its "windows", "geometry" and "print"
// lines) and comparing the screenshots it took, for the screen tests.
#include <optional>
#include <string>

#include "platform/appkit/image.h"

// The start of a script that shows the sound monitor and starts it: the launch windows that
// float over the menus' popups closed first.
inline constexpr const char* kStartSoundMonitor =
    "frames 10\n"
    "close \"Control Panel\"\n"
    "close \"Device\"\n"
    "close \"Rawwave Window\"\n"
    "frames 4\n"
    "menu \"Window\" \"Sound Windows\" \"Sound Monitor\"\n"
    "frames 10\n"
    "click \"RerizEreri Monitor Control\" start\n";

// Whether a "windows" listing in `output` names a window titled exactly `title`.
bool listsWindow(const std::string& output, const std::string& title);

// A window's frame as a "geometry" line gives it: top left corner and size.
struct WindowFrame {
    int x, y, width, height;
};
// The first whole "GUI: frame TITLE X Y W H" line for `title` (none when there is none).
std::optional<WindowFrame> frameOf(const std::string& output, const std::string& title);

// The number a "print" line "GUI: WINDOW/ITEM = N" shows for `item` ("WINDOW/ITEM"; none when
// it was not printed).
std::optional<double> printedNumber(const std::string& output, const std::string& item);

// How many pixels differ between two screenshots in the area from (left, top) up to, not
// including, (right, bottom), clipped to the images, looking at every other row and column.
int changedPixels(const platform::ImageRGBA& a, const platform::ImageRGBA& b, int left, int top, int right,
                  int bottom);
