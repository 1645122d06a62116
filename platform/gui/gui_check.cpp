#include "platform/gui/gui_check.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>
#include <string>

#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/gl/glut.h"
#include "platform/gl/opengl_view.h"
#include "platform/quartz/canvas2d.h"

namespace platform::gui {

namespace {

class Bars : public QuartzView {
  public:
    using QuartzView::QuartzView;
    void drawRect(Canvas2D& c, Rect dirty) override {
        c.setFillColor(Color::white());
        c.fillRect(dirty);
        const double heights[] = {0.3, 0.8, 0.5, 0.9, 0.2, 0.6};
        for (int i = 0; i < 6; ++i) {
            c.setRGBFillColor(0.1 + 0.15 * i, 0.3, 0.8 - 0.1 * i, 1);
            c.fillRect(NSMakeRect(10 + i * 30, 20, 22, heights[i] * (dirty.size.height - 40)));
        }
        c.setFillColor(Color::black());
        c.selectFont("Helvetica", 12);
        c.showTextAtPoint(10, 5, "Quartz view");
    }
};

class Torus : public gl::OpenGLView {
  public:
    using OpenGLView::OpenGLView;
    void prepareOpenGL() override {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        GLfloat position[] = {1, 1, 2, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
    }
    void reshape() override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40, frame().size.width / frame().size.height, 1, 100);
        glMatrixMode(GL_MODELVIEW);
    }
    void drawRect(Rect) override {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0, 0, 6, 0, 0, 0, 0, 1, 0);
        GLfloat red[] = {0.9f, 0.1f, 0.1f, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, red);
        glPushMatrix();
        glRotated(40, 1, 0.5, 0);
        glutSolidTorus(0.35, 1.2, 16, 32);
        glPopMatrix();
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, frame().size.width, 0, frame().size.height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRasterPos2f(6, 6);
        glutBitmapString(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>("OpenGL view"));
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glEnable(GL_LIGHTING);
    }
};

struct GuiCheck {
    std::unique_ptr<Window> window;
    TextField* status = nullptr;
    int presses = 0;

    void build() {
        window = std::make_unique<Window>(NSMakeRect(60, 300, 640, 420),
                                          NSTitledWindowMask | NSClosableWindowMask, "GUI Check");
        View& content = window->contentView();
        auto* press = content.add<Button>(NSMakeRect(20, 350, 100, 24), "Press");
        press->setIdentifier("press");
        press->setAction([this](Control*) {
            ++presses;
            status->setStringValue("Pressed " + std::to_string(presses));
            NSLog("GUI check: pressed %d", presses);
        });
        status = static_cast<TextField*>(
            content.addSubview(TextField::label(NSMakeRect(130, 352, 150, 20), "Not pressed")));
        status->setIdentifier("status");
        auto* loop = content.add<CheckBox>(NSMakeRect(300, 350, 100, 24), "Loop");
        loop->setIdentifier("loop");
        auto* pop = content.add<PopUpButton>(NSMakeRect(420, 350, 120, 24));
        pop->addItemsWithTitles({"128", "256", "512", "1024"});
        pop->setIdentifier("fft");
        auto* slider = content.add<Slider>(NSMakeRect(20, 310, 200, 24), 0, 100, 40);
        slider->setIdentifier("gain");
        auto* field = content.add<TextField>(NSMakeRect(240, 310, 100, 24), "12.5");
        field->setIdentifier("value");
        auto* level = content.add<LevelIndicator>(NSMakeRect(360, 314, 180, 16), 0, 10);
        level->setWarningValue(6);
        level->setCriticalValue(8);
        level->setDoubleValue(7);
        auto* matrix = content.add<Matrix>(NSMakeRect(20, 240, 200, 48), 2, 2);
        const char* names[] = {"CH1", "CH2", "CH3", "CH4"};
        for (int i = 0; i < 4; ++i) matrix->cells()[static_cast<size_t>(i)]->setTitle(names[i]);
        matrix->setIdentifier("channels");
        auto* progress = content.add<ProgressIndicator>(NSMakeRect(240, 270, 300, 16));
        progress->setDoubleValue(35);
        auto* bars = content.add<Bars>(NSMakeRect(20, 20, 200, 200));
        bars->setIdentifier("bars");
        auto* torus = content.add<Torus>(NSMakeRect(240, 20, 300, 200));
        torus->setIdentifier("torus");
        window->makeKeyAndOrderFront();
    }
};

}  // namespace

void registerGuiCheckInterface() {
    InterfaceRegistry::shared().add("XeloGuiCheck", std::function<void()>([] {
                                        static GuiCheck check;
                                        if (!check.window)
                                            check.build();
                                        else
                                            check.window->makeKeyAndOrderFront();
                                    }));
}

}  // namespace platform::gui
