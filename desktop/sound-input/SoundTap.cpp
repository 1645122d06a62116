#include "desktop/sound-input/SoundTap.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "desktop/analysis/globals.h"
#include "desktop/analysis/sound_handoff.h"
#include "desktop/sound-input/globals.h"

namespace soundtap {

namespace {

constexpr int kBlock = 512;
constexpr int kSmallWindow = 2048;  // positions copied for sizes below 2048

struct Shape {
    int blocks = 0;  // 0 = the size is not served
    int fresh = 0;   // new samples per window
};

Shape shapeFor(int n) {
    if (n <= 2048) return {3, 1536};
    if (n == 4096 || n == 8192 || n == 16384 || n == 32768) return {4, 2048};
    return {};
}

// The window waiting for its readers: where it lies, how long it is, and which of the
// two reader groups have not had it yet.
struct Waiting {
    const float* left = nullptr;
    const float* right = nullptr;
    int length = 0;
    bool analysis = false;
    bool raw = false;
};
Waiting waiting;
// Small windows are copied aside: the staging they come from fills again at once.
float smallLeft[kSmallWindow], smallRight[kSmallWindow];

void copy(float* to, const float* from, int n) {
    std::memcpy(to, from, sizeof(float) * static_cast<size_t>(n));
}

void buildWindow(int n, int fresh) {
    if (n < 2048) {
        copy(smallLeft, inputBuffer, kSmallWindow);
        copy(smallRight, inputBufferR, kSmallWindow);
        waiting = {smallLeft, smallRight, kSmallWindow, true, true};
        return;
    }
    // outputBufferA becomes the whole new window: its own tail moves to the front and the
    // new samples follow; it is then both the window and the next one's history.
    const int kept = n - fresh;
    std::memmove(outputBufferA, outputBufferA + fresh, sizeof(float) * static_cast<size_t>(kept));
    std::memmove(outputBufferAR, outputBufferAR + fresh, sizeof(float) * static_cast<size_t>(kept));
    copy(outputBufferA + kept, inputBuffer, fresh);
    copy(outputBufferAR + kept, inputBufferR, fresh);
    waiting = {outputBufferA, outputBufferAR, n, true, true};
}

}  // namespace

void publishWaiting() {
    if (!waiting.analysis && !waiting.raw) return;
    if (!soundhandoff::claim()) return;
    const int n = waiting.length;
    if (waiting.raw && startGetFromBufferRaw.load(std::memory_order_acquire) == 0) {
        copy(outputBufferRaw, waiting.left, n);
        copy(outputBufferRawR, waiting.right, n);
        waiting.raw = false;
        startGetFromBufferRaw.store(1, std::memory_order_release);
    }
    if (waiting.analysis && startGetFromBuffer.load(std::memory_order_acquire) == 0) {
        copy(outputBuffer, waiting.left, n);
        copy(outputBufferR, waiting.right, n);
        copy(outputBufferBar, waiting.left, n);
        copy(outputBufferBarR, waiting.right, n);
        waiting.analysis = false;
        startGetFromBuffer.store(1, std::memory_order_release);
    }
    soundhandoff::release();
}

void block(const float* left, const float* right, int frames) {
    const int n = fftpSound.load(std::memory_order_relaxed);
    const Shape shape = shapeFor(n);
    if (shape.blocks > 0 && frames == kBlock && left) {
        if (!right) right = left;
        const float sign = ReversPolaritySoundX.load(std::memory_order_relaxed) == 1 ? -1.0f : 1.0f;
        // A size change may leave the count past the new window's blocks: build at once.
        const int at = std::clamp(BufferLoop, 0, 3) * kBlock;
        for (int i = 0; i < kBlock; ++i) {
            inputBuffer[at + i] = left[i];
            inputBufferR[at + i] = right[i] * sign;
        }
        BufferLoop = std::clamp(BufferLoop, 0, 3) + 1;
        if (BufferLoop >= shape.blocks) {
            BufferLoop = 0;
            buildWindow(n, shape.fresh);
        }
    }
    publishWaiting();
}

void reset() {
    BufferLoop = 0;
    waiting = {};
}

}  // namespace soundtap
