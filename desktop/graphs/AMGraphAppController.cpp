// The composition graph window: [set-up] [rows] [step] [inputs] [table and actions] [window]
// [builders]
#include "desktop/graphs/AMGraphAppController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/interface_parts.h"
#include "desktop/switch-panel/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"

using platform::NSMakeRect;

namespace {

// The composition of each variant 0..8 ("" for the user's file, variant 5).
constexpr const char* kVariants[] = {"Graph1", "Graph1", "Graph1", "Graph2", "Graph3",
                                     "",       "Graph4", "Graph5", "Graph6"};
static_assert(std::size(kVariants) == 9);

// Rows and font mode by line mode 0..6 (0 rows: none built).
constexpr int kLineRows[] = {8, 0, 8, 16, 32, 64, 128};
constexpr int kLineFont[] = {0, -1, 0, 1, 2, 3, 3};
constexpr const char* kHeader = "CH 1   (L:R)     CH 2";

// Initial values of the brain-state rows "BS 1" .. "BS 8".
constexpr double kBrainRows[8][3] = {{2, 1, 8}, {2, 2, 7}, {1, 3, 6}, {4, 4, 5},
                                     {8, 5, 4}, {7, 6, 3}, {3, 7, 2}, {2, 8, 1}};

WindowFrame frameOf(platform::Rect r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}

// Never destroyed: controllers still alive at exit take themselves off it.
std::vector<AMGraphAppController*>& openGraphs() {
    static auto* all = new std::vector<AMGraphAppController*>;
    return *all;
}

}  // namespace

AMGraphAppController& AMGraphAppController::sharedAMGraphAppController() {
    static AMGraphAppController shared;
    return shared;
}

AMGraphAppController::~AMGraphAppController() { stop(); }

void AMGraphAppController::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
    auto& all = openGraphs();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void AMGraphAppController::setWframe(platform::Rect frame) { boundsQCGraphWindow = frameOf(frame); }

// [set-up] --------------------------------------------------------------------------------------

// The composition of QCgraphWithText into the view. False when the user chose no file.
bool AMGraphAppController::loadComposition() {
    const int variant = QCgraphWithText;
    if (variant < 0 || variant >= static_cast<int>(std::size(kVariants))) return true;
    std::string path;
    if (*kVariants[variant]) {
        if (auto found = platform::paths::resourcePath(kVariants[variant], "qtz", "Compositions"))
            path = found->string();
    } else {
        if (_filePath.empty()) {
            platform::OpenPanel panel;
            if (panel.runModalForDirectory({}, {}, {"qtz"}) != platform::NSOKButton ||
                panel.filenames().empty()) {
                platform::NSLog("No composition file specified");
                return false;
            }
            _filePath = panel.filenames().front();
        }
        path = _filePath;
    }
    // A composition that does not load leaves the view empty; the window works without it.
    if (!view || !view->loadCompositionFromFile(path)) platform::NSLog("Composition loading failed");
    return true;
}

