#include "desktop/display-kit/gl_caps.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

using platform::AttributedString;
using platform::Color;
using platform::TextAttributes;

const char* const kOpenGLFeatureLabels[kOpenGLFeatureCount] = {
    "Specular Vector (GL_APPLE_specular_vector)",
    "Transform Hint (GL_APPLE_transform_hint)",
    "Packed Pixels (GL_APPLE_packed_pixels or OpenGL 1.2+)",
    "Client Storage (GL_APPLE_client_storage)",
    "YCbCr Textures (GL_APPLE_ycbcr_422)",
    "Texture Range (AGP Texturing) (GL_APPLE_texture_range)",
    "Fence (GL_APPLE_fence)",
    "Vertex Array Range (GL_APPLE_vertex_array_range)",
    "Vertex Array Object (GL_APPLE_vertex_array_object)",
    "Element Array (GL_APPLE_element_array)",
    "Vertex Program Evaluators (GL_APPLE_vertex_program_evaluators)",
    "Floating Point Pixels (GL_APPLE_vertex_program_evaluators)",
    "Flush Renderer (GL_APPLE_flush_render)",
    "Pixel Buffers (GL_APPLE_pixel_buffer)",
    "Imaging Subset (GL_ARB_imaging)",
    "Transpose Matrix (GL_ARB_transpose_matrix or OpenGL 1.3+)",
    "Multitexture (GL_ARB_multitexture or OpenGL 1.3+)",
    "Texture Env Add (GL_ARB_texture_env_add, GL_EXT_texture_env_add or OpenGL 1.3+)",
    "Texture Env Combine (GL_ARB_texture_env_combine or OpenGL 1.3+)",
    "Texture Env Dot3 (GL_ARB_texture_env_dot3 or OpenGL 1.3+)",
    "Texture Env Crossbar (GL_ARB_texture_env_crossbar or OpenGL 1.4+)",
    "Texture Env Cube Map (GL_ARB_texture_cube_map or OpenGL 1.4+)",
    "Texture Compression (GL_ARB_texture_compression or OpenGL 1.3+)",
    "Multisample (Anti-aliasing) (GL_ARB_multisample or OpenGL 1.3+)",
    "Texture Border Clamp (GL_ARB_texture_border_clamp or OpenGL 1.3+)",
    "Point Parameters (GL_ARB_point_parameters or OpenGL 1.4+)",
    "Vertex Program (GL_ARB_vertex_program)",
    "Fragment Program (GL_ARB_fragment_program)",
    "Texture Mirrored Repeat (GL_ARB_texture_mirrored_repeat or OpenGL 1.4+)",
    "Depth Texture (GL_ARB_depth_texture or OpenGL 1.4+)",
    "Shadow Support (GL_ARB_shadow or OpenGL 1.4+)",
    "Shadow Ambient (GL_ARB_shadow_ambient)",
    "Vertex Blend (GL_ARB_vertex_blend)",
    "Window Position (GL_ARB_window_pos or OpenGL 1.4+)",
    "3D Texturing (GL_EXT_texture3D or OpenGL 1.2+)",
    "Clip Volume Hint (GL_EXT_clip_volume_hint)",
    "Rescale Normal (GL_EXT_rescale_normal or OpenGL 1.2+)",
    "Blend Color (GL_EXT_blend_color or GL_ARB_imaging)",
    "Blend Min/Max (GL_EXT_blend_minmax or GL_ARB_imaging)",
    "Blend Subtract (GL_EXT_blend_subtract or GL_ARB_imaging)",
    "Compiled Vertex Array (GL_EXT_compiled_vertex_array)",
    "Texture Level Of Detail Bias (GL_EXT_texture_lod_bias or OpenGL 1.4+)",
    "ABGR Texture Support (GL_EXT_abgr)",
    "BGRA Texture Support (GL_EXT_bgra or OpenGL 1.2+)",
    "Anisotropic Texture Filtering (GL_EXT_texture_filter_anisotropic)",
    "Paletted Textures (GL_EXT_paletted_texture)",
    "Shared Texture Palette (GL_EXT_shared_texture_palette)",
    "Secondary Color (GL_EXT_secondary_color or OpenGL 1.4+)",
    "Texture Compression S3TC (GL_EXT_texture_compression_s3tc)",
    "Texture Rectangle (GL_EXT_texture_rectangle)",
    "Fog Coordinate (GL_EXT_fog_coord)",
    "Draw Range Elements (GL_EXT_draw_range_elements)",
    "Stencil Wrap (GL_EXT_stencil_wrap or OpenGL 1.4+)",
    "Separate Blend Function (GL_EXT_blend_func_separate or OpenGL 1.4+)",
    "Multi-Draw Arrays (GL_EXT_multi_draw_arrays or OpenGL 1.4+)",
    "Shadow Function (GL_EXT_shadow_funcs)",
    "2-Sided Stencil (GL_EXT_stencil_two_side)",
    "Color Subtable ( GL_EXT_color_subtable or GL_ARB_imaging)",
    "Convolution ( GL_EXT_convolution or GL_ARB_imaging)",
    "Histogram ( GL_EXT_histogram or GL_ARB_imaging)",
    "Color Table ( GL_SGI_color_table or GL_ARB_imaging)",
    "Color Matrix ( GL_SGI_color_matrix or GL_ARB_imaging)",
    "Texture Edge Clamp (GL_SGIS_texture_edge_clamp or OpenGL 1.2+)",
    "Texture Level Of Detail (GL_SGIS_texture_lod or OpenGL 1.2+)",
    "Point Culling (GL_ATI_point_cull_mode)",
    "Texture Mirror Once (GL_ATI_texture_mirror_once)",
    "PN Triangles (GL_ATI_pn_triangles or GL_ATIX_pn_triangles)",
    "Text Fragment Shader (GL_ATI_text_fragment_shader)",
    "Separate Blend Equations (GL_ATI_blend_equation_separate)",
    "Blend Weighted Min/Max (GL_ATI_blend_weighted_minmax)",
    "Texture Env Combine 3 (GL_ATI_texture_env_combine3)",
    "Separate Stencil (GL_ATI_separate_stencil)",
    "Reverse 4 Byte Array Components (GL_ATI_array_rev_comps_in_4_bytes)",
    "Point Sprites (GL_NV_point_sprite)",
    "Register Combiners (GL_NV_register_combiners)",
    "Register Combiners 2 (GL_NV_register_combiners2)",
    "Texture Env Combine 4 (GL_NV_texture_env_combine4)",
    "Blend Square (GL_NV_blend_square or OpenGL 1.4+)",
    "Eye Radial Fog Distance (GL_NV_fog_distance)",
    "Multi-Sample Filter Hint (GL_NV_multisample_filter_hint)",
    "TexGen Reflection (GL_NV_texgen_reflection)",
    "Texture Shader (GL_NV_texture_shader)",
    "Texture Shader 2 (GL_NV_texture_shader2)",
    "Texture Shader 3 (GL_NV_texture_shader3)",
    "Depth Clamp (GL_NV_depth_clamp)",
    "Light Max Exponent (GL_NV_light_max_exponent)",
    "Convolution Border Modes (GL_HP_convolution_border_modes or GL_ARB_imaging)",
    "Raster Position Clipping (GL_IBM_rasterpos_clip)",
};
static_assert(std::size(kOpenGLFeatureLabels) == kOpenGLFeatureCount);

