#pragma once
// The SDL side of the input layer. The platform's window loop calls
// SdlInputStarted() once after SDL_Init, HandleSdlInputEvent() for every polled
// event, and SdlUpdateScreenSize() after creating the window and on resizes.
//
// Touch: SDL turns the first finger into mouse events (with which ==
// SDL_TOUCH_MOUSEID) and leaves further fingers out of them, so only mouse
// events feed the pointer and finger events are ignored; handling both would
// report every touch twice.

union SDL_Event;
struct SDL_Window;

namespace eng {

/// Turns SDL's text input off (it starts on); text fields turn it on when focused.
void SdlInputStarted();
/// Feeds one SDL event to the input layer; true if it was an input event.
bool HandleSdlInputEvent(const SDL_Event& event);
/// Reads the window's drawable size and high-DPI factor into Screen.
void SdlUpdateScreenSize(SDL_Window* window);

}  // namespace eng
