#pragma once
// The protocol windows' views: five view classes that each run one session on data time
// ((ploop - start) / SampleSpeed seconds) from the moment the view is made, sample the
// protocol band levels on their timers and keep their last picture once the session ended.
// What they share (the run state, the session clock, the transport rewind, the timers, the
// trace lines, the status texts) is written once here; each class is a row of the profile
// table and its own sampling and drawing. Every class's session state is process-wide, so
// two windows of one class share one run. Main thread only.
//
// [shared] [session graph] [mirror graph] [coherence steps] [two persons] [composition]
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/quartz/canvas2d.h"

namespace platform {
class Timer;
class Window;
class TableView;
class Slider;
class TextField;
class ColorWell;
namespace composer {
class CompositionView;
}
}  // namespace platform

namespace neurofeedback {

constexpr int kSlots = 40000;      // entries of every history
constexpr int kLastSlot = 39'990;  // the sample counters stop here
constexpr int kProtocolNames = 7;
constexpr int kLinePoints = 80000;  // points of a line-segment buffer

// [shared] -----------------------------------------------------------------------------------

// A view class's row: its trace lines, timers and status texts by protocol.
struct ProtocolViewProfile {
    const char* creationTraces[2];  // printed when a view is made (the flag prints 0)
    const char* awakeTrace;         // printed when the window has loaded ("" for none)
    const char* closeTrace;
    const char* deallocTrace;
    double timerPeriods[2];                     // seconds; 0 for no second timer
    const char* statusFormats[kProtocolNames];  // (sessionlength, minutes, seconds)
};

// The process-wide run state of one view class.
struct SessionState {
    int runAll = 0;         // 1 while the session runs
    double timeStart = 0;   // ploop at the start
    double timeZ = 0;       // seconds for the status line
    int TotalSampling = 0;  // slot of the latest sample (or samples taken), at most kLastSlot
    char text[256] = {};
};

// The text sizes the views name assume a text matrix that scales them; these are the sizes
// a reader can take in at the window's own scale.
double readableTextSize(double namedSize);
// Draws a label without its final newline, at the baseline point.
void drawLabel(platform::Canvas2D& canvas, double x, double y, const char* text, double namedSize);

// The scale label of a column (0 the session graph's lower line, 1 its upper line, 2 the
// mirror graph's axis) for the gain index `setGain1Number`; an index outside 0..8 keeps the
// text the column showed before.
const char* scaleLabel(int column);

// The full-scale value of the session and mirror graphs: the largest magnitude among
// `draws` values (random() mod 2^20) - 2^19 of the system library's additive generator
// seeded with 100.
float fullScaleFromGenerator(int draws);
// The additive-feedback generator behind srandom and random (31 words, three taps), as its
// own object so that no other user of random() sees its state move.
class AdditiveRandom {
  public:
    explicit AdditiveRandom(uint32_t seed);
    int32_t next();

  private:
    std::array<uint32_t, 34> ring_{};
    int i_ = 0;
};

// One process-wide object of a type for a view class (the class as its tag); made on first
// use and kept for the life of the process.
template <class Tag, class T>
T& processWide() {
    static auto* object = new T();
    return *object;
}
// The class-wide instance of a view class, made without a frame on first use. It is not a
// window's view and draws nothing.
template <class View>
View& sharedView() {
    static auto* view = new View(platform::Rect{});
    return *view;
}

class ProtocolView : public platform::QuartzView {
  public:
    ProtocolView(platform::Rect frame, const ProtocolViewProfile& profile, SessionState& session);
    ~ProtocolView() override;

    // Schedules the timers and starts the run (the interface calls it once the window is made).
    virtual void awakeFromNib();
    // The window's delegate: the timers stop; the trace line.
    virtual void windowWillClose();
    // The window the view sits in (set by the interface).
    platform::Window* window = nullptr;

    const ProtocolViewProfile& profile() const { return profile_; }
    SessionState& session() const { return session_; }
    bool timersRunning() const;
    // The status text of the current protocol with (sessionlength, minutes, seconds) of
    // `seconds`; empty for a protocol outside the table.
    std::string statusText(double seconds) const;

