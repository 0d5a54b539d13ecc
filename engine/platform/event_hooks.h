#pragma once
// Listeners of the window loop, for modules that must see platform events but
// are not called by the loop directly (the loop feeds the input layer itself,
// see engine/input/sdl_input.h).
//
//   SDL events: every polled event, after the input layer has seen it, before
//   the frame that follows. Pause: true when the window loses focus or is
//   minimised (frames stop; the settings store has just been saved), false
//   when it comes back.
//
// Header-only, so modules that do not link the platform (UI, audio) can
// register. Main thread only. Remove a listener before what it captures dies.

#include <functional>
#include <utility>
#include <vector>

union SDL_Event;

namespace eng {

class PlatformEvents {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;
    using PauseHandler = std::function<void(bool paused)>;

    /// Returns an id for RemoveEventHandler.
    static int AddEventHandler(EventHandler handler) { return Add(Events(), std::move(handler)); }
    static void RemoveEventHandler(int id) { Remove(Events(), id); }
    static int AddPauseHandler(PauseHandler handler) { return Add(Pauses(), std::move(handler)); }
    static void RemovePauseHandler(int id) { Remove(Pauses(), id); }

    // The loop's side.
    static void DispatchEvent(const SDL_Event& e) { Dispatch(Events(), e); }
    static void DispatchPause(bool paused) { Dispatch(Pauses(), paused); }

private:
    template <class F>
    using List = std::vector<std::pair<int, F>>;
    inline static int nextId_ = 1;
    static List<EventHandler>& Events() {
        static List<EventHandler> list;
        return list;
    }
    static List<PauseHandler>& Pauses() {
        static List<PauseHandler> list;
        return list;
    }
    template <class F>
    static int Add(List<F>& list, F f) {
        int id = nextId_++;
        list.emplace_back(id, std::move(f));
        return id;
    }
    template <class F>
    static void Remove(List<F>& list, int id) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->first == id) {
                list.erase(it);
                return;
            }
        }
    }
    template <class F, class A>
    static void Dispatch(List<F>& list, const A& arg) {
        // By index, calling a copy: a handler may add or remove handlers.
        for (size_t i = 0; i < list.size(); ++i) {
            F f = list[i].second;
            if (f) f(arg);
        }
    }
};

}  // namespace eng
