/*
 * Keeps whole level documents on two stacks whose newest entry is at the back. Undo and Redo clear
 * the tag even when there is nothing to move, so the next change starts a step of its own.
 */
#include "game/editor/editor_history.h"

namespace game {

void EditorHistory::Record(std::string before, std::string_view tag) {
    if (WouldMerge(tag)) return;
    lastTag_ = std::string(tag);
    redo_.clear();
    undo_.push_back(std::move(before));
    // Dropping from the front keeps the newest steps: the 201st record pushes out the first.
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
}

std::optional<std::string> EditorHistory::Undo(std::string current) {
    lastTag_.clear();
    if (undo_.empty()) return std::nullopt;
    std::string before = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(std::move(current));
    return before;
}

std::optional<std::string> EditorHistory::Redo(std::string current) {
    lastTag_.clear();
    if (redo_.empty()) return std::nullopt;
    std::string after = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(std::move(current));
    return after;
}

void EditorHistory::Clear() {
    undo_.clear();
    redo_.clear();
    lastTag_.clear();
}

}  // namespace game
