#include "desktop/spectrum3d/view_rules.h"

#include <cmath>
#include <cstdio>

#include "desktop/analysis/globals.h"

namespace view3d {

namespace {

constexpr float K = kKept;

constexpr Selection kSelectionTable[kSelections] = {
    {"1 LR Brain & Coherence", 0, 1, 0, 0, 16},
    {"2 LR Brain & Coherence", 1, 1, 0, 1, 16},
    {"CH 1", 4, 0, 0, 2, 0},
    {"CH 2", 5, 0, 0, 3, 0},
    {"CH 3", 6, 0, 0, 4, 0},
    {"CH 4", 7, 0, 0, 5, 0},
    {"Coherence CH1 & CH2", 8, 0, 0, 6, 0},
    {"Coherence CH3 & CH4", 9, 0, 0, 7, 0},
    {"Coherence CH1 & CH3", 10, 0, 0, 8, 0},
    {"Coherence CH2 & CH4", 11, 0, 0, 9, 0},
    {"Coherence CH1 & CH4", 12, 0, 0, 10, 0},
    {"Coherence CH2 & CH3", 13, 0, 0, 11, 0},
    {"1 LR Brain, Heart & Coherence", 2, 0, 0, 0, K},
    {"2 set of LR Brain & Coherence", 3, 0, 1, 0, K},
};

struct PresetRow {
    int preset, layoutLow, layoutHigh, main;  // main -1: either
    Preset values;
};

// clang-format off
constexpr PresetRow kPresets[] = {
    {0, 0, 1, 0, {90, 51.75f, 0, -34, 78.100006f, 0, 35, 35, 17.833334f, -80, 24.833334f, 0}},
    {0, 0, 1, 1, {90, 43.75f, 0, 6, 144.1f, K, K, K, 16, K, K, 0}},
    {0, 2, 2, 0, {90, 45.25f, 0, -94, 152.1f, 20.045454f, 0.954545f, 35, 13.166667f, -70, 40, 0}},
    {0, 2, 2, 1, {89.75f, 57.25f, 0, -28, 232.1f, 0, 35, 35, 24.833334f, -50, 17.833334f, 0}},
    {0, 3, 3, 0, {90, 45.25f, 0, -87, 176, 0, 0, 0, 20.166666f, -66.666664f, 40, 0}},
    {0, 3, 3, 1, {90, 45.25f, 0, -40, 232, K, K, K, 16, K, K, 0}},
    {0, 4, 13, -1, {90, 56, 1, -4, 80, K, K, K, 0, K, K, 0}},
    {1, 0, 1, 0, {90, 0, 0, -50, 143.1f, 0, 35, 35, 36.5f, -80, 40, 0}},
    {1, 0, 0, 1, {90, 0, 0, -38, 155.1f, K, K, K, K, K, K, 0}},
    {1, 1, 1, 1, {90, 0, 0, -36, 155.1f, K, K, K, K, K, K, 0}},
    {1, 2, 2, 0, {90, 0, 0, -107, 181.1f, 23.863636f, 18.772728f, 35, 8.500001f, -80, -30, 1}},
    {1, 2, 2, 1, {90, 0, 0, -36, 432.1f, 35, 35, 35, 40, -80, 20.166666f, 1}},
    {1, 3, 3, 0, {90, 0, 0, -87, 228, 0, 13.681819f, 0, 17.833334f, 2, -5.499998f, 1}},
    {1, 3, 3, 1, {90, 0, 0, -38, 442, K, K, K, 40, K, K, 1}},
    {1, 4, 13, -1, {90, 0, 0, -36, 128.3f, K, K, K, K, K, K, 0}},
    {2, 0, 1, 0, {0.75f, 66, -73, 7, 118.100006f, 0, 35, 35, 1.5f, -80, -3.166667f, 0}},
    {2, 0, 1, 1, {0, 87.25f, -38, 0, 155.1f, K, K, K, K, K, K, 0}},
    {2, 2, 2, 0, {0, 68.5f, -91, -32, 201.1f, 20.045454f, 0.954545f, 35, 13.166667f, -70, 40, 0}},
    {2, 2, 2, 1, {-5.25f, 62.25f, -24, -11, 232.1f, 35, 7.954545f, 35, 24.833334f, -80, 20.166666f, 0}},
    {2, 3, 3, 0, {0, 82.25f, -63, 0, 233, 0, 0, 0, 20.166666f, -70, 20.166666f, 0}},
    {2, 3, 3, 1, {17.25f, 53.5f, -46, 9, 325, 35, 35, 35, 38.833332f, -1.999999f, -17.166666f, 0}},
    {2, 4, 13, -1, {0, 86.25f, -32, -4, 110, K, K, K, K, K, K, 0}},
    {3, 0, 1, 0, {42.75f, 59.75f, -62, -16, 78.100006f, 0, 35, 35, 1.5f, -80, -3.166667f, 0}},
    {3, 0, 1, 1, {42.75f, 59.75f, -30, 0, 155.1f, K, K, K, K, K, K, 0}},
    {3, 2, 2, 0, {49.5f, 58.75f, -67, -71, 165.1f, 20.045454f, 0.954545f, 35, 13.166667f, -70, 40, 0}},
    {3, 2, 2, 1, {62.75f, 60.25f, -24, -11, 232.1f, 35, 7.954545f, 35, 22.5f, -80, 20.166666f, 0}},
    {3, 3, 3, 0, {68, 52.25f, -38, -45, 195, 0, 0, 0, 20.166666f, -70, 20.166666f, 0}},
    {3, 3, 3, 1, {54.5f, 53.75f, -48, 4, 266, 35, 35, 35, 16, -1.999999f, -17.166666f, 0}},
    {3, 4, 13, -1, {42, 60, -14, 0, 90, K, K, K, K, K, K, 0}},
    {4, 0, 1, 0, {270, 52.75f, -1, 54, 180.1f, 0, 35, 35, -17.166666f, -80, 40, 0}},
    {4, 0, 1, 1, {270, 59.75f, 0, 20, 155.1f, K, K, K, K, K, K, 0}},
    {4, 2, 2, 0, {270, 58.75f, 0, -7, 251.1f, 20.045454f, 18.772728f, 35, 8.500001f, -34, 6.166667f, 0}},
    {4, 2, 2, 1, {269.5f, 50.25f, 0, 14, 309.1f, 0, 35, 35, -30, -74, 24.833334f, 0}},
    {4, 3, 3, 0, {270.25f, 59.5f, 0, 2, 269, 0, 0, 0, 8.500001f, -13.999998f, -0.833332f, 0}},
    {4, 3, 3, 1, {270.25f, 59.5f, 0, -8, 302.1f, 35, 35, 35, -17.166666f, 6, -5.499998f, 0}},
    {4, 4, 13, -1, {270, 60, 0, 6, 40, K, K, K, K, K, K, 0}},
};

// Rows: selections up to 11, 12, 13; columns: squares only, both.
constexpr Reframe kReframes[3][2] = {
    {{0, 35, 35, 1.5f, K, K, 80, -42.375f}, {35, 35, 35, 16, K, K, 144.1f, 6}},
    {{27.045454f, 24.5f, 35, -0.833332f, K, K, 170.1f, -100}, {35, 35, 35, 16, K, K, 232.1f, -40}},
    {{0, 0, 0, 20.166666f, -66.666664f, 40, 176, -87}, {35, 35, 35, 16, 0, 0, 232.1f, -40}},
};
// clang-format on

// Records each combined display's BS buttons write.
struct RecordList {
    int count;
    int records[8];
};
constexpr RecordList kCombinedRecords[4] = {
    {3, {0, 1, 4}}, {3, {2, 3, 5}}, {6, {0, 1, 4, 2, 6, 7}}, {8, {0, 1, 4, 2, 3, 5, 6, 7}}};

constexpr int kSpeedFactor[16] = {4, 4, 4, 16, 32, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};

}  // namespace

const Selection* selection(int n) { return n >= 0 && n < kSelections ? &kSelectionTable[n] : nullptr; }

int elementRowOfSelection(int n) {
    if (n >= 2 && n <= 11) return n - 2;
    return n >= 0 && n < kSelections ? 0 : -1;
}

std::size_t recordsOfSelection(int n, int out[8]) {
    if (n >= 2 && n <= 11) {
        out[0] = n - 2;
        return 1;
    }
    const int combined = n == 0 ? 0 : n == 1 ? 1 : n == 12 ? 2 : n == 13 ? 3 : -1;
    if (combined < 0) return 0;
    const RecordList& list = kCombinedRecords[combined];
    for (int i = 0; i < list.count; ++i) out[i] = list.records[i];
    return static_cast<std::size_t>(list.count);
}

const Preset* preset(int p, int layout, int drawSWMain) {
    if (drawSWMain != 0 && drawSWMain != 1) return nullptr;
    for (const PresetRow& row : kPresets)
        if (row.preset == p && layout >= row.layoutLow && layout <= row.layoutHigh &&
            (row.main < 0 || row.main == drawSWMain))
            return &row.values;
    return nullptr;
}

const Reframe* reframe(int selectXCHNX, int drawSWMain, int drawSW) {
    if (drawSW != 1 || (drawSWMain != 0 && drawSWMain != 1)) return nullptr;
    if (selectXCHNX > 13) return nullptr;
    const int row = selectXCHNX <= 11 ? 0 : selectXCHNX - 11;
    return &kReframes[row][drawSWMain];
}

int tploopOfSpeed(int index, int sampleSpeed) {
    if (index < 0 || index > 15) return -1;
    return kSpeedFactor[index] * (sampleSpeed / 120);
}

int hitZone(int w, int h, int px, int py) {
    const int w2 = w / 2, h2 = h / 2, w4 = w / 4, h4 = h / 4;
    auto inside = [&](int cx, int dx, int cy, int below, int above) {
        return cx - dx < px && px < cx + dx && cy - below < py && py < cy + above;
    };
    if (inside(w2, 70, h2, 70, 90)) return 5;
    if (inside(w2, 100, h4, 100, 120)) return 1;
    if (inside(w2, 100, 3 * h4, 100, 120)) return 2;
    if (inside(w4, 100, h2, 100, 120)) return 3;
    if (inside(3 * w4, 100, h2, 100, 120)) return 4;
    return 0;
}

const BoxSize kDefaultBoxes[8] = {{0.29f, 1.667f},    {1.957f, 4.855f},   {5.0f, 8.261f},
                                  {8.333f, 12.101f},  {12.246f, 15.652f}, {15.87f, 19.928f},
                                  {20.072f, 27.246f}, {27.464f, 29.783f}};

BoxSize defaultAmplitudes(int record) {
    return record <= 3 ? BoxSize{2.52f, 15.05f} : BoxSize{8.6486f, 10.0f};
}

int epochRowsOfCode(int code) {
    static constexpr int kRows[12] = {64, 60, 56, 48, 40, 32, 24, 16, 8, 4, 2, 1};
    return code >= 0 && code < 12 ? kRows[code] : 64;
}

namespace {
std::string format(const char* f, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, f, args...);
    return text;
}
}  // namespace

