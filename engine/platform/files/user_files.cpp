#include "engine/platform/files/user_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = 1024 * 1024;

bool gSyncToDisk = true;

std::string Reason() { return std::strerror(errno); }

// Writes all of `data` to `fd`, through short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t wrote = ::write(fd, data.data(), data.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

// The folder's entry for the renamed file reaches the disk too. A file system
// that cannot sync a folder (some refuse) keeps what it has: the file itself is
// on the disk already.
void SyncFolder(const fs::path& folder) {
    if (!gSyncToDisk) return;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

uint64_t UserFiles::Cap(UserFileKind kind) {
    switch (kind) {
        // A level holds at most 1,000 objects of a few hundred bytes each.
        case UserFileKind::LevelDocument: return 4 * kMiB;
        case UserFileKind::EditorFile: return 4 * kMiB;
        // Hours of scripted touches; more is no script a person or a tool writes.
        case UserFileKind::InputScript: return 16 * kMiB;
        // A recorded win: about 2 kB a second of dragging, so 2 MiB is a quarter
        // of an hour, and loading one never stalls the REPLAY tap.
        case UserFileKind::Replay: return 2 * kMiB;
        case UserFileKind::Image: return 16 * kMiB;
        // A hundred levels of 1,000 objects each.
        case UserFileKind::LevelPack: return 64 * kMiB;
        case UserFileKind::ShaderCache: return 16 * kMiB;
    }
    return 0;
}

const char* UserFiles::KindName(UserFileKind kind) {
    switch (kind) {
        case UserFileKind::LevelDocument: return "level document";
        case UserFileKind::EditorFile: return "editor file";
        case UserFileKind::InputScript: return "input script";
        case UserFileKind::Replay: return "replay";
        case UserFileKind::Image: return "image";
        case UserFileKind::LevelPack: return "level pack";
        case UserFileKind::ShaderCache: return "shader cache file";
    }
    return "file";
}

std::string UserFiles::CapText(UserFileKind kind) { return std::to_string(Cap(kind) / kMiB) + " MiB"; }

bool UserFiles::Read(const std::string& path, UserFileKind kind, std::string& out, std::string& error) {
    const std::string what = std::string("the ") + KindName(kind) + " " + path;
    const uint64_t cap = Cap(kind);
    auto tooLarge = [&] {
        const std::string name = KindName(kind);
        const bool vowel = std::string_view("aeiou").find(name.front()) != std::string_view::npos;
        error = what + " is larger than the " + CapText(kind) + (vowel ? " an " : " a ") + name + " may be";
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + what + " (" + Reason() + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = "cannot read " + what + " (" + Reason() + ")";
        ::close(fd);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "cannot read " + what + " (it is a folder)";
        ::close(fd);
        return false;
    }
    if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > cap) {
        ::close(fd);
        return tooLarge();
    }
    out.clear();
    if (S_ISREG(info.st_mode)) out.reserve(static_cast<size_t>(info.st_size));
    // Without a size to trust (a device, a pipe, a file that grows), read no
    // more than the cap and one byte to tell "exactly the cap" from "more".
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot read " + what + " (" + Reason() + ")";
            ::close(fd);
            out.clear();
            return false;
        }
        if (got == 0) break;
        if (out.size() + static_cast<uint64_t>(got) > cap) {
            ::close(fd);
            out.clear();
            out.shrink_to_fit();
            return tooLarge();
        }
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

void UserFiles::SetSyncToDisk(bool sync) { gSyncToDisk = sync; }

namespace {

// A device or a pipe named as the target (a dump to the terminal) has no
// folder entry to replace: the bytes go straight to it.
bool IsStream(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool WriteStraight(const std::string& path, std::string_view data, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write " + path + " (" + Reason() + ")";
        return false;
    }
    const bool written = WriteAll(fd, data);
    const std::string reason = written ? "" : Reason();
    ::close(fd);
    if (!written) error = "cannot write " + path + " (" + reason + ")";
    return written;
}

}  // namespace

bool UserFiles::MakeFolders(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code probe;
    if (fs::is_directory(folder, probe)) return true;
    error = "cannot make the folder " + folder + " (" + (ec ? ec.message() : std::string("a file is in the way")) + ")";
    return false;
}

bool UserFiles::WriteAtomic(const std::string& path, std::string_view data, std::string& error) {
    if (IsStream(path)) return WriteStraight(path, data, error);
    const fs::path target(path);
    const fs::path part = target.string() + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + " (" + Reason() + ")";
        return false;
    }
    const bool written = WriteAll(fd, data) && (!gSyncToDisk || ::fsync(fd) == 0);
    const std::string reason = written ? "" : Reason();
    const bool closed = ::close(fd) == 0;
    std::error_code ec;
    if (!written || !closed) {
        error = "cannot write " + path + " (" + (written ? Reason() : reason) + ")";
        fs::remove(part, ec);
        return false;
    }
    fs::rename(part, target, ec);
    if (ec) {
        error = "cannot write " + path + " (" + ec.message() + ")";
        fs::remove(part, ec);
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace eng
