#pragma once
// ListenerList<Args...>: the callback list of a UI event (a button's onClick, a
// toggle's onValueChanged...). Listeners run in the order they were added.
//
//   ListenerId id = button->onClick.AddListener([] { ... });
//   button->onClick.RemoveListener(id);
//   button->onClick.RemoveAllListeners();
//
// Adding or removing listeners while the list runs is allowed: a listener
// removed during the call is not run any more; one added runs from the next
// Invoke on. Listeners are code only (not reflected, not cloned).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
        return id;
    }
    /// False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) {
        if (entries_.empty()) return;
        // A snapshot keeps the call safe against listeners changing the list;
        // the id check skips those removed meanwhile.
        std::vector<Entry> snapshot = entries_;
        std::shared_ptr<bool> alive = alive_;
        if (!alive) return;
        for (const Entry& e : snapshot) {
            // A listener may destroy the list's owner at once.
            if (!*alive) return;
            if (!Contains(e.id)) continue;
            (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Fn> fn;
    };
    bool Contains(ListenerId id) const {
        for (const Entry& e : entries_) if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace eng
