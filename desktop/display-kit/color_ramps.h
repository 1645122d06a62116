#pragma once
// Colour ramps: an index 0..255 (and, for blends, a level 0..100) turned into a colour
// through tables built once when a display sets itself up. The OpenGL kits hand the
// colour to glMaterialfv as front material colours; the Quartz kits make it a canvas's
// stroke colour. Drawing only clamps and indexes. Main thread only.
//
// Sections: ramp descriptions, the kit, the five copies, the named entry points.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class Canvas2D;
}

namespace displaykit {

// ---- Ramp descriptions -----------------------------------------------------------------

// Red, green, blue, alpha.
using RampColor = std::array<float, 4>;
constexpr int kRampEntries = 256;
constexpr int kBlendLevels = 101;
constexpr int kPalettes = 5;

// One colour component over a segment of indices: an integer part n = scale * i + offset
// times a single-precision factor (a single-precision product, multiplied by `outer`
// when that is not 1), then plus `base`, in single or double precision.
enum class Sum : uint8_t { Single, Double };
struct Term {
    double base = 0;
    Sum sum = Sum::Double;
    int scale = 0;
    int offset = 0;
    float factor = 0;
    float outer = 1;
    float at(int i) const;
};
// Indices first..last, both included.
struct Segment {
    int first, last;
    Term r, g, b;
};
using Ramp = std::span<const Segment>;

enum class KitKind : uint8_t {
    OpenGL,  // five palettes with lookup types 0..5 and blend tables
    Quartz,  // palettes 1..4 and the flat style 5; no lookup types
};

// A palette 0 with tables of its own (the wave-mesh copy): lookups of palette 0 read them
// instead of the working tables, and the builds make them with palettes 1..5. Its blend
// colour is held at every level when `flatBlend` is set, instead of scaled by level / 50.
struct PaletteZero {
    Ramp palette;
    Ramp blend;
    bool flatBlend;
};

// What one copy of the kit is made of.
struct KitProfile {
    const char* name;
    KitKind kind;
    std::array<Ramp, kPalettes> palettes;  // palette p at index p - 1
    std::array<Ramp, kPalettes> blends;    // blend colour p at index p - 1
    int blendTables;                       // working + palettes (6, 7 with a palette 0), one (Quartz bar graph) or none
    const PaletteZero* zero;               // a palette 0 of its own, or null
};

// ---- The kit ---------------------------------------------------------------------------

class ColorRampKit {
  public:
    explicit ColorRampKit(const KitProfile& profile);
    const KitProfile& profile() const { return *profile_; }

    // Builders. OpenGL kits: the working pair (type 0) from palette 1..5 (0..5 with a
    // palette 0 of its own), then the working blend table. Quartz kits: palettes 1..4 or the flat style 5 (every entry takes entry 0
    // of the second table). Any other style changes nothing.
    void resetColor(int style);
    // OpenGL kits: the working blend table from blend colour 1..5 (or 0). The Quartz bar graph's
    // one blend table always takes blend colour 4, whatever the argument.
    void resetBColor(int style);
    // Every palette into its own pair (types 1..5), then reInitBColor.
    void reInitColor();
    // Every blend colour into its own table (types 1..5).
    void reInitBColor();
    // Copies all four components of every working diffuse entry into the ambient table.
    void setColor();

    // Tables by lookup type 0..5 (Quartz kits: type 0 only; the diffuse table is the
    // stroke table, the ambient table the second one).
    RampColor* diffuse(int type) { return diffuse_[type].data(); }
    RampColor* ambient(int type) { return ambient_[type].data(); }
    const RampColor& blend(int type, int index, int level) const {
        return blend_[static_cast<size_t>((type * kRampEntries + index) * kBlendLevels + level)];
    }
    int blendTables() const { return profile_->blendTables; }

    // OpenGL lookups (index + 1, level and type clamped): glMaterialfv on GL_FRONT.
    void materialRamp(int index) const;
    void materialRamp(int index, int type) const;
    void materialBlend(int index, int level, int type) const;
    // The front diffuse and ambient colours the two-argument materialRamp and materialBlend
    // set, in that order, without setting them (for drawings that send them as arrays).
    struct Material {
        const RampColor* diffuse;
        const RampColor* ambient;
    };
    Material rampMaterial(int index, int type) const;
    Material blendMaterial(int index, int level, int type) const;

    // Kits with a palette 0 of their own: the tables of palette 0..5 (clamped), which
    // palette 0's are; and the material pairs of their lookups (index + 1 and level clamped).
    int paletteTable(int palette) const;
    Material paletteMaterial(int index, int palette) const;
    Material paletteBlendMaterial(int index, int level, int palette) const;

    // The colour of a palette or blend colour at one index, as the builders compute it.
    static RampColor rampColor(Ramp ramp, int index);

