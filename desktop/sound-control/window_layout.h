#pragma once
// Layout help shared by the sound control windows.
#include "platform/appkit/window.h"

// The controls keep to the window's top as its height changes.
inline void keepControlsToTop(platform::Window& window) {
    window.didResize = [height =
                            window.contentView().frame().size.height](platform::Window& resized) mutable {
        const double now = resized.contentView().frame().size.height;
        for (const auto& view : resized.contentView().subviews()) {
            const platform::Rect f = view->frame();
            view->setFrameOrigin({f.origin.x, f.origin.y + now - height});
        }
        height = now;
    };
}
