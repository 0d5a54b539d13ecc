#pragma once
// ED_Void: the game's event without arguments. Handlers run in subscription
// order; the same action may be subscribed more than once and then runs once per
// subscription. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

class ED_Void {
public:
    using Handler = std::function<void()>;
    using Token = uint64_t;

    /// Adds a handler; the token removes it again.
    Token Add(Handler handler) {
        Token token = next_++;
        handlers_.emplace_back(token, std::move(handler));
        return token;
    }
    void Remove(Token token) {
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    /// Calls the handlers subscribed when the call starts; a handler may subscribe
    /// or unsubscribe others (or itself) while the event runs.
    void Invoke() {
        if (handlers_.empty()) return;
        auto handlers = handlers_;
        for (auto& [token, handler] : handlers) {
            if (handler) handler();
        }
    }

private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token next_ = 1;
};

}  // namespace game
