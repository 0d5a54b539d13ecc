#pragma once
// Fonts for UI text: TrueType faces opened through SDL2_ttf and our own glyph
// atlas (SDL_ttf's own cache holds only 256 glyphs keyed by the low bits of the
// glyph index, which thrashes and collides on CJK text).
//
// A face is a font file at one pixel size and style. Glyphs missing from the
// face come from the fallback font (CJK labels of the editor), so any label can
// mix Latin and CJK text. Font files come from FontSettings; a missing or
// unreadable file is logged once and its text measures 0 and draws nothing.
//
// Atlas pages are RGBA textures (white, with the glyph coverage in alpha)
// filled on demand while drawing; measuring never rasterises. Process-wide,
// main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Texture;

/// Where fonts come from. Changing a path affects faces opened afterwards.
struct FontSettings {
    /// The font of labels that name none: DejaVu Sans.
    static std::string defaultFont;
    /// Glyphs the label's font lacks (CJK): WenQuanYi Micro Hei.
    static std::string fallbackFont;
    /// Folders searched for a font given by file name ("DejaVuSans-Bold.ttf")
    /// or by name without extension ("DejaVuSans-Bold").
    static std::vector<std::string> searchDirs;
    /// The file a label's font field names: an existing path as it is, a name
    /// found in the search folders, or the default font for an empty name.
    /// Empty when nothing is found.
    static std::string Resolve(std::string_view font);
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct GlyphInfo {
    bool exists = false;  // some face provides it (else a blank advance)
    float advance = 0;    // pixels
    // Ink box relative to the pen on the baseline (y up), pixels.
    Vec2 offset{0};
    Vec2 size{0};
    // Atlas placement once rasterised; page < 0 before, or for blank glyphs.
    int page = -1;
    Vec2 uvMin{0}, uvMax{0};
    bool rasterised = false;
    int face = -1;  // index of the face that provides it
};

struct FontMetrics {
    float ascent = 0;    // pixels above the baseline
    float descent = 0;   // pixels below (negative)
    float lineSkip = 0;  // baseline to baseline
    bool valid = false;
};

/// One label font at one pixel size and style, with the fallback behind it.
class FontSet {
public:
    const FontMetrics& Metrics() const { return metrics_; }
    /// Metrics of a code point; rasterises into the atlas when `raster`.
    const GlyphInfo& Glyph(uint32_t codePoint, bool raster);
    /// Kerning between two code points in pixels (same face only).
    float Kerning(uint32_t left, uint32_t right);
    int PixelSize() const { return pixelSize_; }
    bool Valid() const { return metrics_.valid; }

private:
    friend class FontLibrary;
    /// The fallback face, opened on the first glyph the primary lacks: a label
    /// font seldom needs it, and the fallback (a CJK font) is large to open.
    int Fallback();
    int primary_ = -1, fallback_ = -1;  // face indices in the library
    std::string fallbackPath_;          // not opened yet when not empty
    FontStyle style_ = FontStyle::Normal;
    int pixelSize_ = 0;
    FontMetrics metrics_;
    std::unordered_map<uint32_t, GlyphInfo> glyphs_;
};

class FontLibrary {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    /// The font set for a label: `font` as FontSettings::Resolve reads it.
    /// Never null; an invalid set measures 0.
    FontSet* Set(std::string_view font, int pixelSize, FontStyle style = FontStyle::Normal);
    /// Atlas page textures (for drawing and tests).
    Texture* Page(int index) const;
    /// The first page keeps a block of opaque white: plain-colour UI drawn with
    /// it batches together with text. Makes the page if there is none.
    Texture* WhitePage(Vec2& uv);
    size_t PageCount() const { return pages_.size(); }
    /// Drops every face, glyph and page (tests; a changed font setting).
    void Clear();
    /// Changes with every Clear: layouts made before hold stale font sets.
    uint32_t Generation() const { return generation_; }

    // Internal, for FontSet.
    TTF_Font* Face(int index) const;
    bool Rasterise(int face, uint32_t codePoint, GlyphInfo& glyph);
    /// The face of a file at a size and style, opened once; -1 when it does not open.
    int OpenFace(const std::string& path, int pixelSize, FontStyle style);

private:
    FontLibrary();
    bool Allocate(int w, int h, int& page, int& x, int& y);

    struct FaceEntry {
        std::string path;
        int pixelSize;
        FontStyle style;
        TTF_Font* font;
    };
    std::vector<FaceEntry> faces_;
    std::unordered_map<std::string, std::unique_ptr<FontSet>> sets_;
    std::vector<std::unique_ptr<Texture>> pages_;
    // Shelf packer of the newest page.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::vector<std::string> reportedMissing_;
    bool ttfReady_ = false;
    uint32_t generation_ = 1;
};

}  // namespace eng
