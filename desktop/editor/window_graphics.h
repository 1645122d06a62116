#pragma once
// Window graphics: the four analysis windows (raw wave, bar graph, 2D waterfall, 3D waterfall
// with brain-state squares) as graphics of a brain note, so that scripts treat them as
// elements of a document and drawings keep them. On the canvas they are rectangles. One
// class; the four differ only by their row of the table. Main thread only.
#include <cstdint>
#include <iterator>

#include "desktop/editor/Xelo4Graphic.h"
#include "platform/foundation/four_char_code.h"

struct WindowGraphicProfile {
    const char* className;
    int windowKind;  // graphicWindowClass
};
inline constexpr WindowGraphicProfile kWindowGraphicProfiles[] = {
    {"Xelo4RawwaveWindow", 1},
    {"Xelo4BargraphWindow", 2},
    {"Xelo4WaterFallWindow", 3},
    {"Xelo4WaterFallBSWindow", 4},
};
static_assert(std::size(kWindowGraphicProfiles) == 4);

// The eight channel codes of the brain-channel enumeration.
inline constexpr uint32_t kBrainChannelCodes[] = {
    platform::fourCharCode("bcha"), platform::fourCharCode("bchb"), platform::fourCharCode("bchd"),
    platform::fourCharCode("bche"), platform::fourCharCode("bcba"), platform::fourCharCode("bcbb"),
    platform::fourCharCode("bcca"), platform::fourCharCode("bccb"),
};
static_assert(std::size(kBrainChannelCodes) == 8);

// The brain channel a rectangle's geometry reads as: channel 1 for a narrow, not too tall box
// in the middle columns, otherwise the coherence of channels 3 and 4.
uint32_t brainChannelOfGeometry(float x, float width, float height);

class Xelo4WindowGraphic : public Xelo4Graphic {
  public:
    explicit Xelo4WindowGraphic(int profile) : profile_(profile) {}
    const char* className() const override { return kWindowGraphicProfiles[profile_].className; }
    int windowKind() const { return kWindowGraphicProfiles[profile_].windowKind; }
    std::optional<GraphicPath> bezierPath() const override { return rectanglePath(); }
    // Square on the shorter side; writes "makeNaturalSizeRectangle " in every case.
    void makeNaturalSize() override { squareOnShorterSide(true); }
    uint32_t brainChannel() const;
    // The eight channel codes change nothing; any other code answers -1700 to the script.
    void setBrainChannel(uint32_t code);

  private:
    int profile_;
};

template <int Profile>
class Xelo4WindowGraphicOf final : public Xelo4WindowGraphic {
  public:
    Xelo4WindowGraphicOf() : Xelo4WindowGraphic(Profile) {}

  protected:
    std::shared_ptr<Xelo4Graphic> newInstance() const override {
        return std::make_shared<Xelo4WindowGraphicOf>();
    }
};
using Xelo4RawwaveWindow = Xelo4WindowGraphicOf<0>;
using Xelo4BargraphWindow = Xelo4WindowGraphicOf<1>;
using Xelo4WaterFallWindow = Xelo4WindowGraphicOf<2>;
using Xelo4WaterFallBSWindow = Xelo4WindowGraphicOf<3>;
