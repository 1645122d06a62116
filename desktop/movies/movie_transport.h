#pragma once
// What the movie window and the sound players do alike with a movie view: the play
// button's two states, the play action's toggle, the play-mode cells, the properties
// panel's length and scale read-outs, the track media names, showing a window inside the
// screen, and the brain-source channel lists. Main thread only.
#include <string>
#include <vector>

#include "platform/appkit/controls.h"

namespace platform {
class Matrix;
class TextField;
class Window;
namespace media {
class Movie;
class MovieView;
}  // namespace media
}  // namespace platform

namespace movietransport {

// The channel rows of a brain-source pop-up for DeviceConfig 0..3 (any other value: the
// four-channel list). Entry i is row i of the channel numbering.
const std::vector<std::string>& channelItems(int deviceConfig);

// Stopped: ">" and the play action; playing: "||" and the stop action.
template <class Owner>
void setPlayButton(platform::Button* button, bool playing, Owner* owner, void (Owner::*play)(platform::Control*),
                   void (Owner::*stop)(platform::Control*)) {
    if (!button) return;
    button->setTitle(playing ? "||" : ">");
    button->setAction(owner, playing ? stop : play);
}

// A movie played to its end goes back to its beginning; then a playing view stops and a
// stopped one starts. Nothing without a movie.
void toggle(platform::media::MovieView* view);

// Tag 0 plays once, 1 loops, 2 plays the selection only, 3 the whole movie; each changes
// one property of the view. The matrix shows the tag; `mirror` takes it. False, and
// nothing changed but the matrix, for another tag.
bool applyPlaymode(platform::media::MovieView* view, platform::Matrix* matrix, int tag, int& mirror);

// The read-out labelled with the time scale shows the whole seconds, the one labelled
// with the length the time scale (the panel's fields have always been wired that way).
void showLengthAndScale(platform::TextField* timeScaleField, platform::TextField* durationField,
                        platform::media::Movie* movie);

// The movie's track media names go in front of the names already listed, in track order.
void insertTrackMediaNames(std::vector<std::string>& names, platform::media::Movie* movie);

// Shows the window inside the visible screen and makes it key.
void showTheWindow(platform::Window* window);

}  // namespace movietransport
