#pragma once
// The movie utility functions the movie windows and sound players share. They keep no
// state and run on the caller's thread.
#include <cstdint>

#include "platform/media/movie.h"

namespace platform::media {

// Whether the movie's "play" user-data item holds a non-zero first byte; false for no
// movie or no item.
bool QTUtils_IsAutoPlayMovie(const Movie* movie);
// Whole seconds of the movie (duration / time scale, truncated). Takes an open movie.
int32_t GetMovieDurationN(const Movie* movie);
// Units a second of the movie's time. Takes an open movie.
int32_t GetMovieTimeScaleN(const Movie* movie);
// Moves the movie to `time` (its own units; 0 is the beginning) and draws that frame at
// once. kParamErr for no movie or a time past the duration (the movie stays where it
// was); otherwise the movie's error, 0 on success.
int QTUDrawVideoFrameAtTime(Movie* movie, int32_t time);

}  // namespace platform::media
