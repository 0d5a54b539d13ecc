/*
 * Turns font names and code points into metrics, kerning and places in a glyph atlas.
 * FontLibrary::Set resolves a name, opens its face and keeps one FontSet per name, size and style;
 * that set then looks up each glyph once, in its primary face first and its fallback second.
 * Drawing asks for a glyph with raster on, which leads through Rasterise to Allocate and a page;
 * measuring stops at the metrics. Sets hold face indices and glyphs hold page indices into the
 * library's lists, so these are only valid until Clear empties them all together.
 */
#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/system_fonts.h"
#include "engine/render/texture.h"

namespace eng {

namespace fs = std::filesystem;

std::string FontSettings::defaultFont = SystemFonts::DefaultFace();
std::string FontSettings::fallbackFont = SystemFonts::FallbackFace();
std::vector<std::string> FontSettings::searchDirs = SystemFonts::Folders();

std::string FontSettings::Resolve(std::string_view font) {
    // With no default file present an empty name gives an empty path, which OpenFace takes as a
    // font that does not open.
    if (font.empty()) return SystemFonts::Exists(defaultFont) ? defaultFont : std::string();
    std::string name(font);
    if (SystemFonts::Exists(name)) return name;
    // Only the file name is searched for, so a path that does not exist, such as "fonts/Some.ttf",
    // can still be found as "Some.ttf" in a search folder.
    std::string file = fs::path(name).filename().string();
    for (const std::string& dir : searchDirs) {
        // The bare name goes first for names that already carry an extension. All four forms are
        // tried in one folder before the next, so folder order outranks extension order.
        for (const char* ext : {"", ".ttf", ".ttc", ".otf"}) {
            fs::path candidate = fs::path(dir) / (file + ext);
            if (SystemFonts::Exists(candidate.string())) return candidate.string();
        }
    }
    return {};
}

namespace {
// A page's side: a screen's text takes a few shelves of one, and a page is
// paid for at its making (four bytes a pixel written here, and as many again
// by the driver when it gives the texture storage). A glyph too large for it
// gets a page of the largest size.
constexpr int kPageSize = 512;
// Padding counts on both sides, so the largest ink box that fits is 1022 pixels a side: 1022 + 2 =
// 1024.
constexpr int kLargestPage = 1024;
// Empty pixels between neighbours keep texture filtering at a glyph's edge from picking up the
// next glyph.
constexpr int kPadding = 1;
}  // namespace

// ---- FontSet -------------------------------------------------------------------

const GlyphInfo& FontSet::Glyph(uint32_t cp, bool raster) {
    // Entries are kept for unknown characters too, so a missing glyph is searched for once.
    // References to map elements survive later insertions, so a returned one lasts as long as the
    // set.
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) {
        GlyphInfo g;
        FontLibrary& lib = FontLibrary::Get();
        for (int pass = 0; pass < 2; ++pass) {
            // Fallback() is reached only when the first pass found nothing, which is what delays
            // opening that file.
            const int face = pass == 0 ? primary_ : Fallback();
            TTF_Font* f = lib.Face(face);
            if (!f || !TTF_GlyphIsProvided32(f, cp)) continue;
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
            g.exists = true;
            g.face = face;
            g.advance = static_cast<float>(advance);
            // The offset is the ink's lower-left corner: miny -3 and maxy 7 give offset.y -3 and
            // height 10, a glyph that reaches below the baseline.
            g.offset = Vec2(static_cast<float>(minx), static_cast<float>(miny));
            g.size = Vec2(static_cast<float>(maxx - minx), static_cast<float>(maxy - miny));
            break;
        }
        if (!g.exists) {
            // Unknown characters keep their place as a blank of a space's width.
            TTF_Font* f = lib.Face(primary_ >= 0 ? primary_ : fallback_);
            int advance = 0;
            // The entry keeps exists false, so it takes up width but is never rasterised or
            // kerned.
            if (f && TTF_GlyphMetrics32(f, ' ', nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
                g.advance = static_cast<float>(advance);
            }
        }
        it = glyphs_.emplace(cp, g).first;
    }
    GlyphInfo& g = it->second;
    if (raster && g.exists && !g.rasterised) {
        // Set before the attempt, so a blank or failing glyph is not rendered again on every draw;
        // its page stays -1.
        g.rasterised = true;
        FontLibrary::Get().Rasterise(g.face, cp, g);
    }
    return g;
}

int FontSet::Fallback() {
    // A non-empty path means the open is still pending. Clearing it makes this a single attempt,
    // and after a failure fallback_ stays -1.
    if (!fallbackPath_.empty()) {
        fallback_ = FontLibrary::Get().OpenFace(fallbackPath_, pixelSize_, style_);
        fallbackPath_.clear();
    }
    return fallback_;
}

float FontSet::Kerning(uint32_t left, uint32_t right) {
    const GlyphInfo& a = Glyph(left, false);
    const GlyphInfo& b = Glyph(right, false);
    // Kerning tables belong to one font, so a pair split between the primary and the fallback gets
    // none.
    if (!a.exists || !b.exists || a.face != b.face) return 0;
    TTF_Font* f = FontLibrary::Get().Face(a.face);
    return f ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, left, right)) : 0.0f;
}

