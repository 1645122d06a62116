#pragma once
// Run loops and timers.
//
// The main run loop runs timers and work handed over from other threads, on the
// main thread. Worker threads may run loops of their own. A run loop's clock can be
// a VirtualClock: then advance(dt) fires every due timer in time order, which is how
// tests run periodic work without waiting.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/clock.h"

namespace platform {

// Run-loop modes are bits; a timer runs in every mode it was added for.
enum RunLoopMode : unsigned {
    kDefaultRunLoopMode = 1u,
    kEventTrackingRunLoopMode = 2u,
    kModalPanelRunLoopMode = 4u,
    kCommonRunLoopModes = 7u,
};

class RunLoop;

// A file descriptor that a run loop watches. While it is ready for one of the watched
// poll events (POLLIN, POLLOUT), the action runs on the loop's thread, once per turn.
// The watch set may change from any thread; an empty set pauses the source.
class FileSource {
  public:
    using Action = std::function<void(FileSource&, short readyEvents)>;
    FileSource(int fd, short events, Action action) : fd_(fd), events_(events), action_(std::move(action)) {}

    int fd() const { return fd_; }
    short events() const { return events_.load(std::memory_order_acquire); }
    // Any thread.
    void setEvents(short events);
    // Any thread: the action never runs again.
    void invalidate() { valid_.store(false, std::memory_order_release); }
    bool isValid() const { return valid_.load(std::memory_order_acquire); }

  private:
    friend class RunLoop;
    int fd_;
    std::atomic<short> events_;
    Action action_;
    unsigned modes_ = kDefaultRunLoopMode;
    RunLoop* loop_ = nullptr;
    std::atomic<bool> valid_{true};
};

class Timer {
  public:
    using Action = std::function<void(Timer&)>;
    Timer(double interval, bool repeats, Action action);

    // Any thread: the timer never fires again.
    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireTime() const { return fireTime_; }

    // From the timer's own action: the next firings would do nothing that this one did not,
    // until something else happens. On a loop with a real clock the timer then keeps its
    // times without running or waking the loop, until the loop runs other work (a timer
    // that did not rest, handed-over work, a ready file source) or resume() is called; it
    // then runs at once, in the same turn as that work (so the loop wakes once for both),
    // though never sooner than 3/4 of its interval after it last ran, and keeps its times
    // after that. A resume() that came while this firing ran keeps it awake. A loop on a
    // virtual clock runs it as if it had not rested.
    void rest();
    // Any thread, while the timer's loop lives: a resting timer runs again, as above.
    void resume();
    bool isResting() const { return resting_.load(std::memory_order_acquire); }

  private:
    friend class RunLoop;
    double interval_;
    bool repeats_;
    Action action_;
    double fireTime_ = 0;
    unsigned modes_ = kDefaultRunLoopMode;
    uint64_t order_ = 0;
    std::atomic<bool> valid_{true};
    std::atomic<bool> resting_{false};
    std::atomic<uint64_t> resumes_{0};  // resume() calls, against a rest asked in a firing
    uint64_t resumesAtFire_ = 0;
    // Under the loop's lock, real clock: when it last ran, and the earlier time it runs at
    // once woken from a rest (infinity: none).
    double lastRun_ = -std::numeric_limits<double>::infinity();
    double wokenTime_ = std::numeric_limits<double>::infinity();
    std::atomic<RunLoop*> loop_{nullptr};
};

class RunLoop {
  public:
    explicit RunLoop(std::shared_ptr<Clock> clock = steadyClock());
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The program's main run loop (created on first use). The first thread that runs
    // it, or calls bindMainThread(), is the main thread.
    static RunLoop& main();
    // The run loop the calling thread is running, or null.
    static RunLoop* current();
    // Makes the calling thread the main thread.
    static void bindMainThread();

