#pragma once
// The capture window: films camera and microphone into a movie while the brain waves are
// recorded, so that movie and recording start, pause and stop together, and hands the
// finished movie to the default player or to the program's movie window. One row per
// capture channel, one "Video Window" preview per video channel, the movie file, the
// preview rate and quality, each channel's settings, and the capture set-up saved and
// restored as a ".video" file.
//
// The rest of the program drives the window through notifications and process-wide
// variables only. Main thread only; the start notification posted from another thread is
// carried out on the main thread.
//
// Sections: [life] [actions] [twins] [table] [helpers] [state]
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/capture/SGVideo.h"
#include "desktop/capture/SeqGrab.h"
#include "platform/appkit/appkit.h"

class SGChan;

// Process-wide state of the capture window, with the values at program start.
// 1: a finished movie opens with the default player; 0: in the program's movie window.
extern int useQTplayer;
// The capture window's remembered frame: x, y, width, height.
extern float NomalTVSizeR[4];
// 1 until the first placement of the capture window was computed.
extern int firsttimeTV;

// What the capture window reaches outside the program (tests put stand-ins here).
struct CaptureWindowHooks {
    // Whether the movie writer can make MOV files (the window closes when it cannot).
    std::function<bool()> canWriteMovies;
    // Opens a finished movie with the default application (no shell); an error or 0.
    std::function<int(const std::string& path)> openMovie;
};
CaptureWindowHooks& captureWindowHooks();

class DirudirTVController {
  public:
    static constexpr double kCompactHeight = 105;
    static constexpr double kLargeHeight = 425;
    static constexpr double kWidth = 521;
    static constexpr int32_t kRecordFlags = 513;  // to disk, without pre-allocating the file
    static constexpr uint32_t kDefaultPreviewQuality = 512;
    static constexpr uint32_t kIdlesPerSecond = 50;
    static constexpr float kDefaultPreviewGain = 0.05f;
    static constexpr double kPreviewStep = 16;  // points between the preview windows
    // Along the bottom of a preview window whose channel shows the test pattern for want of a camera.
    static constexpr const char* kNoCameraNotice = "No camera found: this picture is a test pattern";
    // A path longer than outCHAR holds (1,023 bytes) is refused with this error.
    static constexpr long bdNamErr = -37;

    // [life] The controller of a loaded window (the builder calls this, then places the
    // window): grabber, notices, one video and one audio channel.
    DirudirTVController();
    ~DirudirTVController();
    // The creation steps, once the builder made the window: false (after the alert) when
    // no movie can be written, or without a grabber; the window is then not shown.
    bool init();
    // Keeps the controller of a shown window until that window closes.
    static void adopt(std::unique_ptr<DirudirTVController> controller);
    DirudirTVController(const DirudirTVController&) = delete;
    DirudirTVController& operator=(const DirudirTVController&) = delete;
    // The class-wide instance, windowless, made on first use.
    static DirudirTVController& sharedDirudirTVController();
    // The controller of the open capture window; null when none is open.
    static DirudirTVController* current();

    // The window's set-up: default path, small cells, record button off.
    void applicationDidFinishLaunching();
    // First placement, then the remembered frame.
    void placeWindow();
    void windowWillClose();
    void windowDidMove();
    void windowDidResize();

    // [actions] Each takes the sending control (null from code).
    void recordPause(platform::Control* sender);
    void stop(platform::Control* sender);
    void addVideoTrack(platform::Control* sender);
    void addAudioTrack(platform::Control* sender);
    void removeChannel(platform::Control* sender);
    void doChannelSettings(platform::Control* sender);
    void browseCaptureFile(platform::Control* sender);
    void setVideoPreviewFrameRate(platform::Control* sender);
    void setVideoPreviewQuality(platform::Control* sender);
    void saveSettings(platform::Control* sender);
    void restoreSettings(platform::Control* sender);
    void closeWindow(platform::Control* sender);
    void setuseQTplayerButton(platform::Control* sender);
    void setOption(platform::Control* sender);

    // [twins] What the notifications run.
    void setrecordPause();
    void setstop();
    void setaddVideoTrack();
    void setaddAudioTrack();
    void setcloseWindow();
    void setsetOption();

    // [table]
    int numberOfRowsInTableView() const;
    std::string objectValueForTableColumn(const std::string& column, int row) const;
    // Never edits; a video row brings its preview window to the front (or builds one).
    bool shouldEditTableColumn(int row);

    // [helpers]
    long setCapturePath(const std::string& path, int32_t flags);
    void makePreviewWindowForSGVideo(SGVideo& channel);
    int numVideoChannels() const;
    void removeChannelID(int index);
    void putTomCaptureToField(const std::string& name);
    static void NSStringToCX(const std::string& text, char* outChar, size_t size);
    void useQTplayerButton(int value);

    // [state] Read by tests and the builder.
    SeqGrab* grabber() const { return mGrabber.get(); }
    platform::Window* window() const { return mTVWindow; }
    bool largeLayout() const { return setoption; }
    float videoPreviewFrameRate() const { return mVideoPreviewFrameRate; }
    uint32_t videoPreviewQuality() const { return mVideoPreviewQuality; }
    // The preview window of a video channel, when one was built.
    platform::Window* previewWindowFor(const SGChan* channel) const;
    size_t previewWindowCount() const { return previews_.size(); }

    // Outlets (made by the builder).
    std::unique_ptr<platform::Window> ownedWindow_;
    platform::Window* mTVWindow = nullptr;
    platform::TextField* mCaptureToField = nullptr;
    platform::Button* mBrowseButton = nullptr;
    platform::TableView* mTableView = nullptr;
    platform::Button* mAddVideoButton = nullptr;
    platform::Button* mAddAudioButton = nullptr;
    platform::Button* mRecordPauseButton = nullptr;
    platform::Button* mStopButton = nullptr;
    platform::Button* optionButton = nullptr;
    platform::Button* useQTplayerButton_ = nullptr;
    platform::TextField* mRecording = nullptr;
    platform::PopUpButton* frameRateMenu_ = nullptr;
    platform::PopUpButton* qualityMenu_ = nullptr;
    // The views of the large layout only.
    std::vector<platform::View*> largeViews_;

  private:
    struct Preview {
        std::weak_ptr<SGVideo> channel;
        const SGChan* key = nullptr;
        std::unique_ptr<platform::Window> window;
    };
    void teardown();
    void startRecording(bool fromNotification);
    void stopRecording(bool fromNotification);
    void addVideo();
    void addAudio();
    void setRecordingGroupEnabled(bool enabled);
    void reloadAndSelectLast();
    void applyFrame(platform::Rect frame);
    void closePreviewWindow(const SGChan* channel);
    void closeAllPreviewWindows();
    std::string capturePathText() const;
    void copyPathToOutChar(const char* format);
    void handOver();
    void seqGrabChannelAdded(const void* object, long long channel);
    void seqGrabChannelRemoved(const void* object, long long channel);
    static void alert(const std::string& text);

    std::unique_ptr<SeqGrab> mGrabber;
    float mVideoPreviewFrameRate = 0;
    uint32_t mVideoPreviewQuality = kDefaultPreviewQuality;
    bool setoption = false;
    bool placing_ = false;  // our own frame changes are not the user's
    bool tornDown_ = false;
    std::vector<Preview> previews_;
    std::shared_ptr<bool> alive_;
};

// Registers the builder "MainMenuTV".
void registerCaptureWindowInterface();
