#include "desktop/acquisition/AMInputStream.h"

#include <stdexcept>

#include "desktop/acquisition/AMMessageQueue.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hold.h"
#include "desktop/acquisition/serial_layer.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

using platform::NSLog;

// ---- [threads]

AMInputStream& AMInputStream::sharedAMInputStream() {
    static AMInputStream* stream = new AMInputStream();  // lives to the end of the process
    return *stream;
}

AMInputStream::AMInputStream() {
    hooks.readStep = [] { AMSerialPort::sharedAMSerialPort().getFromPortNew(); };
    hooks.saveDataBackup = [] { AMSerialPort::sharedAMSerialPort().saveDataBackup(); };
    sleeper = [](int64_t micros, std::stop_token token) {
        return platform::sleepFor(static_cast<double>(micros) / 1e6, token);
    };
}

AMInputStream::~AMInputStream() { stopThreads(); }

int64_t AMInputStream::sleepForIndex(const int64_t* table, size_t size, int index) {
    if (index < 0 || static_cast<size_t>(index) >= size) return kDefaultSleep;
    return table[index];
}

int64_t AMInputStream::playStepperSleep(int sampleSpeed) {
    // SampleSpeed is never 0 in use; a bad value must not stop the stepper with a trap.
    if (sampleSpeed <= 0) return kDefaultSleep;
    return 3960000 / sampleSpeed;
}

void AMInputStream::initializeThred() {
    std::lock_guard lock(threadsMutex);
    if (firstTimeRun.load() == 0) return;
    for (size_t row = 0; row < kWorkerThreads.size(); ++row) {
        const WorkerThread& w = kWorkerThreads[row];
        switch (w.kind) {
            case ThreadKind::timer:
                threads.emplace_back([this, row](std::stop_token t) { runTimerThread(row, t); });
                break;
            case ThreadKind::oneShot: threads.emplace_back([this] { runThiredSerialThread(); }); break;
            case ThreadKind::pollLoop:
                threads.emplace_back([this](std::stop_token t) { runAutoPortThread(t); });
                break;
            case ThreadKind::sleepLoop:
                switch (row) {
                    case 1:
                        threads.emplace_back([this](std::stop_token t) { runSecondaryPlaySerialThread(t); });
                        break;
                    case 4: threads.emplace_back([this](std::stop_token t) { runPublishThread(t); }); break;
                    case 5: threads.emplace_back([this](std::stop_token t) { runSerialOutThread(t); }); break;
                    case 6:
                        threads.emplace_back([this](std::stop_token t) { runSerialOutSLThread(t); });
                        break;
                }
                break;
        }
        started.emplace_back(w.entry);
    }
    firstTimeRun.store(0);
}

void AMInputStream::stopThreads() {
    std::vector<std::jthread> stopping;
    {
        std::lock_guard lock(threadsMutex);
        stopping.swap(threads);
        if (!stopping.empty()) firstTimeRun.store(1);
        started.clear();
    }
    for (auto& t : stopping) t.request_stop();
    for (auto& t : stopping)
        if (t.joinable()) t.join();
}

std::vector<std::string> AMInputStream::startedThreads() const {
    std::lock_guard lock(threadsMutex);
    return started;
}

bool AMInputStream::threadsRunning() const {
    std::lock_guard lock(threadsMutex);
    return !threads.empty();
}

void AMInputStream::setTimeforAutoSaveData(int minutes) {
    timeMX.store(minutes);
    platform::logf("setTimeforAutoSaveData = %d\n", minutes);
}

void AMInputStream::setTimeforAutoSavePreSetData(int minutes) {
    timeMXPreSet.store(minutes);
    platform::logf("setTimeforAutoSavePreSetData = %d\n", minutes);
}

bool AMInputStream::sleepMicros(int64_t micros, std::stop_token token) {
    if (token.stop_requested()) return false;
    return sleeper ? sleeper(micros, token) : platform::sleepFor(static_cast<double>(micros) / 1e6, token);
}

template <class Pass>
void AMInputStream::sleepLoop(std::stop_token token, Pass pass) {
    while (!token.stop_requested()) {
        if (!sleepMicros(pass(), token)) break;
    }
}

