#pragma once
// What the raw-wave and bar-graph views share: the display mode and its hand-over from
// scripts, the colours with the background that arrives in four single-component calls,
// the styles and the cursor switch. The kinds (EEG and sound, raw wave and bar graph)
// differ by a profile row. Main thread only.
#include <cstddef>
#include <optional>

#include "desktop/display-kit/frame_rate.h"
#include "platform/appkit/geometry.h"
#include "platform/quartz/canvas2d.h"

enum class GraphKind : int { Rawwave = 0, Bargraph = 1, SoundRawwave = 2, SoundBargraph = 3 };
inline constexpr int kGraphKinds = 4;
// The raw-wave kinds draw traces, the others bars.
constexpr bool isRawKind(GraphKind k) { return k == GraphKind::Rawwave || k == GraphKind::SoundRawwave; }

class GraphWindowController;

struct GraphViewProfile {
    GraphKind kind;
    void (*resetRamp)(int style);  // resetColor or resetColor2DBar
    float* (*lineColorSlot)();     // entry 0 of the ramp's second table
    float* clearRgba;              // background components [4][colorColumns]: red, green, blue, alpha
    int colorColumns;              // 1, or one column per window number (0..11)
    int* colorCount;               // components received so far
    int* modeHandOver;             // setDemoNumberRawA / setDemoNumberBarA
    int* modeHandOverFlag;
    int* viewHandOver;  // setDemoNumberRawB / setDemoNumberBarB
    int* viewHandOverFlag;
    const char* viewHandOverTrace;  // printed with the code, no line end
    bool viewHandOverKeepsCode;     // the bar graph also stores a code above 9 and redraws
    float defaultBackground[4];     // alpha, blue, green, red as initDisplay sends them
    int modes;                      // display modes 0 .. modes - 1
    displaykit::MeterKind meter;
    double* frameRate;  // FPSXXRawwave / FPSXX
    int creationLineStyle;
    GraphWindowController* (*sharedController)();  // where hand-overs and the colour go (null: nowhere)
};
extern const GraphViewProfile kGraphViewProfiles[kGraphKinds];

class GraphView : public platform::QuartzView {
  public:
    using Color = platform::Color;
    using OptColor = std::optional<platform::Color>;

    explicit GraphView(const GraphViewProfile& profile, platform::Rect frame = {});
    const GraphViewProfile& profile() const { return *profile_; }

    // Launch: the default background, through the four calls.
    void initDisplay();

    void setDemoNumber(int mode) { num = mode; }
    void setDemoNumber2(int index) { num2 = index; }
    // Scripts' hand-overs through the singleton; the next redraw of a displayed view applies them.
    void setDemoNumberA(int mode);
    void setDemoNumberB(int code);

    // The four slider values of the window (amplitude or height, time or frequency range,
    // level, cursor), in the kind's own setters.
    virtual void setSlideH(float value) = 0;
    virtual void setSlideW(float value) = 0;
    virtual void setSlideV(float value) = 0;
    virtual void setSlideF(float value) = 0;

    void setColorStyleType(int tag);
    void setLineStyleType(int tag);
    void setcursor(int on) { cursorONedX = static_cast<char>(on); }
    // The raw-wave kinds' grid switch and divisions; the bar kinds have neither.
    virtual void setgrid(int) {}
    virtual void setgridSlider(float) {}

    void setLineColor(Color c);
    void setBackgroundColor(Color c);
    void setCursorColor(Color c);
    void setgridColor(Color c);
    // Component 0 red .. 3 alpha of the background of setup n; another index reads 0.
    float getBackgroundColor(int i, int n = 0) const;
    // One component of a background arriving in four calls (alpha, blue, green, red): the
    // fourth call applies the colour of setup n when it carries red and hands it to the
    // controller.
    void setBackgroundColorA_ColorV(int i, float v, int n = 0);
    // Starts a new block of four calls (a settings group restarting at this view's block).
    void restartBackgroundCount() { *profile_->colorCount = 0; }

    // Drops the four colours (the view then draws on white with an invisible cursor).
    void releaseColors() { lineColor_ = backgroundColor_ = cursorColor_ = gridColor_ = std::nullopt; }

    const OptColor& lineColor() const { return lineColor_; }
    const OptColor& backgroundColor() const { return backgroundColor_; }
    const OptColor& cursorColor() const { return cursorColor_; }
    const OptColor& gridColor() const { return gridColor_; }

    int num = 0;
    int num2 = 0;
    // The window number whose slots this view writes (0 for the one-window kinds).
    int setupN = 0;
    int lineStyleType = 0;
    int colorStyleType = 0;
    char cursorONedX = 1;

  protected:
    // Applies a pending mode hand-over (then the controllers follow) and a pending view one.
    void applyModeHandOver();
    void applyViewHandOver();
    void measureFrameRate();
    // Opaque white over the rectangle, then the background over the bounds.
    void fillBackground(platform::Canvas2D& context, platform::Rect rect);
    // Hands a display mode or a view choice to the kind's controller singleton.
    void handModeToController(int mode);
    void handViewToController(int choice);
    void handColorToController(Color c);

  private:
    const GraphViewProfile* profile_;
    OptColor lineColor_, backgroundColor_, cursorColor_, gridColor_;
};

// The cursor colour's components as the trace and bar methods stroke it (all zero when none).
void strokeCursorColor(platform::Canvas2D& context, const std::optional<platform::Color>& color);
// One line as its own path and stroke, the points handed over in single precision.
void strokeLine(platform::Canvas2D& context, double x0, double y0, double x1, double y1);
// The views' grid over width × height: for i = 0 .. divisions - 1 a vertical line at
// i × W / divisions, then a horizontal one, each in the colour `color` sets; the left and
// bottom edges get a line, the right and top ones not. Nothing when `on` is 0 or less.
void drawGraphGrid(platform::Canvas2D& context, float width, float height, int divisions, int on,
                   void (*color)(platform::Canvas2D&));
