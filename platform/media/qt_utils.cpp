#include "platform/media/qt_utils.h"

namespace platform::media {

bool QTUtils_IsAutoPlayMovie(const Movie* movie) {
    if (!movie) return false;
    const auto item = movie->userData("play");
    return item && !item->empty() && (*item)[0] != 0;
}

int32_t GetMovieDurationN(const Movie* movie) {
    return static_cast<int32_t>(movie->duration() / movie->timeScale());
}

int32_t GetMovieTimeScaleN(const Movie* movie) { return static_cast<int32_t>(movie->timeScale()); }

int QTUDrawVideoFrameAtTime(Movie* movie, int32_t time) {
    if (!movie) return kParamErr;
    if (time > movie->duration()) return kParamErr;
    if (time != 0)
        movie->setTime(time);
    else
        movie->goToBeginning();
    if (movie->lastError() != 0) return movie->lastError();
    movie->currentFrame();
    return movie->lastError();
}

}  // namespace platform::media
