/*
 * Answers font lookups with fixed paths picked at compile time by target::kBrowser; only Exists
 * and Open touch the file system, so a returned path may name a file that is not installed.
 */
#include "engine/platform/system_fonts.h"

#include <SDL.h>

#include <filesystem>

#include "engine/platform/target.h"

namespace eng {

std::string SystemFonts::DefaultFace() {
    if constexpr (target::kBrowser) return "/fonts/DejaVuSans.ttf";  // packed by scripts/web
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::string SystemFonts::FallbackFace() {
    if constexpr (target::kBrowser) return "";
    return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

std::vector<std::string> SystemFonts::Folders() {
    if constexpr (target::kBrowser) return {"/fonts"};
    return {
        "/usr/share/fonts/truetype/dejavu",
        "/usr/share/fonts/truetype/wqy",
        "/usr/share/fonts/truetype",
        "/usr/share/fonts",
    };
}

bool SystemFonts::Exists(const std::string& file) {
    // With an error_code the check returns false for a missing or unreachable path instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// The caller owns the stream: if no font face takes it over, close it with SDL_RWclose.
SDL_RWops* SystemFonts::Open(const std::string& file) { return SDL_RWFromFile(file.c_str(), "rb"); }

}  // namespace eng
