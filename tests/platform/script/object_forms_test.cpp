// Statements of the brain notes' object model read into commands: the program's own box
// scripts with their blank-padded and negative numbers, specifiers of every form, values,
// and statements no dictionary term covers.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/four_char_code.h"
#include "platform/script/object_forms.h"

using namespace platform::script;

namespace {

std::string describe(const ScriptValue& v) {
    switch (v.kind) {
        case ScriptValue::Kind::number: {
            char text[32];
            std::snprintf(text, sizeof text, "%g", v.number);
            return text;
        }
        case ScriptValue::Kind::text: return "\"" + v.text + "\"";
        case ScriptValue::Kind::constant: return "'" + platform::fourCharText(v.code) + "'";
        case ScriptValue::Kind::list: {
            std::string out = "{";
            for (size_t k = 0; k < v.items.size(); ++k) out += (k ? "," : "") + describe(v.items[k]);
            return out + "}";
        }
        case ScriptValue::Kind::none: break;
    }
    return "-";
}

std::string describe(const Specifier& s) {
    std::string doc = s.document.kind == DocumentRef::Kind::byName ? "\"" + s.document.name + "\""
                                                                   : "#" + std::to_string(s.document.index);
    switch (s.form) {
        case Specifier::Form::every: return "every " + s.key + "@" + doc;
        case Specifier::Form::index: return s.key + "[" + std::to_string(s.index) + "]@" + doc;
        case Specifier::Form::range:
            return s.key + "(" + (s.start ? describe(*s.start) : "-") + ".." +
                   (s.end ? describe(*s.end) : "-") + ")";
        case Specifier::Form::relative: return s.key + (s.after ? " after " : " before ") + describe(*s.base);
    }
    return "?";
}

// "kind target property=value ..." in a fixed order.
std::string describe(const ObjectCommand& c) {
    static const char* kKinds[] = {"make",  "setProperties", "setProperty", "setElements", "get",
                                   "count", "delete",        "rotate",      "align"};
    std::string out = kKinds[static_cast<int>(c.kind)];
    if (!c.classKey.empty()) out += " " + c.classKey;
    if (c.kind == ObjectCommand::Kind::make) {
        static const char* kPlaces[] = {"end", "beginning", "before", "after"};
        out += std::string(" ") + kPlaces[static_cast<int>(c.position)];
        if (!c.target) out += " #" + std::to_string(c.document.index);
    }
    if (c.target) out += " " + describe(*c.target);
    for (const auto& t : c.targets) out += " " + describe(*t);
    if (!c.property.empty()) out += " " + c.property;
    for (const auto& p : c.properties) out += " " + p.key + "=" + describe(p.value);
    if (c.value.kind != ScriptValue::Kind::none) out += " -> " + describe(c.value);
    return out;
}

TEST(ObjectForms, StatementsReadAsCommands) {
    struct Case {
        const char* statement;
        const char* command;
    };
    const Case cases[] = {
        {"make new box at end of front document with properties {fill color:{65535,  2909,   400},x "
         "position: "
         "146, y position:-144, width:  55, height:1920}",
         "make rectangles end #1 fillColor={65535,2909,400} xPosition=146 yPosition=-144 width=55 "
         "height=1920"},
        {"make new rectangle at end of document 1 with properties {fill color:{65535, 05535, 400},x "
         "position:313, "
         "y position:78, width:99, height:177}",
         "make rectangles end #1 fillColor={65535,5535,400} xPosition=313 yPosition=78 width=99 height=177"},
        {"set the properties of box 2 of front document to {x position:0415, y position:0189, width:0132, "
         "height:0100}",
         "setProperties rectangles[2]@#1 xPosition=415 yPosition=189 width=132 height=100"},
        {"delete box of front document", "delete every rectangles@#1"},
        {"set brain rhythm of box 2 of front document to alpha",
         "setProperty rectangles[2]@#1 brainRhythm -> 'alph'"},
        {"set brain rhythm of box 1 of front document to middle beta",
         "setProperty rectangles[1]@#1 brainRhythm -> 'betm'"},
        {"set brain channel of raw-wave window 1 of document \"Note\" to channels 1 and 2",
         "setProperty rawwaveWindows[1]@\"Note\" brainChannel -> 'bcba'"},
        {"set view of waterfall BS window 1 of front document to alpha low",
         "setProperty waterfallBSWindows[1]@#1 view -> 'vial'"},
        {"set view of box 1 of front document to «constant ****eye »",
         "setProperty rectangles[1]@#1 view -> 'eye '"},
        {"align boxes 1 thru 3 of front document to right edges",
         "align rectangles(rectangles[1]@#1..rectangles[3]@#1) -> 'righ'"},
        {"align {box 2 of front document, circles 1 through 2 of document 2} to horizontal centers",
         "align rectangles[2]@#1 circles(circles[1]@#2..circles[2]@#2) -> 'horc'"},
        {"get graphics from box 2 to circle 1 of front document",
         "get graphics(rectangles[2]@#1..circles[1]@#1)"},
        {"get the box after box 1 of front document", "get rectangles after rectangles[1]@#1"},
        {"circle before last box of the front document", "get circles before rectangles[-1]@#1"},
        {"x position of box -1 of front document", "get rectangles[-1]@#1 xPosition"},
        {"get every text area of first document", "get every textAreas@#1"},
        {"rotate box 1 of front document by -90", "rotate rectangles[1]@#1 -> -90"},
        {"make new raw-wave window at end of front document", "make rawwaveWindows end #1"},
        {"make new circle before box 2 of front document", "make circles before rectangles[2]@#1"},
        {"set boxes of front document to {}", "setElements rectangles -> {}"},
        {"count images of document 3", "count images"},
    };
    for (const Case& c : cases) {
        auto command = parseObjectStatement(c.statement);
        ASSERT_TRUE(command.has_value()) << c.statement;
        EXPECT_EQ(describe(*command), c.command) << c.statement;
    }
    // Whatever the dictionary does not know reads as nothing (the runner refuses the script).
    for (const char* text :
         {"set brain rhythm of box 1 of front document to delta wave", "make new box at end",
          "make new sphere at end of front document", "delete box 1 of front document extra",
          "set x position of box 1 of front document", "align boxes 1 thru 2 of front document",
          "get boxes 2 of front document", "do shell script \"ls\"", "set view of box 1 to «constant ****ab»",
          "make new box at end of document 0", "boxes 1 thru 2.5 of front document"})
        EXPECT_FALSE(parseObjectStatement(text).has_value()) << text;
}

TEST(ObjectForms, EveryEnumeratorHasOneCodeAndOneName) {
    for (const Term& a : scriptingTerms()) {
        if (a.kind != Term::Kind::enumerator) continue;
        EXPECT_EQ(termOfCode(a.key, a.code), a.name);
        for (const Term& b : scriptingTerms()) {
            if (&a != &b && b.kind == Term::Kind::enumerator) {
                EXPECT_NE(std::string(a.name), b.name);
            }
        }
    }
    EXPECT_EQ(singularOfKey("rectangles"), "box");
    EXPECT_EQ(termOfCode("brainRhythm", platform::fourCharCode("ganm")), "gamma");
}

}  // namespace
