#pragma once
// The composition graph window: a composition fed 100 times a second with rows of
// brain-state values (line mode 0) or of spectrum bins and coherence (the bin modes), a
// scale, three display choices and two peaks, beside an editable table of the rows and
// readouts. One class for two kinds, their differences in a profile row: the EEG kind
// ("Quartz Composer Graph Window", one at a time, this file's kCompositionGraphEEG) and the
// sound kind (numbered windows "Quartz Composer RerizEreri Graph Window : n", its profile in
// desktop/sound-displays/AMGraphSoundAppController.h). Four interfaces make each kind; the
// composition comes from the kind's variant. The shared instance only keeps frames.
// Main thread only.
//
// Sections: [profile] [controller] [builders]
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/document/window_frame.h"
#include "platform/appkit/appkit.h"
#include "platform/composer/composition.h"

namespace platform {
class Timer;
}
struct NumberedWindowKind;
class AMGraphAppController;

// [profile] ---------------------------------------------------------------------------------

// What a kind reads, keeps and shows differently.
struct CompositionGraphProfile {
    const char* interfaces[4];  // "AMGraphMainMenu", ...
    const char* title;          // the one-window kind's title
    // Numbered kinds: count, number list, frames, the per-number choices below as slots and
    // the title base. Null: one window at a time, its flags and frame below.
    const NumberedWindowKind* numbered;
    int* openFlags[2];             // one-window kind: 1 while open (QCGraphWindow, QCGraphWindowX)
    WindowFrame* frame;            // one-window kind: its frame
    int* shown;                    // numbered kind: 1 while the last opened window is open
    platform::Rect* frameRequest;  // numbered kind: the frame a note hands the next window
    int* frameRequested;
    int* variant;    // the composition number of the window being opened (QCgraphWithText)
    int* variantOf;  // by number: each window's composition number (null: not kept)
    // The choices: single values (one-window kind) or arrays by number.
    int *lineMode, *brainChannel, *fontSize, *colorImage, *topSide;
    const char* updateNotification;  // observed: a column refresh of source 0
    // Line mode 0: the brain-state step of source 0, 1 or 4, and the level of brain state
    // `slot` (1..8 for the rows) of a source's count table.
    void (*brainStep)(int source);
    float (*countLevel)(int source, int slot);
    // Bin modes 2..lastBinMode: the transform steps run first (null: none), then the values of
    // source 10 (left), 11 (right) and 12 (coherence) at a bin.
    void (*binStep)();
    int lastBinMode;
    double (*binValue)(int source, int bin);
    int (*points)();                      // FFT size: readout, bin labels, rebuilds when it changes
    int (*rate)();                        // sampling rate: readout and bin labels
    bool rebuildsOnRate;                  // a change of the rate rebuilds the rows too
    void (*tickPeaks)();                  // what the tick takes over before the peak readouts (null: none)
    float (*peak)(int channel, bool hz);  // the strongest peak of channel 0 or 1
    // Whether the table shows _dataT (else _data).
    bool (*tableShowsSecondRows)(const AMGraphAppController&);
    bool rowsInBothSets;  // Add and Remove keep _data and _dataT the same length
    bool hasColorWell;
    double labelColumnWidth;  // the table's label column, for the kind's longest bin label
    void (*openingStep)();  // run once the composition loaded (null: none)
    platform::Rect (*openingFrame)();
    const char* lineModeTrace;  // null: none
    const char* brainChannelTrace;
    const char* fontSizeTrace;
};
extern const CompositionGraphProfile kCompositionGraphEEG;

// One row: a label and three values (integers when built, floats once refreshed, whatever
// number a cell edit brings).
struct GraphRow {
    std::string label;
    double valueL = 0, valueR = 0, valueC = 0;
    friend bool operator==(const GraphRow&, const GraphRow&) = default;
};

// [controller] ------------------------------------------------------------------------------

class AMGraphAppController {
  public:
    static AMGraphAppController& sharedAMGraphAppController();
    explicit AMGraphAppController(const CompositionGraphProfile& profile = kCompositionGraphEEG)
        : profile_(&profile) {}
    virtual ~AMGraphAppController();
    AMGraphAppController(const AMGraphAppController&) = delete;
    AMGraphAppController& operator=(const AMGraphAppController&) = delete;

