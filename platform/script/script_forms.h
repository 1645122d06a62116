#pragma once
// The script forms the programs send. A script text is read into blocks ("tell
// application", "try", "if") and plain statements; statements addressed to a Xelo program
// itself become typed commands. Nothing here runs anything. Any thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::script {

struct ObjectCommand;

struct Node {
    // An "if" block holds its branches in order ("if", each "else if", an "else"); a
    // branch's text is its condition, empty for "else".
    enum class Kind { statement, tryBlock, tellBlock, ifBlock, branch };
    Kind kind = Kind::statement;
    std::string text;                   // statement: the trimmed line; branch: the condition
    std::string application;            // tell block: the addressed program, as written
    std::vector<Node> body;             // try, tell and if blocks, branches
    size_t firstLine = 0, endLine = 0;  // the block's lines in the source, [first, end)
};

struct ParsedScript {
    std::vector<Node> nodes;
    std::vector<std::string> lines;  // the source lines as written
    // The source text of a node's lines joined by line feeds.
    std::string sourceOf(const Node& node) const;
};

// Reads the text; nothing when a block is not closed or an "end" closes nothing.
std::optional<ParsedScript> parseScript(std::string_view text);

// Lower-case ASCII copy, and case-blind comparison (script words ignore case).
std::string lowerText(std::string_view text);
bool sameWord(std::string_view a, std::string_view b);

// A document as a statement names it.
struct DocumentRef {
    enum class Kind { byIndex, byName, byVariable };
    Kind kind = Kind::byIndex;
    int index = 1;     // 1 = first (front) document
    std::string name;  // byName: the name; byVariable: the variable
};

// A command to the program itself.
struct SelfCommand {
    enum class Kind {
        activate,
        quit,
        documentName,  // set <variable> to name of <document>
        closeDocument,
        makeNewDocument,  // at beginning / at the end, optionally named
        saveDocument,
        closeWindow,      // by title
        printWindow,      // by title
        objectCommand,    // the object model of brain notes (object_forms.h)
        keystrokeReturn,  // the Return key to the key window (event scripting)
        clickMenuItem,    // a main-menu item by its titles (event scripting)
        clickControl,     // a button or check box of a window, by titles (event scripting)
        controlValue,     // the value (or title) of a control of a window (event scripting)
        setControlValue,  // a control of a window set as a user sets it (event scripting)
        choosePopUpItem,  // an item of a pop-up of a window chosen by its title (event scripting)
    };
    Kind kind = Kind::activate;
    DocumentRef document;
    bool atBeginning = false;
    std::string name;                             // new document's name; window title
    std::string variable;                         // documentName: the variable set
    std::shared_ptr<const ObjectCommand> object;  // objectCommand
    std::vector<std::string> menuPath;            // clickMenuItem: menu bar title, submenus, item;
                                                  // clickControl, controlValue, setControlValue:
                                                  // the control's title (or identifier);
                                                  // choosePopUpItem: the pop-up, then the item
    std::string value;                            // setControlValue: the text or number given;
                                                  // controlValue: "value" or "title"
    bool numeric = false;                         // setControlValue: the value is a number
};

// The command a statement to the program itself stands for, or nothing.
std::optional<SelfCommand> parseSelfStatement(std::string_view statement);

// A literal a script sets a variable to or compares one with: a whole number or a text.
struct Literal {
    bool number = false;
    std::string text;  // the text, or the number's digits as written without leading zeros
};
// "set x to 0", "set x to \"text\"".
struct Assignment {
    std::string variable;
    Literal value;
};
std::optional<Assignment> parseAssignment(std::string_view statement);
// "x is equal to 0", "x is equal to \"Untitled\"" (also written "x = ..."); a text compares
// without regard to case, as scripts compare texts.
struct Condition {
    std::string variable;
    Literal value;
};
std::optional<Condition> parseCondition(std::string_view condition);
// Whether a variable holding `value` (as its text) meets the condition.
bool conditionHolds(const Condition& condition, std::string_view value);

// The command an event-scripting statement ("System Events") stands for: "keystroke
// return", or `click menu item "I" of menu "S" of menu item "S" of menu "M" of menu bar
// item "M" of menu bar 1` (optionally `of process "P"`), read as the path M, S, I, or
// `click checkbox "C" of window "W"` (also `button`), read as the control C of the window W;
// `get value of slider "C" of window "W"` (also `title`, and `text field`, `static text`,
// `pop up button`, `checkbox`, `button`, `UI element`); `set value of slider "C" of window
// "W" to 8` (a number, or a text in quotes; a number chooses a pop-up's item by its place
// from 0); `click menu item "I" of pop up button "C" of window "W"` (also `of menu 1 of`).
std::optional<SelfCommand> parseEventStatement(std::string_view statement);

// Commands an outside media player understands.
enum class PlayerCommand { play, pause, stop, next, previous, activate, quit };
std::optional<PlayerCommand> parsePlayerStatement(std::string_view statement);
// "set sound volume to N" with N a whole number 0..100: N; anything else nothing.
std::optional<int> parsePlayerVolume(std::string_view statement);

}  // namespace platform::script
