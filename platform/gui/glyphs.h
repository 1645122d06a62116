#pragma once
// The characters the GUI's font holds beyond ASCII. ImGui draws only the glyphs its font
// atlas was built with (anything else shows as "?"), so every character the program's
// texts use must lie in one of these blocks; a test reads the sources to make sure.
// The blocks are taken whole, so texts added later find their characters there too.
namespace platform::gui {

struct GlyphBlock {
    char32_t first, last;
};

inline constexpr GlyphBlock kGlyphBlocks[] = {
    {0x0020, 0x007E},  // ASCII
    {0x00A0, 0x017F},  // Latin-1 and Latin Extended-A: µ, °, ±, ×, ·, accented names
    {0x0370, 0x03FF},  // Greek: the band names α, β, θ, δ and π
    {0x2010, 0x205E},  // punctuation: dashes, quotes, bullets, …, ‖
    {0x2070, 0x209F},  // superscripts and subscripts
    {0x20AC, 0x20AC},  // €
    {0x2100, 0x214F},  // letter-like symbols: ℃, №, ™
    {0x2190, 0x21FF},  // arrows
    {0x2200, 0x22FF},  // mathematical operators: −, ≤, ≥, ≈, ∞
    {0x2300, 0x23FF},  // technical symbols: ⌘, ⌥, ⏎
    {0x25A0, 0x25FF},  // geometric shapes: the transport symbols ■, ▮, ▶, ◀, ●
    {0x2600, 0x26FF},  // miscellaneous symbols
    {0x2700, 0x27BF},  // dingbats: ✓, ✗, ❚
};

// The font the GUI draws with (one of the bundled DejaVu faces; see platform/paths).
inline constexpr const char* kGuiFontFile = "DejaVuSans.ttf";
inline constexpr float kGuiFontSize = 13.0f;
inline constexpr const char* kGuiMonoFontFile = "DejaVuSansMono.ttf";
inline constexpr float kGuiMonoFontSize = 12.0f;

}  // namespace platform::gui
