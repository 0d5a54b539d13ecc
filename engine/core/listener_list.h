#pragma once
// ListenerList<Args...>: a list of callbacks run in the order they were added:
// the events of UI components (a button's onClick, a toggle's onValueChanged...),
// the platform's event and pause listeners, and every game event (the stage's
// success and failure, the coin count's change, a trigger's entries, the mute
// switch).
//
//   ListenerId id = button->onClick.AddListener([] { ... });
//   button->onClick.RemoveListener(id);
//   button->onClick.RemoveAllListeners();
//
// The one rule for changes made while the list runs (Invoke):
// - a listener removed during the call does not run any more in that call, be it
//   itself (safe: it finishes), one later in the list, or all of them;
// - a listener added during the call runs from the next Invoke on;
// - the same callback added twice is two listeners: it runs twice, and each id
//   removes one of them (a relive subscribes the ball's finish once more);
// - a listener may destroy the list itself: the call stops there.
// The rule is what the views' click actions need: a completion action that
// closes its view and removes itself and its twin from another button's list
// while that list runs, and a handler whose owner was removed (and may be gone)
// is never called. Nested Invokes of the same list each run the listeners
// present at their start. Listeners are code only (not reflected, not cloned).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/assert.h"

namespace eng {

using ListenerId = uint64_t;

template <class... Args>
class ListenerList {
public:
    using Fn = std::function<void(Args...)>;

    ListenerList() = default;
    // Listeners capture their owners; a cloned component starts with none.
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) { return *this; }
    // Moving (a vector of entries growing) keeps the listeners.
    ListenerList(ListenerList&& other) noexcept
        : entries_(std::move(other.entries_)), lastId_(other.lastId_), alive_(std::move(other.alive_)) {}
    ListenerList& operator=(ListenerList&& other) noexcept {
        if (this != &other) {
            if (alive_) *alive_ = false;
            entries_ = std::move(other.entries_);
            invoking_ = 0;
            lastId_ = other.lastId_;
            alive_ = std::move(other.alive_);
        }
        return *this;
    }
    ~ListenerList() {
        if (alive_) *alive_ = false;
    }

    /// Returns an id for RemoveListener; an empty function is ignored (id 0).
    ListenerId AddListener(Fn fn) {
        if (!fn) return 0;
        if (!alive_) alive_ = std::make_shared<bool>(true);
        ListenerId id = ++lastId_;
        entries_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        ENG_VALIDATE(InOrderOfAdding() && "listeners run in the order they were added");
        return id;
    }
    /// False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id && it->fn) {
                Drop(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        if (invoking_ == 0) entries_.clear();
        else
            for (Entry& e : entries_) e.fn.reset();
    }
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.fn != nullptr; }));
    }
    bool Empty() const { return Count() == 0; }

    // Runs without allocating (it is called on every pointer move of a drag):
    // entries removed meanwhile are only emptied and swept after the outermost
    // call; entries added meanwhile lie beyond the count taken at the start.
    void Invoke(Args... args) {
        if (entries_.empty()) return;
        std::shared_ptr<bool> alive = alive_;
        if (!alive) return;
        ++invoking_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            // Holding the function keeps it alive should it remove itself.
            std::shared_ptr<Fn> fn = entries_[i].fn;
            if (!fn) continue;
            (*fn)(args...);
            // A listener may destroy the list's owner at once.
            if (!*alive) return;
        }
        ENG_VALIDATE(invoking_ > 0 && "every call that started ends once");
        if (--invoking_ == 0) Sweep();
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Fn> fn;
    };
    void Drop(typename std::vector<Entry>::iterator it) {
        if (invoking_ == 0) entries_.erase(it);
        else it->fn.reset();
    }
    bool InOrderOfAdding() const {
        return std::is_sorted(entries_.begin(), entries_.end(),
                              [](const Entry& a, const Entry& b) { return a.id < b.id; }) &&
               std::adjacent_find(entries_.begin(), entries_.end(),
                                  [](const Entry& a, const Entry& b) { return a.id == b.id; }) == entries_.end();
    }
    void Sweep() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.fn; }),
                       entries_.end());
    }
    std::vector<Entry> entries_;
    int invoking_ = 0;
    ListenerId lastId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
