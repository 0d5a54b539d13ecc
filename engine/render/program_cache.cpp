#include "engine/render/program_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/internal/program_binaries.h"

namespace eng {
namespace {

// No program of ours comes near this; a larger file is not one of ours.
constexpr std::uintmax_t kMaxProgramFile = 16u << 20;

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
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size <= sizeof(GLenum) || size > kMaxProgramFile) return 0;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size) return 0;
    GLenum format = 0;
    std::memcpy(&format, bytes.data(), sizeof format);
    GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes.data() + sizeof format, static_cast<GLsizei>(bytes.size() - sizeof format));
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
    std::vector<char> bytes(sizeof(GLenum) + static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof format);
    if (written <= 0) return;
    std::memcpy(bytes.data(), &format, sizeof format);
    bytes.resize(sizeof format + static_cast<size_t>(written));
    // Written aside and renamed: a start that is killed halfway leaves no
    // half file under the real name.
    std::error_code ec;
    std::filesystem::create_directories(FolderSetting(), ec);
    const std::filesystem::path file = FileOf(key);
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

}  // namespace gl
}  // namespace eng