std::unique_ptr<std::vector<std::unique_ptr<StringTexture>>> capsTextures;

void CheckOpenGLCaps() {}

int32_t _getDictLong(const platform::gl::ModeDictionary& dictionary, std::string_view key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return -1;
    double v = it->second;
    if (!std::isfinite(v) || v != std::trunc(v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(v);
}

double _getDictDouble(const platform::gl::ModeDictionary& dictionary, std::string_view key) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? -1.0 : it->second;
}

int HaveOpenGLCapsChanged(const OpenGLCapsRecord* records, uint32_t count) {
    if (!records) return 1;
    auto displays = platform::gl::activeDisplays();
    if (!displays || displays->size() > 32 || count != displays->size()) return 1;
    for (uint32_t i = 0; i < count; ++i) {
        const OpenGLCapsRecord& r = records[i];
        const platform::gl::DisplayDescription& d = (*displays)[i];
        if (r.displayID != d.displayID || r.displayMask != d.displayMask) return 1;
        if (r.width != static_cast<int32_t>(d.bounds.size.width) ||
            r.height != static_cast<int32_t>(d.bounds.size.height) ||
            r.originX != static_cast<int32_t>(d.bounds.origin.x) ||
            r.originY != static_cast<int32_t>(d.bounds.origin.y))
            return 1;
        if (r.depth != static_cast<int16_t>(_getDictLong(d.mode, "BitsPerPixel"))) return 1;
        double rate = 0.5 + _getDictDouble(d.mode, "RefreshRate");
        if (r.refresh != static_cast<int16_t>(static_cast<int32_t>(rate))) return 1;
        // Only the first accelerated renderer counts; a failed query skips the comparison.
        auto renderers = platform::gl::renderersForDisplayMask(r.displayMask);
        if (!renderers) continue;
        for (const platform::gl::RendererDescription& renderer : *renderers) {
            if (!renderer.accelerated) continue;
            if (renderer.rendererID != r.rendererID || renderer.videoMemory != r.vram) return 1;
            break;
        }
    }
    return 0;
}

namespace {
constexpr int32_t kMegabyte = 1048576;
TextAttributes style(const char* font, double size) { return {font, size, Color::white()}; }
}  // namespace

void initCapsTexture(const OpenGLCapsRecord* records, uint32_t count) {
    capsTextures = std::make_unique<std::vector<std::unique_ptr<StringTexture>>>();
    capsTextures->reserve(count);
    const TextAttributes title = style("Helvetica-Bold", 12), section = style("Helvetica-Bold", 9),
                         body = style("Helvetica", 9);
    char line[256];
    for (uint32_t i = 0; records && i < count; ++i) {
        const OpenGLCapsRecord& r = records[i];
        AttributedString text("OpenGL Capabilities:", title);
        std::snprintf(line, sizeof line, "\n  Max VRAM- %ld MB (%ld MB free)",
                      static_cast<long>(r.vram / kMegabyte), static_cast<long>(r.textureRAM / kMegabyte));
        text.append(line, body);
        std::snprintf(line, sizeof line,
                      "\n  Max Texture Size- 1D/2D: %ld, 3D: %ld, Cube: %ld, Rect: %ld (%ld texture units)",
                      static_cast<long>(r.maxTextureSize), static_cast<long>(r.max3DTextureSize),
                      static_cast<long>(r.maxCubeMapTextureSize), static_cast<long>(r.maxRectTextureSize),
                      static_cast<long>(r.textureUnits));
        text.append(line, body);
        text.append("\n Features:", section);
        for (int f = 0; f < kOpenGLFeatureCount; ++f)
            if (r.featureFlags[f]) text.append(std::string("\n  ") + kOpenGLFeatureLabels[f], body);
        capsTextures->push_back(std::make_unique<StringTexture>(
            std::move(text), Color{1, 1, 1, 1}, Color{0.4, 0.4, 0.0, 0.4}, Color{0.8, 0.8, 0.0, 0.8}));
    }
}

void drawCaps(const OpenGLCapsRecord* records, uint32_t count, int32_t rendererID, float width) {
    if (!records || !capsTextures) return;
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].rendererID != rendererID) continue;
        if (i >= capsTextures->size()) return;
        StringTexture& panel = *(*capsTextures)[i];
        panel.drawAtPoint({width - 10 - panel.frameSize().width, 10});
        return;
    }
}
