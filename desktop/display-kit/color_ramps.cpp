#include "desktop/display-kit/color_ramps.h"

#include <GL/gl.h>

#include <algorithm>

#include "desktop/display-kit/globals.h"
#include "platform/quartz/canvas2d.h"

namespace displaykit {

// ---- Ramp descriptions -----------------------------------------------------------------

float Term::at(int i) const {
    float product = static_cast<float>(scale * i + offset) * factor;
    if (outer != 1.0f) product = outer * product;
    if (sum == Sum::Single) return static_cast<float>(base) + product;
    return static_cast<float>(base + static_cast<double>(product));
}

namespace {

// A constant component.
constexpr Term C(double value) { return Term{value, Sum::Double, 0, 0, 0.0f, 1.0f}; }
// (i - k) * f
constexpr Term Up(int k, double f) { return Term{0, Sum::Double, 1, -k, static_cast<float>(f), 1.0f}; }
// (k - i) * f
constexpr Term Down(int k, double f) { return Term{0, Sum::Double, -1, k, static_cast<float>(f), 1.0f}; }
// base + term, the sum in double precision
constexpr Term PlusD(double base, Term t) {
    t.base = base;
    t.sum = Sum::Double;
    return t;
}
// base + term, the sum in single precision
constexpr Term PlusS(double base, Term t) {
    t.base = base;
    t.sum = Sum::Single;
    return t;
}
// m * term, in single precision
constexpr Term Times(double m, Term t) {
    t.outer = static_cast<float>(m);
    return t;
}

// Reference palettes.
constexpr Segment kPalette1[] = {
    {0, 36, C(0), C(0), Up(0, 1.0 / 36)},
    {37, 93, C(0), Up(37, 1.0 / 57), Down(93, 1.0 / 57)},
    {94, 158, Up(94, 1.0 / 65), Down(158, 1.0 / 65), C(0)},
    {159, 210, C(1), Up(159, 1.0 / 52), C(0)},
    {211, 255, C(1), C(1), Up(211, 1.0 / 45)},
};
constexpr Segment kPalette2[] = {
    {0, 36, Up(0, 1.0 / 36), C(0), C(0)},
    {37, 93, Down(93, 1.0 / 57), Up(37, 1.0 / 57), C(0)},
    {94, 158, C(0), Down(158, 1.0 / 65), Up(94, 1.0 / 65)},
    {159, 210, Up(159, 1.0 / 52), Up(159, 1.0 / 52), Down(211, 1.0 / 52)},
    {211, 255, C(1), C(1), Up(211, 1.0 / 45)},
};
// Palette 3 below index 159, shared by its variants.
constexpr Segment kP3a = {0, 36, C(0.5), C(0), Up(0, 1.0 / 36)};
constexpr Segment kP3b = {37, 93, C(0.5), Up(37, 1.0 / 57), Down(93, 1.0 / 57)};
constexpr Segment kP3c = {94, 158, PlusS(0.5, Up(94, 1.0 / 130)), Down(158, 1.0 / 65), C(0)};
constexpr Segment kPalette3[] = {
    kP3a,
    kP3b,
    kP3c,
    {159, 225, PlusD(0.9, Down(255, 0.1 / 67)), Up(159, 1.0 / 67), Up(159, 1.0 / 67)},
    {226, 255, Down(255, 0.03), C(1), C(1)},
};
constexpr Term kP4G = Down(255, 1.0 / 256), kP4B = Down(255, 0.9 / 256);
constexpr Segment kPalette4[] = {
    {0, 224, C(0), kP4G, kP4B},
    {225, 242, Up(225, 1.0 / 18), kP4G, kP4B},
    {243, 255, C(1), kP4G, kP4B},
};
constexpr Term kP5B = Up(0, 0.3 / 223);
constexpr Segment kPalette5[] = {
    {0, 189, C(1), PlusD(0.7, Down(189, 0.3 / 189)), kP5B},
    {190, 223, C(1), Down(255, 0.7 / 66), kP5B},
    {224, 255, C(1), Down(255, 0.7 / 66), PlusD(0.3, Up(224, 0.7 / 57))},
};

// Reference blend colours (1 is palette 2, 4 is palette 4).
constexpr Segment kBlend2[] = {
    {0, 30, Times(0.3, Up(0, 1.0 / 30)), C(0), Up(0, 1.0 / 30)},
    {31, 65, C(0.3), Up(31, 1.0 / 35), Down(65, 1.0 / 35)},
    {66, 110, Up(64, 1.0 / 45), Down(110, 1.0 / 45), C(0)},
    {111, 165, C(1), Up(109, 1.0 / 55), C(0)},
    {166, 210, C(1), Down(210, 1.0 / 45), Up(166, 1.0 / 45)},
    {211, 251, C(0.5), C(0.5), Up(209, 1.0 / 41)},
    {252, 255, C(0.5), C(0.5), C(0.5)},
};
constexpr Segment kBlend3[] = {
    kP3a,
    kP3b,
    kP3c,
    {159, 225, PlusD(0.9, Down(255, 0.1 / 67)), Up(159, 1.0 / 67), Up(159, 1.0 / 67)},
    {226, 251, Down(255, 0.9 / 26), C(1), C(1)},
    {252, 255, C(0.5), C(0.5), C(0.5)},
};
constexpr Segment kBlend5[] = {
    {0, 189, C(1), PlusD(0.7, Down(189, 0.3 / 189)), kP5B},
    {190, 223, C(1), Down(255, 0.7 / 66), kP5B},
    {224, 255, C(1), Down(255, 0.7 / 66), PlusD(0.3, Up(224, 0.7 / 32))},
};

// The 2D kit's palettes 3, 4 and 5 and their blend colours.
constexpr Term k2DP3High = PlusD(0.9, Up(0, 0.1 / 67));
constexpr Segment kPalette3_2D[] = {
    kP3a,
    kP3b,
    kP3c,
    {159, 225, k2DP3High, Up(159, 1.0 / 67), Up(159, 1.0 / 67)},
    {226, 255, Up(0, 0.03), C(1), C(1)},
};
constexpr Segment kBlend3_2D[] = {
    kP3a,
    kP3b,
    kP3c,
    {159, 225, k2DP3High, Up(159, 1.0 / 67), Up(159, 1.0 / 67)},
    {226, 251, Up(0, 0.9 / 26), C(1), C(1)},
    {252, 255, C(0.5), C(0.5), C(0.5)},
};
constexpr Term k2DP4G = Up(0, 1.0 / 256), k2DP4B = Up(0, 0.9 / 256);
constexpr Segment kPalette4_2D[] = {
    {0, 224, C(0), k2DP4G, k2DP4B},
    {225, 242, Up(225, 1.0 / 18), k2DP4G, k2DP4B},
    {243, 255, C(1), k2DP4G, k2DP4B},
};
constexpr Term k2DP5G = Up(0, 0.7 / 66);
constexpr Segment kPalette5_2D[] = {
    {0, 189, C(1), PlusD(0.7, Down(189, 0.3 / 189)), kP5B},
    {190, 223, C(1), k2DP5G, kP5B},
    {224, 255, C(1), k2DP5G, PlusD(0.3, Up(224, 0.7 / 57))},
};
constexpr Segment kBlend5_2D[] = {
    {0, 189, C(1), PlusD(0.7, Down(189, 0.3 / 189)), kP5B},
    {190, 223, C(1), k2DP5G, kP5B},
    {224, 255, C(1), k2DP5G, PlusD(0.3, Up(224, 0.7 / 32))},
};

// The EEG kit's blend colour 1 (its blend colour 2 is the reference's blend colour 1).
constexpr Segment kBlend1_EEG[] = {
    {0, 30, C(0), C(0), Up(0, 1.0 / 30)},
    {31, 65, C(0), Up(29, 1.0 / 35), Down(65, 1.0 / 35)},
    {66, 110, Up(64, 1.0 / 45), Down(110, 1.0 / 45), C(0)},
    {111, 165, C(1), Up(109, 1.0 / 55), C(0)},
    {166, 210, C(1), C(0.5), Up(164, 1.0 / 90)},
    {211, 251, C(0.5), C(0.5), Up(209, 1.0 / 41)},
    {252, 255, C(0.5), C(0.5), C(0.5)},
};

// The wave-mesh kit: palettes 1 and 2 with the steps 1/65 and 1/57 at their top, palette 2
// blue from 159 on; its blend colour 1 is the EEG kit's, 2 its palette 2, 3 palette 3 with
// grey at the top, 5 palette 5. Palette 0 is white, its blend colour white at every level.
constexpr Segment kPalette1_XN[] = {
    {0, 36, C(0), C(0), Up(0, 1.0 / 36)},
    {37, 93, C(0), Up(37, 1.0 / 57), Down(93, 1.0 / 57)},
    {94, 158, Up(94, 1.0 / 65), Down(158, 1.0 / 65), C(0)},
    {159, 210, C(1), Up(159, 1.0 / 65), C(0)},
    {211, 255, C(1), C(1), Up(211, 1.0 / 57)},
};
constexpr Segment kPalette2_XN[] = {
    {0, 36, Up(0, 1.0 / 36), C(0), C(0)},
    {37, 93, Down(93, 1.0 / 57), Up(37, 1.0 / 57), C(0)},
    {94, 158, C(0), Down(158, 1.0 / 65), Up(94, 1.0 / 65)},
    {159, 210, C(0), Up(159, 1.0 / 65), C(1)},
    {211, 255, C(1), C(1), Up(211, 1.0 / 57)},
};
constexpr Segment kBlend3_XN[] = {
    kP3a,
    kP3b,
    kP3c,
    {159, 225, PlusD(0.9, Down(255, 0.1 / 67)), Up(159, 1.0 / 67), Up(159, 1.0 / 67)},
    {226, 251, Down(255, 0.03), C(1), C(1)},
    {252, 255, C(0.5), C(0.5), C(0.5)},
};
constexpr Segment kWhite[] = {{0, 255, C(1), C(1), C(1)}};
constexpr PaletteZero kWhiteZero = {Ramp(kWhite), Ramp(kWhite), true};

constexpr std::array<Ramp, kPalettes> kReferencePalettes = {Ramp(kPalette1), Ramp(kPalette2), Ramp(kPalette3),
                                                            Ramp(kPalette4), Ramp(kPalette5)};
constexpr std::array<Ramp, kPalettes> kReferenceBlends = {Ramp(kPalette2), Ramp(kBlend2), Ramp(kBlend3),
                                                          Ramp(kPalette4), Ramp(kBlend5)};

// Every range of a description is covered once, in order.
constexpr bool coversAll(Ramp ramp, int last) {
    int next = 0;
    for (const Segment& s : ramp) {
        if (s.first != next || s.last < s.first) return false;
        next = s.last + 1;
    }
    return next == last + 1;
}
constexpr bool coversAll(const std::array<Ramp, kPalettes>& ramps) {
    for (Ramp r : ramps)
        if (!coversAll(r, kRampEntries - 1)) return false;
    return true;
}
static_assert(coversAll(kReferencePalettes) && coversAll(kReferenceBlends));
static_assert(coversAll(kPalette1_XN, 255) && coversAll(kPalette2_XN, 255) && coversAll(kBlend3_XN, 255) &&
              coversAll(kWhite, 255));

}  // namespace

// ---- The five copies -------------------------------------------------------------------

const KitProfile kRampKits[8] = {
    {"X", KitKind::OpenGL, kReferencePalettes, kReferenceBlends, kPalettes + 1, nullptr},
    {"XZ",
     KitKind::OpenGL,
     {Ramp(kPalette1), Ramp(kPalette2), Ramp(kPalette3_2D), Ramp(kPalette4_2D), Ramp(kPalette5_2D)},
     {Ramp(kPalette2), Ramp(kBlend2), Ramp(kBlend3_2D), Ramp(kPalette4_2D), Ramp(kBlend5_2D)},
     kPalettes + 1,
     nullptr},
    {"XZE",
     KitKind::OpenGL,
     kReferencePalettes,
     {Ramp(kBlend1_EEG), Ramp(kPalette2), Ramp(kBlend3), Ramp(kPalette4), Ramp(kBlend5)},
     kPalettes + 1,
     nullptr},
    {"Rawwave", KitKind::Quartz, kReferencePalettes, kReferenceBlends, 0, nullptr},
    {"2DBar", KitKind::Quartz, kReferencePalettes, kReferenceBlends, 1, nullptr},
    {"RawwaveSound", KitKind::Quartz, kReferencePalettes, kReferenceBlends, 0, nullptr},
    {"2DBarSound", KitKind::Quartz, kReferencePalettes, kReferenceBlends, 1, nullptr},
    {"XN",
     KitKind::OpenGL,
     {Ramp(kPalette1_XN), Ramp(kPalette2_XN), Ramp(kPalette3), Ramp(kPalette4), Ramp(kPalette5)},
     {Ramp(kBlend1_EEG), Ramp(kPalette2_XN), Ramp(kBlend3_XN), Ramp(kPalette4), Ramp(kPalette5)},
     kPalettes + 2,
     &kWhiteZero},
};
static_assert(std::size(kRampKits) == static_cast<size_t>(RampKit::XN) + 1);

ColorRampKit& colorRampKit(RampKit copy) {
    static ColorRampKit kits[] = {ColorRampKit(kRampKits[0]), ColorRampKit(kRampKits[1]),
                                  ColorRampKit(kRampKits[2]), ColorRampKit(kRampKits[3]),
                                  ColorRampKit(kRampKits[4]), ColorRampKit(kRampKits[5]),
                                  ColorRampKit(kRampKits[6]), ColorRampKit(kRampKits[7])};
    static_assert(std::size(kits) == std::size(kRampKits));
    return kits[static_cast<size_t>(copy)];
}

// ---- The kit ---------------------------------------------------------------------------

namespace {
constexpr int kQuartzBlendColor = 4;
int clampIndex(int i) { return std::clamp(i, 0, kRampEntries - 1); }
int clampLevel(int l) { return std::clamp(l, 0, kBlendLevels - 1); }
int clampType(int t) { return std::clamp(t, 0, kPalettes); }
}  // namespace

ColorRampKit::ColorRampKit(const KitProfile& profile)
    : profile_(&profile),
      blend_(static_cast<size_t>(profile.blendTables) * kRampEntries * kBlendLevels, RampColor{}) {}

RampColor ColorRampKit::rampColor(Ramp ramp, int index) {
    for (const Segment& s : ramp)
        if (index >= s.first && index <= s.last) return {s.r.at(index), s.g.at(index), s.b.at(index), 1.0f};
    return {0, 0, 0, 1.0f};
}

void ColorRampKit::resetColor(int style) {
    auto& stroke = diffuse_[0];
    auto& second = ambient_[0];
    bool quartz = profile_->kind == KitKind::Quartz;
    if (quartz && style == kPalettes) {
        for (int i = 0; i < kRampEntries; ++i) {
            stroke[i] = second[0];
            second[i] = stroke[i];
        }
        return;
    }
    const bool ownZero = profile_->zero && style == 0;
    if ((style < 1 && !ownZero) || style > kPalettes) return;
    Ramp palette = ownZero ? profile_->zero->palette : profile_->palettes[style - 1];
    for (int i = 0; i < kRampEntries; ++i) {
        RampColor c = rampColor(palette, i);
        stroke[i] = c;  // alpha 1.0
        std::copy_n(c.begin(), 3, second[i].begin());
    }
    if (!quartz) resetBColor(style);
}

void ColorRampKit::fillBlend(int table, int blendColor) {
    const bool ownZero = profile_->zero && blendColor == 0;
    Ramp ramp = ownZero ? profile_->zero->blend : profile_->blends[blendColor - 1];
    const bool flat = ownZero && profile_->zero->flatBlend;
    for (int i = 0; i < kRampEntries; ++i) {
        RampColor c = rampColor(ramp, i);
        RampColor* row = &blend_[static_cast<size_t>((table * kRampEntries + i) * kBlendLevels)];
        for (int level = 0; level < kBlendLevels; ++level)
            for (int k = 0; k < 3; ++k)
                row[level][k] = flat ? c[k] : static_cast<float>(level * static_cast<double>(c[k]) / 50.0);
        for (int level = 0; level < kBlendLevels; ++level) row[level][3] = 1.0f;
    }
}

void ColorRampKit::resetBColor(int style) {
    if (profile_->kind == KitKind::Quartz) {
        if (profile_->blendTables > 0) fillBlend(0, kQuartzBlendColor);
        return;
    }
    if ((style < 1 && !(profile_->zero && style == 0)) || style > kPalettes) return;
    fillBlend(0, style);
}

void ColorRampKit::reInitColor() {
    if (profile_->kind == KitKind::Quartz) return;
    for (int p = profile_->zero ? 0 : 1; p <= kPalettes; ++p) {
        resetColor(p);
        const int t = paletteTable(p);
        for (int i = 0; i < kRampEntries; ++i) {
            std::copy_n(diffuse_[0][i].begin(), 3, diffuse_[t][i].begin());
            diffuse_[t][i][3] = 1.0f;
            std::copy_n(diffuse_[0][i].begin(), 3, ambient_[t][i].begin());
        }
    }
    reInitBColor();
}

void ColorRampKit::reInitBColor() {
    if (profile_->kind == KitKind::Quartz) return;
    const size_t tableSize = static_cast<size_t>(kRampEntries) * kBlendLevels;
    for (int p = profile_->zero ? 0 : 1; p <= kPalettes; ++p) {
        resetBColor(p);
        // The working table's alpha is 1.0 already, so the whole entry is the copy.
        std::copy_n(blend_.begin(), tableSize,
                    blend_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(paletteTable(p)) * tableSize));
    }
}

