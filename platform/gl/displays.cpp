#include "platform/gl/displays.h"

#include <mutex>

#include "platform/gl/offscreen.h"

namespace platform::gl {

namespace {
DisplaySource& displaySource() {
    static DisplaySource source;
    return source;
}
RendererSource& rendererSource() {
    static RendererSource source;
    return source;
}

// The offscreen renderer, asked once.
std::optional<RendererDescription> offscreenRenderer() {
    static std::optional<RendererDescription> renderer;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string name = rendererName();
        if (name.empty()) return;
        uint32_t hash = 2166136261u;
        for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
        RendererDescription r;
        r.rendererID = static_cast<int32_t>(hash);
        r.accelerated = true;
        for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software"})
            if (name.find(software) != std::string::npos) r.accelerated = false;
        renderer = r;
    });
    return renderer;
}
}  // namespace

std::optional<std::vector<DisplayDescription>> activeDisplays() {
    if (displaySource()) return displaySource()();
    return std::vector<DisplayDescription>{};
}

void setDisplaySource(DisplaySource source) { displaySource() = std::move(source); }

std::optional<std::vector<RendererDescription>> renderersForDisplayMask(uint32_t displayMask) {
    if (rendererSource()) return rendererSource()(displayMask);
    auto r = offscreenRenderer();
    if (!r) return std::nullopt;
    return std::vector<RendererDescription>{*r};
}

void setRendererSource(RendererSource source) { rendererSource() = std::move(source); }

uint32_t displayContaining(const Rect& frame) {
    const auto displays = activeDisplays();
    if (!displays || displays->empty()) return 0;
    const Point middle{frame.midX(), frame.midY()};
    for (const auto& d : *displays)
        if (middle.x >= d.bounds.minX() && middle.x < d.bounds.maxX() && middle.y >= d.bounds.minY() &&
            middle.y < d.bounds.maxY())
            return d.displayID;
    return displays->front().displayID;
}

}  // namespace platform::gl