bool AMGraphAppController::awakeFromNib() {
    stopWindFunction = 1;
    QCGraphWindow = 1;
    QCGraphWindowX = 1;
    if (!loadComposition()) {
        stopWindFunction = 0;
        // The half-made window goes, and with it the flags that say one is open.
        QCGraphWindow = 0;
        QCGraphWindowX = 0;
        if (window) {
            window->willClose = nullptr;
            window->close();
        }
        return false;
    }
    platform::NotificationCenter::defaultCenter().addObserver(
        this, didchangeupdateDataStorageHMNotification,
        [this](const platform::Notification&) { didchangeupdateDataStorageHM(); });
    observing_ = true;
    timer_ = platform::RunLoop::main().scheduleTimer(0.01, true, [this] { timerUpdate(); });
    openGraphs().push_back(this);
    reload();
    updateGraph();
    if (window) {
        if (openFromBrainNote) {
            window->setFrame(NSMakeRect(boundsQCGraphWindow.x, boundsQCGraphWindow.y,
                                        boundsQCGraphWindow.width, boundsQCGraphWindow.height));
            platform::logf("openFromBrainNote AMGraphAppController boundsQCGraphWindow=%d\n",
                           openFromBrainNote);
        } else {
            // Below the sound monitor's origin; kept on the screen, which that place can leave.
            platform::Rect f = NSMakeRect(boundsSoundMonitorControlWindow.x,
                                          boundsSoundMonitorControlWindow.y - 755, 635, 426);
            const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
            f.origin.x =
                std::clamp(f.origin.x, screen.minX(), std::max(screen.minX(), screen.maxX() - f.size.width));
            f.origin.y =
                std::clamp(f.origin.y, screen.minY(), std::max(screen.minY(), screen.maxY() - f.size.height));
            window->setFrame(f);
        }
        showTheWindow(window.get());
        window->didMove = [this](platform::Window&) { windowDidMove(); };
        window->didResize = [this](platform::Window&) { windowDidResize(); };
        window->willClose = [this](platform::Window&) { windowWillClose(); };
    }
    if (openFromBrainNote) {
        setLineMode(LineModeX);
        setBrainChannel(BrainChannelX);
        setFontSize(FontSizeX);
        setColorImage(ColorImageX);
        SetTopSideImageON(TopSideImageONXX);
        platform::logf("openFromBrainNote AMGraphAppController set all menu=%d\n", openFromBrainNote);
    } else {
        setLineMode(5);
        setColorImage(1);
        setBrainChannel(3);
    }
    stopWindFunction = 0;
    return true;
}

// [rows] -----------------------------------------------------------------------------------------

void AMGraphAppController::setLineMode(int mode) {
    LineMode = mode;
    if (LineModepopup) LineModepopup->selectItemAtIndex(mode);
    LineModeX = mode;
    _data.clear();
    _dataT.clear();
    setupLineMode(mode);
    reload();
}

void AMGraphAppController::setupLineMode(int mode) {
    if (mode == 0) {
        for (int i = 0; i < 8; ++i) {
            GraphRow r{"BS " + std::to_string(i + 1), kBrainRows[i][0], kBrainRows[i][1], kBrainRows[i][2]};
            _data.push_back(r);
            _dataT.push_back(r);
        }
    } else if (mode >= 2 && mode <= 6) {
        const float hzPerBin = static_cast<float>(SampleSpeed.load()) / static_cast<float>(fftp.load());
        for (int i = 0; i < kLineRows[mode]; ++i) {
            char label[64];
            std::snprintf(label, sizeof label, "%d: %f", i,
                          static_cast<double>(hzPerBin * static_cast<float>(i)));
            const double v = i;
            _data.push_back({i == 0 ? kHeader : label, v, v, v});
            _dataT.push_back(i == 0 ? GraphRow{" ", 0, 0, 0} : GraphRow{label, v, v, v});
        }
    }
    if (mode >= 0 && mode <= 6 && kLineFont[mode] >= 0) setBrainChannel(kLineFont[mode]);
}

// [step] -----------------------------------------------------------------------------------------

void AMGraphAppController::timerUpdate() {
    if (LineMode == 0) {
        for (int source : {0, 1, 4}) {
            if (!ShowWindowBSmixer) AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(source);
            updateDataStorageHM(source);
        }
    } else if (LineMode >= 2 && LineMode <= 5) {
        for (int source : {10, 11, 12}) updateDataStorageHM(source);
    }
    timerStamp(ploop.load());
    const PeakSlot* records[4] = {peakFFTA, peakFFTB, peakFFTD, peakFFTE};
    for (int k = 0; k < 4; ++k) {
        peakFFTX[k] = records[k][0].value.load(std::memory_order_relaxed);
        peakFFTY[k] = records[k][0].hz.load(std::memory_order_relaxed);
    }
    const int rate = SampleSpeed.load(), points = fftp.load();
    if (displayHereFFTpoint) displayHereFFTpoint->setIntValue(points);
    if (displayHereSampleSpeed) displayHereSampleSpeed->setIntValue(rate);
    if (displayHereFez && points > 0)
        displayHereFez->setFloatValue(static_cast<float>(rate) / static_cast<float>(points));
    auto peakValue = [](float v) {
        return LOGpowerONed ? static_cast<float>(std::pow(10.0, v / 10 - 1)) : v;
    };
    if (displayHerePeakV1) displayHerePeakV1->setFloatValue(peakValue(peakFFTX[0]));
    if (displayHerePeakV2) displayHerePeakV2->setFloatValue(peakValue(peakFFTX[1]));
    if (displayHerePeakF1) displayHerePeakF1->setFloatValue(peakFFTY[0]);
    if (displayHerePeakF2) displayHerePeakF2->setFloatValue(peakFFTY[1]);
    if (fftpZ != points) {
        fftpZ = points;
        setLineMode(LineModeX);
    }
    if (SampleSpeedZ != rate) {
        SampleSpeedZ = rate;
        setLineMode(LineModeX);
    }
}

