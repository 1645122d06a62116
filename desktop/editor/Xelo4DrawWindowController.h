#pragma once
// Xelo4DrawWindowController: the window of one brain note ("DrawWindow"): the canvas in a
// scroll view with rulers, the channel pop-up, the spectrogram switch, six status read-outs
// refreshed every 0.3 s and a toolbar with a Save item and the brain-state field. The first
// controller made in the process also does the editor's once-only start-up. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "desktop/document/document.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/toolbar.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

class Xelo4GraphicView;

// The brain-note windows, over which the editor's palette and panels float (and over no other).
inline constexpr const char* kNoteWindowGroup = "brain note";
inline constexpr const char* kDrawToolbarIdentifier = "My Document Toolbar Identifier";
inline constexpr const char* kSaveDocumentItemIdentifier = "Save Document Item Identifier";
inline constexpr const char* kSearchDocumentItemIdentifier = "Search Document Item Identifier";

class Xelo4DrawWindowController {
  public:
    // The process-wide controller, a separate instance from the documents' controllers.
    static Xelo4DrawWindowController& sharedXelo4DrawWindowController();
    Xelo4DrawWindowController();
    ~Xelo4DrawWindowController();
    Xelo4DrawWindowController(const Xelo4DrawWindowController&) = delete;
    Xelo4DrawWindowController& operator=(const Xelo4DrawWindowController&) = delete;

    // The controllers with a window, oldest first, and the one of a window (none when the
    // window is no brain-note window).
    static const std::vector<Xelo4DrawWindowController*>& windowControllers();
    static Xelo4DrawWindowController* controllerOfWindow(const platform::Window* window);
    // The brain-note window that is main, else none.
    static Xelo4DrawWindowController* mainController();

    // ---- document and window ----------------------------------------------------------------
    void setDocument(std::shared_ptr<Xelo4DrawDocument> document, std::string displayName);
    Xelo4DrawDocument* document() const { return document_.get(); }
    const std::shared_ptr<Xelo4DrawDocument>& documentPointer() const { return document_; }
    // Loads "DrawWindow" on first use.
    platform::Window* window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    void showWindow();
    void close();
    void windowWillLoad();
    void windowDidLoad();
    void windowDidBecomeKey();
    void windowDidBecomeMain();
    void setUpGraphicView();
    std::pair<double, double> documentSize() const;
    bool shouldCloseDocument();
    void invalidateGraphic(const GraphicPtr& graphic);
    void selectedToolDidChange();

    // ---- actions ----------------------------------------------------------------------------
    void ShowFrequencyTime(platform::Control* sender);
    void ShowFrequencyTimePeak(platform::Control* sender);
    void ShowsearchFieldOutlet(int value) { BSnumberFieldX_set(value); }
    void select(platform::Control* sender);
    void setNoneBrainNoteX();
    // The channel switch: the Note drawing is parked in the document while a channel page
    // shows (and copied to "ufo"), the page's eight boxes are rebuilt from brainSWX; only this
    // window's canvas changes, and no undo step is left.
    void setSelect(int page);
    int page() const { return page_; }
    // Saves this window's document through the document registry.
    void saveDocument(platform::Control* sender);
    // The document was saved to (or opened from) path and is now named name: the title and
    // the file line say so.
    void documentFiled(const std::string& name, const std::string& path);
    static constexpr const char* kNotSavedYet = "Not saved yet";
    // Answers the document's edited state.
    bool isDocumentEdited() const;
    platform::TextRange rangeOfEntireDocument() const;

    // ---- read-outs ---------------------------------------------------------------------------
    platform::TextField* BSnumberField() const { return displayHereBSnumberField; }
    platform::TextField* ploopField() const { return displayHereploop; }
    platform::TextField* FPSField() const { return displayHereFPS; }
    platform::TextField* FezField() const { return displayHereFez; }
    platform::TextField* FFTpointField() const { return displayHereFFTpoint; }
    platform::TextField* SampleSpeedField() const { return displayHereSampleSpeed; }
    // A sample count as "hh:mm:ss.mmm" at SampleSpeed samples per second.
    static std::string timerStamp(int count);
    // Every 0.3 s: the read-outs and the canvas of every brain-note window; while a box is
    // being dragged, one "WaterfallBSupdate" per tick.
    static void timerUpdate();
    static void timerUpdateX();
    void updateReadouts();

    // ---- toolbar ------------------------------------------------------------------------------
    void setupToolbar();
    bool validateToolbarItem(platform::ToolbarItem& item) const;
    platform::Toolbar* toolbar() const { return toolbar_; }

    // The channel pop-up's titles for a channel configuration (0..3; others: the full list).
    static std::vector<std::string> channelTitles(int deviceConfig);
    // Stops the status timers (tests; the program keeps them for the run).
    static void stopTimers();
    static bool timersRunning();

    // ---- outlets (the window description connects them) --------------------------------------
    Xelo4GraphicView* graphicView = nullptr;
    platform::ScrollView* scrollView = nullptr;
    platform::TextView* documentTextView = nullptr;
    platform::TextField* searchFieldOutlet = nullptr;
    platform::ToolbarItem* activeSearchItem = nullptr;
    platform::PopUpButton* popup = nullptr;
    platform::Button* ShowFrequencyTimeButton = nullptr;
    platform::TextField *BSnumberFieldLabel = nullptr, *ploopFieldLabel = nullptr, *FPSFieldLabel = nullptr,
                        *FezFieldLabel = nullptr, *FFTpointFieldLabel = nullptr,
                        *SampleSpeedFieldLabel = nullptr;
    platform::TextField* fileLine = nullptr;  // "File: PATH", or kNotSavedYet
    platform::TextField *displayHereBSnumberField = nullptr, *displayHereploop = nullptr,
                        *displayHereFPS = nullptr, *displayHereFez = nullptr, *displayHereFFTpoint = nullptr,
                        *displayHereSampleSpeed = nullptr;
    std::unique_ptr<platform::Window> window_;

    int currentRadioSetting = 56533;
    char currentSwitch1Setting = 0, currentSwitch2Setting = 0;

  private:
    static void BSnumberFieldX_set(int value);
    void firstInstanceStartUp();
    std::shared_ptr<Xelo4DrawDocument> document_;
    // The page this window shows (0 the Note drawing, 1..10 a record's eight boxes).
    int page_ = 0;
    std::string displayName_;
    platform::Toolbar* toolbar_ = nullptr;
    bool shared_ = false;
};
