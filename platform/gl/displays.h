#pragma once
// The screens the window system shows and the OpenGL renderers that drive them, as a GL
// view asks whether its recorded capabilities still hold. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/geometry.h"

namespace platform::gl {

// A display mode's numbers by name ("BitsPerPixel", "RefreshRate").
using ModeDictionary = std::map<std::string, double, std::less<>>;

struct DisplayDescription {
    uint32_t displayID = 0;
    uint32_t displayMask = 0;  // one bit per display
    Rect bounds;               // global screen coordinates, origin top left
    ModeDictionary mode;
};

struct RendererDescription {
    int32_t rendererID = 0;
    bool accelerated = false;
    int32_t videoMemory = 0;  // bytes; 0 when the driver does not tell
};

using DisplaySource = std::function<std::optional<std::vector<DisplayDescription>>()>;
using RendererSource = std::function<std::optional<std::vector<RendererDescription>>(uint32_t displayMask)>;

// The active displays in the window system's order; none when the query fails. While no
// source is set (no screen) the list is empty.
std::optional<std::vector<DisplayDescription>> activeDisplays();
// The GUI backend sets its screens while it runs; an empty function takes them away.
void setDisplaySource(DisplaySource source);

// The display holding the middle of a rectangle in screen coordinates (the first display
// when none does, 0 without displays).
uint32_t displayContaining(const Rect& frame);

// The renderers for the displays of a mask: ours is the offscreen renderer. None when
// OpenGL is not available.
std::optional<std::vector<RendererDescription>> renderersForDisplayMask(uint32_t displayMask);
// Tests describe other renderers; an empty function restores ours.
void setRendererSource(RendererSource source);

}  // namespace platform::gl
