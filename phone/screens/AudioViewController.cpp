// The record-and-play panel. Sections: values, the interface "ControllerView", recording and
// playback, the meter, the application delegate's set-up.
#include "phone/screens/AudioViewController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "phone/core/AppDelegate.h"
#include "phone/screens/BrainMesh.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/PulviView.h"
#include "phone/core/globals.h"
#include "phone/runtime/audio_session.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace pulvane {

// ---- Values -----------------------------------------------------------------------------------

float audioLevelsZ = 0, peakLevelsZ = 0, audioINZ = 0;
int setBrainDisplayMode = 0;
int AudioPointer = 0;

void resetAudioPanelValues() {
    audioLevelsZ = peakLevelsZ = audioINZ = 0;
    setBrainDisplayMode = 0;
    AudioPointer = 0;
}

std::string documentsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data && *data) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
    }
    return (base / "Pulvane").string();
}

phone::Color AudioViewController::peakClear() { return phone::Color::clear(); }
phone::Color AudioViewController::peakGray() { return phone::colors::lightGray(); }
phone::Color AudioViewController::peakOrange() { return {1.0, 0.5, 0.0, 1.0}; }
phone::Color AudioViewController::peakRed() { return phone::colors::red(); }

namespace {

// The mesh's image mode: the mesh takes it when it is there; otherwise the value alone is kept.
void inputImageOutputN(int mode) {
    if (MainViewController::inputImageOutputN())
        MainViewController::inputImageOutputN()(mode);
    else
        inputImageOutputX = mode;
}

void resetColorXZNb(int palette) {
    AppDelegate& target = AppDelegate::applicationDelegate() ? *AppDelegate::applicationDelegate()
                                                              : AppDelegate::sharedAppDelegate();
    if (AppDelegate::hooks().resetColorXZNb) AppDelegate::hooks().resetColorXZNb(target, palette);
}

// The level bar: the left part of the bar image, as wide as the level.
class LevelBarView : public phone::View {
  public:
    explicit LevelBarView(phone::Rect frame) : View(frame) {}
    void setImage(phone::Image image) { image_ = std::move(image); }
    void drawRect(phone::Canvas2D& canvas, phone::Rect b) override {
        if (!image_ || image_->empty() || b.size.width <= 0) return;
        canvas.saveGState();
        canvas.beginPath();
        canvas.addRect(b);
        canvas.clip();
        canvas.drawImage({{0, 0}, {AudioViewController::kBarWidth, b.size.height}}, *image_);
        canvas.restoreGState();
    }

  private:
    phone::Image image_;
};

}  // namespace

// ---- The interface "ControllerView" -----------------------------------------------------------

AudioViewController::AudioViewController(std::string nibName) : nibName_(std::move(nibName)) {
    recordingDirectory_ = documentsFolder();
    soundFileURL_ = recordingDirectory_ + "/Recording.caf";
    phone::AudioSession::shared().initialize(this, [this](bool begins) { interruption(begins); });
    observing_ = true;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "needAudiodeallocNotification", [this](const platform::Notification&) { needAudiodealloc(); });
}

AudioViewController::~AudioViewController() {
    stopMeterTimer();
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    phone::AudioSession::shared().removeListener(this);
    // The queues report to nobody any more.
    if (audioRecorder_) audioRecorder_->setNotificationDelegate(nullptr);
    if (audioPlayer_) audioPlayer_->setNotificationDelegate(nullptr);
}

