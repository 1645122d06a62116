#include "desktop/scenes/AMPirowlogoGLView.h"

#include <GL/gl.h>

#include <iterator>

#include "desktop/scenes/AMPirowlogo.h"
#include "desktop/scenes/globals.h"

AMPirowlogoGLView::AMPirowlogoGLView(platform::Rect frame) : OpenGLView(frame) {
    processFunc = &AMPirowlogoGLView::initGL;
}

void AMPirowlogoGLView::initGL() {
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    mainOpen();
}

void AMPirowlogoGLView::setColor(int row) {
    if (row >= 0 && row < static_cast<int>(std::size(rgba_colorsLogo))) clear_rgbaLogo = rgba_colorsLogo[row];
    setNeedsDisplay(true);
}

void AMPirowlogoGLView::drawRect(platform::Rect rect) {
    if (processFunc) {
        (this->*processFunc)();
        processFunc = nullptr;
    }
    if (static_cast<float>(rect.size.width) != static_cast<float>(wwa) ||
        static_cast<float>(rect.size.height) != static_cast<float>(hha)) {
        wwa = static_cast<int>(rect.size.width);
        hha = static_cast<int>(rect.size.height);
        myReshapeXa(wwa, hha);
    }
    glClearColor(clear_rgbaLogo[0], clear_rgbaLogo[1], clear_rgbaLogo[2], clear_rgbaLogo[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    displayUnX();
    // The frame shows the state before this step; the step prepares the next frame.
    Animatea();
    glFinish();
}

bool AMPirowlogoGLView::renderContent(platform::ImageRGBA& out) {
    if (!OpenGLView::renderContent(out)) return false;
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}
