// The 3D view's text overlays: the text set-up and camera record, the texts of the
// brain-state values and definitions, peaks, labels and band legend, and where each pass
// draws them over the scene.
// Sections: [texts] [set-up and camera] [contents] [blocks] [drawing]
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <array>
#include <map>

#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/display-kit/string_texture.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/view_rules.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/system.h"

// ---- [texts] ----------------------------------------------------------------------------------

namespace {

enum Field : int {
    kBS0 = 0,     // BS0..BS8 value lines, BS9 their header
    kBSN0 = 10,   // BSN0..BSN8 definition lines, BSN9 their header
    kPeak0 = 20,  // peak0..peak3
    kLeft = 24,
    kRight,
    kCoherence,
    kGamma,
    kBetaH,
    kBetaM,
    kSMR,
    kAlpha,
    kTheta,
    kDelta,
    kEye,
    kAllBand,
    kLeft1,
    kRight2,
    kLeft3,
    kRight4,
    kCoherence12,
    kCoherence34,
    kCoherence13,
    kCoherence24,
    kCoherence14,
    kCoherence23,
    kCamera,
    kFields
};

struct Label {
    Field field;
    const char* name;
    const char* text;
};
// The fixed labels in the order they are written.
constexpr Label kLabels[] = {
    {kLeft, "Left", "Left"},
    {kLeft1, "Left1", "Left CH 1"},
    {kLeft3, "Left3", "Left CH 3"},
    {kRight, "Right", "Right"},
    {kRight2, "Right2", "Right CH 2"},
    {kRight4, "Right4", "Right CH 4"},
    {kCoherence, "Coherence", "Coherence"},
    {kCoherence12, "Coherence12", "Coherence CH 1 & CH 2"},
    {kCoherence34, "Coherence34", "Coherence CH 3 & CH 4"},
    {kCoherence13, "Coherence13", "Coherence CH 1 & CH 3"},
    {kCoherence24, "Coherence24", "Coherence CH 2 & CH 4"},
    {kCoherence14, "Coherence14", "Coherence CH 1 & CH 4"},
    {kCoherence23, "Coherence23", "Coherence CH 2 & CH 3"},
    {kGamma, "Gamma", "G: Gamma:31..40Hz"},
    {kBetaH, "BetaH", "H: BetaHigh:21..30Hz"},
    {kBetaM, "BetaM", "M: BetaMiddle:16..20Hz"},
    {kSMR, "SMR", "L: BetaLow/SMR:13..15Hz"},
    {kAlpha, "Alpha", "A: Alpha:8..12Hz"},
    {kTheta, "Theta", "T: Theta:5..7Hz"},
    {kDelta, "Delta", "D: Delta:2..4Hz"},
    {kEye, "Eye", "E: Eye:0..1Hz"},
    {kAllBand, "AllBand",
     "E:Eye(0..1), D:Delta(2..4), T:Theta(5..7), A:Alpha(8..12), L:BetaLow/SMR(13..15), "
     "M:BetaMiddle(16..20), "
     "H:BetaHigh(21..30), G:Gamma(31..40) Hz"},
};

platform::TextAttributes standardAttributes() {
    platform::TextAttributes a;
    a.fontName = "Helvetica";
    a.fontSize = 10;
    a.foreground = platform::Color{1, 1, 1, 1};
    return a;
}

}  // namespace

struct AM3DSpectrumGLView::Overlay {
    std::array<std::unique_ptr<StringTexture>, kFields> texts;
    std::array<std::string, kFields> strings;
};

// The view is made and let go here, where its overlay's texts are complete.
AM3DSpectrumGLView::AM3DSpectrumGLView(platform::Rect frame) : OpenGLView(frame) {
    setdisplayStateFirstTimeBS = 0;
}

AM3DSpectrumGLView::~AM3DSpectrumGLView() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

AM3DSpectrumGLView::Overlay& AM3DSpectrumGLView::overlay() {
    if (!overlay_) overlay_ = std::make_unique<Overlay>();
    return *overlay_;
}

void AM3DSpectrumGLView::writeText(int field, const std::string& text) {
    Overlay& o = overlay();
    auto& t = o.texts[static_cast<size_t>(field)];
    if (!t) {
        t = std::make_unique<StringTexture>(text, standardAttributes(), platform::Color{1, 1, 1, 1},
                                            platform::Color{0.5, 0.5, 0.5, 0.5},
                                            platform::Color{0.8, 0.8, 0.8, 0.8});
    } else if (o.strings[static_cast<size_t>(field)] != text) {
        // An unchanged string keeps its texture.
        t->setString(text, standardAttributes());
    }
    o.strings[static_cast<size_t>(field)] = text;
}

