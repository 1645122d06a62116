#pragma once
// The starter of the program's long-lived worker threads, and the input-source entry
// points of the packet-list input.
//
// [threads]  initializeThred starts twelve threads once, in the order of kWorkerThreads:
//            six repeating timers on run loops of their own, four sleep loops, the
//            battery poll loop and a one-shot registration. Every thread is stoppable
//            and joinable (stopThreads).
// [ticks]    the timer ticks and the sleep-loop passes are public so tests drive them
//            with a virtual clock and an injected sleeper.
// [hooks]    work that belongs to other subsystems (level publisher, serial rule
//            engines, echo readers, battery poll, scripts, backups) is reached through
//            hooks those subsystems fill in; an empty hook does nothing.
// [packets]  parserForSourceConnectionRefCon and friends (the packet-list input).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/runloop.h"

class AMMessageParser;
class AMInputStreamS;

class AMInputStream {
  public:
    // ---- [hooks] Filled in by the owning subsystems, before initializeThred.
    struct Hooks {
        // The device read step (defaults to -[AMSerialPort getFromPortNew]).
        std::function<void()> readStep;
        // -[AMObserver addXelo:] 1 on the shared observer.
        std::function<void()> addXelo;
        // -[TypeTextHere runAutoPortThread]: the battery poll loop; returns when stopped.
        std::function<void(std::stop_token)> runAutoPortThread;
        // -[AMAppController needupdateNotification] / setDistributeTiming.
        std::function<void()> needupdateNotification;
        std::function<int()> setDistributeTiming;
        // -[AMAppController needupdateSerialOutNotification] / getSerialOutputTiming.
        std::function<void()> needupdateSerialOutNotification;
        std::function<int()> getSerialOutputTiming;
        // -[VUdedadazeveAppController needupdateSerialOutNotification] / getSerialOutputTiming.
        std::function<void()> motionNeedupdateSerialOutNotification;
        std::function<int()> motionGetSerialOutputTiming;
        // -[AMSerialPort saveDataBackup] (defaults to it).
        std::function<void()> saveDataBackup;
        // -[AMSerialPort inSerialOutBS], inSerialOut2BS, inSerialOut3BS.
        std::function<void()> inSerialOutBS, inSerialOut2BS, inSerialOut3BS;
        // -[AMAppController getSetStartAutoSaveProcess].
        std::function<int()> getSetStartAutoSaveProcess;
    };

    // Sleeps a number of microseconds; answers false when the thread is to stop.
    using Sleeper = std::function<bool(int64_t micros, std::stop_token)>;

    enum class ThreadKind { timer, sleepLoop, oneShot, pollLoop };
    struct WorkerThread {
        const char* entry;  // the thread's entry point
        ThreadKind kind;
        double period;  // timer period in seconds; 0 for the other kinds
    };
    // The 0.015 s and 0.1 s periods are single-precision values widened to double.
    static constexpr std::array<WorkerThread, 12> kWorkerThreads{{
        {"runSecondarySerialThread:", ThreadKind::timer, double(0.015f)},
        {"runSecondaryPlaySerialThread:", ThreadKind::sleepLoop, 0},
        {"runThiredSerialThread:", ThreadKind::oneShot, 0},
        {"runAutoPortThread:", ThreadKind::pollLoop, 0},
        {"runPublishThread:", ThreadKind::sleepLoop, 0},
        {"runSerialOutThread:", ThreadKind::sleepLoop, 0},
        {"runSerialOutSLThread:", ThreadKind::sleepLoop, 0},
        {"runSecondaryAutoSaveThread:", ThreadKind::timer, 60.0},
        {"runInPortSerialThread:", ThreadKind::timer, double(0.1f)},
        {"runInPort2SerialThread:", ThreadKind::timer, double(0.1f)},
        {"runInPort3SerialThread:", ThreadKind::timer, 1.0 / 30.0},
        {"runEXtimerThread:", ThreadKind::timer, 2.0},
    }};

    // Sleep tables (µs) by timing index; any other index sleeps one second.
    static constexpr std::array<int64_t, 7> kPublishSleep{1000000, 500000, 333000, 250000,
                                                          200000,  100000, 10000};
    static constexpr std::array<int64_t, 11> kSerialOutSleep{
        4000000, 2000000, 1000000, 500000, 333000, 250000, 200000, 100000, 50000, 25000, 10000};
    static constexpr std::array<int64_t, 10> kSerialOutSLSleep{2000000, 1000000, 500000, 333000, 250000,
                                                               200000,  100000,  50000,  25000,  10000};
    static constexpr int64_t kDefaultSleep = 1000000;
    static int64_t sleepForIndex(const int64_t* table, size_t size, int index);
    // The playback stepper's period: 3,960,000 / SampleSpeed µs, truncated.
    static int64_t playStepperSleep(int sampleSpeed);