    // Any thread. Schedules a timer that first fires after `interval` seconds. On a real
    // clock a repeating timer's first firing waits up to a further 10 ms (less for shorter
    // intervals) for a whole multiple of that time on the clock, so timers of one period
    // fire in the same turn and the loop wakes once for all of them.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Action action,
                                         unsigned modes = kDefaultRunLoopMode);
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void()> action,
                                         unsigned modes = kDefaultRunLoopMode);
    // Any thread. Runs fn on this loop's thread at its next turn.
    void perform(std::function<void()> fn);
    // Any thread. Watches fd for the poll events; the caller keeps fd open until it
    // invalidates the source.
    std::shared_ptr<FileSource> addFileSource(int fd, short events, FileSource::Action action,
                                              unsigned modes = kDefaultRunLoopMode);

    // The thread that owns the loop: runs queued work and the timers due now in the
    // given mode; waits up to maxWait seconds (real clock only) when nothing is due.
    // Returns the number of timers fired and work items run.
    int runOnce(unsigned mode = kDefaultRunLoopMode, double maxWait = 0.0);
    // Runs until stop() or a stop request.
    void run(std::stop_token token = {}, unsigned mode = kDefaultRunLoopMode);
    void stop();

    // Virtual clock only: moves time forward by dt, firing every due timer at its own
    // time, in order, and running queued work between them.
    void advance(double dt, unsigned mode = kDefaultRunLoopMode);

    // The loop's thread, after work done outside its turns (a frame's actions): every
    // resting timer runs again (see Timer::rest).
    void wakeResting() { resumeResting(); }

    Clock& clock() { return *clock_; }
    void setClock(std::shared_ptr<Clock> clock);
    // Replaces the clock by a fresh virtual one starting at `start` and returns it.
    VirtualClock& useVirtualClock(double start = 0.0);
    // Drops every timer, file source and queued work item (tests reset the main loop
    // between cases).
    void reset();
    size_t timerCount() const;
    size_t fileSourceCount() const;

  private:
    friend class FileSource;
    friend class Timer;
    std::shared_ptr<Timer> nextDue(double now, unsigned mode);
    int drainQueue();
    void fire(const std::shared_ptr<Timer>& timer, double now);
    // The time a repeating timer fired at `now` fires next: on its grid, past `now`.
    static double nextTime(const Timer& timer, double now);
    // Real clock: the times of resting timers that passed before `before`, as if they had
    // fired (they would have done nothing).
    void passResting(double before, unsigned mode);
    // Other work ran: every resting timer runs again (see Timer::rest).
    void resumeResting();
    void resumed(Timer& timer);
    // Under the lock: a timer just woken from a rest at `now` runs at once, though not
    // sooner than 3/4 of its interval after its last run.
    void runWoken(Timer& timer, double now);
    // Under the lock: when the timer is due, woken or at its time.
    static double dueTime(const Timer& timer) { return std::min(timer.fireTime_, timer.wokenTime_); }
    // Runs the actions of the sources ready now; waits up to `wait` seconds for one.
    int dispatchSources(unsigned mode, double wait);
    bool hasSources(unsigned mode);
    void wakeUp();

    std::shared_ptr<Clock> clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::shared_ptr<FileSource>> sources_;
    int wakeFd_ = -1;  // an eventfd that ends a wait in poll, made with the first source
    uint64_t nextOrder_ = 0;
    bool stopRequested_ = false;
};

// Whether the calling thread is the main thread.
bool isMainThread();
// Any thread: runs fn on the main run loop. With wait, blocks until it ran (runs it
// at once when called on the main thread).
void performOnMainThread(std::function<void()> fn, bool wait = false);

// Sleeps up to `seconds`, waking early when a stop is requested. Returns false when stopped.
bool sleepFor(double seconds, std::stop_token token);

// Main thread: takes the first entry `isClosing` picks off the list of open ones and lets
// it go on the main run loop's next turn, once the close has run its course.
template <class Entry, class Match>
void releaseClosedIf(std::vector<Entry>& open, Match isClosing) {
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (!isClosing(*it)) continue;
        auto last = std::make_shared<Entry>(std::move(*it));
        open.erase(it);
        RunLoop::main().perform([last] {});
        return;
    }
}
// The same for a list of controllers and the closing window's controller.
template <class Controller>
void releaseClosed(std::vector<std::unique_ptr<Controller>>& open, Controller* closing) {
    releaseClosedIf(open, [closing](const std::unique_ptr<Controller>& c) { return c.get() == closing; });
}

}  // namespace platform
