#pragma once
// The object model of brain notes as scripts write it: graphics addressed by kind, index,
// range and relative position inside a document, made, deleted, set, read, rotated and
// aligned. The English terms are the program's scripting dictionary (kTerms); the values
// scripts exchange are the four-character codes behind them. Reading only: the document
// side evaluates what is read here. Any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/script_forms.h"

namespace platform::script {

// One term of the dictionary: an element class (its singular and plural name, its element
// list key), a property (its key) or an enumerator (its code).
struct Term {
    enum class Kind { elementClass, property, enumerator };
    Kind kind;
    const char* name;    // singular for a class
    const char* plural;  // classes only
    const char* key;     // element list key or property key; enumerators: the enumeration
    uint32_t code;       // enumerators
};
// The whole dictionary, for the README and for tests.
const std::vector<Term>& scriptingTerms();
// The English term of an enumerator code within an enumeration ("alpha" for 'alph' among
// "brainRhythm"); empty when none has it.
std::string termOfCode(std::string_view enumeration, uint32_t code);
// A class's singular name by its list key ("box" for "rectangles"); the key itself when none.
std::string singularOfKey(std::string_view key);

// A value of a script: a number, a text, a list, or an enumerator code («constant ****abcd»
// or its English term).
struct ScriptValue {
    enum class Kind { none, number, text, list, constant };
    Kind kind = Kind::none;
    double number = 0;
    bool integral = false;  // written without a fraction
    std::string text;
    std::vector<ScriptValue> items;
    uint32_t code = 0;
};

// An object specifier over a document's element list.
struct Specifier;
using SpecifierPtr = std::shared_ptr<const Specifier>;
struct Specifier {
    enum class Form { every, index, range, relative };
    Form form = Form::index;
    std::string key;          // "rectangles", "graphics", "rawwaveWindows", ...
    long index = 1;           // index form: 1 the first, -1 the last
    SpecifierPtr start, end;  // range: its ends (absent: open)
    SpecifierPtr base;        // relative: what it is before or after
    bool after = false;
    DocumentRef document;
};

struct PropertySetting {
    std::string key;  // "fillColor", "xPosition", "brainRhythm", ...
    ScriptValue value;
};

struct ObjectCommand {
    enum class Kind {
        make,           // make new <class> at <location> [with properties {...}]
        setProperties,  // set the properties of <specifier> to {...}
        setProperty,    // set <property> of <specifier> to <value>
        setElements,    // set <elements> of <document> to <value> (refused)
        get,            // get [<property> of] <specifier>
        count,          // count <elements> of <document>
        remove,         // delete <specifier>
        rotate,         // rotate <specifier> by <degrees>
        align,          // align <specifier> | {<specifier>, ...} to <edge>
    };
    enum class Position { end, beginning, before, after };
    Kind kind = Kind::get;
    std::string classKey;  // make: the new graphic's list key; setElements, count: the list
    Position position = Position::end;
    DocumentRef document;               // make at end/beginning, setElements, count
    SpecifierPtr target;                // make before/after: the element; others: the object
    std::vector<SpecifierPtr> targets;  // align: the direct parameter's specifiers in order
    std::vector<PropertySetting> properties;
    std::string property;  // setProperty, get: the property key (empty: the objects)
    ScriptValue value;     // setProperty, setElements; rotate: the degrees; align: the edge
};

// The command an object-model statement stands for, or nothing when it is no such statement
// or uses a term the dictionary lacks.
std::optional<ObjectCommand> parseObjectStatement(std::string_view statement);

}  // namespace platform::script
