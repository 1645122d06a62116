#pragma once
// The composition graph window ("Quartz Composer Graph Window"): a composition fed 100 times a
// second with rows of brain-state values (line mode 0) or of spectrum bins and coherence
// (line modes 2..5), a scale, three display choices and the peaks of CH1 and CH2, beside an
// editable table of the rows and readouts. Four interfaces make it ("AMGraphMainMenu",
// "AMGraphBMainMenu", "AMGraphBSMainMenu", "AMGraphBSBMainMenu"); the composition comes from
// the variant QCgraphWithText. The shared instance only keeps frames. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/appkit.h"
#include "platform/composer/composition.h"

namespace platform {
class Timer;
}

// One row: a label and three values (integers when built, floats once refreshed, whatever
// number a cell edit brings).
struct GraphRow {
    std::string label;
    double valueL = 0, valueR = 0, valueC = 0;
    friend bool operator==(const GraphRow&, const GraphRow&) = default;
};

class AMGraphAppController {
  public:
    static AMGraphAppController& sharedAMGraphAppController();
    AMGraphAppController() = default;
    ~AMGraphAppController();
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

    void setWframe(platform::Rect frame);
    // The set-up; false when it stopped (no composition file chosen: the window is gone).
    bool awakeFromNib();
    void showTheWindow(platform::Window* w);
    void windowDidMove();
    void windowDidResize();
    void windowWillClose();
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
    std::vector<GraphRow>& shown() { return LineMode == 0 ? _data : _dataT; }
    const std::vector<GraphRow>& shown() const { return LineMode == 0 ? _data : _dataT; }
    void reload();
    void stop();
    std::shared_ptr<platform::Timer> timer_;
    bool observing_ = false;
};

// Keeps a controller a builder made, or lets one go at the next turn of the main run loop.
void keepCompositionGraph(std::unique_ptr<AMGraphAppController> controller, AMGraphAppController* leaving);
// The builders of the four interfaces.
void registerCompositionGraphInterfaces();
// Open composition graph windows, in the order they were made.
std::vector<AMGraphAppController*> openCompositionGraphs();
