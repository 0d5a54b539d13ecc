/*
 * Chooses a folder from the caller's wish, SDL's per-user path or the fallback, and creates it. It
 * does not record the choice; Path changes only through Set.
 */
#include "engine/platform/data_folder.h"

#include <SDL.h>

#include <filesystem>

namespace eng {

std::string DataFolder::Resolve(const std::string& asked, const std::string& organisation, const std::string& product,
                                const std::string& fallback) {
    std::string dir = asked;
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath(organisation.c_str(), product.c_str())) {
            dir = pref;
            SDL_free(pref);
        } else {
            dir = fallback;
        }
    }
    // With an error code, create_directories does not throw; the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace eng