void AMInputStream::runSecondaryPlaySerialThread(std::stop_token token) {
    while (!token.stop_requested()) {
        const int64_t next = playStepperPass();
        // In record mode every pass would do nothing: it rests until the mode changes.
        const bool go = next == kUntilPlayMode ? setRecModeX.waitWhile(1, token) : sleepMicros(next, token);
        if (!go) break;
    }
}

void AMInputStream::runThiredSerialThread() {
    if (hooks.addXelo) hooks.addXelo();
}

void AMInputStream::runAutoPortThread(std::stop_token token) {
    if (hooks.runAutoPortThread) {
        hooks.runAutoPortThread(token);
        return;
    }
    // No battery poll yet: the thread idles until it is stopped.
    while (platform::sleepFor(3600.0, token)) {}
}

void AMInputStream::runPublishThread(std::stop_token token) {
    sleepLoop(token, [this] { return publishPass(); });
}

void AMInputStream::runSerialOutThread(std::stop_token token) {
    sleepLoop(token, [this] { return serialOutPass(); });
}

void AMInputStream::runSerialOutSLThread(std::stop_token token) {
    sleepLoop(token, [this] { return serialOutSLPass(); });
}

void AMInputStream::runTimerThread(size_t row, std::stop_token token) {
    platform::RunLoop loop(timerClock);
    auto timer = scheduleTimerRow(row, loop);
    loop.run(token, platform::kDefaultRunLoopMode);
    timer->invalidate();
}

std::shared_ptr<platform::Timer> AMInputStream::scheduleTimerRow(size_t row, platform::RunLoop& loop) {
    void (AMInputStream::*tick)() = nullptr;
    std::shared_ptr<platform::Timer>* field = nullptr;
    const std::atomic<int>* restsWhileClosed = nullptr;  // an echo reader's port
    switch (row) {
        case 0:
            tick = &AMInputStream::timerUpdate;
            field = &timerX;
            break;
        case 7:
            tick = &AMInputStream::timerUpdateBackup;
            field = &timerQ;
            break;
        case 8:
            tick = &AMInputStream::timerUpdateInPort;
            field = &timerR;
            restsWhileClosed = &openPort5;
            break;
        case 9:
            tick = &AMInputStream::timerUpdateInPort2;
            field = &timerS;
            restsWhileClosed = &openPort6;
            break;
        case 10:
            tick = &AMInputStream::timerUpdateInPort3;
            field = &timerT;
            restsWhileClosed = &openPort7;
            break;
        case 11:
            tick = &AMInputStream::timerUpdateTimer;
            field = &timerTX;
            break;
        default: throw std::out_of_range("not a timer thread");
    }
    auto timer =
        loop.scheduleTimer(kWorkerThreads[row].period, true,
                           platform::Timer::Action([this, tick, restsWhileClosed](platform::Timer& t) {
                               (this->*tick)();
                               if (restsWhileClosed && restsWhileClosed->load() == 0) t.rest();
                           }),
                           platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode);
    std::lock_guard lock(threadsMutex);
    *field = timer;
    return timer;
}

void AMInputStream::outputPortOpened() {
    std::vector<std::shared_ptr<platform::Timer>> echoes;
    {
        std::lock_guard lock(threadsMutex);
        echoes = {timerR, timerS, timerT};
    }
    for (auto& t : echoes)
        if (t && t->isValid()) t->resume();
}

// ---- [ticks]

void AMInputStream::timerUpdate() {
    acquisition::Gate gate;
    if (gate.open() && setPauseX.load() == 0 && setRecModeX.load() != 0 && hooks.readStep) hooks.readStep();
}

int64_t AMInputStream::playStepperPass() {
    if (setPauseX.load() != 0) return 1000000;
    if (setRecModeX.load() == 1) return kUntilPlayMode;  // recording is the device reader's work
    {
        acquisition::Gate gate;
        if (gate.open() && setRecModeX.load() == 0 && hooks.readStep) hooks.readStep();
    }
    return playStepperSleep(SampleSpeed.load());
}

