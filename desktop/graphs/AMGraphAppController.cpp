// The composition graph window: [profile] [set-up] [rows] [step] [inputs] [table and actions]
// [window] [builders]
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
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/interface_parts.h"
#include "desktop/graphs/numbered_windows.h"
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

platform::Rect rectOf(const WindowFrame& f) { return NSMakeRect(f.x, f.y, f.width, f.height); }

// Never destroyed: controllers still alive at exit take themselves off it.
std::vector<AMGraphAppController*>& openGraphs() {
    static auto* all = new std::vector<AMGraphAppController*>;
    return *all;
}

// [profile] -------------------------------------------------------------------------------------

float eegLevel(int source, int slot) {
    const auto& table = source == 4 ? peakSWcoherenceCount : peakSWfftCount;
    return table[source][slot][0].level.load();
}

void eegBrainStep(int source) {
    // The switch panel steps the histories itself while it is open (a sound instance's
    // graph steps them regardless).
    if (!ShowWindowBSmixer || windowEdition().graphStepsUnderSwitchPanel)
        AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(source);
}

double eegBin(int source, int bin) {
    AMFFT& fft = AMFFT::sharedAMFFT();
    if (source == 12) return fft.CoherenceM(static_cast<double>(fftp.load()), bin);
    return fft.getcomplexDoubleFromBuffer(source == 10 ? kStoreA : kStoreB, bin).x;
}

void eegPeaks() {
    const PeakSlot* records[4] = {peakFFTA, peakFFTB, peakFFTD, peakFFTE};
    for (int k = 0; k < 4; ++k) {
        peakFFTX[k] = records[k][0].value.load(std::memory_order_relaxed);
        peakFFTY[k] = records[k][0].hz.load(std::memory_order_relaxed);
    }
}

platform::Rect eegOpeningFrame() {
    // Below the sound monitor's origin; kept on the screen, which that place can leave.
    platform::Rect f =
        NSMakeRect(boundsSoundMonitorControlWindow.x, boundsSoundMonitorControlWindow.y - 755, 635, 426);
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    f.origin.x = std::clamp(f.origin.x, screen.minX(), std::max(screen.minX(), screen.maxX() - f.size.width));
    f.origin.y =
        std::clamp(f.origin.y, screen.minY(), std::max(screen.minY(), screen.maxY() - f.size.height));
    return f;
}

}  // namespace

const CompositionGraphProfile kCompositionGraphEEG{
    {"AMGraphMainMenu", "AMGraphBMainMenu", "AMGraphBSMainMenu", "AMGraphBSBMainMenu"},
    "Quartz Composer Graph Window",
    nullptr,
    {&QCGraphWindow, &QCGraphWindowX},
    &boundsQCGraphWindow,
    nullptr,
    nullptr,
    nullptr,
    &QCgraphWithText,
    nullptr,
    &LineModeX,
    &BrainChannelX,
    &FontSizeX,
    &ColorImageX,
    &TopSideImageONXX,
    didchangeupdateDataStorageHMNotification,
    eegBrainStep,
    eegLevel,
    nullptr,
    5,
    eegBin,
    [] { return fftp.load(); },
    [] { return SampleSpeed.load(); },
    true,
    eegPeaks,
    [](int channel, bool hz) { return hz ? peakFFTY[channel] : peakFFTX[channel]; },
    [](const AMGraphAppController& c) { return c.LineMode != 0; },
    false,
    true,
    80,
    nullptr,
    eegOpeningFrame,
    nullptr,
    "BrainChannelA = %d\n",
    "FontSize = %d\n",
};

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

void AMGraphAppController::setWframe(platform::Rect frame) {
    const CompositionGraphProfile& p = *profile_;
    if (p.frameRequest) {
        *p.frameRequest = frame;
        *p.frameRequested = 1;
    } else if (p.frame) {
        *p.frame = frameOf(frame);
    }
}

// [set-up] --------------------------------------------------------------------------------------

