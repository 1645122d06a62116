// The small windows of one interface file each: [about] the About panel, [tolva] Tolva Brain,
// [dot] the dot window, [drawer] the window with a drawer; [kept] how their windows are held
// until they close.
#include "desktop/shell/info_windows.h"

#include <algorithm>
#include <memory>

#include "desktop/acquisition/globals.h"
#include "desktop/shell/window_placement.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/canvas2d.h"
#include "platform/script/applescript.h"

using platform::Color;
using platform::NSMakeRect;
using platform::Rect;

namespace {

// [kept] -------------------------------------------------------------------------------------

// An open window of one of these interfaces.
struct Kept {
    std::string interface;
    std::unique_ptr<platform::Window> window;
};

std::vector<std::unique_ptr<Kept>>& kept() {
    static auto* all = new std::vector<std::unique_ptr<Kept>>;  // windows open at exit stay
    return *all;
}

Kept& keep(std::string interface, std::unique_ptr<platform::Window> window) {
    auto entry = std::make_unique<Kept>(Kept{std::move(interface), std::move(window)});
    Kept* k = entry.get();
    kept().push_back(std::move(entry));
    k->window->willClose = [k](platform::Window&) { platform::releaseClosed(kept(), k); };
    return *k;
}

platform::TextField* label(platform::View& v, Rect frame, std::string text) {
    return static_cast<platform::TextField*>(
        v.addSubview(platform::TextField::label(frame, std::move(text))));
}

}  // namespace

std::vector<platform::Window*> openInfoWindows(std::string_view interface) {
    std::vector<platform::Window*> out;
    for (const auto& k : kept())
        if (k->interface == interface && k->window->isOpen()) out.push_back(k->window.get());
    return out;
}

namespace {

// [about] ------------------------------------------------------------------------------------

constexpr const char* kAbout = "aboutPirow";

void buildAbout() {
    if (auto open = openInfoWindows(kAbout); !open.empty()) {
        open.front()->makeKeyAndOrderFront();
        return;
    }
    const double w = 540, h = 340;
    // A sound instance's panel names the instance; its version is the instance's own.
    const std::string& name = platform::selfApplicationName();
    auto window = makeToolWindowAtTopLeft(w, h, 80, "About " + name);
    platform::View& v = window->contentView();
    label(v, NSMakeRect(20, h - 44, 300, 22), name)->setIdentifier("name");
    label(v, NSMakeRect(20, h - 74, 300, 20), "Version " + XeloversionTextStr)->setIdentifier("version");
    label(v, NSMakeRect(20, h - 98, w - 40, 20), "Live EEG analysis and performance environment for Linux.");
    label(v, NSMakeRect(20, h - 128, w - 40, 20), "Built with these parts, each under its own licence:");
    std::string text;
    for (const BundledPart& p : bundledParts()) text += std::string(p.name) + " — " + p.licence + "\n";
    text += "\nGPL, LGPL: the GNU General and Lesser General Public Licenses.\n";
    auto* licences = v.add<platform::TextView>(NSMakeRect(20, 52, w - 40, h - 186), text);
    licences->setIdentifier("licences");
    licences->setEditable(false);
    auto* ok = v.add<platform::Button>(NSMakeRect(w - 100, 12, 80, 28), "OK");
    ok->setIdentifier("ok");
    platform::Window* shown = window.get();
    ok->setAction([shown](platform::Control*) { shown->close(); });
    keep(kAbout, std::move(window)).window->makeKeyAndOrderFront();
}

// [tolva] ------------------------------------------------------------------------------------

// Two hemispheres seen from above, the fissure between them and a few folds.
class BrainPicture : public platform::QuartzView {
  public:
    using QuartzView::QuartzView;
    void drawRect(platform::Canvas2D& c, Rect) override {
        const Rect b = bounds();
        c.setFillColor(Color::white());
        c.fillRect(b);
        const double cx = b.size.width / 2, cy = b.size.height / 2 + 10;
        const double rw = b.size.width * 0.22, rh = b.size.height * 0.36;
        c.setLineWidth(2);
        for (int side : {-1, 1}) {
            const Rect half = NSMakeRect(cx + side * (rw + 3) - rw, cy - rh, 2 * rw, 2 * rh);
            c.setFillColor({0.96, 0.78, 0.80, 1});
            c.fillEllipseInRect(half);
            c.setStrokeColor({0.62, 0.34, 0.40, 1});
            c.strokeEllipseInRect(half);
            for (int fold = -2; fold <= 2; ++fold) {
                const double y = cy + fold * rh * 0.32;
                const double x0 = cx + side * 10, x1 = cx + side * (2 * rw - 6);
                c.beginPath();
                c.moveTo(x0, y);
                c.curveTo(x0 + side * rw * 0.4, y + 14, x1 - side * rw * 0.4, y - 14, x1, y);
                c.strokePath();
            }
        }
        c.setFillColor({0.2, 0.2, 0.3, 1});
        c.selectFont("Sans", 15);
        c.showTextAtPoint(cx - 44, 14, "Tolva Brain");
    }
};

void buildTolvaBrain() {
    const double w = 320, h = 260;
    auto window = makeToolWindowAtTopLeft(w, h, 100, "Tolva Brain");
    window->contentView().add<BrainPicture>(NSMakeRect(0, 0, w, h))->setIdentifier("brain");
    keep("AMTolvaBrain", std::move(window)).window->makeKeyAndOrderFront();
}

// [dot] --------------------------------------------------------------------------------------

// A dot where the pointer last went down, of the colour and radius chosen below it.
class DotView : public platform::QuartzView {
  public:
    using QuartzView::QuartzView;
    void drawRect(platform::Canvas2D& c, Rect) override {
        c.setFillColor(Color::white());
        c.fillRect(bounds());
        c.setFillColor(color);
        c.fillEllipseInRect(NSMakeRect(center.x - radius, center.y - radius, 2 * radius, 2 * radius));
    }
    void mouseDown(const platform::Event& e) override { moveTo(e); }
    void mouseDragged(const platform::Event& e) override { moveTo(e); }