std::string valueLine(int n, const BSCountRecord (&p)[kCountPlaces]) {
    auto v = [&](int k) { return static_cast<int>(p[k].level.load()); };
    auto hz = [&](int k) { return static_cast<double>(p[k].hz.load()); };
    return format("BS%d 1:(%d, %2.3f), 2:(%d, %2.3f), 3:(%d, %2.3f)", n, v(0), hz(0), v(1), hz(1), v(2),
                  hz(2));
}

std::string definitionLine(int n, int record, int shapeChange) {
    const float k = shapeChange >= 6 && shapeChange <= 11 ? 10.0f : 1.0f;
    const BrainSWWord* row = brainSWX[record];
    return format("BS%d :(%2.1f, %2.1f, %2.1f, %2.1f)", n, double(row[bsw::PLX + n - 1].f() * k),
                  double(row[bsw::PHX + n - 1].f() * k), double(row[bsw::FLX + n - 1].f()),
                  double(row[bsw::FHX + n - 1].f()));
}

std::string onlyDefinitionLine(int n, int record, const BSCountTable& counts) {
    const float k = record > 3 ? 10.0f : 1.0f;
    const BSCountRecord& best = counts[record][n][0];
    const BrainSWWord* row = brainSWX[record];
    return format("BS%d :   (%d, %2.3f): (%2.1f, %2.1f, %2.1f, %2.1f: %d)", n,
                  static_cast<int>(best.level.load()), double(best.hz.load()),
                  double(row[bsw::PLX + n - 1].f() * k), double(row[bsw::PHX + n - 1].f() * k),
                  double(row[bsw::FLX + n - 1].f()), double(row[bsw::FHX + n - 1].f()),
                  epochRowsOfCode(row[bsw::BrainSWCMode + n - 1].i()));
}

