#pragma once
// ImGui's drawing, one top-level window's share of it, onto that window's OpenGL 2 context.
// Internal to platform/gui. Main thread only, with the window's context current.
#include <cstdint>
#include <set>
#include <vector>

#include "platform/appkit/geometry.h"

struct ImDrawList;

namespace platform::gui {

// Draws the lists, back to front, into a framebuffer of fbWidth × fbHeight pixels that shows
// `area` of the screen (points, top-left origin) at `scale` pixels a point.
void renderDrawLists(const std::vector<const ImDrawList*>& lists, const Rect& area, float scale, int fbWidth,
                     int fbHeight);
// A fingerprint of what the lists would draw there: the same lists over the same area give
// the same number, so an unchanged window need not be drawn again. `changedTextures` are
// pictures that changed since: a list drawing one of them never matches its last print.
uint64_t drawListsPrint(const std::vector<const ImDrawList*>& lists, const Rect& area,
                        const std::set<unsigned>& changedTextures, bool& drawsChangedTexture);

// The current ImGui context's font atlas as a texture of the current OpenGL context (shared
// by every window's context); its id is set in the atlas. Returns the texture.
unsigned uploadFontAtlas();
// A new linearly filtered texture of tightly packed RGBA pixels, bound; its name.
unsigned uploadRGBATexture(const void* pixels, int width, int height);
void deleteFontAtlas(unsigned texture);

}  // namespace platform::gui