    platform::Point center{};
    double radius = 12;
    Color color{0.85, 0.15, 0.15, 1};

  private:
    void moveTo(const platform::Event& e) {
        center = convertFromWindow(e.locationInWindow);
        setNeedsDisplay();
    }
};

void buildDot() {
    const double w = 300, h = 280;
    auto window = makeToolWindowAtTopLeft(w, h, 120, "Dot");
    platform::View& v = window->contentView();
    auto* dot = v.add<DotView>(NSMakeRect(0, 44, w, h - 44));
    dot->setIdentifier("dot");
    dot->center = {w / 2, (h - 44) / 2};
    label(v, NSMakeRect(10, 12, 50, 20), "Size");
    auto* size = v.add<platform::Slider>(NSMakeRect(56, 12, 140, 20), 2, 64, dot->radius);
    size->setIdentifier("radius");
    size->setContinuous(true);
    size->setAction([dot](platform::Control* s) {
        dot->radius = s->doubleValue();
        dot->setNeedsDisplay();
    });
    auto* colour = v.add<platform::ColorWell>(NSMakeRect(w - 60, 8, 50, 28), dot->color);
    colour->setIdentifier("colour");
    colour->setAction([dot, colour](platform::Control*) {
        dot->color = colour->color();
        dot->setNeedsDisplay();
    });
    keep("MainMenuDot", std::move(window)).window->makeKeyAndOrderFront();
}

// [drawer] -----------------------------------------------------------------------------------

void buildDrawerWindow() {
    const double w = 340, h = 180;
    auto window = makeToolWindowAtTopLeft(w, h, 140, "Drawer");
    platform::View& v = window->contentView();
    label(v, NSMakeRect(20, h - 46, w - 40, 22), "This window keeps notes in a drawer at its side.");
    auto* toggle = v.add<platform::Button>(NSMakeRect(20, h - 90, 140, 28), "Open Drawer");
    toggle->setIdentifier("toggleDrawer");
    platform::Drawer* drawer = window->addDrawer({200, h}, platform::RectEdge::MaxX);
    drawer->contentView()
        .add<platform::TextView>(NSMakeRect(8, 8, 184, h - 16), "Notes")
        ->setIdentifier("notes");
    toggle->setAction([drawer, toggle](platform::Control*) {
        drawer->toggle();
        toggle->setTitle(drawer->isOpen() ? "Close Drawer" : "Open Drawer");
    });
    keep("MyDocument", std::move(window)).window->makeKeyAndOrderFront();
}

}  // namespace

const std::vector<BundledPart>& bundledParts() {
    static const std::vector<BundledPart> parts = {
        {"Dear ImGui (windows and controls)", "MIT"},
        {"GLFW (screen window and input)", "zlib/libpng"},
        {"Mesa OpenGL and GLU (displays)", "MIT"},
        {"DejaVu fonts", "Bitstream Vera and Arev font licences"},
        {"FreeType (glyphs)", "FreeType licence"},
        {"Cairo (2D drawing)", "LGPL 2.1 or MPL 1.1"},
        {"Pango (text)", "LGPL 2 or later"},
        {"libpng, libjpeg-turbo, libtiff (pictures)", "their own BSD-style licences"},
        {"FFmpeg libraries (movies)", "LGPL 2.1 or later (GPL 2 or later as Debian builds them)"},
        {"libsndfile (sound files)", "LGPL 2.1 or later"},
        {"RtAudio (sound devices)", "MIT-style RtAudio licence"},
        {"ALSA library (MIDI)", "LGPL 2.1 or later"},
        {"FluidSynth (MIDI synthesizer)", "LGPL 2.1 or later"},
        {"TimGM6mb sound font", "GPL 2"},
        {"eSpeak NG (speech)", "GPL 3 or later"},
        {"lilv (audio plug-in hosting)", "ISC"},
        {"libcurl (web link and downloads)", "curl licence (MIT-style)"},
        {"Avahi client (phone link discovery)", "LGPL 2.1 or later"},
        {"libsystemd sd-bus (session bus)", "LGPL 2.1 or later"},
        {"CUPS (printing)", "Apache 2.0"},
    };
    return parts;
}

void registerInfoWindowInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    registry.add(kAbout, buildAbout);
    registry.add("InfoPanel", buildAbout);
    registry.add("AMTolvaBrain", buildTolvaBrain);
    registry.add("MainMenuDot", buildDot);
    registry.add("MyDocument", buildDrawerWindow);
}