void AMGraphAppController::didchangeupdateDataStorageHM() { updateDataStorageHM(0); }

void AMGraphAppController::updateDataStorageHM(int source) {
    AMFFT& fft = AMFFT::sharedAMFFT();
    for (size_t i = 0; i < _data.size(); ++i) {
        const int row = static_cast<int>(i);
        double v = 0;
        double GraphRow::*key = nullptr;
        switch (source) {
            case 0:
            case 1:
            case 4: {
                // Each row reads its own source's slot; a row past the twelve slots keeps its value.
                if (row + 1 >= kCountSlots) continue;
                const auto& table = source == 4 ? peakSWcoherenceCount : peakSWfftCount;
                v = table[source][row + 1][0].level.load();
                key = source == 0 ? &GraphRow::valueL : source == 1 ? &GraphRow::valueR : &GraphRow::valueC;
                break;
            }
            case 10:
            case 11:
                v = fft.getcomplexDoubleFromBuffer(source == 10 ? kStoreA : kStoreB, row).x;
                key = source == 10 ? &GraphRow::valueL : &GraphRow::valueR;
                break;
            case 12:
                v = fft.CoherenceM(static_cast<double>(fftp.load()), row);
                key = &GraphRow::valueC;
                break;
            default: break;
        }
        if (!key) break;
        const double stored = static_cast<float>(v);
        _data[i].*key = stored;
        if (i > 0 && i < _dataT.size()) _dataT[i].*key = stored;
    }
    reload();
    updateGraph();
}

// [inputs] ----------------------------------------------------------------------------------------

float AMGraphAppController::scale() const {
    double m = 0;
    for (const GraphRow& r : _data)
        m = std::max({m, static_cast<double>(static_cast<float>(r.valueL)),
                      static_cast<double>(static_cast<float>(r.valueR))});
    return m > 0 ? static_cast<float>(1.0 / m) : 1.0f;
}

void AMGraphAppController::updateGraph() {
    if (!view) return;
    std::vector<platform::composer::DataRow> rows;
    rows.reserve(_data.size());
    for (const GraphRow& r : _data) rows.push_back({r.label, r.valueL, r.valueR, r.valueC});
    view->setValue("Data", std::move(rows));
    view->setValue("Scale", static_cast<double>(scale()));
    view->setValue("FontMode", static_cast<long long>(BrainChannel));
    view->setValue("ColorCircle", static_cast<long long>(FontSize));
    view->setValue("ColorImage", static_cast<long long>(ColorImage));
    view->setValue("PeakLV", static_cast<double>(peakFFTX[0]));
    view->setValue("PeakRV", static_cast<double>(peakFFTX[1]));
    view->setValue("PeakLF", static_cast<double>(peakFFTY[0]));
    view->setValue("PeakRF", static_cast<double>(peakFFTY[1]));
}

// [table and actions] ------------------------------------------------------------------------------

void AMGraphAppController::setBrainChannel(int mode) {
    BrainChannel = BrainChannelX = mode;
    if (BrainChannelpopup) BrainChannelpopup->selectItemAtIndex(mode);
    platform::logf("BrainChannelA = %d\n", mode);
}

void AMGraphAppController::setFontSize(int value) {
    FontSize = FontSizeX = value;
    if (FontSizepopup) FontSizepopup->selectItemAtIndex(value);
    platform::logf("FontSize = %d\n", value);
}