int ColorRampKit::paletteTable(int palette) const {
    const int p = std::clamp(palette, 0, kPalettes);
    return p == 0 && profile_->zero ? kPaletteZeroTable : p;
}

ColorRampKit::Material ColorRampKit::paletteMaterial(int index, int palette) const {
    const int k = clampIndex(index + 1), t = paletteTable(palette);
    return {&diffuse_[t][k], &ambient_[t][k]};
}

ColorRampKit::Material ColorRampKit::paletteBlendMaterial(int index, int level, int palette) const {
    const RampColor& c = blend(paletteTable(palette), clampIndex(index + 1), clampLevel(level));
    return {&c, &c};
}

void ColorRampKit::setColor() { ambient_[0] = diffuse_[0]; }

void ColorRampKit::materialRamp(int index) const {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse_[0][clampIndex(index + 1)].data());
}

ColorRampKit::Material ColorRampKit::rampMaterial(int index, int type) const {
    const int k = clampIndex(index + 1), t = clampType(type);
    return {&diffuse_[t][k], &ambient_[t][k]};
}

ColorRampKit::Material ColorRampKit::blendMaterial(int index, int level, int type) const {
    const RampColor& c = blend(clampType(type), clampIndex(index + 1), clampLevel(level));
    return {&c, &c};
}