std::string AM3DSpectrumGLView::overlayText(const std::string& field) const {
    if (!overlay_) return {};
    static const std::map<std::string, int> kNames = [] {
        std::map<std::string, int> names;
        for (int n = 0; n < 10; ++n) {
            names["BS" + std::to_string(n)] = kBS0 + n;
            names["BSN" + std::to_string(n)] = kBSN0 + n;
        }
        for (int n = 0; n < 4; ++n) names["peak" + std::to_string(n)] = kPeak0 + n;
        for (const Label& l : kLabels) names[l.name] = l.field;
        names["camera"] = kCamera;
        return names;
    }();
    const auto it = kNames.find(field);
    return it == kNames.end() ? std::string{} : overlay_->strings[static_cast<size_t>(it->second)];
}

void AM3DSpectrumGLView::info(platform::Control*) {
    fInfo = !fInfo;
    setNeedsDisplay(true);
}

// ---- [set-up and camera] ----------------------------------------------------------------------

void AM3DSpectrumGLView::drawText() {
    if (!fGLInit) {
        glEnable(GL_DEPTH_TEST);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glPolygonOffset(1.0f, 1.0f);
        glClearColor(0, 0, 0, 0);
        shapeSize = 7.0f;
    }
    fGLInit = true;
    resizeGL();
    updateModelView();
}

void AM3DSpectrumGLView::resizeGL() {
    const double w = bounds().size.width, h = bounds().size.height;
    if (static_cast<float>(h) == static_cast<float>(camera.viewHeight) &&
        static_cast<float>(w) == static_cast<float>(camera.viewWidth))
        return;
    camera.viewWidth = static_cast<int>(w);
    camera.viewHeight = static_cast<int>(h);
    if (context()) glViewport(0, 0, camera.viewWidth, camera.viewHeight);
}

void AM3DSpectrumGLView::inContext(const std::function<void()>& fn) {
    platform::gl::OffscreenContext* own = context();
    if (!own) return;  // never drawn (the shared instance): no matrices to set
    if (platform::gl::OffscreenContext::current() == own)
        fn();
    else
        own->runCurrent(fn);
}

void AM3DSpectrumGLView::updateModelView() {
    const platform::gl::Vec3 eye = camera.viewPos, d = camera.viewDir;
    const platform::gl::Matrix4 m =
        platform::gl::lookAtMatrix(eye, {eye.x + d.x, eye.y + d.y, eye.z + d.z}, camera.viewUp);
    inContext([&m] {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(m.data());
    });
    updateCameraString();
}

void AM3DSpectrumGLView::updateProjection() {
    const platform::gl::Matrix4 m = platform::gl::frustumMatrix(view3d::cameraFrustum(camera, shapeSize));
    inContext([&m] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMultMatrixd(m.data());
        glMatrixMode(GL_MODELVIEW);
    });
    updateCameraString();
}

void AM3DSpectrumGLView::updateCameraString() { writeText(kCamera, view3d::cameraLine(camera)); }

double AM3DSpectrumGLView::getElapsedTime() {
    constexpr double gStartTime = 0;  // never set: the elapsed time is the absolute time
    return platform::absoluteTime() - gStartTime;
}

// ---- [contents] -------------------------------------------------------------------------------

void AM3DSpectrumGLView::updateBSString(int row) {
    if (row < 0 || row > 3) return;
    for (int n = 0; n <= 8; ++n) writeText(kBS0 + n, view3d::valueLine(n, model().powerCounts()[row][n]));
    writeText(kBS0 + 9, "peak1:(count,Hz), peak2:(count,Hz), peak3:(count,Hz)");
}

void AM3DSpectrumGLView::updateBSCString(int row) {
    if (row < 4 || row > 9) return;
    for (int n = 0; n <= 8; ++n) writeText(kBS0 + n, view3d::valueLine(n, model().coherenceCounts()[row][n]));
    writeText(kBS0 + 9, "peak1:(count,Hz), peak2:(count,Hz), peak3:(count,Hz)");
}

void AM3DSpectrumGLView::updateBSNString(int row) {
    if (!isBrainSWRow(row)) return;
    const bool pair = shapeChange >= 6 && shapeChange <= 11;
    writeText(kBSN0, pair ? "BS0  :(95.0, 100.0, 0.0, 60.0)" : "BS0  :(0.7, 10.0, 0.0, 60.0)");
    for (int n = 1; n <= 8; ++n) writeText(kBSN0 + n, view3d::definitionLine(n, row, shapeChange));
    writeText(kBSN0 + 9, pair ? "BS   :( L-H coherence,  L-H Hz)" : "BS   :( L-H \xC2\xB5V,      L-H Hz)");
}