    // Any thread.
    static AMInputStream& sharedAMInputStream();
    AMInputStream();
    virtual ~AMInputStream();
    AMInputStream(const AMInputStream&) = delete;
    AMInputStream& operator=(const AMInputStream&) = delete;

    // ---- [threads] Main thread.
    // Starts the twelve threads when firstTimeRun is set, then clears it.
    void initializeThred();
    // Any thread but a worker: stops every worker and waits for it. The threads may be
    // started again afterwards (firstTimeRun is raised again).
    void stopThreads();
    // Entry points of the threads started so far, in start order.
    std::vector<std::string> startedThreads() const;
    bool threadsRunning() const;

    void setTimeforAutoSaveData(int minutes);
    void setTimeforAutoSavePreSetData(int minutes);

    Hooks hooks;
    // Injected before initializeThred: the sleep of the sleep loops and the clock of
    // the timer threads' run loops.
    Sleeper sleeper;
    std::shared_ptr<platform::Clock> timerClock = platform::steadyClock();

    // ---- [ticks] Each runs on its own worker thread.
    void timerUpdate();         // device reader, 0.015 s
    void timerUpdateBackup();   // automatic save, 60 s
    void timerUpdateInPort();   // echo reader of external port 1, 0.1 s
    void timerUpdateInPort2();  // echo reader of external port 2, 0.1 s
    void timerUpdateInPort3();  // echo reader of external port 3, 1/30 s
    void timerUpdateTimer();    // save-sheet confirmation, 2 s
    // Schedules timer thread `row` (an index of kWorkerThreads) on a run loop, in the
    // default and event-tracking modes; the thread runs that loop. An echo reader's timer
    // rests while its port is closed.
    std::shared_ptr<platform::Timer> scheduleTimerRow(size_t row, platform::RunLoop& loop);
    // Any thread, after an external port opened: the echo readers' timers run again.
    void outputPortOpened();

    // One pass of each sleep loop; answers the sleep that follows, in µs. The playback
    // stepper's pass answers kUntilPlayMode in record mode: it then waits for setRecModeX
    // to change.
    static constexpr int64_t kUntilPlayMode = -1;
    int64_t playStepperPass();
    int64_t publishPass();
    int64_t serialOutPass();
    int64_t serialOutSLPass();

    // Thread bodies; each returns when the token asks it to stop.
    void runSecondaryPlaySerialThread(std::stop_token token);
    void runThiredSerialThread();
    void runAutoPortThread(std::stop_token token);
    void runPublishThread(std::stop_token token);
    void runSerialOutThread(std::stop_token token);
    void runSerialOutSLThread(std::stop_token token);
    void runTimerThread(size_t row, std::stop_token token);

    // ---- [packets] Main thread.
    // The parser of a packet-list source. Concrete input streams override it; here it
    // is an internal-consistency failure (std::logic_error).
    virtual AMMessageParser* parserForSourceConnectionRefCon(void* refCon);
    // The read procedure to register with the MIDI service.
    void (*midiReadProc())(const uint8_t*, void*, void*);
    std::vector<AMMessageParser*>* parsers() { return nullptr; }
    std::vector<AMInputStreamS*>* inputSources() { return nullptr; }
    std::vector<AMInputStreamS*>* selectedInputSources() { return nullptr; }
    void setSelectedInputSources(std::vector<AMInputStreamS*>*) {}

    void* nonretainedMessageDestination = nullptr;

  private:
    bool sleepMicros(int64_t micros, std::stop_token token);
    template <class Pass>
    void sleepLoop(std::stop_token token, Pass pass);

    std::shared_ptr<platform::Timer> timerX, timerY, timerP, timerQ, timerR, timerS, timerT,
        timerOutInCommand, timerTX;
    std::atomic<int> serialOutTimingIndex{-1};  // the index read last; -1 before the first
    std::atomic<int> serialOutSLTimingIndex{-1};

    mutable std::mutex threadsMutex;
    std::vector<std::jthread> threads;
    std::vector<std::string> started;
};