void ColorRampKit::materialRamp(int index, int type) const {
    const Material m = rampMaterial(index, type);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse->data());
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient->data());
}

void ColorRampKit::materialBlend(int index, int level, int type) const {
    const Material m = blendMaterial(index, level, type);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse->data());
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient->data());
}

}  // namespace displaykit

// ---- Named entry points ----------------------------------------------------------------

using displaykit::colorRampKit;
using displaykit::ColorRampKit;
using displaykit::RampKit;

namespace {
ColorRampKit& kitX() { return colorRampKit(RampKit::X); }
ColorRampKit& kitXZ() { return colorRampKit(RampKit::XZ); }
ColorRampKit& kitXZE() { return colorRampKit(RampKit::XZE); }
ColorRampKit& kitRaw() { return colorRampKit(RampKit::Rawwave); }
ColorRampKit& kitBar() { return colorRampKit(RampKit::Bar2D); }
ColorRampKit& kitRawSound() { return colorRampKit(RampKit::RawwaveSound); }
ColorRampKit& kitBarSound() { return colorRampKit(RampKit::Bar2DSound); }
ColorRampKit& kitXN() { return colorRampKit(RampKit::XN); }
void material(const ColorRampKit::Material& m) {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse->data());
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient->data());
}
void stroke(platform::Canvas2D& context, const float* c) {
    context.setRGBStrokeColor(c[0], c[1], c[2], c[3]);
}
}  // namespace

