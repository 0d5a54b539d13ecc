#pragma once
// AssetFiles: the files the game ships with (prefabs, settings assets, audio,
// textures, the level pack), found by resource path ("Prefabs/Protagonist",
// "Audio/click") and read whole.
//
// Where they come from is the platform's business: the desktop reads folders
// (the roots below); the web build reads the same folders out of the data
// package the page preloaded into its file system; a phone build would read its
// app package here. Callers hold a found file only as the string Find() gave
// back and hand it to Read(), so a package that is no folder fits the same calls.
//
// Main thread only; nothing here is cached (the resource loader keeps what it
// shares between Worlds). With UserFiles beside it, this folder is the floor
// of the whole engine: it uses nothing of the project, so the core's resource
// loader can stand on it.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AssetFiles {
public:
    /// Folders searched in order. Default: $CORVELLE_RESOURCES, then
    /// assets/Resources beside the executable's build tree, then the source tree's.
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();

    /// The file for a resource path: under the first root that has one, the path
    /// with the first of `extensions` that exists, else the path itself.
    static std::optional<std::string> Find(std::string_view path, std::initializer_list<const char*> extensions);

    /// The whole of a file Find() gave into `out`. False with the reason, naming
    /// the file, in `error`; a file beyond Cap() is refused unread.
    static bool Read(const std::string& file, std::vector<uint8_t>& out, std::string& error);

    /// The largest asset file read, in bytes: far above anything shipped, it only
    /// keeps a damaged install (a device or a huge file in place of an asset)
    /// from taking all memory.
    static uint64_t Cap();
};

}  // namespace eng
