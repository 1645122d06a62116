#pragma once
// The audio-unit host window: pick an installed generator or effect, see its
// parameters, drop sound files on its list and play the chosen file through the effect
// (or run the generator) on the sound output. Every "MainMenuAUHost" load makes one more
// window with its own graph. Main thread only; the graph's audio runs on the output.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/controls.h"
#include "platform/appkit/dragging.h"
#include "platform/appkit/pasteboard.h"
#include "platform/appkit/window.h"
#include "platform/au/au.h"
#include "platform/foundation/runloop.h"

class HostingWindowController;

// The list of dropped sound files: it takes file-name drops that allow linking.
class AudioFileListView final : public platform::TableView, public platform::DraggingDestination {
  public:
    // Registered for file-name drops from the start.
    explicit AudioFileListView(platform::Rect frame = {});

    unsigned draggingEntered(const platform::DraggingInfo& info) override;
    unsigned draggingUpdated(const platform::DraggingInfo&) override { return mCurrentDragOp; }
    void draggingExited(const platform::DraggingInfo& info) override;
    bool prepareForDragOperation(const platform::DraggingInfo&) override { return true; }
    bool performDragOperation(const platform::DraggingInfo& info) override;

    // The drag highlight: a frame of kDragHighlightWidth points along the inside of the
    // view's bounds while a drop is offered.
    static constexpr double kDragHighlightWidth = 3;
    std::optional<platform::Rect> dragHighlight() const { return highlight_; }
    void drawDragHighlightOutside(bool outside);
    void clearDragHighlightOutside() { highlight_.reset(); }
    unsigned currentDragOperation() const { return mCurrentDragOp; }

    HostingWindowController* dataSource = nullptr;

  private:
    unsigned mCurrentDragOp = platform::NSDragOperationNone;
    std::optional<platform::Rect> highlight_;
};

class HostingWindowController {
  public:
    HostingWindowController() = default;
    ~HostingWindowController();
    HostingWindowController(const HostingWindowController&) = delete;
    HostingWindowController& operator=(const HostingWindowController&) = delete;

    // Outlets.
    platform::Window* AUSetupWindow = nullptr;
    platform::Matrix* uiAUTypeMatrix = nullptr;
    platform::Button* uiAudioFileButton = nullptr;
    platform::PopUpButton* uiAUPopUpButton = nullptr;
    platform::Box* uiAUViewContainer = nullptr;
    platform::Button* uiPlayStopButton = nullptr;
    AudioFileListView* uiAudioFileTableView = nullptr;
    platform::TextField* uiAudioFileNowPlayingName = nullptr;
    platform::Drawer* fileDrawer = nullptr;

    void setWindow(std::unique_ptr<platform::Window> window);
    void awakeFromNib();

    // Actions.
    void iaAUTypeChanged(platform::Control* sender);
    void iaAUPopUpButtonPressed(platform::Control* sender);
    void iaPlayStopButtonPressed(platform::Control* sender);
    void iaAudioFileButtonPressed(platform::Control* sender);
    void synchronizeForNewAUType();
    void synchronizePlayStopButton();
    void addLinkToFiles(const std::vector<std::string>& paths);

    // The file list's rows.
    int numberOfRowsInTableView() const;
    std::string objectValueForRow(int row) const;

    void windowWillClose();

    uint32_t mComponentHostType = platform::au::kAudioUnitType_Effect;
    const std::vector<platform::au::Component>& units() const { return mAUList; }
    const std::vector<std::string>& audioFiles() const { return mAudioFileList; }
    platform::au::Graph& graph() { return mGraph; }
    platform::ScrollView* scrollView() const { return mScrollView; }
    // Tests: checks the graph's completion report now instead of on the next poll.
    void pollCompletion();

  private:
    void createGraph() {}
    void startGraph();
    void stopGraph();
    void destroyGraph();
    bool loadAudioFile(const std::string& path);
    void showEditorForUnit(platform::au::Unit& unit);
    void cleanup();
    void layout();

    std::unique_ptr<platform::Window> window_;
    platform::ScrollView* mScrollView = nullptr;
    std::vector<platform::au::Component> mAUList;
    std::vector<std::string> mAudioFileList;
    platform::au::Graph mGraph;
    bool fileOpen_ = false;
    std::shared_ptr<platform::Timer> completionTimer_;
    bool cleanedUp_ = false;
};

// Registers the interface "MainMenuAUHost". Safe to call more than once.
void registerAudioUnitHostInterface();
// The host windows open now, oldest first.
size_t openAudioUnitHostCount();
HostingWindowController* audioUnitHost(size_t index);