void setColorX() { kitX().setColor(); }
void rampColorNX(int index) { kitX().materialRamp(index); }
void rampColorCNX(int index, int type) { kitX().materialRamp(index, type); }
void rampColorCBNX(int index, int level, int type) { kitX().materialBlend(index, level, type); }
ColorRampKit::Material rampMaterialCNX(int index, int type) { return kitX().rampMaterial(index, type); }
ColorRampKit::Material rampMaterialCBNX(int index, int level, int type) {
    return kitX().blendMaterial(index, level, type);
}
void reInitColorX() { kitX().reInitColor(); }
void reInitBColorX() { kitX().reInitBColor(); }
void resetColorX(int style) { kitX().resetColor(style); }
void resetBColorX(int style) { kitX().resetBColor(style); }

void setColorXZ() { kitXZ().setColor(); }
void rampColorNXZ(int index) { kitXZ().materialRamp(index); }
void rampColorCNXZ(int index, int type) { kitXZ().materialRamp(index, type); }
void rampColorCBNXZ(int index, int level, int type) { kitXZ().materialBlend(index, level, type); }
void reInitColorXZZ() { kitXZ().reInitColor(); }
void reInitBColorXZ() { kitXZ().reInitBColor(); }
void resetColorXZZ(int style) { kitXZ().resetColor(style); }
void resetBColorXZ(int style) { kitXZ().resetBColor(style); }

