#pragma once
// A view drawn with OpenGL. Each view has its own offscreen context and framebuffer of
// its bounds' size; the GUI shows the rendered image, tests read its pixels.
// Main thread only, except renderPrepared (see RenderLanes).
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/appkit/view.h"
#include "platform/gl/offscreen.h"

namespace platform::gl {

class OpenGLView : public View {
  public:
    explicit OpenGLView(Rect frame = {}) : View(frame) {}
    ~OpenGLView() override;
    ViewKind kind() const override { return ViewKind::Custom; }
    bool drawsContent() const override { return true; }

    // A context whose textures the view's own shares (made before the view's); none by default.
    virtual const OffscreenContext* shareContext() const { return nullptr; }
    // Called once, with the context current, before the first drawing.
    virtual void prepareOpenGL() {}
    // Called with the context current after the size changed (the viewport already
    // covers the whole view).
    virtual void reshape() {}
    // Draws the scene with the context current.
    virtual void drawRect(Rect dirty) = 0;

    // A frame in two steps, so that views can render side by side: prepareContent runs on
    // the main thread for every view about to render, before any of them renders, and does
    // what the frame changes that others read or write too (requests that reach window
    // controllers, shared counters); drawRect then touches only what its lane owns.
    virtual void prepareContent() {}
    // Views that return the same lane render one after another, in their order, on one
    // thread; views of different lanes may render at the same time on different threads.
    // Null (the default, for a view that has not said what its drawing shares) renders on
    // the main thread, after the lanes. Asked before the frame's prepares; main thread.
    virtual const void* renderLane() const { return nullptr; }

    // Makes this view's context current, creating it on first use. False without OpenGL.
    bool makeCurrentContext();
    // prepareContent, then renderPrepared.
    bool renderContent(ImageRGBA& out) override;
    // Renders the scene and reads it back; leaves no EGL context current. On the thread of
    // the view's lane, with no other thread holding its context.
    bool renderPrepared(ImageRGBA& out);
    OffscreenContext* context() const { return context_.get(); }

  private:
    std::unique_ptr<OffscreenContext> context_;
    bool prepared_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;
};

// A few threads that run a frame's lanes: run hands each job but the first to a thread
// of its own and runs the first on the calling thread, and returns when all of them have
// run (the caller's state stays put meanwhile). The threads wait for the next frame and
// are joined when the pool goes. One caller at a time.
class RenderLanes {
  public:
    RenderLanes() = default;
    ~RenderLanes();
    RenderLanes(const RenderLanes&) = delete;
    RenderLanes& operator=(const RenderLanes&) = delete;
    void run(std::vector<std::function<void()>>& jobs);
    // Threads made so far (one fewer than the most lanes a frame had).
    size_t threads() const { return workers_.size(); }

  private:
    struct Worker {
        std::thread thread;
        std::function<void()> job;  // set while the worker has work
    };
    void work(Worker& w);
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::unique_ptr<Worker>> workers_;
    size_t running_ = 0;
    bool stopping_ = false;
};

// Whether frames render their views one after another on the main thread, as measured
// against and as a fallback: XELO_SERIAL_VIEWS=1 in the environment (read on first use),
// or what setSerialViews said last. Main thread.
bool serialViews();
void setSerialViews(bool serial);

// For views that draw images flat, as pictures are composited: no tests, blending,
// dithering or culling, every colour written, no depth or stencil writes, cleared to
// transparent black. Context current.
void prepareFlatImageDrawing();
// One unit a pixel over `bounds`, origin at the bottom left, set when the bounds differ
// from `last` (which then takes them); whether it was set. Context current.
bool setPixelProjection(Rect bounds, Rect& last);

}  // namespace platform::gl
