/*
 * Turns the bytes of a WAV or Ogg Vorbis file into an AudioClip by reading only its headers; no
 * samples are decoded here. A load by path goes through the current World's resources, which can
 * call the loader registered below; the loader fetches the bytes and hands them to FromBytes.
 * FromBytes has ReadAudioInfo pick a parser from the leading magic bytes, and keeps the bytes only
 * if that parser succeeds. Parsers report failure as a one-line reason, which the loader logs with
 * the path.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/files/asset_files.h"

namespace eng {
namespace {

// Assembles little-endian values byte by byte, so neither the alignment of p nor the machine's
// byte order matters. The bytes 44 AC give 0xAC44 = 44100. Callers check the bounds first.
uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
uint64_t U64(const uint8_t* p) { return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32; }

constexpr uint32_t kWavPcm = 1;
constexpr uint32_t kWavFloat = 3;
constexpr uint32_t kWavExtensible = 0xFFFE;

// Walks the chunk list from offset 12, just past "RIFF", the size and "WAVE", and returns at the
// first data chunk. Unknown chunks are skipped. The caller has already checked the magic and that
// at least 12 bytes exist.
bool ReadWav(const Bytes& b, AudioInfo& info, std::string& error) {
    const uint8_t* p = b.data();
    size_t n = b.size();
    size_t pos = 12;
    bool haveFormat = false;
    uint32_t blockAlign = 0;
    while (pos + 8 <= n) {
        const uint8_t* chunk = p + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        // Cannot wrap, since the loop condition guarantees body <= n. The declared size may exceed
        // what the file holds, so both are checked before fields are read.
        size_t available = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) {
                error = "WAV format chunk is too short";
                return false;
            }
            uint32_t encoding = U16(p + body);
            uint32_t channels = U16(p + body + 2);
            uint32_t rate = U32(p + body + 4);
            blockAlign = U16(p + body + 12);
            uint32_t bits = U16(p + body + 14);
            if (encoding == kWavExtensible) {
                if (size < 40 || available < 40) {
                    error = "WAV extensible format chunk is too short";
                    return false;
                }
                // The sub-format starts with the same codes as a plain header, so the checks below
                // serve both forms.
                encoding = U16(p + body + 24);  // first bytes of the sub-format GUID
            }
            bool pcmOk = encoding == kWavPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool floatOk = encoding == kWavFloat && (bits == 32 || bits == 64);
            if (!pcmOk && !floatOk) {
                error = "WAV encoding " + std::to_string(encoding) + " with " + std::to_string(bits) +
                        "-bit samples is not supported (use PCM or float)";
                return false;
            }
            // Requiring the block size to equal channels times bytes per sample also keeps it
            // above zero, which the division in the data branch relies on. 16-bit stereo must give
            // 2 * 2 = 4.
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || blockAlign != channels * (bits / 8)) {
                error = "WAV format chunk has impossible values (" + std::to_string(channels) + " channels, " +
                        std::to_string(rate) + " Hz, block " + std::to_string(blockAlign) + ")";
                return false;
            }
            info.channels = static_cast<int>(channels);
            info.frequency = static_cast<int>(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "WAV data chunk comes before the format chunk";
                return false;
            }
            // A truncated file plays what it has, as players do.
            size_t bytes = size < available ? size : available;
            // Integer division drops a partial last frame. With 4-byte blocks at 44100 Hz, 176402
            // bytes give 44100 frames, or 1 second.
            info.frames = static_cast<int64_t>(bytes / blockAlign);
            info.length = static_cast<float>(static_cast<double>(info.frames) / info.frequency);
            info.format = AudioFormat::Wav;
            return true;
        }
        // A chunk at 12 with size 5 has its body at 20, so the next one starts at 20 + 5 + 1 = 26.
        pos = body + size + (size & 1);  // chunks are padded to an even size
    }
    error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return false;
}

// Takes channels and rate from the identification header in the first page, then searches
// backwards for the page that tells the length.
bool ReadOgg(const Bytes& b, AudioInfo& info, std::string& error) {
    const uint8_t* p = b.data();
    size_t n = b.size();
    if (n < 28) {
        error = "Ogg file is truncated";
        return false;
    }
    // Byte 26 counts the entries of the segment table that starts at 27, and the packet follows
    // that table. With one segment the packet starts at 28. The 16 bytes required cover everything
    // up to the end of the rate field.
    size_t segments = p[26];
    size_t payload = 27 + segments;
    if (payload + 16 > n) {
        error = "Ogg file is truncated";
        return false;
    }
    if (std::memcmp(p + payload, "\x01vorbis", 7) != 0) {
        error = "Ogg stream is not Vorbis";
        return false;
    }
    uint32_t serial = U32(p + 14);
    info.channels = p[payload + 11];
    info.frequency = static_cast<int>(U32(p + payload + 12));
    // A rate too large for int turns negative in the cast and is rejected here as well.
    if (info.channels < 1 || info.frequency < 1000 || info.frequency > 384000) {
        error = "Ogg Vorbis header has impossible values";
        return false;
    }
    // The length is the granule position (sample frames) of the stream's last page.
    for (size_t i = n - 27; i > 0; --i) {
        if (p[i] != 'O' || std::memcmp(p + i, "OggS", 4) != 0) continue;
        uint64_t granule = U64(p + i + 6);
        // All ones marks a page that ends no packet; any other value past the signed
        // range is damage and would give a negative length.
        if (U32(p + i + 14) != serial || granule > static_cast<uint64_t>(INT64_MAX)) continue;
        info.frames = static_cast<int64_t>(granule);
        break;
    }
    info.length = static_cast<float>(static_cast<double>(info.frames) / info.frequency);
    info.format = AudioFormat::Ogg;
    return true;
}

std::string FileName(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Returns null silently when the path is not for this loader or LoadBytes finds nothing; read and
// parse failures are logged.
std::unique_ptr<Object> LoadClipResource(Resources& res, const std::string& path) {
    std::optional<Bytes> bytes;
    if (auto file = res.ResolveFile(path, {".wav", ".ogg"});
        file && (file->ends_with(".wav") || file->ends_with(".ogg"))) {
        // Straight from the platform, past the loader's shared store: the music
        // is read once, for the first frame, and kept only by its clip.
        std::string error;
        if (!AssetFiles::Read(*file, bytes.emplace(), error)) {
            Log::Error("audio clip " + path + ": " + error);
            return nullptr;
        }
    } else if (path.starts_with("Audio/")) {
        // Raw ".bytes" files and overrides set by tests. Other folders are left to
        // their own loaders: reading, say, the level pack here would be wasted.
        bytes = res.LoadBytes(path);
        if (!bytes) return nullptr;
    } else {
        return nullptr;
    }
    std::string error;
    auto clip = AudioClip::FromBytes(FileName(path), std::move(*bytes), error);
    if (!clip) Log::Error("audio clip " + path + ": " + error);
    return clip;
}

// The initializer runs during static initialization and registers the loader as a side effect; the
// constant itself is never read.
[[maybe_unused]] const bool kLoaderRegistered = [] {
    Resources::RegisterLoader("AudioClip", LoadClipResource);
    return true;
}();

}  // namespace

Result<AudioInfo> ReadAudioInfo(const Bytes& bytes) {
    AudioInfo info;
    std::string error;
    bool read = false;
    // The size tests come first so that memcmp never reads past the end of a short file.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        read = ReadWav(bytes, info, error);
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        read = ReadOgg(bytes, info, error);
    } else {
        return Fail(bytes.empty() ? "the file is empty" : "not a WAV or Ogg Vorbis file");
    }
    if (!read) return Fail(std::move(error));
    return info;
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::string name, Bytes bytes, std::string& error) {
    Result<AudioInfo> info = ReadAudioInfo(bytes);
    if (!info) {
        error = info.Error();
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. The bytes are moved only
    // after the header has parsed.
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->info_ = *info;
    clip->data_ = std::move(bytes);
    return clip;
}

AudioClip* AudioClip::Load(std::string_view path) {
    World* world = World::Current();
    if (!world) return nullptr;
    // The predicate accepts only objects that are AudioClips, which is what makes the static_cast
    // below valid; a null result passes through it unchanged.
    Object* found =
        world->GetResources().LoadAny(path, [](Object* o) { return dynamic_cast<AudioClip*>(o) != nullptr; });
    return static_cast<AudioClip*>(found);
}

}  // namespace eng
