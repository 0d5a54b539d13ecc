/*
 * Holds a UTF-8 string with a caret kept as a byte offset, and edits it from code or from the
 * frame's input. Text set from code is rebuilt in Apply and typed characters go through Insert;
 * both ask Validate about each code point. While focused, Update feeds the queued edits to
 * ProcessEdits and then redraws through UpdateLabel, which turns text, caret and focus into what
 * the label shows. Focus starts in ActivateInputField and ends in DeactivateInputField, which keep
 * the platform's text input in step with it.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace eng {

ENG_REGISTER_COMPONENT(InputField)

namespace {
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

void InputField::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("text", text_);
    r.Field("textComponent", textComponent);
    r.Field("placeholder", placeholder);
    r.Field("contentType", contentType);
    r.Field("lineType", lineType);
    r.Field("characterLimit", characterLimit);
    r.Field("readOnly", readOnly);
    r.Field("caretColor", caretColor);
    r.Field("caretBlinkRate", caretBlinkRate);
    r.Field("caretWidth", caretWidth);
}

void InputField::Awake() {
    Selectable::Awake();
    // Tags typed by the user must appear as characters, not act as styling.
    if (Text* t = textComponent.Get()) t->richText = false;
    // Reflect can fill text_ without going through Apply, so the caret is moved to the end here.
    caret_ = text_.size();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends the edit before the base class is disabled, so text input stops and onEndEdit still
    // runs.
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

size_t InputField::CodePoints(const std::string& s) const {
    size_t n = 0, i = 0;
    while (i < s.size()) {
        Utf8Decode(s, i);
        ++n;
    }
    return n;
}

// Judges one character against the text around it and changes nothing itself. Line breaks and tabs
// are settled first by line type, so they can be refused even where the content type takes
// anything.
uint32_t InputField::Validate(const std::string& text, size_t pos, uint32_t ch) const {
    if (ch == 0) return 0;
    if ((ch == '\n' || ch == '\r') && lineType != LineType::MultiLineNewline) return 0;
    if (ch == '\t' && lineType == LineType::SingleLine) return 0;
    switch (contentType) {
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber:
        case ContentType::Pin: {
            // Nothing goes in front of a minus sign.
            bool beforeDash = pos == 0 && !text.empty() && text[0] == '-';
            // With "-5" and the caret at 0, even a digit is refused, since "3-5" is no number.
            if (beforeDash) return 0;
            if (IsDigit(ch)) return ch;
            if (ch == '-' && pos == 0 && contentType != ContentType::Pin) return ch;
            if (ch == '.' && contentType == ContentType::DecimalNumber && text.find('.') == std::string::npos)
                return ch;
            return 0;
        }
        case ContentType::Alphanumeric: return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
        case ContentType::Name:
            if (IsAsciiLetter(ch) || ch >= 0x80) return ch;
            if (ch == ' ' || ch == '\'') {
                // Not at the start and not twice in a row.
                if (pos == 0) return 0;
                char prev = text[pos - 1];
                return (prev == ' ' || prev == '\'') ? 0 : ch;
            }
            return 0;
        case ContentType::EmailAddress: {
            if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
            if (ch == '@') return text.find('@') == std::string::npos ? ch : 0;
            static const std::string kSymbols = "!#$%&'*+-/=?^_`{|}~";
            // The range test must come before the cast: code point 0x121 would narrow to 0x21,
            // which is '!', and pass as a symbol.
            if (ch < 0x80 && kSymbols.find(static_cast<char>(ch)) != std::string::npos) return ch;
            if (ch == '.') {
                if (pos == 0) return 0;
                char prev = text[pos - 1];
                return (prev == '.' || prev == '@') ? 0 : ch;
            }
            return 0;
        }
        default: return ch;
    }
}

// Rebuilds the value one code point at a time, each judged as if typed at the end of what was
// accepted so far. Rejected characters are skipped and don't count towards the limit: for an
// integer field limited to 3, "1a234" becomes "123". A decimal field turns "1.2.3" into "1.23".
void InputField::Apply(const std::string& value, bool notify) {
    std::string result;
    size_t i = 0, count = 0;
    while (i < value.size()) {
        uint32_t cp = Utf8Decode(value, i);
        if (characterLimit > 0 && static_cast<int>(count) >= characterLimit) break;
        uint32_t ok = Validate(result, result.size(), cp);
        if (!ok) continue;
        Utf8Append(result, ok);
        ++count;
    }
    if (caret_ > result.size()) caret_ = result.size();
    // An unchanged result sends no notification, but the label is still refreshed.
    if (result == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(result);
    // A focused field keeps its caret, already clamped to the new length; an unfocused one moves
    // it to the end.
    if (!focused_) caret_ = text_.size();
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& value) { Apply(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Apply(value, false); }

void InputField::SetCaretPosition(size_t offset) {
    caret_ = std::min(offset, text_.size());
    // Keep it on a code point boundary.
    while (caret_ > 0 && caret_ < text_.size() && (static_cast<unsigned char>(text_[caret_]) & 0xC0) == 0x80) --caret_;
    // Restarting the blink makes the caret visible right after a move.
    blinkStart_ = World::Current() ? Time::UnscaledTime() : 0;
}

// Puts one character in at the caret and moves past its bytes. On false, text and caret are
// untouched; notifying listeners and refreshing the label are left to the caller.
bool InputField::Insert(uint32_t ch) {
    if (characterLimit > 0 && static_cast<int>(CodePoints(text_)) >= characterLimit) return false;
    uint32_t ok = Validate(text_, caret_, ch);
    if (!ok) return false;
    std::string bytes;
    Utf8Append(bytes, ok);
    text_.insert(caret_, bytes);
    caret_ += bytes.size();
    return true;
}

void InputField::ActivateInputField() {
    if (focused_ || readOnly || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    caret_ = text_.size();
    blinkStart_ = World::Current() ? Time::UnscaledTime() : 0;
    Input::StartTextInput();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before anything else, so a nested call returns at once and onEndEdit runs once per
    // focus.
    focused_ = false;
    Input::StopTextInput();
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect(PointerEventData* e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData* e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!focused_) return;
    // Put the caret where the field was pressed.
    Text* label = textComponent.Get();
    RectTransform* rt = label ? label->Rect() : nullptr;
    Vec2 local;
    if (!rt || !ScreenPointToLocalPointInRectangle(rt, e.position, local)) return;
    int shown = label->OffsetAt(local);
    if (Masked()) {
        // One '*' per code point: the shown offset counts code points.
        size_t i = 0;
        // Turns a count of stars into a byte offset: in "aéb", 2 stars step i from 0 to 1 to 3,
        // because é takes two bytes.
        for (int k = 0; k < shown && i < text_.size(); ++k) i = Utf8Next(text_, i);
        SetCaretPosition(i);
    } else {
        // A negative offset cast to size_t would become huge and be clamped to the end of the text
        // instead of the start.
        SetCaretPosition(static_cast<size_t>(std::max(shown, 0)));
    }
}

void InputField::ProcessEdits() {
    bool changed = false;
    bool submit = false;
    for (const TextEdit& edit : Input::FrameTextEdits()) {
        // A listener called for an earlier edit may have ended the focus; the rest of the frame's
        // edits are then dropped.
        if (!focused_) break;
        bool step = false;
        switch (edit.kind) {
            case TextEdit::Kind::Text: {
                size_t i = 0;
                while (i < edit.text.size()) {
                    uint32_t cp = Utf8Decode(edit.text, i);
                    if (Insert(cp)) {
                        step = true;
                        // Every accepted character is a change of its own.
                        onValueChanged.Invoke(text_);
                        if (!focused_) break;
                    }
                }
                if (step) changed = true;
                // Skips the shared notification below, which would report the last character
                // twice.
                continue;
            }
            case TextEdit::Kind::Backspace:
                if (caret_ > 0) {
                    // Removes the whole character before the caret: in "aé" with the caret at 3,
                    // prev is 1 and two bytes go.
                    size_t prev = Utf8Prev(text_, caret_);
                    text_.erase(prev, caret_ - prev);
                    caret_ = prev;
                    step = true;
                }
                break;
            case TextEdit::Kind::Delete:
                if (caret_ < text_.size()) {
                    size_t next = Utf8Next(text_, caret_);
                    text_.erase(caret_, next - caret_);
                    step = true;
                }
                break;
            case TextEdit::Kind::Left: SetCaretPosition(Utf8Prev(text_, caret_)); break;
            case TextEdit::Kind::Right: SetCaretPosition(Utf8Next(text_, caret_)); break;
            case TextEdit::Kind::Home: SetCaretPosition(0); break;
            case TextEdit::Kind::End: SetCaretPosition(text_.size()); break;
            case TextEdit::Kind::Submit:
                if (lineType == LineType::MultiLineNewline) {
                    // The line break still has to pass Validate, so a numeric field ignores it.
                    if (Insert('\n')) {
                        step = true;
                    }
                } else {
                    submit = true;
                }
                break;
        }
        if (step) {
            changed = true;
            onValueChanged.Invoke(text_);
        }
        if (submit) break;
    }
    if (changed) {
        blinkStart_ = Time::UnscaledTime();
        UpdateLabel();
    }
    if (submit && focused_) {
        // Copied first, because onEndEdit listeners may change the text before onSubmit gets it.
        std::string value = text_;
        // Leaving the field ends the edit (onEndEdit) before the submit.
        if (EventSystem::Current().CurrentSelected() == GetSceneObject())
            EventSystem::Current().SetSelectedGameObject(nullptr);
        // Does nothing if deselecting has already ended the focus.
        DeactivateInputField();
        onSubmit.Invoke(value);
    }
}

void InputField::UpdateLabel() {
    Text* label = textComponent.Get();
    std::string shown;
    if (Masked()) shown.assign(CodePoints(text_), '*');
    else shown = text_;
    if (label) {
        if (label->text != shown) label->text = std::move(shown);
        // -1 stands for no caret, used when unfocused and in the dark half of a blink.
        int caret = -1;
        if (focused_) {
            // At 0.85 blinks per second a period lasts about 1.18 s, with the caret shown for the
            // first 0.59 s. A rate of 0 or less gives period 0, which the test below catches
            // before fmod.
            float period = caretBlinkRate > 0 ? 1.0f / caretBlinkRate : 0;
            float t = World::Current() ? Time::UnscaledTime() - blinkStart_ : 0;
            bool on = period <= 0 || std::fmod(t, period) < period * 0.5f;
            if (on) {
                if (Masked()) {
                    size_t k = 0, i = 0;
                    // The reverse of the mapping in OnPointerDown: counts the code points before
                    // the byte caret, as the label holds one star for each.
                    while (i < caret_ && i < text_.size()) {
                        i = Utf8Next(text_, i);
                        ++k;
                    }
                    caret = static_cast<int>(k);
                } else {
                    caret = static_cast<int>(caret_);
                }
            }
        }
        label->SetCaret(caret, caretColor, caretWidth);
    }
    if (Graphic* p = placeholder.Get()) p->SetVisibleAlpha(text_.empty() ? 1.0f : 0.0f);
}

void InputField::Update() {
    Selectable::Update();
    // Focus can't outlast the conditions ActivateInputField asked for, so edits arriving after the
    // field is locked are not applied.
    if (focused_ && (!IsInteractable() || readOnly)) {
        DeactivateInputField();
        return;
    }
    if (focused_) ProcessEdits();
    // Runs even without edits, since the blink depends on the time.
    UpdateLabel();
}

}  // namespace eng
