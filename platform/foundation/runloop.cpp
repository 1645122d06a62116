#include "platform/foundation/runloop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

namespace platform {
namespace {
thread_local RunLoop* currentLoop = nullptr;
std::atomic<std::thread::id> mainThreadId{};
// The longest a running loop with nothing due sleeps in one wait (an hour: short of where a
// wait's conversion to the clock's ticks or to poll's milliseconds could overflow).
constexpr double kLongestSleep = 3600.0;

struct CurrentLoopScope {
    RunLoop* previous;
    explicit CurrentLoopScope(RunLoop* loop) : previous(currentLoop) { currentLoop = loop; }
    ~CurrentLoopScope() { currentLoop = previous; }
};
}  // namespace

std::shared_ptr<Clock> steadyClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
    return clock;
}

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(interval > 0 ? interval : 0), repeats_(repeats), action_(std::move(action)) {}

void Timer::invalidate() { valid_.store(false, std::memory_order_release); }
bool Timer::isValid() const { return valid_.load(std::memory_order_acquire); }

void Timer::rest() {
    if (!repeats_) return;
    RunLoop* loop = loop_.load(std::memory_order_acquire);
    if (!loop) return;
    // Under the loop's lock, as resume(): a resume that came since this firing began is
    // never lost to a rest asked after it.
    std::lock_guard lock(loop->mutex_);
    if (resumes_.load(std::memory_order_relaxed) == resumesAtFire_)
        resting_.store(true, std::memory_order_release);
}

void Timer::resume() {
    if (!isValid()) return;
    RunLoop* loop = loop_.load(std::memory_order_acquire);
    if (!loop) return;
    loop->resumed(*this);
}

void FileSource::setEvents(short events) {
    events_.store(events, std::memory_order_release);
    if (loop_) loop_->wakeUp();
}

RunLoop::RunLoop(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}
RunLoop::~RunLoop() {
    for (auto& t : timers_) t->loop_.store(nullptr, std::memory_order_release);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void RunLoop::wakeUp() {
    wake_.notify_all();
    int fd;
    {
        std::lock_guard lock(mutex_);
        fd = wakeFd_;
    }
    if (fd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
    }
}

std::shared_ptr<FileSource> RunLoop::addFileSource(int fd, short events, FileSource::Action action,
                                                   unsigned modes) {
    auto source = std::make_shared<FileSource>(fd, events, std::move(action));
    source->modes_ = modes;
    source->loop_ = this;
    {
        std::lock_guard lock(mutex_);
        if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        sources_.push_back(source);
    }
    wakeUp();
    return source;
}

bool RunLoop::hasSources(unsigned mode) {
    std::lock_guard lock(mutex_);
    return std::any_of(sources_.begin(), sources_.end(),
                       [mode](const auto& s) { return s->isValid() && (s->modes_ & mode); });
}

int RunLoop::dispatchSources(unsigned mode, double wait) {
    std::vector<std::shared_ptr<FileSource>> list;
    int wakeFd;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(sources_, [](const auto& s) { return !s->isValid(); });
        for (auto& s : sources_)
            if ((s->modes_ & mode) && s->events() != 0) list.push_back(s);
        wakeFd = wakeFd_;
    }
    if (list.empty() && wait <= 0) return 0;
    std::vector<pollfd> fds;
    fds.reserve(list.size() + 1);
    for (auto& s : list) fds.push_back({s->fd_, s->events(), 0});
    if (wait > 0 && wakeFd >= 0) fds.push_back({wakeFd, POLLIN, 0});
    const int timeout = wait > 0 ? static_cast<int>(std::ceil(wait * 1000)) : 0;
    if (::poll(fds.data(), fds.size(), timeout) <= 0) return 0;
    if (fds.size() > list.size() && fds.back().revents) {
        uint64_t drained;
        [[maybe_unused]] ssize_t n = ::read(wakeFd, &drained, sizeof drained);
    }
    int count = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const short ready = fds[i].revents;
        if (!ready || !list[i]->isValid()) continue;
        if (ready & POLLNVAL) {
            // The owner closed the descriptor without invalidating: nothing more will come.
            list[i]->invalidate();
            continue;
        }
        if (list[i]->action_) list[i]->action_(*list[i], ready);
        ++count;
    }
    return count;
}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // lives to the end of the process
    return *loop;
}

RunLoop* RunLoop::current() { return currentLoop; }

void RunLoop::bindMainThread() { mainThreadId.store(std::this_thread::get_id()); }

