#pragma once
// An undo manager: actions registered while doing something are run to undo it, and
// actions registered while undoing become the redo. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class UndoManager {
  public:
    using Action = std::function<void()>;

    // Registers an undo action into the open group (a group of its own when none is open).
    void registerUndo(Action action);
    void setActionName(std::string name);
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return groupingLevel_; }

    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    std::string undoActionName() const { return undoStack_.empty() ? std::string() : undoStack_.back().name; }
    std::string redoActionName() const { return redoStack_.empty() ? std::string() : redoStack_.back().name; }
    void undo();
    void redo();
    bool isUndoing() const { return state_ == State::Undoing; }
    bool isRedoing() const { return state_ == State::Redoing; }

    void disableUndoRegistration() { ++disabled_; }
    void enableUndoRegistration() {
        if (disabled_ > 0) --disabled_;
    }
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }
    // 0 means unlimited.
    void setLevelsOfUndo(int levels);
    void removeAllActions();
    // Done minus undone: up by one for each new or redone step, down by one for each undone
    // one. A document compares it with its value when last saved to tell it is edited.
    long changeCount() const { return changeCount_; }

  private:
    struct Group {
        std::string name;
        std::vector<Action> actions;
    };
    enum class State { Normal, Undoing, Redoing };
    std::vector<Group>& target();
    void trim();

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    Group open_;
    bool hasOpen_ = false;
    int groupingLevel_ = 0;
    int disabled_ = 0;
    int levels_ = 0;
    long changeCount_ = 0;
    State state_ = State::Normal;
};

}  // namespace platform
