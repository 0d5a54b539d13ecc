#include "engine/render/bitmap.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// The codecs' functions stay private to this file (static), so another module
// that brings its own copy of stb does not clash with ours at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/platform/files/user_files.h"

namespace eng {

namespace {
constexpr uint32_t kMaxPngSide = 8192;
}  // namespace

uint8_t ToByte(float channel) {
    float c = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(static_cast<size_t>(width) * height * 4);  // transparent black already
    if (fill.r > 0 || fill.g > 0 || fill.b > 0 || fill.a > 0) Fill(fill);
}

Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color(0, 0, 0, 0);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Bitmap::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Bitmap::Fill(const Color& c) {
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    const size_t size = rgba.size() / 4 * 4;
    if (size == 0) return;
    // One pixel, then the filled part copied onto the rest, doubling: a few
    // large copies for a glyph atlas page (4 MB) in place of a million small ones.
    std::memcpy(rgba.data(), px, 4);
    for (size_t done = 4; done < size;) {
        const size_t n = std::min(done, size - done);
        std::memcpy(rgba.data() + done, rgba.data(), n);
        done += n;
    }
}

void Bitmap::FlipRows() {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[y * row];
        uint8_t* b = &rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

namespace {

// The PNG with its zero-length IDAT chunks left out; empty when it has none (or its
// chunk list is damaged, which the decoder then reports).
std::vector<uint8_t> WithoutEmptyDataChunks(const uint8_t* data, size_t size) {
    auto bigEndian = [&](size_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
    };
    bool found = false;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = bigEndian(at);
        if (length > size - at - 12) break;
        if (length == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0) found = true;
        at += 12 + length;
    }
    if (!found) return {};
    std::vector<uint8_t> out(data, data + 8);
    size_t at = 8;
    for (; at + 12 <= size;) {
        const uint32_t length = bigEndian(at);
        if (length > size - at - 12) break;
        if (!(length == 0 && std::memcmp(data + at + 4, "IDAT", 4) == 0)) {
            out.insert(out.end(), data + at, data + at + 12 + length);
        }
        at += 12 + length;
    }
    out.insert(out.end(), data + at, data + size);  // whatever trails the last whole chunk
    return out;
}

// The checks both readers make before the decoder sees the bytes; a message on failure.
const char* RefusedPngHeader(const uint8_t* data, size_t size) {
    if (!data || size < 8) return "not a PNG image (too short)";
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(data, kSignature, 8) != 0) return "not a PNG image";
    if (size > 0x7fffffff) return "PNG image too large";
    // The decoder sizes its buffer from the header before it reads any pixel: a
    // damaged header of 30000 x 30000 would claim gigabytes for a tiny file. No
    // texture of ours comes near this, and GL ES devices stop at 4096 to 16384.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        auto bigEndian = [&](size_t at) {
            return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
        };
        if (bigEndian(16) > kMaxPngSide || bigEndian(20) > kMaxPngSide)
            return "PNG image larger than 8192 pixels a side";
    }
    return nullptr;
}

// The decoder's reason for its last failure, readable: it names an unknown chunk
// by its type bytes, which in a damaged file may be a zero (an empty message) or
// control characters.
std::string DecoderFailure() {
    std::string reason = stbi_failure_reason() ? stbi_failure_reason() : "";
    for (char& c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    if (reason.empty()) reason = "damaged PNG image";
    return reason;
}

}  // namespace

std::optional<PngSize> ReadPngSize(const uint8_t* data, size_t size, std::string* error) {
    if (const char* refused = RefusedPngHeader(data, size)) {
        if (error) *error = refused;
        return std::nullopt;
    }
    PngSize found;
    int channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &found.width, &found.height, &channels)) {
        if (error) *error = DecoderFailure();
        return std::nullopt;
    }
    return found;
}

std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size, std::string* error) {
    if (const char* refused = RefusedPngHeader(data, size)) {
        if (error) *error = refused;
        return std::nullopt;
    }
    // An empty image-data chunk before any pixels makes the decoder copy zero bytes
    // to a null buffer (undefined behaviour, found by fuzzing). Such a chunk adds
    // nothing, so the decoder gets a copy without it.
    const std::vector<uint8_t> withoutEmpty = WithoutEmptyDataChunks(data, size);
    if (!withoutEmpty.empty()) {
        data = withoutEmpty.data();
        size = withoutEmpty.size();
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = DecoderFailure();
        return std::nullopt;
    }
    Bitmap img;
    img.width = w;
    img.height = h;
    img.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    img.FlipRows();
    return img;
}

std::vector<uint8_t> EncodePng(const Bitmap& image) {
    std::vector<uint8_t> out;
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) return out;
    const int stride = image.width * 4;
    // A negative stride from the last row writes the bottom-up rows top-down.
    const uint8_t* last = image.rgba.data() + static_cast<size_t>(image.height - 1) * stride;
    auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        auto* bytes = static_cast<uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, last, -stride)) out.clear();
    return out;
}

bool WritePngFile(const std::string& file, const Bitmap& image, std::string* error) {
    std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        if (error) *error = "empty image";
        return false;
    }
    // Whole or not at all, and on the disk when this returns.
    std::string reason;
    if (!UserFiles::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                reason)) {
        if (error) *error = reason;
        return false;
    }
    return true;
}

}  // namespace eng
