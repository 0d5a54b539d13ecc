// Platform event listeners changing the list while it is dispatched.

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "engine/platform/event_hooks.h"

using eng::ListenerId;
using eng::PlatformEvents;

// Registers three pause handlers and three event handlers, the first of each removing itself while
// it runs, and dispatches twice to see who is called. The handler lists are static and outlive the
// test, so everything added here is removed again at the end.
TEST(PlatformEventsTest, AHandlerRemovingItselfDoesNotSkipTheNext) {
    std::array<int, 3> pauses{};
    std::array<int, 3> events{};
    std::array<ListenerId, 3> pauseIds{};
    std::array<ListenerId, 3> eventIds{};
    // The handler captures the id array by reference because its own id is known only once this
    // call has returned. A copy would still hold the initial value.
    pauseIds[0] = PlatformEvents::AddPauseHandler([&](bool) {
        ++pauses[0];
        PlatformEvents::RemovePauseHandler(pauseIds[0]);
    });
    pauseIds[1] = PlatformEvents::AddPauseHandler([&](bool) { ++pauses[1]; });
    pauseIds[2] = PlatformEvents::AddPauseHandler([&](bool) { ++pauses[2]; });
    eventIds[0] = PlatformEvents::AddEventHandler([&](const SDL_Event&) {
        ++events[0];
        PlatformEvents::RemoveEventHandler(eventIds[0]);
    });
    eventIds[1] = PlatformEvents::AddEventHandler([&](const SDL_Event&) { ++events[1]; });
    eventIds[2] = PlatformEvents::AddEventHandler([&](const SDL_Event&) { ++events[2]; });

    SDL_Event e{};
    e.type = SDL_USEREVENT;
    PlatformEvents::DispatchPause(true);
    PlatformEvents::DispatchEvent(e);
    EXPECT_EQ(pauses, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(events, (std::array<int, 3>{1, 1, 1}));

    // The removed handler stays removed; the others keep running.
    PlatformEvents::DispatchPause(false);
    PlatformEvents::DispatchEvent(e);
    EXPECT_EQ(pauses, (std::array<int, 3>{1, 2, 2}));
    EXPECT_EQ(events, (std::array<int, 3>{1, 2, 2}));

    // The handlers refer to local arrays, so none may stay registered after the test. The first id
    // of each list is removed a second time here, which has to be harmless.
    for (ListenerId id : pauseIds) PlatformEvents::RemovePauseHandler(id);
    for (ListenerId id : eventIds) PlatformEvents::RemoveEventHandler(id);
}