bool isMainThread() {
    auto id = mainThreadId.load();
    if (id == std::thread::id{}) {
        // Nobody has claimed the main thread yet: the first asker is it.
        std::thread::id none{};
        mainThreadId.compare_exchange_strong(none, std::this_thread::get_id());
        id = mainThreadId.load();
    }
    return id == std::this_thread::get_id();
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Action action,
                                              unsigned modes) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(action));
    {
        std::lock_guard lock(mutex_);
        timer->modes_ = modes;
        timer->loop_.store(this, std::memory_order_release);
        timer->fireTime_ = clock_->now() + timer->interval_;
        if (timer->repeats_ && timer->interval_ > 0 && !clock_->isVirtual()) {
            // On a grid of the clock: timers of one period fire in one turn, one wake-up.
            const double grid = std::min(timer->interval_, 0.01);
            timer->fireTime_ = std::ceil(timer->fireTime_ / grid) * grid;
        }
        timer->order_ = nextOrder_++;
        timers_.push_back(timer);
    }
    wakeUp();
    return timer;
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, std::function<void()> action,
                                              unsigned modes) {
    return scheduleTimer(interval, repeats, Timer::Action([fn = std::move(action)](Timer&) { fn(); }), modes);
}

void RunLoop::perform(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(fn));
    }
    wakeUp();
}

int RunLoop::drainQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        work.swap(queue_);
    }
    for (auto& fn : work) fn();
    return static_cast<int>(work.size());
}

std::shared_ptr<Timer> RunLoop::nextDue(double now, unsigned mode) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [](const auto& t) {
        if (t->isValid()) return false;
        t->loop_.store(nullptr, std::memory_order_release);
        return true;
    });
    std::shared_ptr<Timer> best;
    for (auto& t : timers_) {
        if (!(t->modes_ & mode) || dueTime(*t) > now) continue;
        if (!best || dueTime(*t) < dueTime(*best) || (dueTime(*t) == dueTime(*best) && t->order_ < best->order_))
            best = t;
    }
    return best;
}

double RunLoop::nextTime(const Timer& timer, double now) {
    if (timer.interval_ <= 0) return now + 1e-9;
    // Like a repeating system timer: fires missed while late are dropped, the next fire
    // stays on the timer's own grid.
    double next = timer.fireTime_ + timer.interval_;
    if (next <= now) next += timer.interval_ * std::floor((now - next) / timer.interval_ + 1);
    return next;
}

void RunLoop::passResting(double before, unsigned mode) {
    std::lock_guard lock(mutex_);
    // A timer due now that does not rest runs first; the resting ones' times before it passed
    // while the loop slept, so their next times are at or after it.
    for (auto& t : timers_)
        if (t->isValid() && (t->modes_ & mode) && !t->isResting() && dueTime(*t) < before)
            before = dueTime(*t);
    for (auto& t : timers_) {
        if (!t->isValid() || !(t->modes_ & mode) || !t->isResting() || t->fireTime_ >= before) continue;
        t->fireTime_ = t->interval_ > 0
                           ? t->fireTime_ + t->interval_ * std::ceil((before - t->fireTime_) / t->interval_)
                           : before;
    }
}

void RunLoop::resumeResting() {
    std::lock_guard lock(mutex_);
    const bool real = !clock_->isVirtual();
    const double now = clock_->now();
    for (auto& t : timers_)
        if (t->resting_.exchange(false, std::memory_order_acq_rel) && real) runWoken(*t, now);
}

void RunLoop::runWoken(Timer& timer, double now) {
    if (timer.interval_ > 0) timer.wokenTime_ = std::max(now, timer.lastRun_ + 0.75 * timer.interval_);
}

void RunLoop::resumed(Timer& timer) {
    {
        std::lock_guard lock(mutex_);
        timer.resumes_.fetch_add(1, std::memory_order_relaxed);
        if (!timer.resting_.exchange(false, std::memory_order_acq_rel)) return;
        const double now = clock_->now();
        // Its times that passed meanwhile would have done nothing: it runs at the next one.
        if (timer.fireTime_ < now && timer.interval_ > 0)
            timer.fireTime_ += timer.interval_ * std::ceil((now - timer.fireTime_) / timer.interval_);
        if (!clock_->isVirtual()) runWoken(timer, now);
    }
    wakeUp();
}

void RunLoop::fire(const std::shared_ptr<Timer>& timer, double now) {
    {
        std::lock_guard lock(mutex_);
        if (timer->repeats_) {
            if (timer->fireTime_ <= now)
                timer->fireTime_ = nextTime(*timer, now);
            else if (timer->fireTime_ - now < 0.75 * timer->interval_)
                timer->fireTime_ += timer->interval_;  // woken early: its time just ahead is skipped
        }
        timer->lastRun_ = now;
        timer->wokenTime_ = std::numeric_limits<double>::infinity();
        timer->resting_.store(false, std::memory_order_release);
        timer->resumesAtFire_ = timer->resumes_.load(std::memory_order_relaxed);
    }
    if (!timer->repeats_) timer->invalidate();
    if (timer->action_) timer->action_(*timer);
}

