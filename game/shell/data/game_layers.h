#pragma once
// The game's physics and render layers. Their names ("Shatter", "Debris",
// "Preview") are given by the main scene's "physics" settings.

namespace game {

constexpr int kShatterLayer = 8;   // "Shatter": blocks that break
constexpr int kDebrisLayer = 9;    // "Debris": pieces of broken blocks
constexpr int kPreviewLayer = 11;  // "Preview": models rendered into previews

}  // namespace game