// ---- FontLibrary -----------------------------------------------------------------

FontLibrary& FontLibrary::Get() {
    // Never destroyed: at exit SDL_ttf and the GL context may be gone before
    // static destructors would run.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() { Clear(); }

void FontLibrary::Clear() {
    // Once SDL_ttf has shut down its fonts must not be closed any more, so the handles are then
    // just dropped.
    if (TTF_WasInit()) {
        for (auto& f : faces_)
            if (f.font) TTF_CloseFont(f.font);
    }
    faces_.clear();
    // This destroys every FontSet that Set has handed out; holders must compare Generation()
    // before using a kept pointer.
    sets_.clear();
    pages_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    reportedMissing_.clear();
    ++generation_;
}

TTF_Font* FontLibrary::Face(int index) const {
    // An index of -1 stands for no face, so callers can pass one on unchecked and test only the
    // result for null.
    if (index < 0 || index >= static_cast<int>(faces_.size())) return nullptr;
    return faces_[static_cast<size_t>(index)].font;
}

Texture* FontLibrary::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
    return pages_[static_cast<size_t>(index)].get();
}

int FontLibrary::OpenFace(const std::string& path, int pixelSize, FontStyle style) {
    for (size_t i = 0; i < faces_.size(); ++i) {
        const FaceEntry& f = faces_[i];
        // Failed opens are listed as well, with a null font, so asking again returns -1 without
        // going back to the file.
        if (f.path == path && f.pixelSize == pixelSize && f.style == style) return f.font ? static_cast<int>(i) : -1;
    }
    if (!ttfReady_) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        }
        // Set even when the start failed, so it is tried and logged once; the TTF_WasInit test
        // below then keeps fonts from being opened.
        ttfReady_ = true;
    }
    TTF_Font* font = nullptr;
    if (!path.empty() && TTF_WasInit()) {
        // The 1 hands the stream to SDL_ttf, which closes it along with the font, or at once if
        // the open fails.
        if (SDL_RWops* stream = SystemFonts::Open(path)) font = TTF_OpenFontRW(stream, 1, pixelSize);
    }
    if (!font) {
        // The warning is per path, not per size or style, so one missing file used at ten sizes
        // logs one line.
        if (std::find(reportedMissing_.begin(), reportedMissing_.end(), path) == reportedMissing_.end()) {
            reportedMissing_.push_back(path);
            Log::Warning("text: cannot open font \"" + path + "\"" + (path.empty() ? " (no font file found)" : "") +
                         "; its labels are not drawn");
        }
    } else {
        int ttfStyle = TTF_STYLE_NORMAL;
        if (style == FontStyle::Bold || style == FontStyle::BoldItalic) ttfStyle |= TTF_STYLE_BOLD;
        if (style == FontStyle::Italic || style == FontStyle::BoldItalic) ttfStyle |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, ttfStyle);
        TTF_SetFontKerning(font, 1);
    }
    // The list only grows until Clear, so the index returned here keeps naming the same face.
    faces_.push_back({path, pixelSize, style, font});
    return font ? static_cast<int>(faces_.size() - 1) : -1;
}

