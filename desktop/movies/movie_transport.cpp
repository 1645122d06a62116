#include "desktop/movies/movie_transport.h"

#include <algorithm>

#include "platform/appkit/window.h"
#include "platform/media/movie.h"
#include "platform/media/movie_view.h"
#include "platform/media/qt_utils.h"

namespace movietransport {

const std::vector<std::string>& channelItems(int deviceConfig) {
    // The one-channel list repeats its dash entry: a pop-up that keeps titles unique shows
    // two entries, one that keeps every entry shows six.
    static const std::vector<std::string> lists[] = {
        {"CH 1", "---", "---", "---", "---", "---"},
        {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence", "----"},
        {"CH 1", "CH 2", "CH 3", "--", "Coherence", "---"},
        {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence", "CH 3 & CH 4 Coherence",
         "CH 1 & CH 3 Coherence", "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence", "CH 2 & CH 3 Coherence"},
    };
    return lists[deviceConfig >= 0 && deviceConfig < 3 ? deviceConfig : 3];
}

void toggle(platform::media::MovieView* view) {
    if (!view || !view->movie()) return;
    if (view->movie()->isDone()) view->gotoBeginning();
    if (view->isPlaying())
        view->stop();
    else
        view->start();
}

bool applyPlaymode(platform::media::MovieView* view, platform::Matrix* matrix, int tag, int& mirror) {
    if (matrix) matrix->selectCellWithTag(tag);
    switch (tag) {
        case 0:
        case 1:
            if (view) view->setLoopMode(tag);
            break;
        case 2:
        case 3:
            if (view) view->setPlaysSelectionOnly(tag == 2);
            break;
        default: return false;
    }
    mirror = tag;
    return true;
}

void showLengthAndScale(platform::TextField* timeScaleField, platform::TextField* durationField,
                        platform::media::Movie* movie) {
    if (!movie) return;
    if (timeScaleField) timeScaleField->setIntValue(platform::media::GetMovieDurationN(movie));
    if (durationField) durationField->setIntValue(platform::media::GetMovieTimeScaleN(movie));
}

void insertTrackMediaNames(std::vector<std::string>& names, platform::media::Movie* movie) {
    if (!movie) return;
    for (int i = 1; i <= movie->trackCount(); ++i) {
        std::string name = movie->trackMediaTypeName(i);
        if (name.size() > 255) name.resize(255);
        const auto at = std::min(names.size(), static_cast<size_t>(i - 1));
        names.insert(names.begin() + static_cast<ptrdiff_t>(at), name);
    }
}

void showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) {
        const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
        platform::Rect f = window->frame();
        f.origin.x = std::max(screen.origin.x,
                              std::min(f.origin.x, screen.origin.x + screen.size.width - f.size.width));
        f.origin.y = std::max(screen.origin.y,
                              std::min(f.origin.y, screen.origin.y + screen.size.height - f.size.height));
        window->setFrame(f);
    }
    window->makeKeyAndOrderFront();
}

}  // namespace movietransport