  protected:
    // Creation's second half (after the histories were cleared): its trace line; the
    // transport goes back to the start of the recording, the
    // session starts there with no sample taken.
    void startSession();
    // Data seconds since the start (0 while no sampling rate is known).
    double elapsed() const;
    bool sessionOver() const;
    // Advances the sample counter (held at kLastSlot), or ends the session: counter 0, run
    // flag 0. Answers whether the session still runs.
    bool countSample();
    // Timer n fired (n = 0 or 1): by default, while the session runs, one sample and a redraw.
    virtual void timerFired(int n);

  public:
    // Takes one sample (the argument is ignored; the timers pass 1), or ends the session.
    virtual void updateSampledData(int ignored) = 0;

  private:
    const ProtocolViewProfile& profile_;
    SessionState& session_;
    std::shared_ptr<platform::Timer> timers_[2];
};

// [session graph] ----------------------------------------------------------------------------

// "MainQCLines": the protocol band level of each hemisphere over the whole session, sampled
// 5 times a second, redrawn once a second.
class DrawingView : public ProtocolView {
  public:
    struct Data {
        float sampledData[kSlots], sampledData2[kSlots], sampledData3[kSlots], sampledData4[kSlots];
        int TotalDataPoints = 0;  // slots of a whole session
        float maxDataValue = 0;   // vertical full scale
    };
    static Data& data();
    static SessionState& state();
    static DrawingView& sharedDrawingView();

    explicit DrawingView(platform::Rect frame);
    ~DrawingView() override;
    void timerUpdate5Hz() { timerFired(0); }
    void timerUpdate1Hz() { timerFired(1); }
    void updateSampledData(int ignored) override;
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    void drawAsLimitedLines(platform::Canvas2D& canvas, platform::Rect rect, int layer);

  protected:
    void timerFired(int n) override;
};

// [mirror graph] -----------------------------------------------------------------------------

// "MainQCLines2": the spectra and five band maxima of CH1 (left) and CH2 (right) about a
// centre line, 10 times a second; per-band averages in micro V and percent at the end.
class DrawingView2 : public ProtocolView {
  public:
    static constexpr int kBands = 5;  // Delta, Theta, Alpha, Beta, Gamma
    struct Data {
        float sampledDataB[kSlots], sampledDataB2[kSlots], sampledDataB3[kSlots], sampledDataB4[kSlots];
        float bandTotals[2][kBands][kSlots];  // DeltaTotal .. GammaTotal, then the R arrays
        float bandAverages[2][kBands];        // DeltaTotalAV .. GammaTotalAV, then AVR
        float bandPercents[kBands];           // DeltaTotalP .. GammaTotalP
        int TotalDataPoints2 = 0;
        float maxDataValue2 = 0;
        platform::Point pointsL[6], pointsR[6];
        int rectWith = 0, rectheight = 0;
        platform::Point sampledPoints2[kLinePoints], sampledPointsR2[kLinePoints];  // spectrum lines
    };
    static Data& data();
    static SessionState& state();
    static DrawingView2& sharedDrawingView2();
    // Bins the mirror graph copies per side: fftp / 2, within its arrays and the spectra.
    static int copiedBins();

    explicit DrawingView2(platform::Rect frame);
    ~DrawingView2() override;
    void timerUpdate10Hz() { timerFired(0); }
    void updateSampledData(int ignored) override;
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    void drawAsLimitedLines(platform::Canvas2D& canvas, platform::Rect rect, int layer);
    int dx = 0;  // control-point offset of the curve segment drawn last

