#pragma once
// The movie-frame view: steps through the bundled movie "Sample" one video sample at a
// time and shows each frame twice (at the origin, and again at 0.4 over the part being
// redrawn), the counter "Frame #n" and, at 0.2, the bundled picture "Pirow1" over the
// movie box. MyObject drives it: one step, twenty steps, and the clean-up at quit.
// A failed check logs its text and abandons the operation. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/appkit/image.h"
#include "platform/quartz/canvas2d.h"

namespace platform {
class Button;
class Control;
class Window;
}  // namespace platform
namespace platform::media {
class Movie;
}

class MyObject;

// The movie most recently opened by a frame view (gone with its view).
extern std::weak_ptr<platform::media::Movie> qtMovieX;

// The movie box: top, left, bottom, right, as the movie library keeps it.
struct MovieBox {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};

class MyQuickDrawView : public platform::QuartzView {
  public:
    explicit MyQuickDrawView(platform::Rect frame = {}) : QuartzView(frame) {}
    ~MyQuickDrawView() override;
    bool isFlipped() const override { return true; }

    platform::Button* movieFrameButton = nullptr;
    MyObject* myObject = nullptr;

    // Set-up from the bundled movie and picture.
    void awakeFromNib();
    // The same set-up from given files (an empty path is a missing resource).
    void setUp(const std::string& moviePath, const std::string& picturePath);

    std::shared_ptr<platform::media::Movie> createQTMovieFromMovieFilePath(const std::string& path);
    void normalizeMovieRect();
    float normalizedMovieRectWidth() const { return static_cast<float>(movieBox.right - movieBox.left); }
    float normalizedMovieRectHeight() const { return static_cast<float>(movieBox.bottom - movieBox.top); }
    // The offscreen image the movie draws into, cleared to black; none without a movie.
    bool makeGWorldForMovie();
    uint32_t countMovieFrames();
    void drawFrame();
    void nextFrame();
    int initDecompressSeq();
    int decompress(platform::Canvas2D& canvas);
    int endDecompress();
    void freeAllocatedObjects();
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    // A copy of the offscreen image; none without one.
    std::optional<platform::ImageRGBA> gworldToNSImage() const;
    void drawFrameCounter(platform::Canvas2D& canvas);
    void drawBackgroundImage(platform::Canvas2D& canvas);

    // State.
    std::optional<platform::ImageRGBA> srcGWorld;
    std::shared_ptr<platform::media::Movie> movie;
    int32_t movieTime = 0;
    MovieBox movieBox;
    uint32_t movieFrameCount = 0;
    uint32_t movieFrameNumber = 1;
    long decompressSeqID = 0;
    int32_t imageSize = 0;
    bool firstDrawRect = true;
    std::optional<platform::ImageRGBA> backgroundImage;

  private:
    // Logs the text when the condition fails; answers the condition.
    static bool check(bool condition, const char* text);
};

class MyObject {
  public:
    MyObject();
    ~MyObject();
    MyObject(const MyObject&) = delete;
    MyObject& operator=(const MyObject&) = delete;

    platform::Window* myWindow = nullptr;
    MyQuickDrawView* myView = nullptr;

    void applicationWillTerminate();
    void nextFrame(platform::Control* sender);
    void play(platform::Control* sender);
};

// Registers the interface "MovieFrame": a window with the frame view and its two step
// buttons.
void registerMovieFrameInterface();
