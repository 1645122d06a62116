#pragma once
// The transport and recording-information panel: record, play, pause, loop, rewind and
// jumps; the wall-clock playback clock; the 0.3 s tick that keeps the controls in line
// with the transport flags; dates, time stamps and information texts; the battery poll
// and the noise watch.
//
// The panel exists twice: the shared instance (sharedTypeTextHere(), no controls: what
// it does to a control does nothing) and the instance its interface "EnterText" makes
// (loadInterface()), which holds the controls. Both act on the same process-wide values.
//
// Files: TypeTextHere.cpp        [transport] commands, playback clock, notification handlers
//        TypeTextHere_tick.cpp   [tick] set-up, tick, loop restart, battery poll loop
//        TypeTextHere_info.cpp   [information] dates, stamps, texts
//        TypeTextHere_monitors.cpp [monitors] battery and noise watch
//        TypeTextHere_interface.cpp the interface "EnterText"
//
// Threads: controls are touched on the main thread only. Commands reached from another
// thread (the notification handlers, the loop restart, the pause hook) change the flags
// at once and hand their control updates to the main run loop.
#include <ctime>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "platform/appkit/controls.h"
#include "platform/appkit/view.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/runloop.h"

// (The names of the two start-point notifications are in desktop/acquisition/globals.h.)

// Notification names the transport observes.
extern const char* const setTimeSliderNowNotification;
extern const char* const RecNotification;
extern const char* const RecPauseNotification;
extern const char* const PlayNotification;

class TypeTextHere {
  public:
    // Any thread: the shared panel, set up (init) on first use.
    static TypeTextHere& sharedTypeTextHere();
    // Main thread: a panel with its controls, from the interface "EnterText" (null when
    // the interface is not registered; that is logged and beeps).
    static std::unique_ptr<TypeTextHere> loadInterface();

    TypeTextHere() = default;
    ~TypeTextHere();
    TypeTextHere(const TypeTextHere&) = delete;
    TypeTextHere& operator=(const TypeTextHere&) = delete;

    // ---- Services the panel uses; tests replace them before anything runs. ----------------
    // The wall clock of the playback clock, in seconds (mtimeatNewwaveAX).
    static void setWallClock(std::shared_ptr<platform::Clock> clock);
    static double mtimeatNewwaveAX();
    // The calendar date for the date texts (local time).
    static void setCalendar(std::function<std::tm()> calendar);
    static std::tm calendarNow();
    // The peak MIDI generator's shut-down (SetMIDI::sendMidiShutDown by default).
    static void setMidiShutDown(std::function<void()> shutDown);
    static void midiShutDownNow();
    // Installs the transport's hooks into the decoders and the worker threads.
    static void installHooks();

    // ---- [tick] Main thread. ---------------------------------------------------------------
    void init();             // timer, stamps, observers; repeated calls add nothing
    void awakeFromNib();     // the interface instance's set-up
    void timerUpdate();      // the 0.3 s tick
    void windowWillClose();  // stops the tick
    // Device reader or playback stepper: the position reached the end in loop mode.
    void gotoStartWhenLoopmodeAndEnd();
    void needupdatePloop();  // raises the global of that name (reach it as ::needupdatePloop)
    void StartToSave(int on);
    void autoReONport(int on);
    static int setsamplingFnumber(int tag);
    // The battery poll thread's body; returns when stopped.
    void runAutoPortThread(std::stop_token token);
    // One pass of it: the microseconds to sleep next (5 s; while the device is lost,
    // kReconnectPollMicros between reopen attempts).
    int64_t autoPortPass();
    static constexpr int64_t kReconnectPollMicros = 2000000;
    // The poll on this thread stops waiting for the main thread once this token asks.
    static void setPollStopToken(std::stop_token token);
    void showTheWindow(platform::Window* window);
    void closeTheWindow(platform::Window* window);

    // ---- [transport] -----------------------------------------------------------------------
    void setRec(int ignored);
    void setPlay(int ignored);
    void selectsetRec(platform::Control* sender);
    void setRecBeginToMax(int ignored);
    void selectsetPlay(platform::Control* sender);
    void SetselectsetPlay();
    // Toggles, whatever n is; n = 2 also keeps the pause wall times.
    void setPause(int n);
    void selectsetPause(platform::Control* sender);
    void setselectsetPause();
    void setLoopMode(int ignored);  // toggles
    void selectsetLoopMode(platform::Control* sender);
    void setLoopModeX(int x);
    void setGotoBeginning(int b);
    void selectsetGotoBeginning(platform::Control* sender);
    void SetselectsetGotoBeginning(int ignored);
    void SetselectsetGotoEnd();
    void setTimeSlider(float x);
    void setTimeSliderNow(float x);
    void changeTimeSlider(platform::Control* sender);
    void setDatepicker(platform::Control* sender);
    void setSetDatepicker(int seconds);
    void changeStartTimeSlider(platform::Control* sender);
    void setStartTimeSlider(float x);
    void setDatepickerStart(platform::Control* sender);
    void setSetDatepickerStart(int seconds);
    // Any thread: the play head from the playback clock, in samples.
    static int getLengthofTime();

    // Notification handlers (any thread).
    void setTimeSliderNowQ();
    void gotoStartAndPlayQ();
    void gotoStartAndRecQ();
    void RecXXXQ();
    void RecPauseQ();
    void PlayXXXQ();

    // Movie hooks: post only while a movie follows the playback.
    void setPlayMovie();
    void setPauseMovie();
    void setToCurrentTimeMovie();
    void PauseAnyway();