void setColorXZE() { kitXZE().setColor(); }
void rampColorNXZE(int index) { kitXZE().materialRamp(index); }
void rampColorCNXZE(int index, int type) { kitXZE().materialRamp(index, type); }
void rampColorCBNXZE(int index, int level, int type) { kitXZE().materialBlend(index, level, type); }
void reInitColorXZZE() { kitXZE().reInitColor(); }
void reInitBColorXZE() { kitXZE().reInitBColor(); }
void resetColorXZZE(int style) { kitXZE().resetColor(style); }
void resetBColorXZE(int style) { kitXZE().resetBColor(style); }

void setColorXN() { kitXN().setColor(); }
void rampColorNXN(int index) { kitXN().materialRamp(index, 0); }
void rampColorCNXN(int index, int palette) { material(kitXN().paletteMaterial(index, palette)); }
void rampColorCBNXN(int index, int level, int palette) {
    material(kitXN().paletteBlendMaterial(index, level, palette));
}
ColorRampKit::Material rampMaterialCNXN(int index, int palette) { return kitXN().paletteMaterial(index, palette); }
ColorRampKit::Material rampMaterialCBNXN(int index, int level, int palette) {
    return kitXN().paletteBlendMaterial(index, level, palette);
}
void reInitColorXZN() { kitXN().reInitColor(); }
void reInitBColorXN() { kitXN().reInitBColor(); }
void resetColorXZN(int palette) { kitXN().resetColor(palette); }
void resetBColorXN(int palette) { kitXN().resetBColor(palette); }

