#pragma once
// Text: a label. Font (a file path, a file name in the font folders, or empty
// for the default font), size in canvas units, colour, alignment in its rect,
// wrapping, line spacing and rich-text tags.
//
// Rich text (when `richText` is on): <color=#rrggbb>, <color=#rrggbbaa> and
// <color=name> (red, green, blue, yellow, white, black, grey, orange, ...)
// colour their span; <size=N> sets the size of a span; <b> and <i> are
// accepted and dropped. Anything else stays as literal text.
//
// Glyphs are rasterised at the size the label covers on the screen, so text
// stays sharp on any canvas scale; measurements (PreferredWidth...) are in
// canvas units at a scale of 1.

#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

/// A laid-out glyph (local units, pen on the baseline).
struct TextGlyph {
    uint32_t codePoint = 0;
    Vec2 pen{0};
    Color color;
    FontSet* font = nullptr;
    uint32_t byteOffset = 0;  // in the source text, for carets
    float advance = 0;
};

struct TextLayoutResult {
    std::vector<TextGlyph> glyphs;
    struct Line {
        float baseline = 0;  // local y
        float left = 0, right = 0;
        size_t firstGlyph = 0, glyphCount = 0;
    };
    std::vector<Line> lines;
    Vec2 size{0};  // extent of the text block (units)
    float lineHeight = 0;
};

/// Removes rich-text tags (the ones Text understands) from `text`.
std::string StripRichText(const std::string& text);

class Text : public Graphic {
    ENG_TYPE(Text)
public:
    Text();
    void Reflect(Reflector& r) override;

    std::string text;
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool richText = true;
    /// Shrinks the size (down to bestFitMinSize) until the text fits the rect.
    bool resizeTextForBestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    /// Size of the text without wrapping, canvas units.
    float PreferredWidth();
    float PreferredHeight();
    /// Lays the text out in its rect at `pixelsPerUnit`; cached until an input changes.
    const TextLayoutResult& Layout(float pixelsPerUnit = 1);

    /// A text field's caret: shown before byte `offset` of the text (-1: none).
    void SetCaret(int offset, const Color& caretColor, float width = 2) {
        caretOffset_ = offset;
        caretColor_ = caretColor;
        caretWidth_ = width;
    }
    /// The byte offset of the text nearest to a point in local space.
    int OffsetAt(Vec2 local);

    void Populate(UiMesh& mesh, float pixelsPerUnit) override;

private:
    void DoLayout(TextLayoutResult& out, float ppu, bool wrap, float width, float height, int size);
    struct CacheKey {
        std::string text, font;
        int fontSize = 0, style = 0, alignment = 0, hWrap = 0, vWrap = 0, bestFit = 0, minSize = 0, maxSize = 0;
        float lineSpacing = 0, ppu = 0, width = 0, height = 0;
        bool richText = false;
        uint32_t fontGeneration = 0;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey MakeKey(float ppu) const;
    CacheKey cacheKey_;
    bool cacheValid_ = false;
    TextLayoutResult cache_;
    int caretOffset_ = -1;
    Color caretColor_{0.2f, 0.2f, 0.2f, 1};
    float caretWidth_ = 2;
};

}  // namespace eng
