#pragma once
// Small helpers shared by the windows of one game: switching the screen-wide
// touch relay. (Template parts are found with Utils::Find.)

namespace game {

/// Enables or disables the window manager's touch relay component (TouchEvent);
/// nothing without a window manager.
void SetTouchRelayEnabled(bool enabled);

}  // namespace game