void AudioViewController::loadView() {
    // The panel's strip: only its top 45 points are on the screen below the main window, so
    // every control sits in them, the fields over the level bar's track.
    auto view = phone::make<phone::View>(phone::CGRectMake(0, 0, 320, phone::Screen::kHeight / 2.1));
    view->setBackgroundColor({0.86, 0.87, 0.89, 1});
    auto track = phone::make<phone::View>(phone::CGRectMake(kBarX, kBarY, kBarWidth, kBarHeight));
    track->setBackgroundColor({0.97, 0.97, 0.97, 1});
    track->setUserInteractionEnabled(false);
    view->addSubview(track);

    auto button = [&view](phone::Rect frame, const char* title) {
        auto b = phone::make<phone::Button>(phone::ButtonType::RoundedRect, frame);
        b->setTitle(title);
        b->setFont(phone::Font::boldSystemFontOfSize(10));
        view->addSubview(b);
        return b;
    };
    recordButton_ = button(phone::CGRectMake(1, 5, 39, 35), "Record");
    // "Record" fits the strip's narrow button only in a smaller face.
    recordButton_->setFont(phone::Font::boldSystemFontOfSize(8));
    playButton_ = button(phone::CGRectMake(280, 5, 39, 17), "Play");
    BrainButton_ = button(phone::CGRectMake(280, 23, 39, 17), "0");
    recordButton_->addTarget(phone::bind(this, &AudioViewController::recordOrStop), phone::ControlEventTouchUpInside);
    playButton_->addTarget(phone::bind(this, &AudioViewController::playOrStop), phone::ControlEventTouchUpInside);
    BrainButton_->addTarget(phone::bind(this, &AudioViewController::BrainOrnot), phone::ControlEventTouchUpInside);

    auto field = [&view](phone::Rect frame) {
        auto l = phone::make<phone::Label>(frame);
        l->setBackgroundColor(phone::Color::clear());
        l->setUserInteractionEnabled(false);
        view->addSubview(l);
        return l;
    };
    // Recording and playback never run together: their two fields share one place.
    statusSign_ = field(phone::CGRectMake(45, 11, 104, 24));
    statusSign2_ = field(phone::CGRectMake(45, 11, 104, 24));
    timeSign_ = field(phone::CGRectMake(152, 11, 126, 24));
    setView(view);
}

void AudioViewController::viewDidLoad() {
    if (!platform::isReadableFileAtPath(soundFileURL_)) playButton_->setEnabled(false);
    statusSign_->setFont(phone::Font::systemFontOfSize(18));
    statusSign2_->setFont(phone::Font::systemFontOfSize(18));
    timeSign_->setFont(phone::Font::systemFontOfSize(16));
}

void AudioViewController::addBargraphToView(phone::View* parentView) {
    auto bar = phone::make<LevelBarView>(phone::CGRectMake(kBarX, kBarY, 0, kBarHeight));
    bar->setImage(phone::imageNamed("soundbar_mono.png"));
    bar->setUserInteractionEnabled(false);
    levelMeter_ = bar;
    peakLevelMeter_ = phone::make<phone::View>(phone::CGRectMake(kBarX, kBarY, 0, kBarHeight));
    peakLevelMeter_->setBackgroundColor(peakGray());
    peakLevelMeter_->setUserInteractionEnabled(false);
    // Over the track, under the fields, so the words stay readable over a full bar.
    parentView->insertSubviewAtIndex(levelMeter_, 1);
    parentView->insertSubviewAtIndex(peakLevelMeter_, 2);
}

// ---- Recording and playback -------------------------------------------------------------------

void AudioViewController::recordOrStop(phone::Button*) {
    platform::NSLog("recordOrStop:");
    phone::AudioSession& session = phone::AudioSession::shared();
    if (!audioRecorder_) {
        session.setCategory(phone::AudioSessionCategory::RecordAudio);
        platform::NSLog("initializing a recorder object.");
        platform::NSLog("Recorded file path: %s", soundFileURL_.c_str());
        audioRecorder_ = AudioRecorder::initWithURL(soundFileURL_);
        if (!audioRecorder_) return;
        std::error_code ec;
        std::filesystem::create_directories(recordingDirectory_, ec);
        audioRecorder_->setNotificationDelegate(this);
        session.setActive(true);
        platform::NSLog("sending record message to recorder object.");
        audioRecorder_->record();
    } else {
        platform::NSLog("sending stop message to recorder object.");
        audioRecorder_->setStopping(true);
        audioRecorder_->stop();
        session.setActive(false);
    }
}

void AudioViewController::playOrStop(phone::Button*) {
    platform::NSLog("playOrStop:");
    phone::AudioSession& session = phone::AudioSession::shared();
    if (!audioPlayer_) {
        session.setCategory(phone::AudioSessionCategory::MediaPlayback);
        soundFileURL_ = recordingDirectory_ + "/Recording.caf";
        platform::NSLog("Recorded file path in the play: %s", soundFileURL_.c_str());
        audioPlayer_ = AudioPlayer::initWithURL(soundFileURL_);
        if (!audioPlayer_) return;
        audioPlayer_->setNotificationDelegate(this);
        session.setActive(true);
        platform::NSLog("sending play message to play object.");
        audioPlayer_->play();
    } else {
        platform::NSLog("User tapped Stop to stop playing.");
        audioPlayer_->setAudioPlayerShouldStopImmediately(true);
        platform::NSLog("Calling AudioQueueStop from controller object.");
        audioPlayer_->stop();
        session.setActive(false);
    }
}