int RunLoop::runOnce(unsigned mode, double maxWait) {
    CurrentLoopScope scope(this);
    // Resting timers (real clock only) neither run nor wake the loop; other work wakes them.
    const bool real = !clock_->isVirtual();
    if (real) passResting(clock_->now(), mode);
    int count = drainQueue();
    count += dispatchSources(mode, 0);
    if (real && count > 0) resumeResting();
    double now = clock_->now();
    // Fire what is due now; a timer that is due again (interval 0) waits for the next turn.
    std::vector<std::shared_ptr<Timer>> fired;
    while (auto t = nextDue(now, mode)) {
        if (real && t->isResting()) {
            // Its firing now would do nothing: only its time passes (work later in this
            // turn may still wake it).
            std::lock_guard lock(mutex_);
            t->fireTime_ = nextTime(*t, now);
            continue;
        }
        if (std::find(fired.begin(), fired.end(), t) != fired.end()) break;
        fired.push_back(t);
        fire(t, now);
        ++count;
        const int work = drainQueue();
        count += work;
        if (real && (work > 0 || !t->isResting())) resumeResting();
    }
    if (count == 0 && maxWait > 0 && real) {
        std::unique_lock lock(mutex_);
        double wait = maxWait;
        for (auto& t : timers_)
            if (t->isValid() && (t->modes_ & mode) && !t->isResting())
                wait = std::min(wait, std::max(0.0, dueTime(*t) - now));
        if (queue_.empty() && !stopRequested_ && wait > 0) {
            const bool sources = std::any_of(sources_.begin(), sources_.end(), [mode](const auto& s) {
                return s->isValid() && (s->modes_ & mode);
            });
            if (sources) {
                lock.unlock();
                count += dispatchSources(mode, wait);
            } else {
                wake_.wait_for(lock, std::chrono::duration<double>(wait));
            }
        }
    }
    return count;
}

void RunLoop::run(std::stop_token token, unsigned mode) {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
    }
    std::stop_callback onStop(token, [this] { stop(); });
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) break;
        }
        // New work, timers, sources, a resumed timer and stop requests all wake the loop
        // (each is made under its lock, then wakes it): with nothing to do it sleeps until the
        // next timer. A loop of resting timers would otherwise still wake once a second, and
        // the idle program has several of them.
        runOnce(mode, kLongestSleep);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wakeUp();
}

void RunLoop::advance(double dt, unsigned mode) {
    auto* vclock = dynamic_cast<VirtualClock*>(clock_.get());
    if (!vclock) {
        runOnce(mode);
        return;
    }
    CurrentLoopScope scope(this);
    const double end = vclock->now() + dt;
    drainQueue();
    dispatchSources(mode, 0);
    drainQueue();
    for (;;) {
        std::shared_ptr<Timer> next;
        {
            std::lock_guard lock(mutex_);
            for (auto& t : timers_) {
                if (!t->isValid() || !(t->modes_ & mode) || t->fireTime_ > end) continue;
                if (!next || t->fireTime_ < next->fireTime_ ||
                    (t->fireTime_ == next->fireTime_ && t->order_ < next->order_))
                    next = t;
            }
        }
        if (!next) break;
        if (next->fireTime_ > vclock->now()) vclock->set(next->fireTime_);
        fire(next, vclock->now());
        drainQueue();
        dispatchSources(mode, 0);
        drainQueue();
    }
    vclock->set(end);
    drainQueue();
    dispatchSources(mode, 0);
    drainQueue();
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    {
        std::lock_guard lock(mutex_);
        double old = clock_->now();
        clock_ = std::move(clock);
        // Keep pending timers at the same distance from now on the new clock.
        double now = clock_->now();
        for (auto& t : timers_) {
            t->fireTime_ += now - old;
            t->lastRun_ += now - old;
            t->wokenTime_ = std::numeric_limits<double>::infinity();  // it runs at its time
        }
    }
    wakeUp();  // a waiting loop measures its wait on the new clock
}

VirtualClock& RunLoop::useVirtualClock(double start) {
    auto clock = std::make_shared<VirtualClock>(start);
    setClock(clock);
    return *clock;
}

void RunLoop::reset() {
    std::lock_guard lock(mutex_);
    for (auto& t : timers_) {
        t->invalidate();
        t->loop_.store(nullptr, std::memory_order_release);
    }
    timers_.clear();
    for (auto& s : sources_) s->invalidate();
    sources_.clear();
    queue_.clear();
    stopRequested_ = false;
}

size_t RunLoop::timerCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->isValid(); }));
}

size_t RunLoop::fileSourceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(sources_.begin(), sources_.end(), [](const auto& s) { return s->isValid(); }));
}

void performOnMainThread(std::function<void()> fn, bool wait) {
    if (wait && isMainThread()) {
        fn();
        return;
    }
    if (!wait) {
        RunLoop::main().perform(std::move(fn));
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    RunLoop::main().perform([fn = std::move(fn), done] {
        fn();
        done->set_value();
    });
    finished.wait();
}

bool sleepFor(double seconds, std::stop_token token) {
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    return !cv.wait_for(lock, token, std::chrono::duration<double>(seconds), [] { return false; }) &&
           !token.stop_requested();
}

}  // namespace platform
