#include "engine/render/program_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/files/user_files.h"
#include "engine/render/internal/program_binaries.h"

namespace eng {
namespace {

// A cache file: this header, then the driver's program binary. The header
// repeats the key the file is named after and a checksum of the binary, so a
// file that is not this program's, or not whole, is known before the driver
// sees it. A new layout gets a new magic: older files fail once and are rebuilt.
constexpr char kMagic[8] = {'C', 'V', 'P', 'R', 'O', 'G', '0', '2'};
struct CacheHeader {
    char magic[8];
    uint32_t format;  // GLenum of the binary
    uint32_t reserved;
    uint64_t key;
    uint64_t length;    // bytes of binary after the header
    uint64_t checksum;  // 64-bit FNV-1a of those bytes
};

uint64_t Checksum(const char* data, uint64_t length) {
    uint64_t hash = 14695981039346656037ull;
    for (uint64_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

uint64_t Fnv1a(uint64_t hash, const char* text) {
    for (const char* c = text ? text : ""; *c; ++c) {
        hash ^= static_cast<unsigned char>(*c);
        hash *= 1099511628211ull;
    }
    // A separator, so that "ab" + "c" and "a" + "bc" differ.
    hash ^= 0xff;
    return hash * 1099511628211ull;
}

std::filesystem::path FileOf(uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return std::filesystem::path(FolderSetting()) / name;
}

}  // namespace

void ProgramCache::SetFolder(std::string folder) { FolderSetting() = std::move(folder); }
const std::string& ProgramCache::Folder() { return FolderSetting(); }

namespace gl {

uint64_t ProgramKey(const char* vertexSource, const char* fragmentSource) {
    uint64_t h = 14695981039346656037ull;
    h = Fnv1a(h, vertexSource);
    h = Fnv1a(h, fragmentSource);
    // A driver update may change what its binaries mean.
    h = Fnv1a(h, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    h = Fnv1a(h, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return h;
}

bool ProgramCacheUsable() {
    if (FolderSetting().empty()) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

GLuint LoadCachedProgram(uint64_t key) {
    const std::filesystem::path file = FileOf(key);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return 0;
    std::string bytes, error;
    if (!UserFiles::Read(file.string(), UserFileKind::ShaderCache, bytes, error)) {
        Log::Info("shader cache: " + error + "; compiling");
        return 0;
    }
    // The file must say it is this program's, whole: a file copied, swapped or
    // cut short links into the wrong program or none, and a wrong program draws
    // nothing at all.
    CacheHeader header{};
    const bool whole = bytes.size() >= sizeof header && (std::memcpy(&header, bytes.data(), sizeof header), true) &&
                       std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.key == key &&
                       header.length == bytes.size() - sizeof header &&
                       header.checksum == Checksum(bytes.data() + sizeof header, header.length);
    if (!whole) {
        Log::Info("shader cache: " + file.filename().string() + " is not this program's or not whole; compiling");
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, bytes.data() + sizeof header, static_cast<GLsizei>(header.length));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    // A format the driver no longer knows is an error of the call, not of
    // the frame: clear it so that nobody reports it later.
    while (glGetError() != GL_NO_ERROR) {}
    glDeleteProgram(program);
    Log::Info("shader cache: " + file.filename().string() + " did not load; compiling");
    return 0;
}

void StoreCachedProgram(uint64_t key, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::string bytes(sizeof(CacheHeader) + static_cast<size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(CacheHeader));
    if (written <= 0) return;
    bytes.resize(sizeof(CacheHeader) + static_cast<size_t>(written));
    CacheHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = format;
    header.key = key;
    header.length = static_cast<uint64_t>(written);
    header.checksum = Checksum(bytes.data() + sizeof header, header.length);
    std::memcpy(bytes.data(), &header, sizeof header);
    // Written aside, synced and renamed: a start that is killed halfway leaves
    // no half file under the real name.
    std::string error;
    if (!UserFiles::MakeFolders(FolderSetting(), error) || !UserFiles::WriteAtomic(FileOf(key).string(), bytes, error))
        Log::Info("shader cache: " + error);
}

}  // namespace gl
}  // namespace eng