void AudioViewController::BrainOrnot(phone::Button* sender) {
    platform::NSLog("BrainOrnot: %d", setBrainDisplayMode);
    inputImageOutputN(setBrainDisplayMode + 10);
    resetColorXZNb(setBrainDisplayMode + 1);
    setBrainDisplayMode = setBrainDisplayMode >= 3 ? 0 : setBrainDisplayMode + 1;
    phone::Button* button = sender ? sender : BrainButton_.get();
    if (button) button->setTitle(std::to_string(setBrainDisplayMode));
    XRotationMa = 0;
    YRotationMa = 0;
}

void AudioViewController::pausePlayback() {
    if (audioPlayer_) audioPlayer_->pause();
}

void AudioViewController::resumePlayback() {
    if (!audioPlayer_) return;
    phone::AudioSession::shared().setCategory(phone::AudioSessionCategory::MediaPlayback);
    phone::AudioSession::shared().setActive(true);
    audioPlayer_->resume();
}

void AudioViewController::didReceiveMemoryWarning() {
    if (audioRecorder_) recordOrStop(recordButton_.get());
}

void AudioViewController::needAudiodealloc() {}

void AudioViewController::interruption(bool begins) {
    if (begins) {
        platform::NSLog("Interrupted. Stopping playback or recording.");
        if (audioRecorder_) {
            recordOrStop(recordButton_.get());
        } else if (audioPlayer_) {
            platform::NSLog("Pausing playback on interruption.");
            pausePlayback();
            interruptedOnPlayback_ = true;
        }
    } else if (interruptedOnPlayback_) {
        platform::NSLog("Resuming playback on end of interruption.");
        resumePlayback();
        interruptedOnPlayback_ = false;
    }
}

void AudioViewController::tearDown() {
    if (audioRecorder_) {
        audioRecorder_->setNotificationDelegate(nullptr);
        audioRecorder_->setStopping(true);
        audioRecorder_->stop();
        audioRecorder_.reset();
    }
    if (audioPlayer_) {
        audioPlayer_->setNotificationDelegate(nullptr);
        audioPlayer_->setAudioPlayerShouldStopImmediately(true);
        audioPlayer_->stop();
        audioPlayer_.reset();
    }
    stopMeterTimer();
    phone::AudioSession::shared().removeListener(this);
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
    if (panelWindow) panelWindow->removeFromSuperview();
    panelWindow.reset();
}

// ---- The meter --------------------------------------------------------------------------------

void AudioViewController::updateUserInterfaceOnAudioQueueStateChange(AudioQueueObject* inQueue) {
    platform::NSLog("updateUserInterfaceOnAudioQueueStateChange just called.");
    const bool player = audioPlayer_ && inQueue == audioPlayer_.get();
    const bool recorder = audioRecorder_ && inQueue == audioRecorder_.get();
    if (!player && !recorder) return;
    if (inQueue->isRunning()) {
        startMeterTimer(inQueue);
        if (player) {
            platform::NSLog("playback just started.");
            recordButton_->setEnabled(false);
            playButton_->setTitle("Stop");
            statusSign2_->setTextColor(phone::colors::blue());
            statusSign2_->setText("Playback");
        } else {
            platform::NSLog("recording just started.");
            playButton_->setEnabled(false);
            platform::NSLog("setting Record button title to Stop.");
            recordButton_->setTitle("Stop");
            statusSign_->setTextColor({0.67, 0, 0, 1});
            statusSign_->setText("Recording");
        }
        ploopTime_ = 0;
        return;
    }
    // Released at the end of this turn: the queue is still reporting.
    std::shared_ptr<AudioQueueObject> released;
    if (player) {
        platform::NSLog("playback just stopped.");
        recordButton_->setEnabled(true);
        playButton_->setTitle("Play");
        released = std::move(audioPlayer_);
    } else {
        platform::NSLog("recording just stopped.");
        playButton_->setEnabled(true);
        platform::NSLog("setting Record button title to Record.");
        recordButton_->setTitle("Record");
        released = std::move(audioRecorder_);
    }
    released->setNotificationDelegate(nullptr);
    platform::RunLoop::main().perform([released] {});
    stopMeterTimer();
    statusSign_->setText("");
    statusSign2_->setText("");
    resetBargraph();
}

void AudioViewController::startMeterTimer(AudioQueueObject* queue) {
    stopMeterTimer();
    bargraphTimer_ = platform::RunLoop::main().scheduleTimer(0.1, true, [this, queue] {
        // The timer carries its queue; one that went away ends it.
        if (queue != audioRecorder_.get() && queue != audioPlayer_.get()) {
            stopMeterTimer();
            return;
        }
        updateBargraph(queue);
    });
}