    // Outlets (null where an interface leaves them out).
    std::unique_ptr<platform::Window> window;
    platform::TableView* tableView = nullptr;
    platform::composer::CompositionView* view = nullptr;
    platform::PopUpButton *BrainChannelpopup = nullptr, *FontSizepopup = nullptr, *ColorImagepopup = nullptr,
                          *LineModepopup = nullptr;
    platform::TextField *displayHereploop = nullptr, *displayHereFPS = nullptr, *displayHereFez = nullptr,
                        *displayHereFFTpoint = nullptr, *displayHereSampleSpeed = nullptr,
                        *displayHerePeakV1 = nullptr, *displayHerePeakV2 = nullptr,
                        *displayHerePeakF1 = nullptr, *displayHerePeakF2 = nullptr;
    platform::ColorWell* backgroundColorWell = nullptr;
    platform::Button* SetTopSideImageONBox = nullptr;

    std::vector<GraphRow> _data, _dataT;
    int LineMode = 0, BrainChannel = 0, FontSize = 0, TopSideImageONX = 0, ColorImage = 0;
    std::string _filePath;
    int fftpZ = 0, SampleSpeedZ = 0;
    std::optional<platform::Color> bkColorB2;
    int MainWaterFallBSSoundNember = 0;  // numbered kinds: the number in the title

    const CompositionGraphProfile& profile() const { return *profile_; }

    void setWframe(platform::Rect frame);
    // The set-up; false when it stopped (no composition file chosen: the window is gone).
    bool awakeFromNib();
    void showTheWindow(platform::Window* w);
    void windowDidMove();
    void windowDidResize();
    void windowWillClose();
    void windowDidBecomeMain();
    // Numbered kinds: the window's number now (1 when the list holds it nowhere, and for the
    // shared instance); 0 in the one-window kind.
    int windowListReturn() const;
    std::string displayWindowName() const;
    void printWindowList() const {}
    // Numbered kinds: the number field and the title from the window's place now.
    void retitle();
    void timerUpdate();
    void didchangeupdateDataStorageHM();
    void updateDataStorageHM(int source);
    void updateGraph();
    void setLineMode(int mode);
    void setupLineMode(int mode);
    void setBrainChannel(int mode);
    void setFontSize(int value);
    void setColorImage(int value);
    void SetTopSideImageON(int on);
    void selectLineModepopup(platform::Control* sender);
    void selectBrainChannelpopup(platform::Control* sender);
    void selectFontSizepopup(platform::Control* sender);
    void selectColorImagepopup(platform::Control* sender);
    void TopSideImageON(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    void setBackgroundColorWellA(platform::Color c);
    void timerStamp(int position);
    void addEntry(platform::Control* sender);
    void removeEntry(platform::Control* sender);

    // The table's data source: the rows the table shows (_data in line mode 0, else _dataT).
    int numberOfRowsInTableView() const { return static_cast<int>(_data.size()); }
    std::string objectValue(const std::string& column, int row) const;
    void setObjectValue(std::string_view value, const std::string& column, int row);

    // "Scale": 1 / the largest "valueL" or "valueR" of _data (1 when none is above 0).
    float scale() const;

  private:
    bool loadComposition();
    void abandonOpening();
    void rebuildRows();
    // The opening frame moved clear of the titles of the kind's open windows.
    platform::Rect besideOpenTitles(platform::Rect f) const;
    std::vector<GraphRow>& shown() { return profile_->tableShowsSecondRows(*this) ? _dataT : _data; }
    const std::vector<GraphRow>& shown() const {
        return profile_->tableShowsSecondRows(*this) ? _dataT : _data;
    }
    // The choice of this window in a per-number array (entry 0 in the one-window kind).
    int& choice(int* values) const { return values[windowListReturn()]; }
    void reload();
    void stop();
    const CompositionGraphProfile* profile_;
    std::shared_ptr<platform::Timer> timer_;
    bool observing_ = false;
};

// [builders] --------------------------------------------------------------------------------

// Keeps a controller a builder made, or lets one go at the next turn of the main run loop.
void keepCompositionGraph(std::unique_ptr<AMGraphAppController> controller, AMGraphAppController* leaving);
// The builders of a kind's four interfaces (the EEG kind's by default); `make` gives a new
// controller of the kind.
void registerCompositionGraphInterfaces();
void registerCompositionGraphInterfaces(const CompositionGraphProfile& profile,
                                        std::unique_ptr<AMGraphAppController> (*make)());
// Open composition graph windows of a kind (the EEG kind's by default), in the order they
// were made.
std::vector<AMGraphAppController*> openCompositionGraphs();
std::vector<AMGraphAppController*> openCompositionGraphs(const CompositionGraphProfile& profile);
