// Every character the program's texts use has a glyph in the GUI's font: the string
// literals of the sources are read, and each character beyond ASCII must lie in the
// font's blocks and be drawn by the face (not ImGui's "?").
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/gui/core.h"
#include "platform/gui/glyphs.h"

namespace fs = std::filesystem;

namespace {

// The characters beyond ASCII inside the string and character literals of one source
// (comments skipped), with where each was first seen.
void literalCharacters(const fs::path& file, std::map<char32_t, std::string>& found) {
    std::ifstream in(file);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    enum { Code, LineComment, BlockComment, Literal } state = Code;
    char quote = 0;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '\n') ++line;
        switch (state) {
            case Code:
                if (c == '/' && next == '/')
                    state = LineComment;
                else if (c == '/' && next == '*')
                    state = BlockComment, ++i;
                else if (c == '"' || c == '\'')
                    state = Literal, quote = c;
                break;
            case LineComment:
                if (c == '\n') state = Code;
                break;
            case BlockComment:
                if (c == '*' && next == '/') state = Code, ++i;
                break;
            case Literal:
                if (c == '\\') {
                    ++i;
                } else if (c == quote || c == '\n') {
                    state = Code;
                } else if (static_cast<unsigned char>(c) >= 0x80) {
                    // One UTF-8 sequence.
                    const unsigned char lead = static_cast<unsigned char>(c);
                    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
                    char32_t cp = lead & (0x3F >> extra);
                    for (int k = 0; k < extra && i + 1 < text.size(); ++k)
                        cp = (cp << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
                    found.emplace(cp, file.string() + ":" + std::to_string(line));
                }
                break;
        }
    }
}

bool inBlocks(char32_t c) {
    for (const auto& block : platform::gui::kGlyphBlocks)
        if (c >= block.first && c <= block.last) return true;
    return false;
}

}  // namespace

TEST(GuiFont, EveryCharacterOfTheProgramsTextsHasAGlyph) {
    std::map<char32_t, std::string> found;
    for (const char* folder : {"desktop", "platform", "tools"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(XELO_SOURCE_DIR) / folder)) {
            const fs::path ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                literalCharacters(entry.path(), found);
        }
    // The transport symbols at least, and the symbols the windows' own texts use.
    for (char32_t c : {U'▶', U'●', U'▮', U'◀', U'❚', U'↻', U'µ', U'→', U'…', U'−', U'×', U'θ', U'≤'})
        found.emplace(c, "expected");

    ImGui::CreateContext();
    const bool loaded = platform::gui::loadGuiFont();
    if (!loaded) {
        ImGui::DestroyContext();
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    }
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ASSERT_TRUE(atlas.Build());
    const ImFont* font = atlas.Fonts[0];
    for (const auto& [c, where] : found) {
        EXPECT_TRUE(inBlocks(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " at " << where;
        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << "U+" << std::hex << static_cast<unsigned>(c) << " at " << where;
    }
    ImGui::DestroyContext();
}
