#include "desktop/acquisition/position.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"

namespace position {
namespace {

// What other threads asked for during the current step. Only the last of each kind
// matters: a later jump replaces an earlier one that no record has seen yet.
struct Waiting {
    bool move = false;
    int target = 0;
    bool pause = false;
    bool paused = false;
    bool loop = false;
    bool looping = false;
};

std::mutex stepMutex;     // held by the owning thread for the whole step
std::mutex commandMutex;  // guards `waiting` and `stepping`
Waiting waiting;
bool stepping = false;
std::atomic<bool> anyWaiting{false};
thread_local int depth = 0;  // steps open on this thread

// The step's own state: touched only by the thread holding stepMutex.
bool pausedInEffect = false;
bool loopingInEffect = false;
int heldPosition = 0;
int positionAtStep = 0;
bool recordedInStep = false;

std::mutex followersMutex;
std::vector<std::function<void()>> followers;
std::atomic<bool> anyFollowers{false};

void tellFollowers() {
    if (!anyFollowers.load(std::memory_order_acquire)) return;
    std::lock_guard lock(followersMutex);
    for (auto& f : followers) f();
}

void applyLocked() {
    if (!anyWaiting.load(std::memory_order_relaxed)) return;
    const Waiting w = waiting;
    waiting = Waiting{};
    anyWaiting.store(false, std::memory_order_relaxed);
    if (w.move) {
        ploop = w.target;
        heldPosition = w.target;
    }
    if (w.pause) {
        pausedInEffect = w.paused;
        heldPosition = ploop;
    }
    if (w.loop) loopingInEffect = w.looping;
}

}  // namespace

void followPosition(std::function<void()> moved) {
    std::lock_guard lock(followersMutex);
    followers.push_back(std::move(moved));
    anyFollowers.store(true, std::memory_order_release);
}

void moveTo(int p) {
    if (depth > 0) {
        ploop = p;
        heldPosition = p;
        return;
    }
    {
        std::lock_guard lock(commandMutex);
        if (stepping) {
            waiting.move = true;
            waiting.target = p;
            anyWaiting.store(true, std::memory_order_relaxed);
            return;
        }
        ploop = p;
    }
    tellFollowers();
}

void setPause(int paused) {
    setPauseX = paused;
    if (depth > 0) {
        pausedInEffect = paused != 0;
        heldPosition = ploop;
        return;
    }
    std::lock_guard lock(commandMutex);
    if (!stepping) return;
    waiting.pause = true;
    waiting.paused = paused != 0;
    anyWaiting.store(true, std::memory_order_relaxed);
}

void setLoopMode(int loop) {
    setLoopModeX = loop;
    if (depth > 0) {
        loopingInEffect = loop != 0;
        return;
    }
    std::lock_guard lock(commandMutex);
    if (!stepping) return;
    waiting.loop = true;
    waiting.looping = loop != 0;
    anyWaiting.store(true, std::memory_order_relaxed);
}

Step::Step() {
    if (depth++ > 0) return;
    stepMutex.lock();
    std::lock_guard lock(commandMutex);
    stepping = true;
    // Flags set directly (at start-up, by a document, by a test) count from here.
    pausedInEffect = setPauseX != 0;
    loopingInEffect = setLoopModeX != 0;
    heldPosition = ploop;
    positionAtStep = ploop;
    recordedInStep = false;
    applyLocked();
}

Step::~Step() {
    if (--depth > 0) return;
    bool moved;
    {
        std::lock_guard lock(commandMutex);
        applyLocked();
        stepping = false;
        moved = recordedInStep || ploop != positionAtStep;
    }
    stepMutex.unlock();
    if (moved) tellFollowers();
}

void applyWaiting() {
    if (!anyWaiting.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(commandMutex);
    applyLocked();
}

bool paused() { return pausedInEffect; }
bool looping() { return loopingInEffect; }
int held() { return heldPosition; }
void hold(int p) { heldPosition = p; }

void pauseHere() {
    setPauseX = 1;
    pausedInEffect = true;
}

void recorded(int end) {
    recordedInStep = true;
    if (end > recordedEnd.load(std::memory_order_relaxed)) recordedEnd.store(end, std::memory_order_relaxed);
}

int playEnd() {
    const int m = maxploop;
    const int end = recordedEnd;
    return end > 0 ? std::min(m, end) : m;
}

std::string progressLine() {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    const int p = ploop;
    const bool playing = setRecModeX == 0;
    const int at = playing ? p : std::max(p - 1, 0);
    char text[160];
    std::snprintf(text, sizeof text, "Recorded %d samples; ", recordedEnd.load());
    std::string line = text;
    if (playing) {
        std::snprintf(text, sizeof text, "playing at %d; ", p);
        line += text;
    }
    std::snprintf(text, sizeof text, "%s CH1 %d CH2 %d CH3 %d CH4 %d", playing ? "at the play head" : "last",
                  port.getIntFromBuffer(1, at), port.getIntFromBuffer(2, at), port.getIntFromBuffer(3, at),
                  port.getIntFromBuffer(4, at));
    return line + text;
}

}  // namespace position
