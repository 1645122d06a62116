#pragma once
// The object model of a brain note as scripts see it: the drawing's element lists by key
// (every graphic, boxes, circles, lines, text areas, images, and the four analysis-window
// lists that answer the first graphic and make that window kind the pending one), their
// insertions and removals through the document, the evaluation of range and relative
// specifiers, the align command, and the commands of the program's own scripts run against
// the open brain notes. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/editor/Xelo4Graphic.h"
#include "platform/foundation/notification.h"
#include "platform/script/object_forms.h"

class Xelo4DrawDocument;

// A refused scripting call: its status and, where it has one, its message.
struct ScriptRefusal {
    int status = 0;
    std::string message;
};
// Cannot set a whole element list (the message names the key).
inline constexpr int kErrAENotModifiable = -10003;

class Xelo4ScriptingExtras {
  public:
    using Graphics = std::vector<Xelo4GraphicPtr>;
    explicit Xelo4ScriptingExtras(Xelo4DrawDocument& document) : document_(document) {}

    // The seven keys the evaluators accept ("graphics", "graphicWindows" and the five class
    // lists) and every list key the document publishes.
    static bool isEvaluatorKey(std::string_view key);
    static bool isElementKey(std::string_view key);
    // The window kind of a window list (1..4), 0 for any other key.
    static int windowKindOfKey(std::string_view key);

    // The list named by a key. A window list holds the first graphic (none for an empty
    // drawing) and makes its kind pending, with the colour hand-over armed.
    Graphics elements(std::string_view key);
    // Every graphic of a class (or a subclass), in drawing order.
    Graphics graphicsWithClass(std::string_view key) const;
    // Setting a whole list is refused: "Setting 'rectangles' key is not supported."
    ScriptRefusal setElements(std::string_view key) const;
    void addIn(std::string_view key, const Xelo4GraphicPtr& graphic);
    // Refused with -1728 past the list's length.
    std::optional<ScriptRefusal> insertIn(std::string_view key, const Xelo4GraphicPtr& graphic, size_t index);
    std::optional<ScriptRefusal> removeFrom(std::string_view key, size_t index);
    std::optional<ScriptRefusal> replaceIn(std::string_view key, const Xelo4GraphicPtr& graphic,
                                           size_t index);

    // Positions in the specifier's list, or none to leave the evaluation to the default
    // rules. `evaluate` resolves an end or base specifier to objects (none when it cannot).
    using Evaluate = std::function<std::optional<Graphics>(const platform::script::Specifier&)>;
    std::optional<std::vector<long>> indicesOfObjectsByEvaluatingRangeSpecifier(
        const platform::script::Specifier& range, const Evaluate& evaluate);
    std::optional<std::vector<long>> indicesOfObjectsByEvaluatingRelativeSpecifier(
        const platform::script::Specifier& relative, const Evaluate& evaluate);

  private:
    std::optional<long> indexInGraphics(const Xelo4GraphicPtr& graphic) const;
    Xelo4DrawDocument& document_;
};

// The align command: every graphic of the list is moved so that the edge (or centre line)
// named by "toEdge" lines up with the first one's. Answers the graphics the specifiers gave.
struct Xelo4AlignCommand {
    std::vector<Xelo4GraphicPtr> directParameter;  // already flattened, in order
    std::optional<platform::Value> toEdge;         // the evaluated argument
    int scriptErrorNumber = 0;
    std::vector<Xelo4GraphicPtr> performDefaultImplementation();
};

// Runs one command of the object model against the open brain notes (front first). The
// value a command gives, or the message it fails with, goes to `result`. 0 or the status.
int runObjectCommand(const platform::script::ObjectCommand& command, std::string& result);
