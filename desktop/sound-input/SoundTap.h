#pragma once
// The analysis tap: 512-frame blocks of the sound input become overlapping analysis
// windows of fftpSound samples per channel, handed to the sound analysis and the sound
// wave displays (desktop/analysis/globals.h).
//
//   N = fftpSound        blocks per window   window built from
//   up to 2047           3                   the 1536 staged samples (2048 positions copied)
//   2048                 3                   last 512 of the previous window + 1536 new
//   4096 .. 32768 (2^k)  4                   last N - 2048 of the previous window + 2048 new
//   anything else        -                   nothing staged, no window
//
// A finished window waits in the tap until its readers have taken the last one (their
// flag is 0); a newer window replaces a waiting one. Input thread only: it neither waits,
// locks, allocates nor prints.

namespace soundtap {

// One block of the input: `right` is null for a mono input (the left feeds both sides).
// Blocks of any other length than 512 frames are not staged.
void block(const float* left, const float* right, int frames);
// Hands a waiting window over when its readers are done with the last one.
void publishWaiting();
// Tests, with no input running: forgets the staging position and any waiting window.
void reset();

}  // namespace soundtap
