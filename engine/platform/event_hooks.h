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
// Header-only, so modules that do not link the loop (UI, audio) can register.
// A handler may add or remove handlers, itself included, while it runs (see
// ListenerList). Main thread only. Remove a listener before what it captures dies.

#include "engine/core/listener_list.h"

union SDL_Event;

namespace eng {

class PlatformEvents {
public:
    using EventHandler = ListenerList<const SDL_Event&>::Fn;
    using PauseHandler = ListenerList<bool>::Fn;

    /// Returns an id for RemoveEventHandler.
    static ListenerId AddEventHandler(EventHandler handler) { return Events().AddListener(std::move(handler)); }
    static void RemoveEventHandler(ListenerId id) { Events().RemoveListener(id); }
    static ListenerId AddPauseHandler(PauseHandler handler) { return Pauses().AddListener(std::move(handler)); }
    static void RemovePauseHandler(ListenerId id) { Pauses().RemoveListener(id); }

    // The loop's side.
    static void DispatchEvent(const SDL_Event& e) { Events().Invoke(e); }
    static void DispatchPause(bool paused) { Pauses().Invoke(paused); }

private:
    static ListenerList<const SDL_Event&>& Events() {
        static ListenerList<const SDL_Event&> list;
        return list;
    }
    static ListenerList<bool>& Pauses() {
        static ListenerList<bool> list;
        return list;
    }
};

}  // namespace eng
