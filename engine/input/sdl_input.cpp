/*
 * Translates SDL events and window sizes into calls on the engine's static Input and Screen
 * classes. The window loop passes each polled event to HandleSdlInputEvent, which injects pointer,
 * wheel, key and text input. Key presses go through MapKey and then, while text input is active,
 * also through EditKey. In the other direction, PlatformTextInput switches SDL's own text input on
 * or off. No state is kept here.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"

namespace eng {

namespace detail {
void PlatformTextInput(bool on) {
    // Headless runs and tests have no video subsystem: the flag alone is enough.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}
}  // namespace detail

namespace {

Key MapKey(SDL_Keycode k) {
    // The offset arithmetic needs Key to list A to Z consecutively, as SDL's keycodes do: SDLK_c
    // is SDLK_a + 2, so it becomes Key::A + 2. The digit and F-key ranges below depend on the same
    // ordering.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_SLASH: return Key::Slash;
        default: return Key::Unknown;
    }
}

// Turns a pressed key into an editing command for the active text field. Printable characters are
// not handled here; they arrive separately as SDL_TEXTINPUT.
void EditKey(Key key) {
    if (!Input::IsTextInputActive()) return;
    switch (key) {
        case Key::Backspace: Input::InjectTextEdit(TextEdit::Kind::Backspace); break;
        case Key::Delete: Input::InjectTextEdit(TextEdit::Kind::Delete); break;
        case Key::Left: Input::InjectTextEdit(TextEdit::Kind::Left); break;
        case Key::Right: Input::InjectTextEdit(TextEdit::Kind::Right); break;
        case Key::Home: Input::InjectTextEdit(TextEdit::Kind::Home); break;
        case Key::End: Input::InjectTextEdit(TextEdit::Kind::End); break;
        case Key::Return:
        case Key::KeypadEnter: Input::InjectTextEdit(TextEdit::Kind::Submit); break;
        default: break;
    }
}

}  // namespace

void SdlInputStarted() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool HandleSdlInputEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons, and the left one while a device pointer is held, inject nothing but
            // still return true, because the event was an input event.
            if (e.button.button != SDL_BUTTON_LEFT || Input::DevicePointerHeld()) return true;
            Input::InjectPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                 static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (Input::DevicePointerHeld()) return true;
            Input::InjectPointer(PointerAction::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return true;
        case SDL_MOUSEWHEEL:
            Input::InjectWheel(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return true;  // arrives again as mouse events (see the header)
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = MapKey(e.key.keysym.sym);
            bool down = e.type == SDL_KEYDOWN;
            Input::InjectKey(key, down, e.key.repeat != 0);
            // Auto-repeated presses get here too, so holding Backspace keeps deleting. The release
            // is skipped, otherwise each keystroke would edit twice.
            if (down) EditKey(key);
            return true;
        }
        case SDL_TEXTINPUT:
            if (Input::IsTextInputActive()) Input::InjectText(e.text.text);
            return true;
        default: return false;
    }
}

void SdlUpdateScreenSize(SDL_Window* window) {
    if (!window) return;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    Window::DrawableSizeOf(window, dw, dh);
    // Without a usable drawable size the window size stands in, which makes the factor below 1.
    if (dw <= 0 || dh <= 0) {
        dw = w;
        dh = h;
    }
    // Pixels per window unit: a window 800 wide with a 1600 pixel drawable gives 2.0. A zero width
    // gives 1 rather than a division by zero.
    float k = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    Screen::Set(dw, dh, k);
}

}  // namespace eng