  private:
    void fillBlend(int table, int blendColor);
    const KitProfile* profile_;
    // Working tables, palettes 1..5, and palette 0 where the copy has one of its own.
    std::array<std::array<RampColor, kRampEntries>, kPalettes + 2> diffuse_{};
    std::array<std::array<RampColor, kRampEntries>, kPalettes + 2> ambient_{};
    std::vector<RampColor> blend_;
};

// ---- The copies ----------------------------------------------------------------------

enum class RampKit : uint8_t {
    X,        // 3D waterfall, the reference
    XZ,       // 2D and sound waterfalls
    XZE,      // neurofeedback spectrum
    Rawwave,  // Quartz raw-wave view
    Bar2D,    // Quartz bar-graph view
    RawwaveSound,  // Quartz sound raw-wave view (difmatASound)
    Bar2DSound,    // Quartz sound bar-graph view (difmatA2DBarSound, difambA2DBarSound)
    XN,            // wave-mesh scene and the motion status scene: palettes 0..5 of its own
};
extern const KitProfile kRampKits[8];
// The wave-mesh copy's palette-0 table (difmatAXN0, difambAXN0, difmatFAX0N).
inline constexpr int kPaletteZeroTable = kPalettes + 1;
// Made on first use, tables zero until built.
ColorRampKit& colorRampKit(RampKit copy);
// The copy whose two-argument lookups the named entry points `ramp` and `blend` are (the
// 2D kit's rampColorCNXZ and rampColorCBNXZ, the 3D kit's rampColorCNX and rampColorCBNX),
// or null: drawings handed only the entry points find the material pairs they set.
const ColorRampKit* kitOfEntryPoints(void (*ramp)(int, int), void (*blend)(int, int, int));

}  // namespace displaykit

// ---- Named entry points ----------------------------------------------------------------

// 3D reference kit.
void setColorX();
void rampColorNX(int index);
void rampColorCNX(int index, int type);
void rampColorCBNX(int index, int level, int type);
// The material pairs rampColorCNX and rampColorCBNX set, without setting them.
displaykit::ColorRampKit::Material rampMaterialCNX(int index, int type);
displaykit::ColorRampKit::Material rampMaterialCBNX(int index, int level, int type);
void reInitColorX();
void reInitBColorX();
void resetColorX(int style);
void resetBColorX(int style);

// 2D kit.
void setColorXZ();
void rampColorNXZ(int index);
void rampColorCNXZ(int index, int type);
void rampColorCBNXZ(int index, int level, int type);
void reInitColorXZZ();
void reInitBColorXZ();
void resetColorXZZ(int style);
void resetBColorXZ(int style);

// EEG kit.
void setColorXZE();
void rampColorNXZE(int index);
void rampColorCNXZE(int index, int type);
void rampColorCBNXZE(int index, int level, int type);
void reInitColorXZZE();
void reInitBColorXZE();
void resetColorXZZE(int style);
void resetBColorXZE(int style);

// Wave-mesh kit (difmatAXN.., difmatFAX0N..): palettes 0..5 and their blend tables, all
// built by reInitColorXZN; palette and level clamped, index + 1 clamped to 0..255.
void setColorXN();
void rampColorNXN(int index);  // diffuse and ambient of the working tables
void rampColorCNXN(int index, int palette);
void rampColorCBNXN(int index, int level, int palette);
displaykit::ColorRampKit::Material rampMaterialCNXN(int index, int palette);
displaykit::ColorRampKit::Material rampMaterialCBNXN(int index, int level, int palette);
void reInitColorXZN();
void reInitBColorXN();
void resetColorXZN(int palette);
void resetBColorXN(int palette);

// Quartz raw-wave kit: the stroke table `difmatA` and the second table `difambA`.
void resetColor(int style);
// Stroke colour := entry index (clamped to 0..255) of the stroke table.
void rampColorCN(int index, int unused, platform::Canvas2D& context);

// Quartz bar-graph kit.
void resetColor2DBar(int style);
void resetBColor2DBar(int unused);
// Kind 1: entry index of the stroke table; 2: PeakHoldColorX; 3: GridColorX; any other
// kind leaves the stroke colour as it is.
void rampColorCN2DBar(int index, int kind, platform::Canvas2D& context);
// Entry (index, level) of the blend table, index clamped to 0..255 and level to 0..100.
void rampColorCBN2DBar(int index, int level, int unused, platform::Canvas2D& context);

// Quartz sound raw-wave kit: one ramp for every sound raw-wave view and the round sound window.
void resetColorSound(int style);
void rampColorCNSound(int index, int unused, platform::Canvas2D& context);
// The sound grid colour GridColorYSound.
void rampColorCNRawWaveSound(int, int, platform::Canvas2D& context);

// Quartz sound bar-graph kit, as the bar-graph kit; kind 3 is the sound grid colour
// GridColorSoundX.
void resetColor2DBarSound(int style);
void resetBColor2DBarSound(int unused);
void rampColorCN2DBarSound(int index, int kind, platform::Canvas2D& context);
void rampColorCBN2DBarSound(int index, int level, int unused, platform::Canvas2D& context);