FontSet* FontLibrary::Set(std::string_view font, int pixelSize, FontStyle style) {
    // Clamping comes before the key is built, so sizes 0 and 1 share one set.
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The key uses the name as given. Two names for the same file get separate sets, but OpenFace
    // lets them share the face.
    std::string key =
        std::string(font) + '\n' + std::to_string(pixelSize) + '\n' + std::to_string(static_cast<int>(style));
    auto it = sets_.find(key);
    if (it != sets_.end()) return it->second.get();
    auto set = std::make_unique<FontSet>();
    set->pixelSize_ = pixelSize;
    std::string path = FontSettings::Resolve(font);
    if (path.empty() && !font.empty()) {
        Log::Warning("text: font \"" + std::string(font) + "\" not found; using the default font");
        path = FontSettings::Resolve("");
    }
    set->primary_ = OpenFace(path, pixelSize, style);
    std::string fallback = FontSettings::fallbackFont;
    // A fallback equal to the primary could supply no further glyphs, so it is left out.
    if (!fallback.empty() && fallback != path && SystemFonts::Exists(fallback)) {
        set->fallbackPath_ = fallback;
        set->style_ = style;
        if (set->primary_ < 0) set->Fallback();  // the only face: its metrics are the set's
    }
    TTF_Font* m = Face(set->primary_ >= 0 ? set->primary_ : set->fallback_);
    if (m) {
        set->metrics_.ascent = static_cast<float>(TTF_FontAscent(m));
        set->metrics_.descent = static_cast<float>(TTF_FontDescent(m));
        set->metrics_.lineSkip = static_cast<float>(TTF_FontLineSkip(m));
        // Without a face the metrics stay zero and invalid, yet the set is still stored and
        // returned.
        set->metrics_.valid = true;
    }
    FontSet* raw = set.get();
    // The map owns the set through a pointer, so its address does not move when the map grows.
    sets_.emplace(std::move(key), std::move(set));
    return raw;
}

Texture* FontLibrary::WhitePage(Vec2& uv) {
    if (pages_.empty()) {
        int page = 0, x = 0, y = 0;
        Allocate(1, 1, page, x, y);  // makes the first page with its white block
    }
    Texture* first = pages_.front().get();
    // The block covers pixels 1 to 4, so its centre lies at 1 + 2 = 3, or 3/512 on a 512 page.
    uv = Vec2((kPadding + 2.0f) / static_cast<float>(first->Width()),
              (kPadding + 2.0f) / static_cast<float>(first->Height()));
    return first;
}

