#pragma once
// A view that shows and plays a movie, with a controller bar under the picture (play
// state and a time track with the play head). The picture follows the movie's current
// time; while the movie plays the view asks to be drawn again. Main thread only.
#include <memory>

#include "platform/appkit/view.h"
#include "platform/media/movie.h"

namespace platform {
class Timer;
}

namespace platform::media {

class MovieView : public Control {
  public:
    static constexpr double kControllerHeight = 16;

    explicit MovieView(Rect frame = {}) : Control(frame) {}
    ~MovieView() override;
    ViewKind kind() const override { return ViewKind::Custom; }

    void setMovie(std::shared_ptr<Movie> movie);
    Movie* movie() const { return movie_.get(); }
    const std::shared_ptr<Movie>& sharedMovie() const { return movie_; }

    void start(Control* sender = nullptr);
    void stop(Control* sender = nullptr);
    bool isPlaying() const { return movie_ && movie_->isPlaying(); }
    void gotoBeginning(Control* sender = nullptr);
    void gotoEnd(Control* sender = nullptr);
    void stepBack(Control* sender = nullptr);
    void stepForward(Control* sender = nullptr);
    // The rate start() plays at; a playing movie takes it at once.
    float rate() const { return rate_; }
    void setRate(float rate);
    // 0 normal, 1 looping.
    void setLoopMode(int mode);
    int loopMode() const { return loopMode_; }
    void setPlaysSelectionOnly(bool flag);
    bool playsSelectionOnly() const { return movie_ && movie_->playsSelectionOnly(); }
    void setEditable(bool flag) { editable_ = flag; }
    bool isEditable() const { return editable_; }
    // Shows or hides the controller bar; adjusting, the view's height changes by the bar.
    void showController(bool show, bool adjustingSize);
    bool isControllerVisible() const { return controller_; }
    // Sizes the view to the movie's natural size times `magnification` (and the bar).
    void resizeWithMagnification(float magnification);
    float magnification() const { return magnification_; }
    // Called after the view resized itself, so its window can follow.
    std::function<void(MovieView&, Size)> didResize;

    bool drawsContent() const override { return true; }
    bool renderContent(ImageRGBA& out) override;

  private:
    void keepDrawing();
    std::shared_ptr<Movie> movie_;
    std::shared_ptr<Timer> redraw_;
    float rate_ = 1.0f;
    int loopMode_ = 0;
    bool editable_ = false;
    bool controller_ = true;
    float magnification_ = 1.0f;
};

}  // namespace platform::media
