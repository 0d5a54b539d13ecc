/*
 * Translates play events to their one-word names and back through a single table indexed by the
 * enum's value.
 */
#include "game/world/play_events.h"

namespace game {

namespace {
// Keep the order of PlayEvent: a swapped pair would compile and mislabel both.
constexpr std::array<std::string_view, static_cast<size_t>(PlayEvent::Count)> kNames = {
    "glass", "box", "ring", "bullseye", "fever", "mover", "fan", "popup", "deathline", "splash"};
}  // namespace

std::string_view PlayEvents::Name(PlayEvent e) { return kNames[Index(e)]; }

std::optional<PlayEvent> PlayEvents::FromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<PlayEvent>(i);
    }
    return std::nullopt;
}

}  // namespace game