void AMGraphAppController::setColorImage(int value) {
    ColorImage = ColorImageX = value;
    if (ColorImagepopup) ColorImagepopup->selectItemAtIndex(value);
    platform::logf("ColorImagepopup = %d\n", value);
}

void AMGraphAppController::SetTopSideImageON(int on) {
    if (SetTopSideImageONBox) SetTopSideImageONBox->setState(on);
    TopSideImageONX = TopSideImageONXX = on;
}

namespace {
int selected(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    return popup ? popup->indexOfSelectedItem() : 0;
}
}  // namespace

void AMGraphAppController::selectLineModepopup(platform::Control* s) { setLineMode(selected(s)); }
void AMGraphAppController::selectBrainChannelpopup(platform::Control* s) { setBrainChannel(selected(s)); }
void AMGraphAppController::selectFontSizepopup(platform::Control* s) { setFontSize(selected(s)); }
void AMGraphAppController::selectColorImagepopup(platform::Control* s) { setColorImage(selected(s)); }
void AMGraphAppController::TopSideImageON(platform::Control* s) { SetTopSideImageON(s ? s->intValue() : 0); }

void AMGraphAppController::changeBackgroundColor(platform::Control* sender) {
    if (auto* well = dynamic_cast<platform::ColorWell*>(sender)) setBackgroundColorWellA(well->color());
    if (view) view->setNeedsDisplay();
}

void AMGraphAppController::setBackgroundColorWellA(platform::Color c) {
    if (backgroundColorWell) backgroundColorWell->setColor(c);
    if (bkColorB2 != c) bkColorB2 = c;
    needUpdateColorB = 1;
}

void AMGraphAppController::timerStamp(int position) {
    const int rate = SampleSpeed.load();
    if (rate <= 0 || !displayHereploop) return;
    const int s = position / rate;
    const int ms =
        static_cast<int>((static_cast<long long>(position) - static_cast<long long>(s) * rate) * 1000 / rate);
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", s / 3600, (s % 3600) / 60, (s % 3600) % 60, ms);
    displayHereploop->setStringValue(text);
}

std::string AMGraphAppController::objectValue(const std::string& column, int row) const {
    const auto& rows = shown();
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    const GraphRow& r = rows[static_cast<size_t>(row)];
    if (column == "label") return r.label;
    const double v = column == "valueL"   ? r.valueL
                     : column == "valueR" ? r.valueR
                     : column == "valueC" ? r.valueC
                                          : 0;
    return platform::formatNumber(static_cast<float>(v));
}

void AMGraphAppController::setObjectValue(std::string_view value, const std::string& column, int row) {
    auto& rows = shown();
    // Rows that only _data has (added ones) take no edit in the other modes.
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    GraphRow& r = rows[static_cast<size_t>(row)];
    if (column == "label")
        r.label = std::string(value);
    else if (column == "valueL")
        r.valueL = platform::parseDoubleValue(value);
    else if (column == "valueR")
        r.valueR = platform::parseDoubleValue(value);
    else if (column == "valueC")
        r.valueC = platform::parseDoubleValue(value);
    updateGraph();
}

void AMGraphAppController::addEntry(platform::Control*) {
    _data.push_back({"Untitled", 0, 0, 0});
    reload();
    updateGraph();
    if (tableView) {
        tableView->deselectAll();
        tableView->selectRow(static_cast<int>(_data.size()) - 1);
    }
}

void AMGraphAppController::removeEntry(platform::Control*) {
    if (!tableView) return;
    const int row = tableView->selectedRow();
    if (row < 0 || row >= static_cast<int>(_data.size())) return;
    _data.erase(_data.begin() + row);
    reload();
    updateGraph();
}

void AMGraphAppController::reload() {
    if (tableView) tableView->reloadData();
}

// [window] -------------------------------------------------------------------------------------------

void AMGraphAppController::showTheWindow(platform::Window* w) {
    if (!w) return;
    if (!w->isVisible()) w->setFrame(w->frame());
    w->makeKeyAndOrderFront();
    boundsQCGraphWindow = frameOf(w->frame());
}

void AMGraphAppController::windowDidMove() {
    if (window) boundsQCGraphWindow = frameOf(window->frame());
    platform::logf("windowDidMove AMGraphAppController = %d\n", QCGraphWindow);
}

