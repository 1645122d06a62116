#include "platform/gui/pixel_screen.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>

#include <cerrno>
#include <chrono>

#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/utf8.h"
#include "platform/gl/offscreen.h"
#include "platform/gui/gui.h"

namespace platform::gui {

namespace {

const PixelScreen* current = nullptr;
bool pressed = false;
unsigned pressModifiers = 0;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void cursorPos(GLFWwindow*, double x, double y) {
    if (current && pressed && current->pointer) current->pointer(PointerPhase::Drag, x, y, pressModifiers);
}

void mouseButton(GLFWwindow* w, int button, int action, int mods) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || !current || !current->pointer) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    if (action == GLFW_PRESS) {
        pressed = true;
        pressModifiers = ((mods & GLFW_MOD_SHIFT) ? kShiftModifier : 0u) |
                         ((mods & GLFW_MOD_CONTROL) ? kControlModifier : 0u) | ((mods & GLFW_MOD_ALT) ? kAltModifier : 0u);
        current->pointer(PointerPhase::Down, x, y, pressModifiers);
    } else if (pressed) {
        pressed = false;
        current->pointer(PointerPhase::Up, x, y, pressModifiers);
    }
}

void keyPressed(GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_RELEASE || !current || !current->key) return;
    ScreenKey k = ScreenKey::Other;
    switch (key) {
        case GLFW_KEY_LEFT: k = ScreenKey::Left; break;
        case GLFW_KEY_RIGHT: k = ScreenKey::Right; break;
        case GLFW_KEY_UP: k = ScreenKey::Up; break;
        case GLFW_KEY_DOWN: k = ScreenKey::Down; break;
        case GLFW_KEY_ENTER: k = ScreenKey::Return; break;
        case GLFW_KEY_BACKSPACE: k = ScreenKey::Backspace; break;
        case GLFW_KEY_ESCAPE: k = ScreenKey::Escape; break;
        default: return;
    }
    current->key(k);
}

void character(GLFWwindow*, unsigned codepoint) {
    if (!current || !current->text) return;
    std::string s;
    platform::utf8::append(s, codepoint);
    current->text(s);
}

void focused(GLFWwindow*, int focus) {
    if (current && current->focus) current->focus(focus != 0);
}

// Files dropped are refused; the callback makes the window one that takes drops, as the
// tests' X user looks for.
void dropped(GLFWwindow*, int, const char**) {}

}  // namespace

bool runPixelScreen(const PixelScreen& screen) {
    if (!displayAvailable() || !glfwInit()) {
        tellUser("No display: running without windows");
        return false;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // The window is the running program's: a task bar names it after it.
    const char* program = program_invocation_short_name;
    glfwWindowHintString(GLFW_X11_CLASS_NAME, program);
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, program);
    GLFWwindow* window = glfwCreateWindow(screen.width, screen.height, screen.title.c_str(), nullptr, nullptr);
    if (!window) {
        tellUser("No display: running without windows");
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    // Offscreen contexts the program makes current on this thread (the phone's OpenGL ES
    // view) take the window's context away for that time and give it back.
    gl::setHostContext([window] { return glfwGetCurrentContext() == window; },
                       [] { glfwMakeContextCurrent(nullptr); }, [window] { glfwMakeContextCurrent(window); });
    current = &screen;
    pressed = false;
    glfwSetCursorPosCallback(window, cursorPos);
    glfwSetMouseButtonCallback(window, mouseButton);
    glfwSetKeyCallback(window, keyPressed);
    glfwSetCharCallback(window, character);
    glfwSetWindowFocusCallback(window, focused);
    glfwSetDropCallback(window, dropped);
    setShowingWindows(true);
    RunLoop::bindMainThread();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    double lastFrame = 0;
    while (!glfwWindowShouldClose(window) && !(screen.shouldQuit && screen.shouldQuit())) {
        glfwWaitEventsTimeout(0.005);
        RunLoop::main().runOnce(kDefaultRunLoopMode, 0.0);
        const double t = now();
        if (t - lastFrame < 1.0 / 30) continue;
        lastFrame = t;
        const ImageRGBA image = screen.paint ? screen.paint() : ImageRGBA(screen.width, screen.height);
        int fw = 0, fh = 0;
        glfwGetFramebufferSize(window, &fw, &fh);
        glViewport(0, 0, fw, fh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!image.empty()) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.pixels.data());
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // The image's top row first: texture row 0 goes to the top of the window.
            glBegin(GL_QUADS);
            glTexCoord2f(0, 1);
            glVertex2f(-1, -1);
            glTexCoord2f(1, 1);
            glVertex2f(1, -1);
            glTexCoord2f(1, 0);
            glVertex2f(1, 1);
            glTexCoord2f(0, 0);
            glVertex2f(-1, 1);
            glEnd();
            glDisable(GL_TEXTURE_2D);
        }
        glfwSwapBuffers(window);
    }
    glDeleteTextures(1, &texture);
    gl::setHostContext({}, {}, {});
    current = nullptr;
    setShowingWindows(false);
    glfwDestroyWindow(window);
    glfwTerminate();
    return true;
}

}  // namespace platform::gui
