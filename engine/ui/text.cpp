/*
 * Turns a label's string into positioned glyphs and then into textured quads. Parse strips the
 * tags and yields styled characters, DoLayout breaks these into lines, truncates and aligns them,
 * and Layout keeps the latest result under a key built from its inputs. Populate and OffsetAt both
 * read through Layout and so share that one cached result, while the preferred-size queries lay
 * out into a local result and leave the cache alone. DoLayout measures in pixels and divides by
 * the pixels per unit at the end, so its results are in canvas units.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/json/json.h"

namespace eng {

ENG_REGISTER_COMPONENT(Text)

namespace {

// One character that survives tag parsing, with the style in force at that point. The byte offset
// counts tag bytes too: in "<b>x" the x has offset 3.
struct RichChar {
    uint32_t cp;
    uint32_t byteOffset;
    int size;  // canvas units
    bool hasColor;
    Color color;
};

// Names match exactly and in lower case only; an unknown name returns false and leaves `out`
// untouched.
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"navy", {0, 0, 0.5f, 1}},
        {"olive", {0.5f, 0.5f, 0, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"teal", {0, 0.5f, 0.5f, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    };
    for (const Named& n : kNames) {
        if (name == n.name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

// Accepts a name, #rrggbb or #rrggbbaa, optionally quoted. For "#ff8000" the pairs at 1, 3 and 5
// give 255, 128 and 0, so the colour is (1, 0.502, 0) with alpha 1.
bool ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.remove_suffix(1);
    if (v.empty()) return false;
    if (v[0] != '#') return NamedColor(v, out);
    if (v.size() != 7 && v.size() != 9) return false;
    // strtol stops quietly at a bad character and would read "g0" as 0, so the digits are checked
    // first.
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    auto byte = [&](size_t i) {
        return static_cast<float>(std::strtol(std::string(v.substr(i, 2)).c_str(), nullptr, 16)) / 255.0f;
    };
    out = Color(byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : 1.0f);
    return true;
}

// None means the '<' is ordinary text; Dropped means a known tag that is removed without any
// effect on style.
enum class TagKind { None, ColorOpen, ColorClose, SizeOpen, SizeClose, Dropped };

/// Recognises a tag at `text[i]` ('<'); its length in `length`.
TagKind ReadTag(std::string_view text, size_t i, size_t& length, Color& color, int& size) {
    size_t close = text.find('>', i);
    if (close == std::string_view::npos) return TagKind::None;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    // Counts both brackets, so Parse can step over the tag: "<size=20>" at 0 has its '>' at 8 and
    // a length of 9.
    length = close - i + 1;
    if (tag == "/color") return TagKind::ColorClose;
    if (tag == "/size") return TagKind::SizeClose;
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") return TagKind::Dropped;
    if (tag.starts_with("color=")) return ParseColor(tag.substr(6), color) ? TagKind::ColorOpen : TagKind::None;
    if (tag.starts_with("size=")) {
        std::string digits(tag.substr(5));
        char* end = nullptr;
        long v = std::strtol(digits.c_str(), &end, 10);
        // The end test rejects trailing characters such as "20px"; the range test rejects an empty
        // value, which strtol reads as 0.
        if (end && *end == 0 && v > 0 && v < 1000) {
            size = static_cast<int>(v);
            return TagKind::SizeOpen;
        }
    }
    return TagKind::None;
}

// Walks the text once and keeps separate stacks for colour and size, so the innermost open span
// wins and closing it brings back the outer one. With `rich` off, tags come out as plain
// characters. `baseSize` applies only outside size spans.
void Parse(const std::string& text, bool rich, int baseSize, std::vector<RichChar>& out) {
    out.clear();
    std::vector<Color> colors;
    std::vector<int> sizes;
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            size_t length = 0;
            Color c;
            int size = 0;
            TagKind kind = ReadTag(text, i, length, c, size);
            if (kind != TagKind::None) {
                // A closing tag with no open span changes nothing but is still removed from the
                // output. A span left open runs to the end of the text.
                if (kind == TagKind::ColorOpen) colors.push_back(c);
                else if (kind == TagKind::ColorClose && !colors.empty()) colors.pop_back();
                else if (kind == TagKind::SizeOpen) sizes.push_back(size);
                else if (kind == TagKind::SizeClose && !sizes.empty()) sizes.pop_back();
                i += length;
                continue;
            }
        }
        // Taken before decoding, because Utf8Decode moves `i` on to the next character.
        auto offset = static_cast<uint32_t>(i);
        uint32_t cp = Utf8Decode(text, i);
        RichChar rc{cp, offset, sizes.empty() ? baseSize : sizes.back(), !colors.empty(),
                    colors.empty() ? Color() : colors.back()};
        out.push_back(rc);
    }
}

// Characters that DoLayout may break a line before or after without a space.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

}  // namespace

// Runs the same parser as the layout, so exactly the tags a label would hide are removed. The size
// of 1 is a filler, as only the code points are used.
std::string StripRichText(const std::string& text) {
    std::vector<RichChar> chars;
    Parse(text, true, 1, chars);
    std::string out;
    for (const RichChar& c : chars) Utf8Append(out, c.cp);
    return out;
}

Text::Text() = default;

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("font", font);
    r.Field("fontSize", fontSize);
    r.Field("fontStyle", fontStyle);
    r.Field("alignment", alignment);
    r.Field("horizontalOverflow", horizontalOverflow);
    r.Field("verticalOverflow", verticalOverflow);
    r.Field("lineSpacing", lineSpacing);
    r.Field("richText", richText);
    r.Field("resizeTextForBestFit", resizeTextForBestFit);
    r.Field("bestFitMinSize", bestFitMinSize);
    r.Field("bestFitMaxSize", bestFitMaxSize);
}

// Gathers the inputs that decide whether Layout may reuse its result. A new field that DoLayout
// reads has to be added here, or changing it would keep showing the old layout. The label colour
// and the caret are left out because Populate applies them on each call.
Text::CacheKey Text::MakeKey(float ppu) const {
    CacheKey k;
    k.text = text;
    k.font = font;
    k.fontSize = fontSize;
    k.style = static_cast<int>(fontStyle);
    k.alignment = static_cast<int>(alignment);
    k.hWrap = static_cast<int>(horizontalOverflow);
    k.vWrap = static_cast<int>(verticalOverflow);
    k.bestFit = resizeTextForBestFit;
    k.minSize = bestFitMinSize;
    k.maxSize = bestFitMaxSize;
    k.lineSpacing = lineSpacing;
    k.ppu = ppu;
    RectTransform* rt = Rect();
    Vec2 size = rt ? rt->Size() : Vec2(0);
    k.width = size.x;
    k.height = size.y;
    k.richText = richText;
    // A new font generation forces a fresh layout even when the label itself has not changed;
    // cached glyphs hold FontSet pointers.
    k.fontGeneration = FontLibrary::Get().Generation();
    return k;
}

// Lays out at one base size, in three steps: break into lines with pens starting at 0, drop lines
// that exceed the height, then place each kept line in the rect. `size` stands in for fontSize so
// that best fit can try several values; spans with their own size tag do not follow it.
void Text::DoLayout(TextLayoutResult& out, float ppu, bool wrap, float width, float height, int size) {
    out.glyphs.clear();
    out.lines.clear();
    out.size = Vec2(0);
    std::vector<RichChar> chars;
    Parse(text, richText, size, chars);
    auto setFor = [&](int units) {
        // Fonts are picked by whole pixel size: 14 units at 1.5 pixels per unit ask for 21.
        return FontLibrary::Get().Set(font, static_cast<int>(std::lround(static_cast<float>(units) * ppu)), fontStyle);
    };
    FontSet* base = setFor(size);
    const FontMetrics& m = base->Metrics();
    // Without usable metrics the result keeps no lines and no glyphs, a case that OffsetAt and
    // Populate handle.
    if (!m.valid) return;
    float widthPx = width * ppu;
    float heightPx = height * ppu;
    // Line distance comes from the base font alone, so a larger size span does not push lines
    // apart.
    float step = m.lineSkip * lineSpacing;

    // Break the characters into lines of glyphs with pen x in pixels.
    struct Pending {
        TextGlyph g;
        bool space;
        bool breakAfter;  // a line may end after it
    };
    std::vector<std::vector<Pending>> lines(1);
    float penX = 0;
    uint32_t prev = 0;
    FontSet* prevSet = nullptr;
    for (const RichChar& rc : chars) {
        if (rc.cp == '\n') {
            lines.emplace_back();
            penX = 0;
            prevSet = nullptr;
            continue;
        }
        if (rc.cp == '\r') continue;
        FontSet* set = rc.size == size ? base : setFor(rc.size);
        const GlyphInfo& gi = set->Glyph(rc.cp, false);
        // Kerning pairs exist only within one font set. prevSet is null at the start and after
        // '\n', so the first glyph of such a line gets none.
        float kern = (prevSet == set) ? set->Kerning(prev, rc.cp) : 0;
        Pending p;
        p.g.codePoint = rc.cp;
        p.g.font = set;
        p.g.byteOffset = rc.byteOffset;
        p.g.advance = gi.advance;
        // Negative alpha marks a glyph without a colour tag; Populate tests for it.
        p.g.color = rc.hasColor ? rc.color : Color(-1, -1, -1, -1);
        p.space = rc.cp == ' ' || rc.cp == '\t';
        p.breakAfter = p.space || IsCjk(rc.cp);
        auto& line = lines.back();
        // Spaces never trigger a wrap and may hang past the edge, and an empty line takes its
        // first glyph whatever the width, so each line makes progress.
        if (wrap && !line.empty() && !p.space && penX + kern + gi.advance > widthPx) {
            // Move the last unbreakable run to a new line; a run that fills the
            // whole line is split at this character instead.
            size_t cut = line.size();
            bool cjk = IsCjk(rc.cp);
            // Steps back to just after the last break point. With 10-pixel glyphs and a width of
            // 45, the d of "ab cd" would end at 50, so the cut falls before c and the new line
            // starts with "cd".
            if (!cjk) {
                while (cut > 0 && !line[cut - 1].breakAfter) --cut;
            }
            if (cut == 0) cut = line.size();
            std::vector<Pending> carried(line.begin() + static_cast<long>(cut), line.end());
            line.erase(line.begin() + static_cast<long>(cut), line.end());
            lines.emplace_back();
            penX = 0;
            // Carried glyphs get new pens from 0 by adding up their advances, since their old pens
            // belong to the line above.
            for (Pending& c : carried) {
                c.g.pen.x = penX;
                penX += c.g.advance;
                lines.back().push_back(c);
            }
            kern = 0;
        }
        p.g.pen.x = penX + kern;
        penX = p.g.pen.x + gi.advance;
        lines.back().push_back(p);
        prev = rc.cp;
        prevSet = set;
    }

    // Truncate lines that do not fit the height (the first one always stays).
    size_t n = lines.size();
    // Steps between baselines plus one ascent-to-descent extent; the descent is subtracted, so a
    // negative value adds height. Three lines with step 20, ascent 15 and descent -5 take 2 * 20 +
    // 20 = 60 pixels.
    auto blockHeight = [&](size_t count) { return static_cast<float>(count - 1) * step + (m.ascent - m.descent); };
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        while (n > 1 && blockHeight(n) > heightPx + 0.5f) --n;
    }
    RectTransform* rt = Rect();
    UiRect rect = rt ? rt->Rect() : UiRect{};
    float rx = rect.x * ppu, ry = rect.y * ppu, rw = rect.width * ppu, rh = rect.height * ppu;
    // Relies on the numbering of TextAnchor: MiddleRight is 5, giving column 2 (right) and row 1
    // (middle).
    int col = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    float bh = blockHeight(n);
    float top = ry + rh;
    // Local y points up, so the first baseline lies one ascent below the top of the block, and
    // later lines subtract from it.
    float firstBaseline = row == 0 ? top - m.ascent : row == 1 ? top - (rh - bh) * 0.5f - m.ascent : ry + bh - m.ascent;
    float maxWidth = 0;
    for (size_t li = 0; li < n; ++li) {
        auto& line = lines[li];
        // Trailing spaces do not count for alignment.
        size_t visible = line.size();
        while (visible > 0 && line[visible - 1].space) --visible;
        float lineWidth = visible ? line[visible - 1].g.pen.x + line[visible - 1].g.advance : 0;
        // A wrapped line starts at its first character, not at a leading space.
        float shift = 0;
        size_t first = 0;
        if (li > 0) {
            while (first < visible && line[first].space) ++first;
            if (first < line.size()) shift = line[first].g.pen.x;
        }
        lineWidth -= shift;
        maxWidth = std::max(maxWidth, lineWidth);
        float x0 = col == 0 ? rx : col == 1 ? rx + (rw - lineWidth) * 0.5f : rx + rw - lineWidth;
        float baseline = firstBaseline - static_cast<float>(li) * step;
        TextLayoutResult::Line L;
        L.baseline = baseline / ppu;
        L.left = x0 / ppu;
        L.right = (x0 + lineWidth) / ppu;
        L.firstGlyph = out.glyphs.size();
        for (size_t gi = first; gi < line.size(); ++gi) {
            // A copy is moved to its place in the rect and converted from pixels to units, the pen
            // and the advance alike.
            TextGlyph g = line[gi].g;
            g.pen = Vec2((x0 + g.pen.x - shift) / ppu, baseline / ppu);
            g.advance /= ppu;
            out.glyphs.push_back(g);
        }
        L.glyphCount = out.glyphs.size() - L.firstGlyph;
        out.lines.push_back(L);
    }
    out.size = Vec2(maxWidth / ppu, bh / ppu);
    out.lineHeight = step / ppu;
}

const TextLayoutResult& Text::Layout(float ppu) {
    // Written as a negation so that NaN is caught as well as zero and negative values; DoLayout
    // divides by this.
    if (!(ppu > 0) || !std::isfinite(ppu)) ppu = 1;
    CacheKey key = MakeKey(ppu);
    if (cacheValid_ && key == cacheKey_) return cache_;
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    if (resizeTextForBestFit) {
        // The upper bound is raised to at least 1 first, because std::clamp needs ordered bounds.
        // A minimum of 50 with a maximum of 40 becomes 40, and one size is tried.
        int hi = std::max(bestFitMaxSize, 1), lo = std::clamp(bestFitMinSize, 1, hi);
        // Goes from large to small and writes each attempt into cache_. If none fits, the layout
        // at the smallest size is the one that stays.
        for (int size = hi; size >= lo; --size) {
            DoLayout(cache_, ppu, wrap, key.width, key.height, size);
            size_t wanted = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            // Allows half a pixel, converted to units, so that rounding does not reject a size.
            bool fits = cache_.size.y <= key.height + 0.5f / ppu && cache_.size.x <= key.width + 0.5f / ppu;
            // Truncation may have dropped lines; that is not a fit either.
            if (fits && (wrap || cache_.lines.size() >= wanted)) break;
        }
    } else {
        DoLayout(cache_, ppu, wrap, key.width, key.height, std::max(fontSize, 1));
    }
    cacheKey_ = std::move(key);
    cacheValid_ = true;
    return cache_;
}

// Measures the widest line at fontSize and a scale of 1, ignoring best fit. DoLayout reads
// verticalOverflow from the member, so it is switched to Overflow for the call and put back;
// otherwise the height of 0 would cut all lines but the first.
float Text::PreferredWidth() {
    TextLayoutResult r;
    auto saved = verticalOverflow;
    verticalOverflow = VerticalWrapMode::Overflow;
    DoLayout(r, 1, false, 0, 0, std::max(fontSize, 1));
    verticalOverflow = saved;
    return r.size.x;
}

// Wraps at the current rect width when wrapping is on, so the width has to be settled before
// asking for the height.
float Text::PreferredHeight() {
    TextLayoutResult r;
    RectTransform* rt = Rect();
    auto saved = verticalOverflow;
    verticalOverflow = VerticalWrapMode::Overflow;
    DoLayout(r, 1, horizontalOverflow == HorizontalWrapMode::Wrap, rt ? rt->Size().x : 0, 0, std::max(fontSize, 1));
    verticalOverflow = saved;
    return r.size.y;
}

// Picks the line first, then the gap between glyphs. It lays out at a scale of 1, which replaces a
// cached layout made at another scale.
int Text::OffsetAt(Vec2 local) {
    const TextLayoutResult& r = Layout(1);
    if (r.lines.empty()) return 0;
    size_t best = 0;
    float bestDist = 1e30f;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        // Compares against a point a little above the baseline, nearer the middle of the letters
        // than the baseline itself.
        float d = std::abs(local.y - (r.lines[i].baseline + r.lineHeight * 0.3f));
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    const auto& line = r.lines[best];
    for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
        const TextGlyph& g = r.glyphs[i];
        // The middle of a glyph decides the side: with pen 10 and advance 8, x = 13 gives the
        // offset before it and x = 15 moves on to the next.
        if (local.x < g.pen.x + g.advance * 0.5f) return static_cast<int>(g.byteOffset);
    }
    size_t next = line.firstGlyph + line.glyphCount;
    return next < r.glyphs.size() ? static_cast<int>(r.glyphs[next].byteOffset) : static_cast<int>(text.size());
}

// Emits one quad per visible glyph, then the caret on top. The mesh is in local units; colours are
// worked out here, so recolouring a label needs no new layout.
void Text::Populate(UiMesh& mesh, float ppu) {
    const TextLayoutResult& r = Layout(ppu);
    Color base = DrawColor();
    // A tag colour replaces the label's colour; tints and alpha still apply.
    Color tint = base;
    // Dividing the label's own colour out of the draw colour leaves the tint: 0.25 drawn from 0.5
    // gives 0.5. A zero channel cannot be divided out and counts as untinted.
    if (color.r > 0) tint.r /= color.r;
    else tint.r = 1;
    if (color.g > 0) tint.g /= color.g;
    else tint.g = 1;
    if (color.b > 0) tint.b /= color.b;
    else tint.b = 1;
    FontLibrary& lib = FontLibrary::Get();
    for (const TextGlyph& tg : r.glyphs) {
        if (!tg.font) continue;
        const GlyphInfo& gi = tg.font->Glyph(tg.codePoint, true);
        if (gi.page < 0) continue;
        Color c = base;
        if (tg.color.a >= 0)
            c = Color(tg.color.r * tint.r, tg.color.g * tint.g, tg.color.b * tint.b, tg.color.a * base.a);
        // Glyph offsets and sizes are in pixels, while the pen is already in units.
        Vec2 min = tg.pen + gi.offset / ppu;
        Vec2 max = min + gi.size / ppu;
        mesh.AddRect(lib.Page(gi.page), min, max, gi.uvMin, gi.uvMax, c);
    }
    if (caretOffset_ >= 0) {
        Vec2 pen(0);
        float height = r.lineHeight;
        bool found = false;
        for (const TextGlyph& g : r.glyphs) {
            // The first glyph at or after the offset is used, so an offset inside a tag lands on
            // the next laid-out character.
            if (static_cast<int>(g.byteOffset) >= caretOffset_) {
                pen = g.pen;
                found = true;
                break;
            }
        }
        if (!found) {
            if (!r.glyphs.empty()) {
                pen = r.glyphs.back().pen + Vec2(r.glyphs.back().advance, 0);
            } else if (!r.lines.empty()) {
                // Empty text still has one line, already aligned, so the caret appears where
                // typing would begin.
                pen = Vec2(r.lines[0].left, r.lines[0].baseline);
            } else if (RectTransform* rt = Rect()) {
                UiRect rect = rt->Rect();
                pen = Vec2(rect.x, rect.Center().y - static_cast<float>(fontSize) * 0.3f);
                height = static_cast<float>(fontSize);
            }
        }
        // The caret width is in pixels and stays the same on screen at any scale.
        float w = caretWidth_ / ppu;
        float descent = height * 0.22f;
        Color cc = caretColor_;
        // Leaves out the label's own alpha but keeps the fading applied on top of it; the lower
        // bound avoids dividing by zero.
        cc.a *= base.a / std::max(color.a, 1e-6f);
        mesh.AddRect(nullptr, Vec2(pen.x - w * 0.5f, pen.y - descent), Vec2(pen.x + w * 0.5f, pen.y - descent + height),
                     Vec2(0), Vec2(1), cc);
    }
}

}  // namespace eng