int64_t AMInputStream::publishPass() {
    if (setPauseX.load() == 0 && hooks.needupdateNotification) hooks.needupdateNotification();
    int index = hooks.setDistributeTiming ? hooks.setDistributeTiming() : -1;
    return sleepForIndex(kPublishSleep.data(), kPublishSleep.size(), index);
}

int64_t AMInputStream::serialOutPass() {
    const SerialLayerEdition& edition = serialLayerEdition();
    const bool targetOpen = (edition.serialOutOnDevicePort && openPort.load() == 1) || openPort5.load() != 0;
    if (targetOpen) {
        if (setPauseX.load() == 0 && hooks.needupdateSerialOutNotification)
            hooks.needupdateSerialOutNotification();
        if (hooks.getSerialOutputTiming) serialOutTimingIndex.store(hooks.getSerialOutputTiming());
    }
    return sleepForIndex(edition.serialOutPeriods.data(), edition.serialOutPeriods.size(),
                         serialOutTimingIndex.load());
}

int64_t AMInputStream::serialOutSLPass() {
    if (openPort6.load() != 0) {
        if (setPauseX.load() == 0 && hooks.motionNeedupdateSerialOutNotification)
            hooks.motionNeedupdateSerialOutNotification();
        if (hooks.motionGetSerialOutputTiming)
            serialOutSLTimingIndex.store(hooks.motionGetSerialOutputTiming());
    }
    const auto periods = serialLayerEdition().motionOutPeriods;
    return sleepForIndex(periods.data(), periods.size(), serialOutSLTimingIndex.load());
}

void AMInputStream::timerUpdateBackup() {
    if (timeMX.load() > 0 && setRecModeX.load() != 0) {
        if (BackupTimer.load() >= timeMX.load()) {
            NSLog("timerUpdateBackup AutoSave Data IN");
            if (hooks.saveDataBackup) hooks.saveDataBackup();
            NSLog("timerUpdateBackup AutoSave Data OUT");
            BackupTimer.store(0);
        }
        BackupTimer.fetch_add(1);
    }
    if (timeMXPreSet.load() > 0) {
        auto& center = platform::NotificationCenter::defaultCenter();
        if (firstTimePreSet.load() != 0) {
            NSLog("firstTimePreSet timerUpdateBackup AutoSave PreSet IN");
            center.post("savePreSetPreference", this);
            NSLog("firstTimePreSet timerUpdateBackup AutoSave PreSet OUT");
            firstTimePreSet.store(0);
        }
        if (BackupTimerPreSet.load() >= timeMXPreSet.load()) {
            NSLog("timerUpdateBackup AutoSave PreSet IN");
            center.post("savePreSetPreference", this);
            NSLog("timerUpdateBackup AutoSave PreSet OUT");
            BackupTimerPreSet.store(0);
        }
        BackupTimerPreSet.fetch_add(1);
    }
}

void AMInputStream::timerUpdateInPort() {
    if (openPort5.load() != 0 && hooks.inSerialOutBS) hooks.inSerialOutBS();
}

void AMInputStream::timerUpdateInPort2() {
    if (openPort6.load() != 0 && hooks.inSerialOut2BS) hooks.inSerialOut2BS();
}

void AMInputStream::timerUpdateInPort3() {
    if (openPort7.load() != 0 && hooks.inSerialOut3BS) hooks.inSerialOut3BS();
}

void AMInputStream::timerUpdateTimer() {
    if (!hooks.getSetStartAutoSaveProcess || hooks.getSetStartAutoSaveProcess() != 1) return;
    // The end-of-recording save writes at once and shows no panel, so nothing waits for a
    // key: a synthetic Return would only reach whichever window has the focus.
    platform::logText("timer ON\n");
}

// ---- [packets]

AMMessageParser* AMInputStream::parserForSourceConnectionRefCon(void*) {
    char description[256];
    std::snprintf(description, sizeof description,
                  "Object %p of class %s has no concrete implementation of selector %s",
                  static_cast<void*>(this), "AMInputStream", "parserForSourceConnectionRefCon:");
    NSLog("*** Assertion failure in -[AMInputStream parserForSourceConnectionRefCon:], AMInputStream:233");
    throw std::logic_error(description);
}

void (*AMInputStream::midiReadProc())(const uint8_t*, void*, void*) { return &::midiReadProc; }
