#pragma once
// Small helpers for the fuzz entry points (tests/fuzz/fuzz_*.cpp). Each entry point
// is built twice: with libFuzzer (the fuzz preset, `scripts/fuzz`), and with the
// replay driver (replay_main.cpp), which runs every file of its corpus and
// regression folders once as part of the everyday suite.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/files/user_files.h"

namespace fuzzsupport {

/// Silences the program log for the whole run: a fuzzer feeds millions of damaged
/// inputs, each logging why it was refused. Call from every entry point.
inline void QuietLog() {
    static const bool done = [] {
        eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
        // Scratch files by the thousand: whole-or-nothing is enough, the disk need not wait.
        eng::UserFiles::SetSyncToDisk(false);
        return true;
    }();
    (void)done;
}

/// The program's scratch folder, corvelle-fuzz-NAME-PID in the system's temporary
/// folder: made on the first call, removed with everything in it at exit. A program
/// has one: `name` is read on the first call only.
inline const std::filesystem::path& ScratchFolder(std::string_view name) {
    static const std::filesystem::path folder = [name] {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("corvelle-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder({}), ignored);
        });
        return path;
    }();
    return folder;
}

/// Reads the input front to back: control bytes first, the rest as text.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    /// Everything not read yet, as text.
    std::string_view Rest() const {
        return at_ < size_ ? std::string_view(reinterpret_cast<const char*>(data_ + at_), size_ - at_)
                           : std::string_view();
    }
    /// Splits the rest at the first `separator`: what comes before is returned and
    /// consumed with the separator; without one, everything is returned.
    std::string_view Until(std::string_view separator) {
        std::string_view rest = Rest();
        size_t cut = rest.find(separator);
        if (cut == std::string_view::npos) {
            at_ = size_;
            return rest;
        }
        at_ += cut + separator.size();
        return rest.substr(0, cut);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace fuzzsupport