void AM3DSpectrumGLView::updateonlyBSNString(int row) {
    if (!isBrainSWRow(row)) return;
    for (int n = 1; n <= 8; ++n) writeText(kBSN0 + n, view3d::onlyDefinitionLine(n, row, model().countsOfRow(row)));
    writeText(kBSN0 + 9, row <= 3 ? "BS   :   (count,Hz): ( L-H \xC2\xB5V,   L-H Hz: Epock)"
                                  : "BS   :   (count,Hz): ( L-H coherence, L-H Hz: Epock)");
}

void AM3DSpectrumGLView::updatePeak0String(int c) {
    if (c >= 0 && c < 4) writeText(kPeak0, view3d::peakLine(c));
}
void AM3DSpectrumGLView::updatePeak1String(int c) {
    if (c >= 0 && c < 4) writeText(kPeak0 + 1, view3d::peakLine(c));
}
void AM3DSpectrumGLView::updatePeak3String() {
    for (int c = 0; c < 3; ++c) writeText(kPeak0 + c, view3d::peakLine(c));
}
void AM3DSpectrumGLView::updatePeak4String() {
    for (int c = 0; c < 4; ++c) writeText(kPeak0 + c, view3d::peakLine(c));
}

void AM3DSpectrumGLView::updateBrainString() {
    for (const Label& l : kLabels) writeText(l.field, l.text);
}

// ---- [blocks] ---------------------------------------------------------------------------------

void AM3DSpectrumGLView::overlayBlocks() {
    if (drawSWMain == 0 && drawSW == 1) {
        setMaterial(8);
        if (setshowBSinfoX != 0) {
            drawText();
            static constexpr int kRows[2][3] = {{0, 1, 4}, {2, 3, 4}};
            if (shapeChange == 0 || shapeChange == 1)
                for (int row : kRows[shapeChange]) {
                    updateonlyBSNString(row);
                    drawBSonlyInfo(row);
                }
        }
        setMaterial(setBSMaterialX);
    }
    if (oneBrainwave == 0) {
        setMaterial(8);
        if (setshowBSinfoX != 0) {
            if (shapeChange >= 2 && shapeChange <= 5) updateBSString(shapeChange - 2);
            if (shapeChange >= 6 && shapeChange <= 11) updateBSCString(shapeChange - 2);
            if (shapeChange >= 2 && shapeChange <= 11) updateBSNString(shapeChange - 2);
            if (shapeChange == 2) updateCameraString();
        }
        if (shapeChange >= 2 && shapeChange <= 5) updatePeak1String(shapeChange - 2);
        drawText();
        drawInfo();
        setMaterial(setBSMaterialX);
    }
    if (oneBrainwave == 1) {
        setMaterial(8);
        if (shapeChange == 0) updatePeak0String(0), updatePeak1String(1);
        if (shapeChange == 1) updatePeak0String(2), updatePeak1String(3);
        updateBrainString();
        drawText();
        drawInfo();
        setMaterial(setBSMaterialX);
    }
    if (towBrainwave == 0 && oneBrainwave == 0 && shapeChange == 0) {
        setMaterial(8);
        updatePeak3String();
        updateBrainString();
        drawText();
        drawInfo();
        setMaterial(setBSMaterialX);
    }
    if (towBrainwave == 1) {
        setMaterial(8);
        updatePeak4String();
        updateBrainString();
        drawText();
        drawInfo();
        setMaterial(setBSMaterialX);
    }
}

// ---- [drawing] --------------------------------------------------------------------------------

namespace {
bool depthWasOn = false;
GLint matrixMode = GL_MODELVIEW;

void reportErrors() {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    gErrorTime = static_cast<float>(AM3DSpectrumGLView::getElapsedTime());
    platform::logf("Error: %s (at time: %0.1f secs).\n", reinterpret_cast<const char*>(gluErrorString(error)),
                   static_cast<double>(gErrorTime));
}
}  // namespace

void AM3DSpectrumGLView::beginOverlay() {
    const float W = static_cast<float>(camera.viewWidth), H = static_cast<float>(camera.viewHeight);
    depthWasOn = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glScalef(2.0f / W, -2.0f / H, 1.0f);
    glTranslatef(-W / 2.0f, -H / 2.0f, 0.0f);
    glColor4f(1, 1, 1, 1);
}

void AM3DSpectrumGLView::endOverlay() {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glDisable(GL_BLEND);
    if (depthWasOn) glEnable(GL_DEPTH_TEST);
    reportErrors();
}

namespace {
// Draws the text (when it exists) at (x, y) and answers its height (0 when missing).
float drawAt(const std::unique_ptr<StringTexture>& t, float x, float y) {
    if (!t) return 0.0f;
    t->drawAtPoint({x, y});
    return static_cast<float>(t->frameSize().height);
}
float heightOf(const std::unique_ptr<StringTexture>& t) {
    return t ? static_cast<float>(t->frameSize().height) : 0.0f;
}
}  // namespace

