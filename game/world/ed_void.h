#pragma once
// ED_Void: the game's event without arguments (the stage's success and failure).
// Handlers run in subscription order; the same action may be subscribed more
// than once and then runs once per subscription (a relive subscribes the ball's
// finish a second time). Changes made while the event runs follow the rule of
// eng::ListenerList. Main thread only.

#include <functional>

#include "engine/core/listener_list.h"

namespace game {

class ED_Void {
public:
    using Handler = std::function<void()>;
    using Token = eng::ListenerId;

    /// Adds a handler; the token removes it again (0 for an empty handler).
    Token Add(Handler handler) { return listeners_.AddListener(std::move(handler)); }
    void Remove(Token token) { listeners_.RemoveListener(token); }
    void Clear() { listeners_.RemoveAllListeners(); }
    bool Empty() const { return listeners_.Empty(); }
    size_t Count() const { return listeners_.Count(); }
    void Invoke() { listeners_.Invoke(); }

private:
    eng::ListenerList<> listeners_;
};

}  // namespace game