void AudioViewController::stopMeterTimer() {
    if (bargraphTimer_) bargraphTimer_->invalidate();
    bargraphTimer_.reset();
}

void AudioViewController::updateBargraph(AudioQueueObject* queue) {
    queue->getAudioLevels(&audioLevel_, &peakLevel_);
    showLevels(audioLevel_, peakLevel_);
}

void AudioViewController::showLevels(float level, float peak) {
    AudioPeakBuffer[AudioPointer] = peak;
    AudioPointer = AudioPointer >= static_cast<int>(std::size(AudioPeakBuffer)) - 1 ? 0 : AudioPointer + 1;
    if (levelMeter_) {
        const double width = level > 1 ? kBarWidth : level * kBarWidth;
        levelMeter_->setFrame(phone::CGRectMake(kBarX, kBarY, width, kBarHeight));
    }
    if (peakLevelMeter_) {
        const double x = peak > 1 ? kBarX + kBarWidth : kBarX + peak * kBarWidth;
        peakLevelMeter_->setFrame(phone::CGRectMake(x, kBarY, 3, kBarHeight));
        peakLevelMeter_->setBackgroundColor(peak > 0.9f   ? peakRed()
                                            : peak > 0.7f ? peakOrange()
                                            : peak > 0.01f ? peakGray()
                                                           : peakClear());
    }
    audioPeakZ = peak;
    if (inputImageOutputX <= 9) setColorWave(level, peak);
    AppDelegate& delegate = AppDelegate::sharedAppDelegate();
    const int mode = BSModeA * 4 + BSModeB;
    if (audioLevelsZ - level > 0.05f || level - audioLevelsZ > 0.05f) {
        delegate.activateViewNewX(mode, 15, static_cast<int>(audioLevelsZ * 256));
        audioLevelsZ = level;
    }
    if (peakLevelsZ - peak > 0.05f || peak - peakLevelsZ > 0.05f) {
        delegate.activateViewNewX(mode, 14, static_cast<int>(peakLevelsZ * 256));
        peakLevelsZ = peak;
    }
    getTimePoint();
}

void AudioViewController::setColorWave(float level, float) {
    if (std::fabs(level - audioINZ) < 0.05f) return;
    struct Rule {
        float above;
        int image;
    };
    static constexpr Rule kRules[] = {{0.5f, 1}, {0.45f, 8}, {0.4f, 5}, {0.35f, 4}, {0.3f, 3},
                                      {0.25f, 9}, {0.2f, 6}, {0.1f, 7}, {0.05f, 2}};
    for (const Rule& r : kRules) {
        if (level > r.above) {
            inputImageOutputN(r.image);
            break;
        }
    }
    audioINZ = level;
}

void AudioViewController::getTimePoint() {
    ploopTime_ += 1;
    const int s = ploopTime_ / 10;
    char text[48];
    std::snprintf(text, sizeof text, " %02d:%02d:%02d.%03d", s / 3600, (s % 3600) / 60, s % 60, (ploopTime_ % 10) * 100);
    timeSign_->setTextColor(phone::Color::black());
    timeSign_->setText(text);
}

void AudioViewController::resetBargraph() {
    if (levelMeter_) levelMeter_->setFrame(phone::CGRectMake(kBarX, kBarY, 0, kBarHeight));
    if (peakLevelMeter_) peakLevelMeter_->setFrame(phone::CGRectMake(kBarX, kBarY, 0, kBarHeight));
}

// ---- The application delegate's set-up -------------------------------------------------------

void registerAudioPanel() {
    AppDelegate::hooks().setupAudioViewController = [](AppDelegate& delegate, float offset) {
        // One panel at a time: the old one's recording or playback ends and its file is closed
        // before the new one can open it.
        if (delegate.controller) delegate.controller->tearDown();
        delegate.controller.reset();
        auto controller = std::make_shared<AudioViewController>("ControllerView");
        const phone::Rect screen = phone::Screen::main().bounds();
        auto window = phone::make<phone::Window>(phone::CGRectMake(
            screen.origin.x, 435 - offset, screen.size.width, screen.size.height / 2.1));
        controller->panelWindow = window;
        delegate.controller = controller;
        delegate.window = window;
        window->addSubview(controller->viewShared());
        controller->view()->setFrame(window->bounds());
        controller->addBargraphToView(controller->view());
        window->makeKeyAndVisible();
    };
}

}  // namespace pulvane
