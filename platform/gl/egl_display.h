#pragma once
// The one EGL display of the offscreen contexts (EGL's surfaceless platform on Mesa), set up
// once for the process and shared by the desktop's OpenGL contexts and the phone's OpenGL ES
// ones. Inside platform/gl only.
namespace platform::gl {

// The initialised EGLDisplay, or null when there is none (the reason logged once).
void* eglDisplayHandle();

}  // namespace platform::gl