    // ---- [information] Main thread (the text globals are safe from any thread). ---------------
    void setCalendarDate();
    void setAllText();
    void setAllTextX();
    void timerStamp(int p, int maxT);
    void startStamp(int p);
    void totalChannelNumber(int n);
    static std::string getcurrentTimePointTextStrX();
    static std::string getStartfromMaxTimePointTextStrX();
    static std::string gettotalchannelnumberTextStr();
    static std::string getdataTimeTextStr();
    std::string getdataTimeTextStrX() const { return CstrC; }
    void GetStartTime(const std::string& timeOfDay);
    static int getStartTime();
    void NSStringToCX1(const std::string& text);
    void NSStringToCX2(const std::string& text);
    // The stamp of a sample count: " %02d:%02d:%02d.%03d" (leadingBlank) or without the blank.
    static std::string stampOf(int samples, bool leadingBlank);
    // Text actions: the sender's text goes to the display field and, where there is one,
    // to the global.
    void sendText(int field, platform::Control* sender);

    // ---- [monitors] ---------------------------------------------------------------------------
    void batteryOperation();  // battery poll thread
    void showWaitBattery();
    void setbatteryWarningLevel(float level);
    void sendWarningValue(platform::Control* sender);
    void setLevelIndicator();
    void selectsetNoiseCheck(platform::Control* sender);
    void setNoiseCheck(int on);
    int noiseCheck();
    void sendNoiseValue(platform::Control* sender);
    void setNoiseLevelIndicator(float value);
    void showTooManyNoise();
    // The battery display; start = the first refresh after a rewind.
    void showBattery(bool start);

    // ---- Controls (null in the shared instance) --------------------------------------------
    std::unique_ptr<platform::View> view;  // the panel's root view
    platform::TextField *dataTimeTextField = nullptr, *dataTimeTextCField = nullptr,
                        *dataTimeText2Field = nullptr, *dataTimeTextC2Field = nullptr,
                        *displayHeredataTime = nullptr, *displayHeredataTime2 = nullptr;
    // Display fields of the information texts, in the order of InfoField.
    platform::TextField* displayHere[18] = {};
    platform::TextField* StartToMaxTime = nullptr;
    // Device, battery and noise group shown for device type 0 (21 controls, tick step 8).
    platform::TextField *BlueToothText = nullptr, *SamplingFText = nullptr, *SamplingFNumber = nullptr,
                        *HzText = nullptr, *CutoffFText = nullptr, *CutoffFNumber = nullptr,
                        *Hz2Text = nullptr, *batteryText = nullptr, *batteryWText = nullptr,
                        *batteryVText = nullptr, *batteryInfoText = nullptr, *batteryLowGoodText = nullptr,
                        *WarningValueText = nullptr, *WarningValueVText = nullptr,
                        *NoiseOKnotOKText = nullptr;
    platform::TextField* displayHereBattery = nullptr;
    platform::TextField *BlueToothOpenText = nullptr, *SamplingFOpenText = nullptr,
                        *SamplingFNumberOpen = nullptr, *HzOpenText = nullptr, *CutoffFOpenText = nullptr,
                        *CutoffFNumberOpen = nullptr, *Hz2OpenText = nullptr;
    platform::TextField* CurrentText = nullptr;
    platform::Button *setGotoBeginningButton = nullptr, *setRecButton = nullptr, *setPlayButton = nullptr,
                     *setPauseButton = nullptr, *setLoopModeButton = nullptr;
    platform::Slider *setTimeSliderControl = nullptr, *setStartTimeSliderControl = nullptr;
    platform::Slider* WarningValueField = nullptr;  // the warning-level control
    platform::TextField* displayHereWarningValue = nullptr;
    platform::LevelIndicator *BatteryValue = nullptr, *BatteryWarningValue = nullptr;
    platform::Button* setNoiseCheckButton = nullptr;
    platform::Slider* NoiseValueField = nullptr;
    platform::TextField* displayHereNoiseValue = nullptr;
    platform::LevelIndicator* NoiseValue = nullptr;
    platform::Stepper *setSetDatepickerControl = nullptr, *setSetDatepickerStartControl = nullptr;

    // Information display fields (index into displayHere).
    enum InfoField {
        kCurrentTime,
        kMaxTime,
        kStartTime,
        kName,
        kVersion,
        kChannels,
        kInfo,
        kComment1,
        kComment2,
        kDateOpen,
        kLengthOpen,
        kNameOpen,
        kVersionOpen,
        kChannelsOpen,
        kInfoOpen,
        kComment1Open,
        kComment2Open,
        kDataTime,  // displayHeredataTime: copy only
        kInfoFieldCount
    };

    // Panel state.
    std::string CstrC;   // current date text, at most 39 bytes
    int setPauseXZ = 0;  // the pause state the panel showed last
    std::atomic<int> BLreturn{0};
    std::atomic<int> startToSave{0};
    bool hasTimer() const { return timer_ != nullptr; }

  private:
    // Runs fn now on the main thread, else hands it to the main run loop.
    void ui(std::function<void()> fn);
    void redisplay();
    // setTimeSlider, with or without moving the position to x.
    void showTimeSlider(float x, bool movePosition);
    // Shared steps.
    static void clockReanchor();
    static void resumeBookkeeping();
    void sliderTakeOver();
    static void clockSecondsUpdate(float position);
    void recordPreparation();
    void showModeButtons();
    void showPauseState();
    void showLoopButton();
    void setDeviceGroupHidden(bool hidden);
    void setOpenGroupHidden(bool hidden);
    void postMovie(const char* name);

    std::shared_ptr<platform::Timer> timer_;
    bool observing_ = false;
    bool isShared_ = false;
    // Work handed to the main run loop is dropped once the object is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
