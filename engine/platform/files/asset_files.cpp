/*
 * Finds shipped files under an ordered list of root folders and loads them whole into memory. Find
 * turns a resource path into a file name using the list kept in RootList, and Read opens that name
 * and reports failures through Unreadable. The list is process-wide state without a lock.
 */
#include "engine/platform/files/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kCap = 256ull * 1024 * 1024;

// An empty variable counts as unset. The roots are not required to exist, apart from the one found
// by walking up from the executable.
std::vector<std::string> DefaultRoots() {
    std::vector<std::string> roots;
    if (const char* env = std::getenv("CORVELLE_RESOURCES"); env && *env) roots.emplace_back(env);
    // build/bin/corvelle -> ../../assets/Resources, so a build tree finds its checkout.
    char exe[4096];
    // readlink writes no terminator, so one byte of the buffer is held back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        fs::path p = fs::path(exe).parent_path();
        // Tries the executable's folder and up to three above it: for /w/build/bin/corvelle the
        // third try is /w/assets/Resources. The count also ends the walk at "/", whose parent is
        // itself.
        for (int up = 0; up < 4 && !p.empty(); ++up) {
            fs::path candidate = p / "assets" / "Resources";
            std::error_code ec;
            if (fs::is_directory(candidate, ec)) {
                roots.push_back(candidate.string());
                break;
            }
            p = p.parent_path();
        }
    }
#ifdef CORVELLE_SOURCE_DIR
    roots.push_back(std::string(CORVELLE_SOURCE_DIR) + "/assets/Resources");
#endif
    return roots;
}

// Filled on first use, so a later change of the environment variable has no effect.
std::vector<std::string>& RootList() {
    static std::vector<std::string> roots = DefaultRoots();
    return roots;
}

bool Unreadable(const std::string& file, const std::string& reason, std::string& error) {
    error = "cannot read the asset file " + file + " (" + reason + ")";
    return false;
}

}  // namespace

void AssetFiles::SetRoots(std::vector<std::string> roots) { RootList() = std::move(roots); }
const std::vector<std::string>& AssetFiles::Roots() { return RootList(); }
uint64_t AssetFiles::Cap() { return kCap; }

// Each root is exhausted before the next: with {".ogg", ".wav"}, click.wav in the first root wins
// over click.ogg in the second. Extensions are appended as they stand and so need their own dot.
std::optional<std::string> AssetFiles::Find(std::string_view path, std::initializer_list<const char*> extensions) {
    for (const std::string& root : RootList()) {
        fs::path base = fs::path(root) / std::string(path);
        std::error_code ec;
        for (const char* ext : extensions) {
            fs::path f = base;
            f += ext;
            if (fs::is_regular_file(f, ec)) return f.string();
        }
        if (fs::is_regular_file(base, ec)) return base.string();
    }
    return std::nullopt;
}

bool AssetFiles::Read(const std::string& file, std::vector<uint8_t>& out, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Unreadable(file, std::strerror(errno), error);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a file";
        ::close(fd);
        return Unreadable(file, reason, error);
    }
    if (static_cast<uint64_t>(info.st_size) > kCap) {
        ::close(fd);
        return Unreadable(file, "larger than the " + std::to_string(kCap >> 20) + " MiB an asset may be", error);
    }
    // One read of the known size: filling the music byte by byte through a
    // stream cost milliseconds of the first frame.
    std::vector<uint8_t>& bytes = out;
    // Failures above this line leave the caller's buffer as it was; those below empty it. An empty
    // file skips the loop and succeeds with no bytes.
    bytes.assign(static_cast<size_t>(info.st_size), 0);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is taken before close, which may change errno.
            const std::string reason = n < 0 ? std::strerror(errno) : "it became shorter while read";
            ::close(fd);
            bytes.clear();
            return Unreadable(file, reason, error);
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace eng
