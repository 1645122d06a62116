#pragma once
// The one EGL display of the offscreen contexts (EGL's surfaceless platform on Mesa), set up
// once for the process and shared by the desktop's OpenGL contexts and the phone's OpenGL ES
// ones. Inside platform/gl only.
namespace platform::gl {

// The initialised EGLDisplay, or null when there is none (the reason logged once).
void* eglDisplayHandle();

// Every context made on the display is counted, so that the display is let go at exit once
// the last context is gone: the software renderer keeps a pool of worker threads for the
// display's life, and left running they meet the leak checker's stop at exit.
void eglContextMade();
void eglContextGone();

}  // namespace platform::gl
