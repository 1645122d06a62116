#pragma once
// The hand-over of a graphic's fill colour to an analysis window: a script that set the
// fill colour of a window graphic marks that kind's window colour as changed, and the
// window, on its next timer ticks, takes windowColor as its background. Main thread only.

// The window kinds of window graphics and the shared controllers that take the colour.
struct AnalysisWindowColor {
    int kind;                // graphicWindowClass
    const char* controller;  // the shared window controller
    int changed = 0;         // 1 until the window has taken the colour
    int count = 0;           // timer ticks that still refresh the colour well and view
};

// One entry per kind 1..4, in kind order.
AnalysisWindowColor* analysisWindowColors();
inline constexpr int kAnalysisWindowKinds = 4;

// Marks the window of a kind (1 raw wave, 2 bar graph, 3 waterfall, 4 waterfall BS) as
// having a new colour; any other kind does nothing.
void setWindowColorValue(int kind);