// Fills the newest page in rows, left to right, each as tall as its tallest glyph. Space left on
// earlier pages is not used again.
bool FontLibrary::Allocate(int w, int h, int& page, int& x, int& y) {
    if (w + 2 * kPadding > kLargestPage || h + 2 * kPadding > kLargestPage) return false;
    // One side of padding is enough here, since the start at kPadding or the previous glyph
    // supplies the other.
    int pw = w + kPadding, ph = h + kPadding;
    const bool large = w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize;
    auto newPage = [this](int side) {
        // Transparent pixels are white too, so filtering at a glyph's edge fades its alpha without
        // darkening its colour.
        auto tex = std::make_unique<Texture>(side, side, Color(1, 1, 1, 0));
        tex->wrapMode = WrapMode::Clamp;
        tex->name = "UI glyph atlas";
        pages_.push_back(std::move(tex));
        shelfX_ = shelfY_ = kPadding;
        shelfHeight_ = 0;
        // A page goes to the GPU a glyph's rows at a time: sending the whole
        // mostly empty page took a millisecond or more of the first frame. Only
        // rows around glyphs (and the white block) are ever sampled.
        pages_.back()->SendOnlyAppliedRows();
        if (pages_.size() == 1) {
            // A 4x4 white block at the first shelf's start; its centre is sampled.
            Texture* first = pages_.front().get();
            for (int yy = 0; yy < 4; ++yy)
                for (int xx = 0; xx < 4; ++xx) first->SetPixel(kPadding + xx, kPadding + yy, Color(1, 1, 1, 1));
            first->ApplyRows(0, kPadding + 4 + kPadding);
            shelfX_ = kPadding + 4 + kPadding;
            shelfHeight_ = 4 + kPadding;
        }
    };
    if (pages_.empty()) newPage(kPageSize);
    const int side = pages_.back()->Width();
    if (shelfX_ + pw > side) {
        shelfY_ += shelfHeight_;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    // Tested after the move to a new shelf. A glyph 600 wide needs 601 pixels, fails on a 512 page
    // even at a shelf's start, and gets a 1024 page.
    if (shelfY_ + ph > side || shelfX_ + pw > side) newPage(large ? kLargestPage : kPageSize);
    page = static_cast<int>(pages_.size() - 1);
    x = shelfX_;
    y = shelfY_;
    shelfX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return true;
}

bool FontLibrary::Rasterise(int face, uint32_t cp, GlyphInfo& g) {
    TTF_Font* f = Face(face);
    if (!f) return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    // Surfaces come as ARGB8888 with padded rows; read them in one known layout.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return false;
    SDL_LockSurface(s);
    auto* pixels = static_cast<const uint8_t*>(s->pixels);
    auto alphaAt = [&](int x, int y) { return pixels[y * s->pitch + x * 4 + 3]; };
    // The bounds start inverted, so a surface with no ink, such as a space, leaves x1 below x0 and
    // takes no atlas room.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    bool ok = false;
    if (x1 >= x0 && y1 >= y0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int page = 0, ax = 0, ay = 0;
        if (Allocate(w, h, page, ax, ay)) {
            Texture* tex = pages_[static_cast<size_t>(page)].get();
            auto& img = tex->EditImage();
            for (int row = 0; row < h; ++row) {
                // Surface rows run top-down, atlas rows bottom-up.
                int dstY = ay + (h - 1 - row);
                uint8_t* dst = &img.rgba[(static_cast<size_t>(dstY) * img.width + static_cast<size_t>(ax)) * 4];
                for (int col = 0; col < w; ++col) {
                    dst[col * 4 + 0] = 255;
                    dst[col * 4 + 1] = 255;
                    dst[col * 4 + 2] = 255;
                    dst[col * 4 + 3] = alphaAt(x0 + col, y0 + row);
                }
            }
            // The glyph's rows and the padding rows beside them, which filtering reaches.
            tex->ApplyRows(ay - kPadding, h + 2 * kPadding);
            g.page = page;
            // Pages differ in size, so the uvs are divided by this page's own side.
            const float side = static_cast<float>(img.width);
            g.uvMin = Vec2(static_cast<float>(ax) / side, static_cast<float>(ay) / side);
            g.uvMax = Vec2(static_cast<float>(ax + w) / side, static_cast<float>(ay + h) / side);
            // The ink's top-left corner sits at the metrics' top-left corner.
            float top = g.offset.y + g.size.y;
            // The rendered ink can differ in height from the metrics, so the top is held and the
            // bottom moves: offset.y -2 and height 9 put the top at 7, and 10 ink rows make the
            // offset -3.
            g.offset = Vec2(g.offset.x, top - static_cast<float>(h));
            g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
            ok = true;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
