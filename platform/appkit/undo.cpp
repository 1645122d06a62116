#include "platform/appkit/undo.h"

namespace platform {

std::vector<UndoManager::Group>& UndoManager::target() {
    return state_ == State::Undoing ? redoStack_ : undoStack_;
}

void UndoManager::registerUndo(Action action) {
    if (disabled_ > 0 || !action) return;
    if (groupingLevel_ > 0) {
        hasOpen_ = true;
        open_.actions.push_back(std::move(action));
        return;
    }
    // Outside a group: a group of its own. A new action (not an undo or redo) makes
    // the redo stack stale.
    if (state_ == State::Normal) {
        redoStack_.clear();
        ++changeCount_;
    }
    target().push_back(Group{{}, {std::move(action)}});
    trim();
}

void UndoManager::setActionName(std::string name) {
    if (groupingLevel_ > 0)
        open_.name = std::move(name);
    else if (!target().empty())
        target().back().name = std::move(name);
}

void UndoManager::beginUndoGrouping() {
    if (groupingLevel_++ == 0) {
        open_ = Group{};
        hasOpen_ = false;
    }
}

void UndoManager::endUndoGrouping() {
    if (groupingLevel_ == 0) return;
    if (--groupingLevel_ > 0 || !hasOpen_) return;
    if (state_ == State::Normal) {
        redoStack_.clear();
        ++changeCount_;
    }
    target().push_back(std::move(open_));
    open_ = Group{};
    hasOpen_ = false;
    trim();
}

void UndoManager::undo() {
    if (undoStack_.empty() || state_ != State::Normal) return;
    Group g = std::move(undoStack_.back());
    undoStack_.pop_back();
    state_ = State::Undoing;
    beginUndoGrouping();
    // Last registered, first undone.
    for (auto it = g.actions.rbegin(); it != g.actions.rend(); ++it) (*it)();
    open_.name = g.name;
    endUndoGrouping();
    state_ = State::Normal;
    --changeCount_;
}

void UndoManager::redo() {
    if (redoStack_.empty() || state_ != State::Normal) return;
    Group g = std::move(redoStack_.back());
    redoStack_.pop_back();
    state_ = State::Redoing;
    beginUndoGrouping();
    for (auto it = g.actions.rbegin(); it != g.actions.rend(); ++it) (*it)();
    open_.name = g.name;
    endUndoGrouping();
    state_ = State::Normal;
    ++changeCount_;
}

void UndoManager::setLevelsOfUndo(int levels) {
    levels_ = levels < 0 ? 0 : levels;
    trim();
}

void UndoManager::trim() {
    if (levels_ <= 0) return;
    auto cut = [&](std::vector<Group>& s) {
        if (static_cast<int>(s.size()) > levels_) s.erase(s.begin(), s.end() - levels_);
    };
    cut(undoStack_);
    cut(redoStack_);
}

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
    open_ = Group{};
    hasOpen_ = false;
    groupingLevel_ = 0;
}

}  // namespace platform
