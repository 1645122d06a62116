#pragma once
// The record-and-play panel: records the microphone into "Recording.caf" of the phone's
// documents folder and plays it back, shows a level bar, a peak marker and the running time,
// and every 0.1 s turns the loudness into link records, the brain mesh's peak history and its
// image choice; a third button steps the mesh's display mode. The application delegate makes
// it in a window strip of its own. Main thread only.
#include <memory>
#include <string>

#include "phone/core/AudioQueueObject.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/window.h"
#include "platform/foundation/runloop.h"

namespace pulvane {

class AppDelegate;

// The screen's own process-wide values (the last level and peak sent, the level at the last
// image choice, the brain display mode 0..3, where the next peak goes in the mesh's
// AudioPeakBuffer), back to 0 for tests.
extern float audioLevelsZ, peakLevelsZ, audioINZ;
extern int setBrainDisplayMode;
extern int AudioPointer;
void resetAudioPanelValues();

// The phone's documents folder ($XDG_DATA_HOME/Pulvane).
std::string documentsFolder();

class AudioViewController : public phone::ViewController, public AudioQueueObjectDelegate {
  public:
    // The level bar's geometry: its left edge, full width and height.
    static constexpr double kBarX = 41, kBarY = 5, kBarWidth = 238, kBarHeight = 35;

    // nibName names the interface the view is built from ("ControllerView").
    explicit AudioViewController(std::string nibName = "ControllerView");
    ~AudioViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    // Once the view is in its window: the level bar and the peak marker.
    void addBargraphToView(phone::View* parentView);

    // ---- Actions ------------------------------------------------------------------------------
    void recordOrStop(phone::Button* sender);
    void playOrStop(phone::Button* sender);
    void BrainOrnot(phone::Button* sender);
    void pausePlayback();
    void resumePlayback();
    void didReceiveMemoryWarning() override;
    void needAudiodealloc();
    // A new panel replaces this one: a recording or playback stops, the file is closed, the
    // meter stops and the panel's window leaves the screen.
    void tearDown();

    // ---- The meter ----------------------------------------------------------------------------
    void updateUserInterfaceOnAudioQueueStateChange(AudioQueueObject* inQueue) override;
    void updateBargraph(AudioQueueObject* queue);
    // The tick's work once the queue's average level and peak are read.
    void showLevels(float level, float peak);
    void setColorWave(float level, float peak);
    void getTimePoint();
    void resetBargraph();
    void interruption(bool begins);

    // ---- What the panel shows, for tests ------------------------------------------------------
    const std::string& soundFileURL() const { return soundFileURL_; }
    const std::string& recordingDirectory() const { return recordingDirectory_; }
    AudioRecorder* audioRecorder() const { return audioRecorder_.get(); }
    AudioPlayer* audioPlayer() const { return audioPlayer_.get(); }
    phone::Button* recordButton() const { return recordButton_.get(); }
    phone::Button* playButton() const { return playButton_.get(); }
    phone::Button* BrainButton() const { return BrainButton_.get(); }
    phone::Label* statusSign() const { return statusSign_.get(); }
    phone::Label* statusSign2() const { return statusSign2_.get(); }
    phone::Label* timeSign() const { return timeSign_.get(); }
    phone::View* levelBar() const { return levelMeter_.get(); }
    phone::View* peakMarker() const { return peakLevelMeter_.get(); }
    bool meterTimerRunning() const { return bargraphTimer_ != nullptr; }
    int32_t ploopTime() const { return ploopTime_; }
    void setPloopTime(int32_t tenths) { ploopTime_ = tenths; }
    bool interruptedOnPlayback() const { return interruptedOnPlayback_; }
    // The panel's window (made by the application delegate's set-up).
    std::shared_ptr<phone::Window> panelWindow;

    // The marker colours.
    static phone::Color peakClear();
    static phone::Color peakGray();
    static phone::Color peakOrange();
    static phone::Color peakRed();

  private:
    void startMeterTimer(AudioQueueObject* queue);
    void stopMeterTimer();

    std::string nibName_;
    std::string soundFileURL_, recordingDirectory_;
    std::unique_ptr<AudioRecorder> audioRecorder_;
    std::unique_ptr<AudioPlayer> audioPlayer_;
    std::shared_ptr<platform::Timer> bargraphTimer_;
    float audioLevel_ = 0, peakLevel_ = 0;
    std::shared_ptr<phone::View> levelMeter_, peakLevelMeter_;
    std::shared_ptr<phone::Label> statusSign_, statusSign2_, timeSign_;
    std::shared_ptr<phone::Button> recordButton_, playButton_, BrainButton_;
    int32_t ploopTime_ = 0;
    bool interruptedOnPlayback_ = false;
    bool observing_ = false;
};

// Makes the application delegate's set-up build one panel at a time (called once by the
// program).
void registerAudioPanel();

}  // namespace pulvane
