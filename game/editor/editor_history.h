#pragma once
// EditorHistory: undo and redo for the level editor. Each change to the level
// records the level document as it stood before the change; undoing puts the
// current document on the redo list and gives back the one before. A run of
// changes with the same non-empty tag (the keystrokes typed into one field, the
// frames of one drag) counts as one step until Break() or another change.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class EditorHistory {
public:
    /// Oldest steps are dropped beyond this many.
    static constexpr size_t kMaxSteps = 200;

    /// Records `before` as an undo step (clearing the redo list), unless `tag` is
    /// not empty and equals the tag of the step recorded last.
    void Record(std::string before, std::string_view tag = {});
    /// True when a change with `tag` would join the step recorded last (the caller
    /// need not write the document out for it).
    bool WouldMerge(std::string_view tag) const { return !tag.empty() && tag == lastTag_ && !undo_.empty(); }
    /// Ends a run of tagged changes: the next change is a step of its own.
    void Break() { lastTag_.clear(); }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    /// The document to go back to; `current` goes on the redo list. Nothing when
    /// there is no step.
    std::optional<std::string> Undo(std::string current);
    /// The document to go forward to; `current` goes on the undo list.
    std::optional<std::string> Redo(std::string current);
    void Clear();

    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }

private:
    std::vector<std::string> undo_;
    std::vector<std::string> redo_;
    std::string lastTag_;
};

}  // namespace game