// The composition of QCgraphWithText into the view. False when the user chose no file.
bool AMGraphAppController::loadComposition() {
    const int variant = *profile_->variant;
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

platform::Rect AMGraphAppController::besideOpenTitles(platform::Rect f) const {
    // Every window of the kind opens at the same place; one in front there would hide the
    // title of the one it covers (and so its number). It moves right past that title, as far
    // as the screen lets it.
    constexpr double kTitleClearance = 330;
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    for (int pass = 0; pass < kNumberedPlaces; ++pass) {
        bool moved = false;
        for (const AMGraphAppController* other : openCompositionGraphs(*profile_)) {
            if (other == this || !other->window || !other->window->isVisible()) continue;
            const platform::Rect o = other->window->frame();
            const platform::Rect title = NSMakeRect(o.origin.x, o.maxY() - platform::kTitleBarHeight,
                                                    kTitleClearance, platform::kTitleBarHeight);
            const bool covers = f.minX() < title.maxX() && f.maxX() > title.minX() &&
                                f.minY() < title.maxY() && f.maxY() > title.minY();
            if (!covers) continue;
            f.origin.x = title.maxX();
            moved = true;
        }
        if (!moved) break;
    }
    f.origin.x = std::clamp(f.origin.x, screen.minX(), std::max(screen.minX(), screen.maxX() - f.size.width));
    return f;
}

void AMGraphAppController::abandonOpening() {
    stopWindFunction = 0;
    if (window) {
        window->willClose = nullptr;
        window->close();
    }
}

bool AMGraphAppController::awakeFromNib() {
    const CompositionGraphProfile& p = *profile_;
    stopWindFunction = 1;
    if (p.numbered) {
        // The window counts in at once, so its number holds from here on; a twelfth one
        // would share another window's number and slots, and is refused.
        if (!window || !numberedWindowRegister(*p.numbered, window->windowNumber())) {
            abandonOpening();
            return false;
        }
        // A note reopening its windows gives each its own composition back.
        if (openFromBrainNote && p.variantOf)
            *p.variant = p.variantOf[std::clamp(*p.numbered->count, 0, kNumberedPlaces)];
    } else {
        for (int* flag : p.openFlags) *flag = 1;
    }
    if (!loadComposition()) {
        // The half-made window goes, and with it what says one is open.
        if (p.numbered)
            numberedWindowRemove(*p.numbered, window->windowNumber());
        else
            for (int* flag : p.openFlags) *flag = 0;
        abandonOpening();
        return false;
    }
    platform::NotificationCenter::defaultCenter().addObserver(
        this, p.updateNotification,
        [this](const platform::Notification&) { didchangeupdateDataStorageHM(); });
    observing_ = true;
    if (p.openingStep) p.openingStep();
    timer_ = platform::RunLoop::main().scheduleTimer(0.01, true, [this] { timerUpdate(); });
    openGraphs().push_back(this);
    reload();
    updateGraph();
    if (window) {
        if (p.numbered) {
            window->setFrame(besideOpenTitles(p.openingFrame()));
            if (openFromBrainNote) showTheWindow(window.get());
        } else if (openFromBrainNote) {
            window->setFrame(rectOf(*p.frame));
            platform::logf("openFromBrainNote AMGraphAppController boundsQCGraphWindow=%d\n",
                           openFromBrainNote);
        } else {
            window->setFrame(p.openingFrame());
        }
        if (!p.numbered) showTheWindow(window.get());
        window->didMove = [this](platform::Window&) { windowDidMove(); };
        window->didResize = [this](platform::Window&) { windowDidResize(); };
        window->willClose = [this](platform::Window&) { windowWillClose(); };
        if (p.numbered) window->didBecomeKey = [this](platform::Window&) { windowDidBecomeMain(); };
    }
    if (p.numbered) {
        if (openFromBrainNote && *p.frameRequested) {
            if (window) window->setFrame(*p.frameRequest);
            *p.frameRequested = 0;
        }
        const int n = windowListReturn();
        if (window) p.numbered->frames[n] = frameOf(window->frame());
        if (p.variantOf) p.variantOf[n] = *p.variant;
        *p.shown = 1;
    }
    if (openFromBrainNote) {
        // Read before any is applied: a line mode sets the "FontMode" choice of its own.
        const int line = choice(p.lineMode), brain = choice(p.brainChannel), font = choice(p.fontSize),
                  image = choice(p.colorImage), top = choice(p.topSide);
        setLineMode(line);
        setBrainChannel(brain);
        setFontSize(font);
        setColorImage(image);
        SetTopSideImageON(top);
        if (!p.numbered)
            platform::logf("openFromBrainNote AMGraphAppController set all menu=%d\n", openFromBrainNote);
    } else {
        setLineMode(5);
        setColorImage(1);
        setBrainChannel(3);
    }
    if (p.numbered) {
        retitle();
        if (window && !window->isVisible()) window->makeKeyAndOrderFront();
    }
    stopWindFunction = 0;
    return true;
}

// [rows] -----------------------------------------------------------------------------------------

void AMGraphAppController::setLineMode(int mode) {
    choice(profile_->lineMode) = mode;
    LineMode = mode;
    if (LineModepopup) LineModepopup->selectItemAtIndex(mode);
    if (profile_->lineModeTrace) platform::logf(profile_->lineModeTrace, mode);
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
        const float hzPerBin = static_cast<float>(profile_->rate()) / static_cast<float>(profile_->points());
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
    const CompositionGraphProfile& p = *profile_;
    if (LineMode == 0) {
        for (int source : {0, 1, 4}) {
            p.brainStep(source);
            updateDataStorageHM(source);
        }
    } else if (LineMode >= 2 && LineMode <= p.lastBinMode) {
        if (p.binStep) p.binStep();
        for (int source : {10, 11, 12}) updateDataStorageHM(source);
    }
    timerStamp(ploop.load());
    if (p.tickPeaks) p.tickPeaks();
    const int rate = p.rate(), points = p.points();
    if (displayHereFFTpoint) displayHereFFTpoint->setIntValue(points);
    if (displayHereSampleSpeed) displayHereSampleSpeed->setIntValue(rate);
    if (displayHereFez && points > 0)
        displayHereFez->setFloatValue(static_cast<float>(rate) / static_cast<float>(points));
    auto peakValue = [](float v) {
        return LOGpowerONed ? static_cast<float>(std::pow(10.0, v / 10 - 1)) : v;
    };
    if (displayHerePeakV1) displayHerePeakV1->setFloatValue(peakValue(p.peak(0, false)));
    if (displayHerePeakV2) displayHerePeakV2->setFloatValue(peakValue(p.peak(1, false)));
    if (displayHerePeakF1) displayHerePeakF1->setFloatValue(p.peak(0, true));
    if (displayHerePeakF2) displayHerePeakF2->setFloatValue(p.peak(1, true));
    if (fftpZ != points) {
        fftpZ = points;
        rebuildRows();
    }
    if (p.rebuildsOnRate && SampleSpeedZ != rate) {
        SampleSpeedZ = rate;
        rebuildRows();
    }
}

void AMGraphAppController::rebuildRows() {
    // The rows again for the new bin frequencies. The "FontMode" choice stays: a line mode
    // the user picks brings its own, but a size change (and the first step after a note
    // reopened the window with its choices) is no such pick.
    const int brain = BrainChannel;
    setLineMode(choice(profile_->lineMode));
    setBrainChannel(brain);
}

void AMGraphAppController::didchangeupdateDataStorageHM() { updateDataStorageHM(0); }

void AMGraphAppController::updateDataStorageHM(int source) {
    const CompositionGraphProfile& p = *profile_;
    for (size_t i = 0; i < _data.size(); ++i) {
        const int row = static_cast<int>(i);
        double v = 0;
        double GraphRow::*key = nullptr;
        switch (source) {
            case 0:
            case 1:
            case 4:
                // Each row reads its own source's slot; a row past the twelve slots keeps its value.
                if (row + 1 >= kCountSlots) continue;
                v = p.countLevel(source, row + 1);
                key = source == 0 ? &GraphRow::valueL : source == 1 ? &GraphRow::valueR : &GraphRow::valueC;
                break;
            case 10:
            case 11:
            case 12:
                v = p.binValue(source, row);
                key = source == 10 ? &GraphRow::valueL : source == 11 ? &GraphRow::valueR : &GraphRow::valueC;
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
    const CompositionGraphProfile& p = *profile_;
    view->setValue("PeakLV", static_cast<double>(p.peak(0, false)));
    view->setValue("PeakRV", static_cast<double>(p.peak(1, false)));
    view->setValue("PeakLF", static_cast<double>(p.peak(0, true)));
    view->setValue("PeakRF", static_cast<double>(p.peak(1, true)));
}

// [table and actions] ------------------------------------------------------------------------------

void AMGraphAppController::setBrainChannel(int mode) {
    BrainChannel = choice(profile_->brainChannel) = mode;
    if (BrainChannelpopup) BrainChannelpopup->selectItemAtIndex(mode);
    platform::logf(profile_->brainChannelTrace, mode);
}

void AMGraphAppController::setFontSize(int value) {
    FontSize = choice(profile_->fontSize) = value;
    if (FontSizepopup) FontSizepopup->selectItemAtIndex(value);
    platform::logf(profile_->fontSizeTrace, value);
}

void AMGraphAppController::setColorImage(int value) {
    ColorImage = choice(profile_->colorImage) = value;
    if (ColorImagepopup) ColorImagepopup->selectItemAtIndex(value);
    platform::logf("ColorImagepopup = %d\n", value);
}

void AMGraphAppController::SetTopSideImageON(int on) {
    if (SetTopSideImageONBox) SetTopSideImageONBox->setState(on);
    TopSideImageONX = choice(profile_->topSide) = on;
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
    // A sound instance's EEG graph hands the colour on to the next bar-graph window.
    if (windowEdition().graphColourToBarGraphs && profile_ == &kCompositionGraphEEG)
        bkColorB = c;
    else if (bkColorB2 != c)
        bkColorB2 = c;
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
    // Where the table shows _dataT, a row added to _data alone would neither show nor take
    // an edit.
    if (profile_->rowsInBothSets) _dataT.resize(_data.size(), GraphRow{"Untitled", 0, 0, 0});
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
    if (profile_->rowsInBothSets && row < static_cast<int>(_dataT.size())) _dataT.erase(_dataT.begin() + row);
    reload();
    updateGraph();
}

void AMGraphAppController::reload() {
    if (tableView) tableView->reloadData();
}

// [window] -------------------------------------------------------------------------------------------

int AMGraphAppController::windowListReturn() const {
    if (!profile_->numbered) return 0;
    return numberedWindowReturn(*profile_->numbered, window ? window->windowNumber() : 0);
}

std::string AMGraphAppController::displayWindowName() const {
    return profile_->numbered ? numberedWindowName(*profile_->numbered, MainWaterFallBSSoundNember)
                              : profile_->title;
}

void AMGraphAppController::retitle() {
    // A window already closing (its timer stopped) keeps its title.
    if (!profile_->numbered || !window || !timer_) return;
    MainWaterFallBSSoundNember = windowListReturn();
    window->setTitle(displayWindowName());
}

void AMGraphAppController::windowDidBecomeMain() { retitle(); }

void AMGraphAppController::showTheWindow(platform::Window* w) {
    if (!w) return;
    if (const NumberedWindowKind* k = profile_->numbered) {
        // While a note reopens its windows the count is the number of the one opening.
        if (!w->isVisible()) w->setFrame(rectOf(k->frames[std::clamp(*k->count, 0, kNumberedPlaces)]));
        w->makeKeyAndOrderFront();
        return;
    }
    if (!w->isVisible()) w->setFrame(w->frame());
    w->makeKeyAndOrderFront();
    *profile_->frame = frameOf(w->frame());
}

void AMGraphAppController::windowDidMove() {
    if (!window) return;
    if (const NumberedWindowKind* k = profile_->numbered) {
        if (UseDidMove != 0) k->frames[windowListReturn()] = frameOf(window->frame());
        retitle();
        return;
    }
    *profile_->frame = frameOf(window->frame());
    platform::logf("windowDidMove AMGraphAppController = %d\n", QCGraphWindow);
}

void AMGraphAppController::windowDidResize() {
    if (!window) return;
    if (const NumberedWindowKind* k = profile_->numbered) {
        // Always recorded, whatever UseDidMove says; no control is shown or hidden.
        k->frames[windowListReturn()] = frameOf(window->frame());
        retitle();
        return;
    }
    *profile_->frame = frameOf(window->frame());
    platform::logf("windowDidResize AMGraphAppController = %d\n", QCGraphWindow);
}

void AMGraphAppController::windowWillClose() {
    const CompositionGraphProfile& p = *profile_;
    if (p.numbered) {
        *p.shown = 0;
        if (window && numberedWindowRemove(*p.numbered, window->windowNumber()) > 0) {
            // The later windows moved down with their slots: they carry their new numbers now.
            for (AMGraphAppController* c : openCompositionGraphs(p))
                if (c != this) c->retitle();
        }
    } else {
        for (int* flag : p.openFlags) *flag = 0;
        platform::logf("windowWillClose AMGraphAppController = %d\n", 0);
    }
    stop();
    if (window) {
        window->didMove = nullptr;
        window->didResize = nullptr;
        window->willClose = nullptr;
        window->didBecomeKey = nullptr;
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
    const CompositionGraphProfile& p = c.profile();
    c.window =
        std::make_unique<platform::Window>(NSMakeRect(200, 200, 635, 426), platform::NSStandardWindowMask,
                                           p.numbered ? p.numbered->titleBase : p.title);
    platform::View& v = c.window->contentView();
    const double H = 426 - platform::kTitleBarHeight;
    // The table as wide as its columns (each with its cell padding) and scroller need to show a
    // label (the kind's longest, "13: 6.093750" or "127: 5469.609375") and values
    // ("0.084563725") whole; the composition takes the rest.
    constexpr double kValue = 72, kCellPadding = 9, kScroller = 15;
    const double kLabel = p.labelColumnWidth;
    const double kTable = kLabel + 3 * kValue + 4 * kCellPadding + kScroller, kTableX = 635 - 8 - kTable;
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
    // Four columns of a caption and a value wide enough for a peak such as "344.53125" or a
    // time "01:05:06.250", each clear of the next caption.
    const Readout readouts[] = {
        {&c.displayHereploop, "Time", "ploopField", "displayHereploop", 8, 84},
        {&c.displayHereFFTpoint, "FFT", "FFTpointField", "displayHereFFTpoint", 162, 84},
        {&c.displayHereSampleSpeed, "Rate", "SampleSpeedField", "displayHereSampleSpeed", 316, 84},
        {&c.displayHereFez, "Hz/bin", "FezField", "displayHereFez", 470, 84},
        {&c.displayHerePeakV1, "CH1 peak", "PeakV1Field", "displayHerePeakV1", 8, 62},
        {&c.displayHerePeakF1, "Hz", "PeakF1Field", "displayHerePeakF1", 162, 62},
        {&c.displayHerePeakV2, "CH2 peak", "PeakV2Field", "displayHerePeakV2", 316, 62},
        {&c.displayHerePeakF2, "Hz", "PeakF2Field", "displayHerePeakF2", 470, 62},
    };
    for (const Readout& r : readouts) {
        smallLabel(v, r.x, r.y, 56, r.caption, r.captionId);
        *r.field = smallLabel(v, r.x + 56, r.y, 94, "", r.valueId);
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
    if (!p.hasColorWell) return;
    smallLabel(v, 500, 33, 70, "Background");
    c.backgroundColorWell =
        v.add<platform::ColorWell>(NSMakeRect(572, 30, 50, 24), platform::Color{0.87, 0.76, 0.87, 1});
    c.backgroundColorWell->setIdentifier("backgroundColorWell");
    bind(c.backgroundColorWell, c, &AMGraphAppController::changeBackgroundColor);
}

void openGraphWindow(std::unique_ptr<AMGraphAppController> owned) {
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

std::vector<AMGraphAppController*> openCompositionGraphs() {
    return openCompositionGraphs(kCompositionGraphEEG);
}

std::vector<AMGraphAppController*> openCompositionGraphs(const CompositionGraphProfile& profile) {
    std::vector<AMGraphAppController*> out;
    for (AMGraphAppController* c : openGraphs())
        if (&c->profile() == &profile) out.push_back(c);
    return out;
}

void registerCompositionGraphInterfaces(const CompositionGraphProfile& profile,
                                        std::unique_ptr<AMGraphAppController> (*make)()) {
    auto& registry = platform::InterfaceRegistry::shared();
    for (const char* name : profile.interfaces) registry.add(name, [make] { openGraphWindow(make()); });
}

void registerCompositionGraphInterfaces() {
    registerCompositionGraphInterfaces(kCompositionGraphEEG,
                                       [] { return std::make_unique<AMGraphAppController>(); });
}
