/*
 * Collects input as it arrives and turns it into the state a frame reads. The Inject calls and
 * ReleaseAll only append to queues; PreFrame clears the last frame's results, then drains the
 * queues into the public fields, and the static queries read those fields from the current World's
 * InputSystem. ApplyNow is the one way past the queue, and shares the one-pointer rule in
 * ApplyPointer. The UTF-8 helpers at the end stand apart and hold no state.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/input_settings.h"
#include "engine/core/world_slot.h"
#include "engine/platform/event_hooks.h"
#include "engine/platform/screen.h"

namespace eng {

namespace detail {
// sdl_input.cpp: switches SDL's text input when a video subsystem is running.
void PlatformTextInput(bool on);
}  // namespace detail

namespace {
// One flag for the whole process, unlike the input state, which each World keeps for itself.
bool gTextInputActive = false;
// Bits of a keys[] entry. Held lasts across frames, down and up for one frame. A key pressed and
// released between two frames goes 0, 3, 6: down and up are both seen, held is not.
constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4;

// The queries return references, so with no World they need an empty list that outlives the call.
const std::vector<PointerEvent> kNoEvents;
const std::vector<TextEdit> kNoText;
}  // namespace

// ---- InputSystem -------------------------------------------------------------

InputSystem::InputSystem() {
    // The handler captures `this`, so the destructor has to remove it before the object goes.
    pauseHandler_ = PlatformEvents::AddPauseHandler([this](bool paused) {
        if (paused) ReleaseAll();
    });
}

InputSystem::~InputSystem() { PlatformEvents::RemovePauseHandler(pauseHandler_); }

void InputSystem::ReleaseAll() {
    // Counted with what is queued, so a press still waiting is let go too.
    bool down = held;
    // Replays the queue on copies to find which pointer will be down once it is applied. With
    // pointer 0 held and Up 0, Down 1 queued, the result is pointer 1, and the Up must carry that
    // id or ApplyPointer drops it.
    int id = activeId;
    for (const PointerEvent& e : queuedPointer_) {
        if (e.action == PointerAction::Down && (!down)) {
            down = true;
            id = e.pointerId;
        } else if (e.action == PointerAction::Up && down && e.pointerId == id) {
            down = false;
        }
    }
    if (down) Queue({PointerAction::Up, queuedPointer_.empty() ? position : queuedPointer_.back().position, id});
    // Starts at 1 because 0 is Key::Unknown, which QueueKey refuses.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        if (keys[k] & kHeld) QueueKey(static_cast<Key>(k), false, false);
    }
}

void InputSystem::QueueKey(Key key, bool down, bool repeat) {
    // PreFrame indexes keys[] with the queued key unchecked, so out-of-range values must stop
    // here.
    if (key == Key::Unknown || key >= Key::Count) return;
    queuedKeys_.push_back({key, down, repeat});
}

void InputSystem::QueueText(std::string_view utf8) {
    if (utf8.empty()) return;
    TextEdit e;
    e.kind = TextEdit::Kind::Text;
    e.text.assign(utf8);
    queuedText_.push_back(std::move(e));
}

void InputSystem::QueueTextEdit(TextEdit edit) { queuedText_.push_back(std::move(edit)); }

void InputSystem::PreFrame() {
    downThisFrame = false;
    upThisFrame = false;
    frameEvents.clear();
    frameText.clear();
    // Drops the down and up bits of the last frame and keeps held. This has to come before the
    // queued keys set new ones.
    for (auto& k : keys) k &= kHeld;

    for (const PointerEvent& e : queuedPointer_) ApplyPointer(e);
    queuedPointer_.clear();

    for (const QueuedKey& k : queuedKeys_) {
        uint8_t& s = keys[static_cast<int>(k.key)];
        if (k.down) {
            // An auto-repeat, or a second down for a key already held, does not count as a new
            // press.
            if (!k.repeat && !(s & kHeld)) s |= kDown;
            s |= kHeld;
        } else {
            // A release for a key that was not held leaves no up bit.
            if (s & kHeld) s |= kUp;
            s &= static_cast<uint8_t>(~kHeld);
        }
    }
    queuedKeys_.clear();

    frameText.swap(queuedText_);
    queuedText_.clear();
    // The wheel is an amount per frame: all steps queued since the last frame are summed, and the
    // sum is reset so it is reported once.
    wheel = queuedWheel_;
    queuedWheel_ = Vec2(0);

    // Net movement, taken after all queued events: from x 100, moves to 110 and then 105 give 5.
    // Movement applied later in the frame by ApplyNow shows up in the next frame's delta.
    delta = position - lastFramePosition_;
    lastFramePosition_ = position;
}

bool InputSystem::ApplyNow(const PointerEvent& e) {
    // ApplyPointer appends exactly one event when it accepts and none when it drops, so growth of
    // the list is the answer.
    const size_t before = frameEvents.size();
    ApplyPointer(e);
    return frameEvents.size() > before;
}

void InputSystem::ApplyPointer(const PointerEvent& e) {
    const bool multi = InputSettings::multiTouchEnabled.Get();
    // Finds the touch with this id, which for the active pointer is its own entry. The iterator is
    // not used again once a case has changed the list.
    auto extra = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == e.pointerId; });
    // The test for >= 0 keeps an event with id -1 from matching "no pointer down".
    const bool isActive = activeId >= 0 && e.pointerId == activeId;
    switch (e.action) {
        case PointerAction::Down:
            if (activeId >= 0) {
                // A second finger while one is down: never the pointer.
                if (multi && !isActive && extra == touches.end()) touches.push_back({e.pointerId, e.position});
                return;
            }
            activeId = e.pointerId;
            held = true;
            downThisFrame = true;
            // The pointer goes in front of fingers still listed, since Move and Up take
            // touches.front() to be the pointer.
            touches.insert(touches.begin(), Touch{e.pointerId, e.position});
            break;
        case PointerAction::Move:
            if (!isActive) {
                if (extra != touches.end()) {
                    extra->position = e.position;
                    return;
                }
                // Hovering: only a pointer that is not down elsewhere moves the cursor.
                if (activeId >= 0) return;
            } else if (!touches.empty()) {
                touches.front().position = e.position;
            }
            break;
        case PointerAction::Up:
            if (!isActive) {
                // An extra finger leaves the list without an event. When the pointer itself lifts,
                // a finger still down is not promoted: its moves only update its own entry until a
                // new Down arrives.
                if (extra != touches.end()) touches.erase(extra);
                return;
            }
            activeId = -1;
            held = false;
            upThisFrame = true;
            if (!touches.empty()) touches.erase(touches.begin());
            break;
    }
    if (!anyPointerSeen) {
        // The first position ever seen gives no jump in the delta.
        lastFramePosition_ = e.position;
        anyPointerSeen = true;
    }
    // Only accepted events get here; the dropped ones returned above, so the cursor and the event
    // list stay in step.
    position = e.position;
    frameEvents.push_back(e);
}

// ---- Input -------------------------------------------------------------------

InputSystem* Input::System() {
    World* w = World::Current();
    return w ? w->GetOrCreateSystem<InputSystem>() : nullptr;
}

Vec2 Input::PointerPosition() {
    auto* s = System();
    return s ? s->position : Vec2(0);
}
Vec2 Input::PointerDelta() {
    auto* s = System();
    return s ? s->delta : Vec2(0);
}
bool Input::PointerHeld() {
    auto* s = System();
    return s && s->held;
}
bool Input::PointerDownThisFrame() {
    auto* s = System();
    return s && s->downThisFrame;
}
bool Input::PointerUpThisFrame() {
    auto* s = System();
    return s && s->upThisFrame;
}
const std::vector<PointerEvent>& Input::FramePointerEvents() {
    auto* s = System();
    // This is the live list: the next PreFrame clears it and ApplyNow may grow it, so do not keep
    // iterators across either.
    return s ? s->frameEvents : kNoEvents;
}
int Input::TouchCount() {
    auto* s = System();
    return s ? static_cast<int>(s->touches.size()) : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = System();
    // A bad index gives a default Touch with id 0, which is also a valid pointer id, so check
    // TouchCount() first.
    if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) return {};
    return s->touches[static_cast<size_t>(index)];
}
Vec2 Input::WheelDelta() {
    auto* s = System();
    return s ? s->wheel : Vec2(0);
}

float Input::GetAxis(std::string_view name) {
    // With the default sensitivity of 0.1, a move of 30 pixels gives 3.
    if (name == "Mouse X") return PointerDelta().x * axisSensitivity;
    if (name == "Mouse Y") return PointerDelta().y * axisSensitivity;
    return 0;
}

bool Input::KeyHeld(Key key) {
    auto* s = System();
    return s && key < Key::Count && (s->keys[static_cast<int>(key)] & kHeld);
}
bool Input::KeyDown(Key key) {
    auto* s = System();
    // Stays true for the whole frame even if the key was released within it, when KeyHeld is
    // already false.
    return s && key < Key::Count && (s->keys[static_cast<int>(key)] & kDown);
}
bool Input::KeyUp(Key key) {
    auto* s = System();
    return s && key < Key::Count && (s->keys[static_cast<int>(key)] & kUp);
}

const std::vector<TextEdit>& Input::FrameTextEdits() {
    auto* s = System();
    return s ? s->frameText : kNoText;
}

void Input::StartTextInput() {
    // The platform is called only when the state changes, so repeated starts or stops cost
    // nothing.
    if (gTextInputActive) return;
    gTextInputActive = true;
    detail::PlatformTextInput(true);
}
void Input::StopTextInput() {
    if (!gTextInputActive) return;
    gTextInputActive = false;
    detail::PlatformTextInput(false);
}
bool Input::IsTextInputActive() { return gTextInputActive; }

Vec2 Input::WindowToScreen(float x, float y) { return Screen::ToScreenPoint(x, y); }

namespace {
// Per World: a replay in one World holds no other World's finger.
WorldSlot<bool> gDevicePointerHeld;
}  // namespace

void Input::HoldDevicePointer(bool held) {
    bool& heldNow = gDevicePointerHeld.Get();
    // Only the change from not held to held queues an Up. It is applied at the next PreFrame, so
    // PointerHeld() does not change before then.
    if (held && !heldNow && PointerHeld()) {
        InjectPointerScreen(PointerAction::Up, PointerPosition());
    }
    heldNow = held;
}

bool Input::DevicePointerHeld() { return gDevicePointerHeld.Get(); }

void Input::InjectPointer(PointerAction action, float x, float y, int pointerId) {
    // Converted on arrival, so a later change of the Screen size does not move an event already
    // queued.
    InjectPointerScreen(action, WindowToScreen(x, y), pointerId);
}
void Input::InjectPointerScreen(PointerAction action, Vec2 screenPos, int pointerId) {
    if (auto* s = System()) s->Queue({action, screenPos, pointerId});
}
void Input::InjectKey(Key key, bool down, bool repeat) {
    if (auto* s = System()) s->QueueKey(key, down, repeat);
}
void Input::InjectText(std::string_view utf8) {
    if (auto* s = System()) s->QueueText(utf8);
}
void Input::InjectTextEdit(TextEdit::Kind kind) {
    auto* s = System();
    if (!s) return;
    // Text needs a string, which this call cannot carry; it goes through InjectText.
    if (kind == TextEdit::Kind::Text) return;
    TextEdit e;
    e.kind = kind;
    s->QueueTextEdit(std::move(e));
}
void Input::InjectWheel(Vec2 delta) {
    if (auto* s = System()) s->QueueWheel(delta);
}

// ---- UTF-8 -------------------------------------------------------------------

size_t Utf8Prev(const std::string& text, size_t offset) {
    if (offset == 0) return 0;
    // An offset past the end counts as the end. For the bytes 61 C3 A9 and offset 3, the search
    // starts at A9, steps back over it and returns 1, the start of the two-byte character.
    if (offset > text.size()) offset = text.size();
    size_t i = offset - 1;
    // Step back over continuation bytes (10xxxxxx), at most three of them.
    int steps = 0;
    while (i > 0 && steps < 3 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
        ++steps;
    }
    return i;
}

size_t Utf8Next(const std::string& text, size_t offset) {
    if (offset >= text.size()) return text.size();
    size_t o = offset;
    // Decoded only for the advance, which is at least one byte even on broken text, so a loop over
    // the text ends.
    Utf8Decode(text, o);
    return o;
}

bool Utf8PopBack(std::string& text) {
    if (text.empty()) return false;
    text.erase(Utf8Prev(text, text.size()));
    return true;
}

uint32_t Utf8Decode(std::string_view text, size_t& offset) {
    // Returns 0 without advancing at the end. U+0000 in the text also decodes to 0, so loops
    // should test the offset and not the result.
    if (offset >= text.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(offset);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || offset + static_cast<size_t>(length) > text.size()) {
        // Skips a single byte, not the length the lead byte claimed, so decoding can pick up again
        // at the next valid lead.
        ++offset;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC goes
    // 0x2, 0x82, 0x20AC.
    uint32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < length; ++i) {
        unsigned char cc = byte(offset + static_cast<size_t>(i));
        if ((cc & 0xC0) != 0x80) {
            ++offset;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    offset += static_cast<size_t>(length);
    return cp;
}

void Utf8Append(std::string& out, uint32_t cp) {
    // The size of the code point picks one to four bytes, the reverse of Utf8Decode. U+00E9 takes
    // the second branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace eng
