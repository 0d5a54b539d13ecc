#pragma once
// SystemFonts: the label fonts the platform offers, where they are and how one
// is opened. The desktop takes Debian's font packages; the web build ships the
// Latin font in its data package (it has no editor, whose labels are the CJK
// ones); a phone would read the fonts its package carries.

#include <string>
#include <vector>

struct SDL_RWops;

namespace eng {

class SystemFonts {
public:
    /// The font of labels that name none (DejaVu Sans).
    static std::string DefaultFace();
    /// The face behind it for glyphs it lacks (WenQuanYi Micro Hei); "" when the
    /// platform has none.
    static std::string FallbackFace();
    /// Folders searched for a font named by file name or by name alone.
    static std::vector<std::string> Folders();

    /// Whether `file` is a font file that Open() can read.
    static bool Exists(const std::string& file);
    /// A stream over a font file for SDL_ttf: `TTF_OpenFontRW(stream, 1, size)`
    /// takes it and closes it with the face. Null when the file cannot be opened
    /// (SDL_GetError() says why).
    static SDL_RWops* Open(const std::string& file);
};

}  // namespace eng