void AM3DSpectrumGLView::drawInfo() {
    if (camera.viewWidth <= 0 || camera.viewHeight <= 0) return;
    beginOverlay();
    auto& t = overlay().texts;
    const float W = static_cast<float>(camera.viewWidth), H = static_cast<float>(camera.viewHeight);
    const view3d::OverlayLayout L = view3d::overlayLayout(camera.viewWidth, camera.viewHeight);
    auto legend = [&](float y) {
        const float step = heightOf(t[kCoherence]) + 1.0f;
        for (Field f : {kGamma, kBetaH, kBetaM, kSMR, kAlpha, kTheta, kDelta, kEye}) {
            drawAt(t[f], W - 133, y);
            y += step;
        }
    };
    auto pairLabels = [&] {
        drawAt(t[kLeft], W / 4 - 20, H - 20);
        drawAt(t[kRight], 3 * W / 4 - 20, H - 20);
        drawAt(t[kCoherence], W / 2 - 20, H - 20);
    };
    if (oneBrainwave == 0) {
        if (setshowBSinfoX != 0) {
            float y = L.y0 + drawAt(t[kCamera], L.x0, L.y0);
            static constexpr int kOrder[9] = {0, 8, 7, 6, 5, 4, 3, 2, 1};
            for (int n : kOrder) y += drawAt(t[kBS0 + n], L.x0, y) + 2;
            drawAt(t[kBS0 + 9], L.x0, y);
            y = L.y0;
            for (int n : kOrder) {
                drawAt(t[kBSN0 + n], 10, y);
                y += heightOf(t[kBS0 + n]) + 2;
            }
            drawAt(t[kBSN0 + 9], 10, y);
        }
        if (towBrainwave == 0 && shapeChange != 0 && !(shapeChange >= 6 && shapeChange <= 11))
            drawAt(t[kPeak0 + 1], W - 400, 10);
        if (towBrainwave == 0) drawAt(t[kAllBand], W / 4 - 100, H - 20);
    }
    if (oneBrainwave == 1) {
        if (W > 800) {
            drawAt(t[kPeak0], 10, 10);
            drawAt(t[kPeak0 + 1], W - 400, 10);
            legend(H / 2 + 30);
        }
        pairLabels();
    }
    if (towBrainwave == 1) {
        if (W > 800) {
            drawAt(t[kPeak0 + 2], 10, 10);
            drawAt(t[kPeak0 + 3], W - 400, 10);
            drawAt(t[kPeak0], 10, 30);
            drawAt(t[kPeak0 + 1], W - 400, 30);
            legend(H / 2 + 100);
        }
        if (sphi >= 85 && sphi <= 95 && stheta >= 40.25f && stheta <= 50.25f && Xposition >= -5 &&
            Xposition <= 5 && Yposition >= -45 && Yposition <= -35) {
            const float c = W / 10;
            drawAt(t[kLeft1], c * 4 - 30, H / 10 * 7);
            drawAt(t[kRight2], c * 6 - 20, H / 10 * 7);
            drawAt(t[kCoherence12], c * 5 - 60, H - 20);
            drawAt(t[kCoherence14], c * 2.5f - 70, H - 20);
            drawAt(t[kCoherence23], c * 7.5f - 50, H - 20);
            drawAt(t[kLeft3], c * 4 - 20, H / 10);
            drawAt(t[kRight4], c * 6 - 20, H / 10);
            drawAt(t[kCoherence34], c * 5 - 60, H / 10 * 4.5f);
            drawAt(t[kCoherence13], c - 60, H / 10 * 2.5f);
            drawAt(t[kCoherence24], c * 9 - 60, H / 10 * 2.5f);
        }
    }
    if (towBrainwave == 0 && oneBrainwave == 0 && shapeChange == 0) {
        if (W > 800) {
            drawAt(t[kPeak0 + 2], 10, 10);
            drawAt(t[kPeak0], 10, 30);
            drawAt(t[kPeak0 + 1], W - 400, 30);
            legend(H / 2 + 100);
        }
        pairLabels();
    }
    endOverlay();
}

void AM3DSpectrumGLView::drawBSonlyInfo(int row) {
    if (camera.viewWidth <= 0 || camera.viewHeight <= 0) return;
    beginOverlay();
    auto& t = overlay().texts;
    const view3d::OverlayLayout L = view3d::overlayLayout(camera.viewWidth, camera.viewHeight);
    float x = L.x0, y = L.y0;
    if (row == 1 || row == 3) x = 10;
    if (row > 3) x = L.x0 / 6, y = static_cast<float>(camera.viewHeight) / 2;
    for (int n = 8; n >= 1; --n) y += drawAt(t[kBSN0 + n], x, y) + 2;
    drawAt(t[kBSN0 + 9], x, y);
    endOverlay();
}