void resetColor(int style) { kitRaw().resetColor(style); }
void rampColorCN(int index, int, platform::Canvas2D& context) {
    stroke(context, kitRaw().diffuse(0)[std::clamp(index, 0, displaykit::kRampEntries - 1)].data());
}

void resetColor2DBar(int style) { kitBar().resetColor(style); }
void resetBColor2DBar(int unused) { kitBar().resetBColor(unused); }
void rampColorCN2DBar(int index, int kind, platform::Canvas2D& context) {
    switch (kind) {
        case 1:
            stroke(context, kitBar().diffuse(0)[std::clamp(index, 0, displaykit::kRampEntries - 1)].data());
            break;
        case 2: stroke(context, PeakHoldColorX); break;
        case 3: stroke(context, GridColorX); break;
        default: break;
    }
}
void resetColorSound(int style) { kitRawSound().resetColor(style); }
void rampColorCNSound(int index, int, platform::Canvas2D& context) {
    stroke(context, kitRawSound().diffuse(0)[std::clamp(index, 0, displaykit::kRampEntries - 1)].data());
}
void rampColorCNRawWaveSound(int, int, platform::Canvas2D& context) { stroke(context, GridColorYSound); }

void resetColor2DBarSound(int style) { kitBarSound().resetColor(style); }
void resetBColor2DBarSound(int unused) { kitBarSound().resetBColor(unused); }
void rampColorCN2DBarSound(int index, int kind, platform::Canvas2D& context) {
    switch (kind) {
        case 1:
            stroke(context,
                   kitBarSound().diffuse(0)[std::clamp(index, 0, displaykit::kRampEntries - 1)].data());
            break;
        case 2: stroke(context, PeakHoldColorX); break;
        case 3: stroke(context, GridColorSoundX); break;
        default: break;
    }
}
void rampColorCBN2DBarSound(int index, int level, int, platform::Canvas2D& context) {
    stroke(context, kitBarSound()
                        .blend(0, std::clamp(index, 0, displaykit::kRampEntries - 1),
                               std::clamp(level, 0, displaykit::kBlendLevels - 1))
                        .data());
}

void rampColorCBN2DBar(int index, int level, int, platform::Canvas2D& context) {
    if (level > 99) level = 100;
    stroke(context, kitBar()
                        .blend(0, std::clamp(index, 0, displaykit::kRampEntries - 1),
                               std::clamp(level, 0, displaykit::kBlendLevels - 1))
                        .data());
}

const ColorRampKit* displaykit::kitOfEntryPoints(void (*ramp)(int, int), void (*blend)(int, int, int)) {
    if (ramp == &rampColorCNXZ && blend == &rampColorCBNXZ) return &kitXZ();
    if (ramp == &rampColorCNX && blend == &rampColorCBNX) return &kitX();
    return nullptr;
}
