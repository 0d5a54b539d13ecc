#pragma once
// UserFiles: the one way into files a user hands the game (level documents,
// input scripts, replays, editor files, level packs) and out to the player's
// own files (replays, editor files, the shader cache).
//
// Reading is bounded: each kind of file has a size cap, a file larger than its
// cap is refused with a message naming the file and the cap before anything is
// read (a sparse 2 GB file costs one stat), and a stream without a size (a
// device, a pipe) is read only up to the cap. A folder is refused too.
//
// Writing is durable: the bytes go to a temporary file beside the target, which
// is flushed to the disk, renamed over the target and then the folder is
// flushed, so a kill or a power cut leaves the old file or the new one whole,
// never a mix, and never a rename that the disk forgot. A target that is no
// file (a terminal, a pipe: `--dump /dev/stdout`) is written straight into.

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

enum class UserFileKind { LevelDocument, InputScript, Replay, EditorFile, Image, LevelPack, ShaderCache };

class UserFiles {
public:
    /// The largest file of `kind` that is read, in bytes.
    static uint64_t Cap(UserFileKind kind);
    /// "level document", "input script", ...: what messages call the kind.
    static const char* KindName(UserFileKind kind);
    /// A cap as a message says it ("4 MiB").
    static std::string CapText(UserFileKind kind);

    /// The whole file into `out`. False with a message naming the file (and the
    /// cap, when it is too large) in `error`.
    static bool Read(const std::string& path, UserFileKind kind, std::string& out, std::string& error);

    /// Replaces `path` with `data` durably (see above); the folder must exist.
    /// False with the reason in `error`, the old file untouched.
    static bool WriteAtomic(const std::string& path, std::string_view data, std::string& error);

    /// Makes `folder` and the folders above it that are missing. True when it is
    /// a folder afterwards; false with the reason in `error`.
    static bool MakeFolders(const std::string& folder, std::string& error);

    /// Whether writes wait for the disk (on by default). A harness that writes
    /// thousands of scratch files a minute (the fuzz targets) turns it off: the
    /// writes stay whole-or-nothing for the process, only a power cut may lose them.
    static void SetSyncToDisk(bool sync);
};

}  // namespace eng