std::string peakLine(int c) {
    const float gain = displayGainX[c].load(std::memory_order_relaxed);
    auto v = [&](int p) { return double(PeakfftPowerFV[c][0][p].value / gain); };
    auto hz = [&](int p) { return double(PeakfftPowerFV[c][0][p].hz); };
    return format("CH %d peak power (\xC2\xB5V,Hz) 1:(%2.1f, %2.1f), 2:(%2.1f, %2.1f), 3:(%2.1f, %2.1f)",
                  c + 1, v(0), hz(0), v(1), hz(1), v(2), hz(2));
}

std::string cameraLine(const platform::gl::Camera& c) {
    return format("Camera at (%0.1f, %0.1f, %0.1f) looking at (%0.1f, %0.1f, %0.1f) with %0.1f aperture",
                  c.viewPos.x, c.viewPos.y, c.viewPos.z, c.viewDir.x, c.viewDir.y, c.viewDir.z, c.aperture);
}

platform::gl::Frustum cameraFrustum(const platform::gl::Camera& c, float shapeSize) {
    double zNear = -0.5 * shapeSize - c.viewPos.z;
    const double zFar = 0.5 * shapeSize - c.viewPos.z;
    if (zNear < 0.00001) zNear = 0.00001;
    if (zNear < 1.0) zNear = 1.0;
    const double h = zNear * std::tan(c.aperture * 0.0174532925 / 2.0);
    const float ratio = c.viewWidth > 0 && c.viewHeight > 0
                            ? static_cast<float>(c.viewWidth) / static_cast<float>(c.viewHeight)
                            : 1.0f;
    if (ratio >= 1.0f) return {-ratio * h, ratio * h, -h, h, zNear, zFar};
    return {-h, h, -h / ratio, h / ratio, zNear, zFar};
}

OverlayLayout overlayLayout(int W, int H) {
    const float w = static_cast<float>(W), h = static_cast<float>(H);
    return {55.0f / (594.0f / h), 120.0f / (859.0f / w) + w / 2.0f};
}

}  // namespace view3d
