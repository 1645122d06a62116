// The X window behind a GLFW window. Alone in its file: the native header brings X11's
// macros (None, Bool, Status), which clash with names elsewhere.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace platform::gui {

unsigned long x11WindowOf(GLFWwindow* window) { return static_cast<unsigned long>(glfwGetX11Window(window)); }

}  // namespace platform::gui