void AMGraphAppController::windowDidResize() {
    if (window) boundsQCGraphWindow = frameOf(window->frame());
    platform::logf("windowDidResize AMGraphAppController = %d\n", QCGraphWindow);
}

void AMGraphAppController::windowWillClose() {
    QCGraphWindow = 0;
    QCGraphWindowX = 0;
    platform::logf("windowWillClose AMGraphAppController = %d\n", 0);
    stop();
    if (window) {
        window->didMove = nullptr;
        window->didResize = nullptr;
        window->willClose = nullptr;
    }
    if (tableView) {
        tableView->numberOfRowsInTableView = nullptr;
        tableView->objectValueForTableColumn = nullptr;
        tableView->setObjectValue = nullptr;
    }
    _data.clear();
    _dataT.clear();
    _filePath.clear();
    keepCompositionGraph(nullptr, this);
}

// [builders] -----------------------------------------------------------------------------------------

namespace {

// Never destroyed, as the list above: open windows stay until the process ends.
std::vector<std::unique_ptr<AMGraphAppController>>& kept() {
    static auto* all = new std::vector<std::unique_ptr<AMGraphAppController>>;
    return *all;
}

platform::PopUpButton* popup(platform::View& v, double x, double y, double w, const char* identifier,
                             std::initializer_list<const char*> items) {
    auto* p = v.add<platform::PopUpButton>(NSMakeRect(x, y, w, 24));
    p->setIdentifier(identifier);
    for (const char* item : items) p->menu().addItem(item);
    p->selectItemAtIndex(0);
    return p;
}

template <class Method>
void bind(platform::Control* control, AMGraphAppController& c, Method method) {
    control->setAction([&c, method](platform::Control* sender) { (c.*method)(sender); });
}

// The window of every interface: the composition on the left, the rows on the right, the
// readouts and choices below.
void build(AMGraphAppController& c) {
    c.window = std::make_unique<platform::Window>(
        NSMakeRect(200, 200, 635, 426), platform::NSStandardWindowMask, "Quartz Composer Graph Window");
    platform::View& v = c.window->contentView();
    const double H = 426 - platform::kTitleBarHeight;
    // The table as wide as its columns (each with its cell padding) and scroller need to show a
    // label ("13: 6.093750") and values ("0.084563725") whole; the composition takes the rest.
    constexpr double kLabel = 80, kValue = 72, kCellPadding = 9, kScroller = 15;
    constexpr double kTable = kLabel + 3 * kValue + 4 * kCellPadding + kScroller, kTableX = 635 - 8 - kTable;
    c.view = v.add<platform::composer::CompositionView>(NSMakeRect(8, 112, kTableX - 16, H - 120));
    c.view->setIdentifier("view");
    c.tableView = v.add<platform::TableView>(NSMakeRect(kTableX, 142, kTable, H - 150));
    c.tableView->setIdentifier("tableView");
    for (auto [id, title, width] : {std::tuple{"label", "Label", kLabel},
                                    {"valueL", "L", kValue},
                                    {"valueR", "R", kValue},
                                    {"valueC", "C", kValue}})
        c.tableView->addTableColumn(id, title, width, true);
    c.tableView->numberOfRowsInTableView = [&c] { return c.numberOfRowsInTableView(); };
    c.tableView->objectValueForTableColumn = [&c](const platform::TableColumn& col, int row) {
        return c.objectValue(col.identifier, row);
    };
    c.tableView->setObjectValue = [&c](std::string_view value, const platform::TableColumn& col, int row) {
        c.setObjectValue(value, col.identifier, row);
    };
    auto* add = v.add<platform::Button>(NSMakeRect(kTableX, 112, 100, 24), "Add");
    add->setIdentifier("addEntry");
    bind(add, c, &AMGraphAppController::addEntry);
    auto* remove = v.add<platform::Button>(NSMakeRect(kTableX + kTable - 100, 112, 100, 24), "Remove");
    remove->setIdentifier("removeEntry");
    bind(remove, c, &AMGraphAppController::removeEntry);

    struct Readout {
        platform::TextField** field;
        const char *caption, *captionId, *valueId;
        double x, y;
    };
    const Readout readouts[] = {
        {&c.displayHereploop, "Time", "ploopField", "displayHereploop", 8, 84},
        {&c.displayHereFFTpoint, "FFT", "FFTpointField", "displayHereFFTpoint", 168, 84},
        {&c.displayHereSampleSpeed, "Rate", "SampleSpeedField", "displayHereSampleSpeed", 278, 84},
        {&c.displayHereFez, "Hz/bin", "FezField", "displayHereFez", 388, 84},
        {&c.displayHerePeakV1, "CH1 peak", "PeakV1Field", "displayHerePeakV1", 8, 62},
        {&c.displayHerePeakF1, "Hz", "PeakF1Field", "displayHerePeakF1", 168, 62},
        {&c.displayHerePeakV2, "CH2 peak", "PeakV2Field", "displayHerePeakV2", 278, 62},
        {&c.displayHerePeakF2, "Hz", "PeakF2Field", "displayHerePeakF2", 468, 62},
    };
    for (const Readout& r : readouts) {
        smallLabel(v, r.x, r.y, 56, r.caption, r.captionId);
        *r.field = smallLabel(v, r.x + 56, r.y, 90, "", r.valueId);
    }
    c.LineModepopup =
        popup(v, 8, 30, 120, "LineModepopup",
              {"BS 1 .. BS 8", "No rows", "8 bins", "16 bins", "32 bins", "64 bins", "128 bins"});
    bind(c.LineModepopup, c, &AMGraphAppController::selectLineModepopup);
    c.BrainChannelpopup =
        popup(v, 136, 30, 110, "BrainChannelpopup", {"Text large", "Text medium", "Text small", "Text tiny"});
    bind(c.BrainChannelpopup, c, &AMGraphAppController::selectBrainChannelpopup);
    c.FontSizepopup =
        popup(v, 254, 30, 110, "FontSizepopup", {"Colours 1", "Colours 2", "Colours 3", "Colours 4"});
    bind(c.FontSizepopup, c, &AMGraphAppController::selectFontSizepopup);
    c.ColorImagepopup = popup(v, 372, 30, 120, "ColorImagepopup", {"Night", "Black", "Forest", "Paper"});
    bind(c.ColorImagepopup, c, &AMGraphAppController::selectColorImagepopup);
    c.SetTopSideImageONBox =
        v.add<platform::Button>(NSMakeRect(8, 4, 140, 22), "Top-side image", platform::ButtonType::Switch);
    c.SetTopSideImageONBox->setIdentifier("SetTopSideImageON");
    bind(c.SetTopSideImageONBox, c, &AMGraphAppController::TopSideImageON);
    smallLabel(v, 500, 33, 70, "Background");
    c.backgroundColorWell =
        v.add<platform::ColorWell>(NSMakeRect(572, 30, 50, 24), platform::Color{0.87, 0.76, 0.87, 1});
    c.backgroundColorWell->setIdentifier("backgroundColorWell");
    bind(c.backgroundColorWell, c, &AMGraphAppController::changeBackgroundColor);
}

void openGraphWindow() {
    auto owned = std::make_unique<AMGraphAppController>();
    AMGraphAppController& c = *owned;
    build(c);
    kept().push_back(std::move(owned));
    if (!c.awakeFromNib()) keepCompositionGraph(nullptr, &c);
}

}  // namespace

void keepCompositionGraph(std::unique_ptr<AMGraphAppController> controller, AMGraphAppController* leaving) {
    if (controller) kept().push_back(std::move(controller));
    if (!leaving) return;
    // The window may still be closing: it goes at the next turn.
    platform::releaseClosed(kept(), leaving);
}

std::vector<AMGraphAppController*> openCompositionGraphs() { return openGraphs(); }

void registerCompositionGraphInterfaces() {
    auto& registry = platform::InterfaceRegistry::shared();
    for (const char* name :
         {"AMGraphMainMenu", "AMGraphBMainMenu", "AMGraphBSMainMenu", "AMGraphBSBMainMenu"})
        registry.add(name, [] { openGraphWindow(); });
}
