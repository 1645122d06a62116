#pragma once
// The shape graphics of a brain note: rectangles (the brain states of a channel page),
// ovals and lines; the rectangle's orientation and rotation for scripts. Main thread only.
#include <cstdint>

#include "desktop/editor/Xelo4Graphic.h"
#include "platform/foundation/four_char_code.h"
#include "platform/script/reply.h"

inline constexpr uint32_t kXelo4OrientationPortrait = platform::fourCharCode("port");
inline constexpr uint32_t kXelo4OrientationLandscape = platform::fourCharCode("land");
inline constexpr uint32_t kXelo4OrientationSquare = platform::fourCharCode("squa");
// Scripting errors of the rectangle.
inline constexpr int kXelo4CannotMakeSquare = -10025;
inline constexpr int kXelo4NotQuarterTurn = -10000;

inline constexpr const char* Xelo4LineStartsAtLowerLeftKey = "LineStartsAtLowerLeft";

class Xelo4Rectangle : public Xelo4Graphic {
  public:
    const char* className() const override { return "Xelo4Rectangle"; }
    std::optional<GraphicPath> bezierPath() const override { return rectanglePath(); }
    // Square on the shorter side; writes "makeNaturalSizeRectangle " in every case.
    void makeNaturalSize() override { squareOnShorterSide(true); }

    // 'port', 'land' or 'squa'.
    uint32_t orientation() const;
    // Exchanges width and height between portrait and landscape; 'squa' of a rectangle
    // that is not square answers -10025, any other code -1700 (to the script's reply).
    void setOrientation(uint32_t code);
    // Turns the rectangle about its centre by the command's "byDegrees" (quarter turns
    // only; -10000 otherwise).
    Xelo4Rectangle& rotate(platform::ScriptCommand& command);

    // ---- brain rhythm, channel and view (brain_rhythm.cpp) ----------------------------------
    // The band of the backdrop the rectangle covers ('eye ' .. 'ganm', 'beta').
    uint32_t brainRhythm() const;
    // Adds a new box over that band to document 1 by script; -1700 for any other code.
    void setBrainRhythm(uint32_t code);
    static void makeEyeRhythm();
    static void makeDeltaRhythm();
    static void makeThetaRhythm();
    static void makeAlphaRhythm();
    static void makeBetaRhythm();
    static void makeBetaLRhythm();
    static void makeBetaMRhythm();
    static void makeBetaHRhythm();
    static void makeGammaRhythm();
    uint32_t brainChannel() const;
    // Chooses the channel of the analysis window a script addressed (graphicWindowClass),
    // or drives the transport, FFT size, port or sampling rate; -1700 for any other code.
    void setBrainChannel(uint32_t code);
    uint32_t view() const;
    // Chooses the view or window style of the analysis window a script addressed.
    void setView(uint32_t code);

  protected:
    std::shared_ptr<Xelo4Graphic> newInstance() const override { return std::make_shared<Xelo4Rectangle>(); }
};

class Xelo4Circle : public Xelo4Graphic {
  public:
    const char* className() const override { return "Xelo4Circle"; }
    std::optional<GraphicPath> bezierPath() const override;
    void makeNaturalSize() override { squareOnShorterSide(); }

  protected:
    std::shared_ptr<Xelo4Graphic> newInstance() const override { return std::make_shared<Xelo4Circle>(); }
};

// A segment along one diagonal of the bounds: upper left to lower right, or lower left to
// upper right.
class Xelo4Line : public Xelo4Graphic {
  public:
    const char* className() const override { return "Xelo4Line"; }
    bool startsAtLowerLeft() const { return startsAtLowerLeft_; }
    void setStartsAtLowerLeft(bool flag) { setFlag(&Xelo4Line::startsAtLowerLeft_, flag); }
    void flipHorizontally() override { setStartsAtLowerLeft(!startsAtLowerLeft_); }
    void flipVertically() override { setStartsAtLowerLeft(!startsAtLowerLeft_); }
    bool drawsFill() const override { return false; }
    bool canDrawFill() const override { return false; }
    bool hasNaturalSize() const override { return false; }
    std::optional<GraphicPath> bezierPath() const override;
    unsigned knobMask() const override;
    // Within half the line width plus 2 of the line through the diagonal, measured
    // vertically (horizontally for a vertical line).
    bool hitTest(platform::Point point, bool selected) const override;
    platform::PlistValue propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const platform::PlistValue& dictionary) override;

  protected:
    std::shared_ptr<Xelo4Graphic> newInstance() const override { return std::make_shared<Xelo4Line>(); }
    void takeCopiedState(const Xelo4Graphic& original) override;

  private:
    bool startsAtLowerLeft_ = false;
};