  private:
    void endSession();
    void drawBackground2(platform::Canvas2D& canvas, platform::Rect rect);
    void drawSpectrumLines(platform::Canvas2D& canvas, platform::Rect rect);
    void drawBandCurve(platform::Canvas2D& canvas, const platform::Point* points, int side);
};

// [coherence steps, two persons, composition] -------------------------------------------------

// The ring views share their colours and the colour wells' actions.
class RingView : public ProtocolView {
  public:
    using ProtocolView::ProtocolView;
    void setLineColor(platform::Color c) { lineColor = c; }
    void setFillColor(platform::Color c) { fillColor = c; }
    void setBackgroundColor(platform::Color c) { backgroundColor = c; }
    void changeLineColor(platform::Control* sender);
    void changeFillColor(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    // The ring as drawn last (view coordinates).
    platform::Rect path() const { return path_; }
    void setPath(platform::Rect r) { path_ = r; }
    // The status line as drawn last.
    const std::string& statusLine() const { return status_; }

    platform::Color lineColor{0.1, 0.3, 0.9, 1}, fillColor{0.2, 0.2, 0.2, 1}, backgroundColor{1, 1, 1, 1};
    platform::ColorWell *lineColorWell = nullptr, *fillColorWell = nullptr, *backgroundColorWell = nullptr;

  protected:
    // Takes the three colours from the wells, where there are wells.
    void takeWellColors();
    void drawBackground(platform::Canvas2D& canvas, platform::Rect rect);
    void drawCircle(platform::Rect ring, platform::Canvas2D& canvas);
    // The status line (layer 2), green, at (20, 20).
    void drawAsLimitedLines(platform::Canvas2D& canvas, platform::Rect rect, int layer);
    std::string status_;

  private:
    platform::Rect path_{};
};

// Coherence steps shared by DrawingView3 and DrawingView5 (making either resets both).
extern int coherenceCount, coherenceStep;

// "MainQCLines3": a ring climbing six steps of coherence above the set level.
class DrawingView3 : public RingView {
  public:
    static SessionState& state();
    static DrawingView3& sharedDrawingView();
    explicit DrawingView3(platform::Rect frame);
    ~DrawingView3() override;
    void awakeFromNib() override;
    void timerUpdate10Hz() { timerFired(0); }
    void updateSampledData(int ignored) override;
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
};

// "MainQCLines4": a ring between two people, moved by the difference of their levels.
class DrawingView4 : public RingView {
  public:
    struct Data {
        float sampledDataD[kSlots], sampledDataD2[kSlots];
        int TotalCountAll = 0, TotalCountCH12 = 0, TotalCountCH34 = 0;
    };
    static Data& data();
    static SessionState& state();
    static DrawingView4& sharedDrawingView();
    explicit DrawingView4(platform::Rect frame);
    ~DrawingView4() override;
    void awakeFromNib() override;
    void timerUpdate10Hz() { timerFired(0); }
    void updateSampledData(int ignored) override;
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    void setGain(float gain);
    float getGain() const;
};

// "MainQCLines5": seven coherence steps driving the composition input "Scale", and the
// session time in a text field.
class DrawingView5 : public ProtocolView {
  public:
    static SessionState& state();
    static DrawingView5& sharedDrawingView();
    explicit DrawingView5(platform::Rect frame);
    ~DrawingView5() override;
    void awakeFromNib() override;
    void timerUpdate10Hz() { timerFired(0); }
    void updateSampledData(int ignored) override;
    void drawModeTime();
    platform::TextField* textmodeTimeField() const { return displayHeremodeTime; }
    platform::TextField* modeTimeField() const { return textmodeTimeField(); }
    void changeTimeSlider(platform::Control* sender);
    void setTimeSlider(float value);
    void updateChart();
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    // The "Scale" input of a coherence step.
    static double scaleOfStep(int step);

    platform::TableView* tableView = nullptr;
    platform::composer::CompositionView* view = nullptr;
    platform::Slider* setTimeSliderOutlet = nullptr;
    platform::TextField* displayHeremodeTime = nullptr;
    std::vector<double> _data;

  protected:
    void timerFired(int n) override;
};

// Steps the coherence samples of DrawingView3 (wrapping after 5) and DrawingView5 (after 6).
void stepCoherence(double coherence, int lastStep);

}  // namespace neurofeedback

// The views under the names the interface files use.
using neurofeedback::DrawingView;
using neurofeedback::DrawingView2;
using neurofeedback::DrawingView3;
using neurofeedback::DrawingView4;
using neurofeedback::DrawingView5;
