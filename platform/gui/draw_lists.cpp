#include "platform/gui/draw_lists.h"

#include <GL/gl.h>
#include <imgui.h>

#include <cmath>
#include <functional>
#include <string_view>

namespace platform::gui {

void renderDrawLists(const std::vector<const ImDrawList*>& lists, const Rect& area, float scale, int fbWidth,
                     int fbHeight) {
    glViewport(0, 0, fbWidth, fbHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.93f, 0.93f, 0.93f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (lists.empty() || fbWidth <= 0 || fbHeight <= 0) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TRANSFORM_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(area.minX(), area.maxX(), area.maxY(), area.minY(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float ox = static_cast<float>(area.minX()), oy = static_cast<float>(area.minY());
    for (const ImDrawList* list : lists) {
        const ImDrawVert* vtx = list->VtxBuffer.Data;
        const ImDrawIdx* idx = list->IdxBuffer.Data;
        glVertexPointer(2, GL_FLOAT, sizeof(ImDrawVert), &vtx->pos);
        glTexCoordPointer(2, GL_FLOAT, sizeof(ImDrawVert), &vtx->uv);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ImDrawVert), &vtx->col);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // The clip rectangle in the framebuffer's pixels (origin bottom left).
            const float x0 = std::floor((cmd.ClipRect.x - ox) * scale);
            const float y0 = std::floor((cmd.ClipRect.y - oy) * scale);
            const float x1 = std::ceil((cmd.ClipRect.z - ox) * scale);
            const float y1 = std::ceil((cmd.ClipRect.w - oy) * scale);
            if (x1 <= x0 || y1 <= y0 || x1 <= 0 || y1 <= 0 || x0 >= fbWidth || y0 >= fbHeight) continue;
            glScissor(static_cast<int>(x0), static_cast<int>(fbHeight - y1), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, idx + cmd.IdxOffset);
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

namespace {
uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + (h >> 29); }
uint64_t bytes(const void* data, size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}
}  // namespace

uint64_t drawListsPrint(const std::vector<const ImDrawList*>& lists, const Rect& area,
                        const std::set<unsigned>& changedTextures, bool& drawsChangedTexture) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = mix(h, bytes(&area, sizeof area));
    drawsChangedTexture = false;
    for (const ImDrawList* list : lists) {
        h = mix(h,
                bytes(list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert)));
        h = mix(h,
                bytes(list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx)));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            h = mix(h, bytes(&cmd.ClipRect, sizeof cmd.ClipRect));
            const auto texture = static_cast<unsigned>(reinterpret_cast<intptr_t>(cmd.GetTexID()));
            h = mix(h, texture);
            h = mix(h, cmd.ElemCount);
            h = mix(h, cmd.IdxOffset);
            if (changedTextures.count(texture)) drawsChangedTexture = true;
        }
    }
    return h;
}

unsigned uploadRGBATexture(const void* pixels, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

unsigned uploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    const unsigned texture = uploadRGBATexture(pixels, width, height);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    return texture;
}

void deleteFontAtlas(unsigned texture) {
    if (texture) {
        GLuint id = texture;
        glDeleteTextures(1, &id);
    }
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

}  // namespace platform::gui
