#pragma once
// The six touch screens as data: one row per screen (screens 1, 2, 3, 4 and 8 and the
// control screen), read by the one touch-screen class. A row holds the title key, the pieces
// (frame origin, frame list, build duration factor and scale), the piece-size rule, the touch
// and rest scales, the interaction factors, sound types, value channels, limits and reset
// centres, the transport bar's images, the notifications the screen observes and how many
// pieces the overlap check compares.
#include <array>
#include <string_view>

namespace pulvane::touch {

// How a drag moves the pieces: screen 1's pair (piece 2 follows piece 1), the row of
// screens 2 to 4, the column of screen 8, or not at all (the control screen).
enum class Drag { Pair, Row, Column, None };
// What a release over a piece sends: its values as press records (screens 1 to 4), a
// release record of 0 (screen 8), or the piece's command (the control screen).
enum class Release { Values, ReleaseZero, Command };
enum class Coord { X, Y };

// One value a piece sends: the index, the coordinate that carries it (y goes through the
// vertical conversion, x through the horizontal one) and what is taken off the coordinate
// first. Index 0: no value.
struct Channel {
    int index = 0;
    Coord coord = Coord::Y;
    float offset = 0;
};

struct Limits {
    double low = 0, high = 0;
};

// What select k does: moves a piece (0: nothing) along one coordinate to v + offset (x) or
// 255 − v + 70 (y), restarts its frame animation when `restart`, grows it when `grow`.
struct Select {
    int piece = 0;
    Coord coord = Coord::Y;
    float offset = 0;
    bool restart = false;
    bool grow = true;
};

struct Piece {
    int number = 0;  // k: the piece's place among the screen's fields
    double x = 0, y = 0;  // the frame's origin
    std::string_view frames;  // "pA1-pA15 pA17-pA26": names and ranges of names
    int frameCount = 0;       // the frames the list names
    double buildFactor = 0;   // × animationSpeed: the duration the piece is built with
    double scale = 1;         // built with, and returned to on a release
    double interaction = 0;   // × animationTouchSpeed on a first touch, × animationSpeed later
    int sound = 0;
    std::array<Channel, 2> channels{};
    Limits grid;      // horizontal limits while the grid is on
    Limits vertical;  // the drag's vertical limits (screen 8: the piece's band)
    double resetX = 0, resetY = 0;  // a triple tap puts it here
    std::string_view label;         // the control screen's label under the piece
    double labelLeft = 0, labelDrop = 0;
};

struct Screen {
    int number = 0;  // 1, 2, 3, 4, 8, or 10 for the control screen
    std::string_view titleKey;
    int pieceCount = 0;
    double shrinkW = 0, shrinkH = 0;  // a piece is (W − shrinkW) × (H − shrinkH)
    double touchScale = 1;
    Drag drag = Drag::None;
    Release release = Release::Values;
    int extraReleaseAfter = 0, extraReleaseIndex = 0;  // a release (m, index, 0) after that piece
    int overlapCount = 0;  // pieces the overlap check compares (0: no check)
    bool tripleTapReset = false;
    int selects = 0, unselects = 0;  // select and unselect notifications 1..n observed
    std::array<Select, 8> select{};
    bool observesSlider = false;
    std::string_view barNotification;      // empty: no transport bar
    std::array<std::string_view, 6> segments{};
    int sounds = 2;  // tick and tock; 3 adds Drag, 4 Drop too
    bool sliders = false;
    std::array<Piece, 8> pieces{};  // in the order they are built
};

// ---- Frame lists ---------------------------------------------------------------------------

// Calls fn(prefix, number) for every name of a frame list, in order.
template <class Fn>
constexpr void forEachFrame(std::string_view list, Fn fn) {
    size_t i = 0;
    auto parse = [&](std::string_view& prefix, int& n) {
        const size_t start = i;
        while (i < list.size() && !(list[i] >= '0' && list[i] <= '9') && list[i] != ' ') ++i;
        prefix = list.substr(start, i - start);
        n = 0;
        while (i < list.size() && list[i] >= '0' && list[i] <= '9') n = n * 10 + (list[i++] - '0');
    };
    while (i < list.size()) {
        if (list[i] == ' ') {
            ++i;
            continue;
        }
        std::string_view prefix;
        int first = 0;
        parse(prefix, first);
        int last = first;
        if (i < list.size() && list[i] == '-') {
            ++i;
            std::string_view ignored;
            parse(ignored, last);
        }
        for (int n = first; n <= last; ++n) fn(prefix, n);
    }
}

constexpr int countFrames(std::string_view list) {
    int count = 0;
    forEachFrame(list, [&](std::string_view, int) { ++count; });
    return count;
}

// ---- The rows --------------------------------------------------------------------------------

namespace rows {

constexpr std::string_view kPA = "pA1-pA15 pA17-pA26";  // pA16 is not among them
constexpr std::string_view kPA27 = "pA27-pA39 pC40";
constexpr std::string_view kPC3 = "pC10 pC12 pC22 pC23 pC11 pC13-pC16";
constexpr std::string_view kPB = "pB17-pB24 pB26 pB27";
constexpr Limits kFree{35, 290};
constexpr Limits kRange{70, 305};
constexpr std::array<std::string_view, 6> kSegments12{"pC11s.png", "pB23s.png", "pA25s.png",
                                                       "pA39s.png", "pA37s.png", "pB27s.png"};
constexpr std::array<std::string_view, 6> kSegments34{"pC16s.png", "pB17s.png", "pA25s.png",
                                                       "pA39s.png", "pA37s.png", "pB26s.png"};

constexpr Channel y(int k) { return {k, Coord::Y, 70}; }
constexpr Select moveY(int piece) { return {piece, Coord::Y, 0, true, true}; }
constexpr Select moveX(int piece, float offset = 0, bool restart = false) {
    return {piece, Coord::X, offset, restart, true};
}
// A piece of screen 8: a column 45 apart, each in its band of 10 points.
constexpr Piece column(int k, std::string_view frames, int count, double build, double interaction) {
    const double top = 15 + 45.0 * (k - 1);
    return {k, 70, 45.0 * (k - 1), frames, count, build, 0.55, interaction, (k - 1) % 4 + 1,
            {Channel{k, Coord::X, 35}}, {}, {top, top + 10}, 100, 30 + 40.0 * (k - 1), {}, 0, 0};
}
// A piece of the control screen: a button with its label; the factors are screen 8's.
constexpr double kControlInteraction[8] = {0.225, 0.4, 0.225, 0.15, 0.4, 0.4, 0.35, 0.325};
constexpr Piece button(int k, double x, double y, std::string_view frames, int count, double build, double scale,
                       std::string_view label, double left) {
    return {k, x, y, frames, count, build, scale, kControlInteraction[k - 1], (k - 1) % 4 + 1,
            {}, {}, {}, 0, 0, label, left, (k == 1 || k == 2 || k == 6) ? 10.0 : 11.0};
}

constexpr Screen kScreen1{
    1, "Tesmo 1 Touch", 2, 200, 350, 1.3, Drag::Pair, Release::Values, 0, 0, 0, true, 3, 2,
    {moveY(1), moveX(1, 35), Select{}},
    true, "needneedcreateButtonBar1XNotification", kSegments12, 2, false,
    {Piece{1, 100, 140, "M1-M9 M21-M28 M31-M41 M61-M67 M71 M81 M101 M102", 39, 0.5, 0.9, 0.5, 1,
           {Channel{1, Coord::Y, 70}, Channel{2, Coord::X, 35}}, {}, kRange, 150, 200, {}, 0, 0},
     Piece{2, 100, 140, kPA, 25, 0.625, 0.1, 0.5, 1, {}, {}, kRange, 150, 200, {}, 0, 0}}};

constexpr Screen kScreen2{
    2, "Tesmo 2 Touch", 2, 240, 380, 1.3, Drag::Row, Release::Values, 0, 0, 2, true, 4, 4,
    {moveY(1), moveY(2), moveX(1), moveX(2)},
    true, "needneedcreateButtonBar2XNotification", kSegments12, 2, false,
    {Piece{1, 50, 140, kPA, 25, 0.625, 0.9, 0.625, 1, {y(1), Channel{3, Coord::X, 0}}, {70, 100}, kRange, 100, 200, {}, 0, 0},
     Piece{2, 180, 140, "pC1-pC9 pC33-pC37", 14, 0.35, 0.9, 0.35, 2, {y(2), Channel{4, Coord::X, 0}}, {210, 290},
           kRange, 200, 200, {}, 0, 0}}};

constexpr Screen kScreen3{
    3, "Tesmo 3 Touch", 3, 245, 390, 1.2, Drag::Row, Release::Values, 2, 5, 3, true, 6, 6,
    {moveY(1), moveY(2), moveY(3), moveX(1), moveX(2), moveX(3)},
    true, "needneedcreateButtonBar3XNotification", kSegments34, 3, false,
    {Piece{1, 20, 140, kPB, 10, 0.25, 0.85, 0.25, 1, {y(1)}, {30, 70}, kRange, 50, 200, {}, 0, 0},
     Piece{2, 120, 140, kPA27, 14, 0.375, 0.85, 0.375, 2, {y(2)}, {140, 180}, kRange, 150, 200, {}, 0, 0},
     Piece{3, 220, 140, kPA, 25, 0.625, 0.85, 0.625, 3, {y(3)}, {250, 290}, kRange, 250, 200, {}, 0, 0}}};

constexpr Screen kScreen4{
    4, "Tesmo 4 Touch", 4, 255, 400, 1.1, Drag::Row, Release::Values, 4, 8, 4, true, 8, 8,
    {moveY(1), moveY(2), moveY(3), moveY(4), moveX(1), moveX(2), moveX(3), moveX(4)},
    true, "needneedcreateButtonBar4XNotification", kSegments34, 4, false,
    {Piece{1, 10, 140, kPA27, 14, 0.375, 0.8, 0.375, 1, {y(1)}, {70, 80}, kRange, 50, 200, {}, 0, 0},
     Piece{2, 85, 140, "pC1-pC9 pC33 pC43 pC34-pC37", 15, 0.375, 0.8, 0.375, 2, {y(2)}, {120, 150}, kRange, 115, 200, {}, 0, 0},
     Piece{3, 160, 140, kPC3, 9, 0.225, 0.8, 0.225, 3, {y(3)}, {190, 220}, kRange, 180, 200, {}, 0, 0},
     Piece{4, 235, 140, kPA, 25, 0.625, 0.8, 0.625, 4, {y(4)}, {260, 290}, kRange, 245, 200, {}, 0, 0}}};

constexpr Screen kScreen8{
    8, "Tesmo 8 Touch", 8, 255, 400, 1.0, Drag::Column, Release::ReleaseZero, 0, 0, 4, true, 8, 8,
    {moveX(1, 35, true), moveX(2, 35, true), moveX(3, 35, true), moveX(4, 35, true), moveX(5, 35, true),
     moveX(6, 35, true), moveX(7, 35, true), moveX(8, 35, true)},
    false, {}, {}, 4, false,
    {column(1, kPA27, 14, 0.375, 0.225), column(2, "pC1-pC9 pC33 pC43 pC34-pC37 pC49", 16, 0.4, 0.4),
     column(3, kPC3, 9, 0.225, 0.225), column(4, "pA1-pA26", 26, 0.65, 0.15), column(5, kPB, 10, 0.4, 0.4),
     column(6, "pA17-pA33", 17, 0.4, 0.4), column(7, "pB1-pB14", 14, 0.35, 0.35),
     column(8, "pB15-pB27", 13, 0.325, 0.325)}};

constexpr Screen kControl{
    10, "Control", 8, 255, 400, 1.2, Drag::None, Release::Command, 0, 0, 4, false, 0, 0, {},
    false, {}, {}, 4, true,
    {button(1, 130, 10, kPA27, 14, 0.375, 0.55, "Up", 10),
     button(2, 130, 55, "pC1-pC9 pC33 pC43 pC34-pC37 pC49", 16, 0.4, 0.55, "Down", 10),
     button(6, 130, 100, "pB17-pB24", 8, 0.2, 0.55, "Menu", 10),
     button(7, 10, 180, "pC1-pC9 pC33 pC36 pC37 pC38 M32 M37 M40", 16, 0.4, 0.7, "Begin", -110),
     button(3, 70, 180, "pC27 pC42 pA3 pA6 pA10 pA27 pA30 pB14", 8, 0.2, 0.7, "Previous", -50),
     button(8, 130, 180, "pC17-pC20 pC25 pC26 pC28 pC48 pA8 pA9 pA12-pA15 pA20 pA22-pA24 M26", 19, 0.475, 0.7, "Stop",
            10),
     button(5, 190, 180, "pA18 pA25 pA26 pB10 M22", 5, 0.125, 0.7, "Play", 70),
     button(4, 250, 180, "pA4 pA5 pA7 pA28 pA29 pA35 pA37 pA38", 8, 0.2, 0.7, "Next", 130)}};

}  // namespace rows

constexpr std::array<const Screen*, 6> kScreens{&rows::kScreen1, &rows::kScreen2, &rows::kScreen3,
                                                &rows::kScreen4, &rows::kScreen8, &rows::kControl};

// The rows hold together: every piece k of 1..count once, every frame list names as many
// frames as the row says, a select moves only a piece the screen has, screens 1 to 4 have a
// bar, and the others none.
constexpr bool rowHoldsTogether(const Screen& s) {
    if (s.pieceCount < 1 || s.pieceCount > 8) return false;
    bool seen[9] = {};
    for (int i = 0; i < s.pieceCount; ++i) {
        const Piece& p = s.pieces[static_cast<size_t>(i)];
        if (p.number < 1 || p.number > s.pieceCount || seen[p.number]) return false;
        seen[p.number] = true;
        if (countFrames(p.frames) != p.frameCount || p.scale <= 0 || p.interaction <= 0) return false;
        if (p.sound < 1 || p.sound > s.sounds) return false;
    }
    for (int i = s.pieceCount; i < 8; ++i)
        if (s.pieces[static_cast<size_t>(i)].number != 0) return false;
    for (int k = 0; k < s.selects; ++k)
        if (s.select[static_cast<size_t>(k)].piece > s.pieceCount) return false;
    if (s.unselects > s.selects || s.overlapCount > s.pieceCount) return false;
    const bool bar = s.number >= 1 && s.number <= 4;
    return bar == !s.barNotification.empty() && bar == !s.segments[0].empty();
}
static_assert(rowHoldsTogether(rows::kScreen1));
static_assert(rowHoldsTogether(rows::kScreen2));
static_assert(rowHoldsTogether(rows::kScreen3));
static_assert(rowHoldsTogether(rows::kScreen4));
static_assert(rowHoldsTogether(rows::kScreen8));
static_assert(rowHoldsTogether(rows::kControl));
static_assert(countFrames(rows::kPA) == 25 && countFrames("pA1-pA26") == 26);

}  // namespace pulvane::touch
