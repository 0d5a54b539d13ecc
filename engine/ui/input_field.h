#pragma once
// InputField: a one-line (or multi-line) text field. Pressing it focuses it
// (the platform's text input starts, a caret blinks); typed text goes in at
// the caret, checked character by character against the content type;
// Backspace and Delete remove whole code points; Return ends the edit of a
// single-line field; pressing anywhere else ends it too.
//
// Content types: Standard takes anything; IntegerNumber digits and a leading
// minus; DecimalNumber also one decimal point; Alphanumeric letters and digits;
// Pin digits (shown masked); Password anything (masked); Name letters, spaces
// and apostrophes; EmailAddress the characters of an address with one '@'.
// Text set from code passes the same check.
//
// Events: onValueChanged after every change of the text (typed or set from
// code; not for SetTextWithoutNotify), onEndEdit when focus ends, onSubmit
// when Return ends the edit.

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace eng {

enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};
enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public Selectable {
    ENG_TYPE(InputField)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDisable() override;
    void Update() override;

    /// The label showing the text; its rich text is turned off.
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    /// Most code points the text may hold; 0 for no limit.
    int characterLimit = 0;
    bool readOnly = false;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    /// Blinks per second; 0 keeps the caret on.
    float caretBlinkRate = 0.85f;
    float caretWidth = 2;

    ListenerList<const std::string&> onValueChanged;
    ListenerList<const std::string&> onEndEdit;
    ListenerList<const std::string&> onSubmit;

    const std::string& GetText() const { return text_; }
    /// Checks the text against the content type and the limit, then notifies.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    void SetContentType(ContentType type) { contentType = type; }

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Byte offset of the caret in the text.
    size_t CaretPosition() const { return caret_; }
    void SetCaretPosition(size_t offset);

    /// The character `ch` would become when typed before byte `pos` of `text`;
    /// 0 when the content type rejects it.
    uint32_t Validate(const std::string& text, size_t pos, uint32_t ch) const;

    void OnPointerDown(PointerEventData& e) override;
    void OnSelect(PointerEventData* e) override;
    void OnDeselect(PointerEventData* e) override;

private:
    void Apply(const std::string& value, bool notify);
    bool Insert(uint32_t ch);
    void ProcessEdits();
    void UpdateLabel();
    bool Masked() const { return contentType == ContentType::Password || contentType == ContentType::Pin; }
    size_t CodePoints(const std::string& s) const;

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    float blinkStart_ = 0;
};

}  // namespace eng
