#pragma once
// The OpenGL capability report: whether the recorded description of every display and
// its accelerated renderer still matches the system, and one text panel per display
// drawn in the top-right corner of a GL view. Main thread, with the view's context current.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "desktop/display-kit/string_texture.h"
#include "platform/gl/displays.h"

constexpr int kOpenGLFeatureCount = 88;

struct OpenGLCapsRecord {
    uint32_t displayID = 0;
    uint32_t displayMask = 0;
    int32_t width = 0, height = 0;
    int32_t originX = 0, originY = 0;
    int16_t depth = 0;
    int16_t refresh = 0;
    int32_t vram = 0;        // bytes
    int32_t textureRAM = 0;  // bytes free
    int32_t rendererID = 0;
    int32_t textureUnits = 0;
    int32_t maxTextureSize = 0;
    int32_t max3DTextureSize = 0;
    int32_t maxCubeMapTextureSize = 0;
    int32_t maxRectTextureSize = 0;
    uint8_t featureFlags[kOpenGLFeatureCount] = {};  // non-zero: the feature of that row
};

// The feature rows' labels, in the order the panels list them.
extern const char* const kOpenGLFeatureLabels[kOpenGLFeatureCount];

// One panel per record of the last initCapsTexture; null before the first.
extern std::unique_ptr<std::vector<std::unique_ptr<StringTexture>>> capsTextures;

// 1 when the records no longer match the active displays (or cannot be compared), else 0.
int HaveOpenGLCapsChanged(const OpenGLCapsRecord* records, uint32_t count);
// The collector's entry point; it fills nothing.
void CheckOpenGLCaps();
// A number of a mode dictionary; -1 when absent or (for the whole number) not exact.
int32_t _getDictLong(const platform::gl::ModeDictionary& dictionary, std::string_view key);
double _getDictDouble(const platform::gl::ModeDictionary& dictionary, std::string_view key);

void initCapsTexture(const OpenGLCapsRecord* records, uint32_t count);
// The panel of the first record of that renderer, its top-right corner 10 units from the
// top and right of a view `width` wide (y downward).
void drawCaps(const OpenGLCapsRecord* records, uint32_t count, int32_t rendererID, float width);
