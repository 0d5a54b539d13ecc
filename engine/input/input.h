#pragma once
// Input: the one pointer (mouse or first finger), the keyboard and typed text,
// as the game sees them during a frame.
//
// Events arrive between frames (from SDL through sdl_input.h, from tests and
// from the `--input` script player through the Inject* calls) and are queued;
// the input system applies them at the very start of the next frame's PreFrame
// phase, before the UI event system. "This frame" flags therefore describe the
// events that arrived since the previous frame. Several events may arrive in one
// frame (a quick tap is a down and an up): FramePointerEvents() lists them in
// order, so nothing is lost.
//
// Positions are screen pixels with the origin at the bottom-left corner (the
// renderer's convention: cameras and the UI use it). Injection takes window
// coordinates, origin top-left, as SDL and the input script give them, and
// converts with the Screen size and its high-DPI factor.
//
// One pointer only: while a pointer (mouse button or finger) is down, a second
// one going down produces no events at all, nor do its moves and its release.
// With InputSettings::multiTouchEnabled the extra fingers are still kept out of
// the pointer but are listed by TouchCount()/GetTouch().
//
// Every call works on the current World's input state (created on first use);
// with no World the queries answer "nothing" and injections are dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/listener_list.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace eng {

enum class PointerAction : uint8_t { Down, Move, Up };

/// Keys the game and the editor use; the SDL layer maps key codes onto these.
enum class Key : uint16_t {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    Insert,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    LeftControl,
    RightControl,
    LeftShift,
    RightShift,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Period,
    Comma,
    Slash,
    KeypadEnter,
    Count
};

/// Text editing input for the focused text field, in arrival order. Key repeats
/// of the editing keys produce further entries.
struct TextEdit {
    enum class Kind : uint8_t { Text, Backspace, Delete, Left, Right, Home, End, Submit };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, for Kind::Text
};

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    Vec2 position{0};  // screen pixels, bottom-left origin
    int pointerId = 0;
};

struct Touch {
    int id = 0;
    Vec2 position{0};
};

class InputSystem : public WorldSystem {
public:
    /// Listens for the window loop's pause: a window that loses focus mid-press
    /// never sees the release, so the pointer and the keys are let go then.
    InputSystem();
    ~InputSystem() override;
    /// Queues an up for the pointer and every held key.
    void ReleaseAll();

    /// First in the frame: before the UI event system (which has a higher order).
    static constexpr int kOrder = -1000;
    int Order() const override { return kOrder; }
    void PreFrame() override;

    // Queued by the Inject* calls; applied at the next PreFrame.
    void Queue(const PointerEvent& e) { queuedPointer_.push_back(e); }
    /// Applies `e` now, in the middle of a frame (a replay feeds its events on
    /// the fixed step they were recorded on); it joins this frame's events. False
    /// when the one-pointer rule drops it.
    bool ApplyNow(const PointerEvent& e);
    void QueueKey(Key key, bool down, bool repeat);
    void QueueText(std::string_view utf8);
    void QueueTextEdit(TextEdit edit);
    void QueueWheel(Vec2 wheelDelta) { queuedWheel_ += wheelDelta; }

    // State of the current frame.
    Vec2 position{0};
    Vec2 delta{0};
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool anyPointerSeen = false;
    int activeId = -1;  // pointer id that is down, -1 when none
    Vec2 wheel{0};
    std::vector<PointerEvent> frameEvents;
    std::vector<TextEdit> frameText;
    std::vector<Touch> touches;                       // the pointer first, then extra fingers
    uint8_t keys[static_cast<int>(Key::Count)] = {};  // bit 0 held, bit 1 down, bit 2 up

private:
    struct QueuedKey {
        Key key;
        bool down;
        bool repeat;
    };
    void ApplyPointer(const PointerEvent& e);
    std::vector<PointerEvent> queuedPointer_;
    std::vector<QueuedKey> queuedKeys_;
    std::vector<TextEdit> queuedText_;
    Vec2 queuedWheel_{0};
    Vec2 lastFramePosition_{0};
    ListenerId pauseHandler_ = 0;
};

struct Input {
    // ---- pointer ----
    /// Screen pixels, bottom-left origin; the last known place (also while up).
    static Vec2 PointerPosition();
    /// Movement since the previous frame, pixels.
    static Vec2 PointerDelta();
    /// Down now (the mouse's left button or the finger).
    static bool PointerHeld();
    static bool PointerDownThisFrame();
    static bool PointerUpThisFrame();
    /// The pointer events of this frame, in order, after the one-pointer rule.
    static const std::vector<PointerEvent>& FramePointerEvents();
    /// Fingers down (the pointer included); at most 1 unless multi-touch is on.
    static int TouchCount();
    static Touch GetTouch(int index);
    /// Mouse wheel movement this frame (positive y scrolls up).
    static Vec2 WheelDelta();
    /// The pointer axes "Mouse X" and "Mouse Y": pointer movement of the last
    /// frame in pixels times `axisSensitivity`; 0 for other names.
    static float GetAxis(std::string_view name);
    static inline float axisSensitivity = 0.1f;

    // ---- keyboard ----
    static bool KeyHeld(Key key);
    static bool KeyDown(Key key);  // went down this frame (repeats do not count)
    static bool KeyUp(Key key);

    // ---- text ----
    /// Typed text and editing keys of this frame for the focused text field.
    static const std::vector<TextEdit>& FrameTextEdits();
    /// Turns the platform's text input (IME, on-screen keyboard) on or off. The
    /// focused text field turns it on; only the focused field reads text edits.
    static void StartTextInput();
    static void StopTextInput();
    static bool IsTextInputActive();

    // ---- injection (tests, the input script, the SDL layer) ----
    /// x, y in window coordinates (origin top-left); pointerId 0 is the mouse or
    /// the first finger.
    static void InjectPointer(PointerAction action, float x, float y, int pointerId = 0);
    /// While held, pointer events from the device (HandleSdlInputEvent) are dropped
    /// and only injected ones (scripts, replays) move the pointer: a replay plays what
    /// was recorded, not a finger resting on the screen. A pointer held down when the
    /// hold starts gets its release, so nothing stays pressed.
    static void HoldDevicePointer(bool held);
    static bool DevicePointerHeld();
    /// The same with a position already in screen pixels, bottom-left origin.
    static void InjectPointerScreen(PointerAction action, Vec2 screenPos, int pointerId = 0);
    static void InjectKey(Key key, bool down, bool repeat = false);
    /// UTF-8 text as typed (a chunk may hold several code points).
    static void InjectText(std::string_view utf8);
    static void InjectTextEdit(TextEdit::Kind kind);
    static void InjectWheel(Vec2 delta);

    /// Window coordinates (top-left origin) to screen pixels (bottom-left origin).
    static Vec2 WindowToScreen(float x, float y);

    /// The current World's input state; null with no World.
    static InputSystem* System();
};

/// Removes the last UTF-8 code point of `text` (a whole multi-byte sequence);
/// false when `text` is empty.
bool Utf8PopBack(std::string& text);
/// Byte offset of the code point boundary before / after `offset`.
size_t Utf8Prev(const std::string& text, size_t offset);
size_t Utf8Next(const std::string& text, size_t offset);
/// Decodes one code point at `offset` and advances it; U+FFFD for broken bytes.
uint32_t Utf8Decode(std::string_view text, size_t& offset);
void Utf8Append(std::string& out, uint32_t codePoint);

}  // namespace eng
