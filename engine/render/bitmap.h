#pragma once
// RGBA8 bitmaps and PNG encoding/decoding (stb_image, stb_image_write).
//
// Rows are stored bottom-up everywhere in the renderer (the GL convention:
// pixel (0, 0) is the bottom-left corner, as screen points and texture
// coordinates count from there). PNG files are top-down; the codec flips.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace eng {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows bottom-up

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = Color(0, 0, 0, 0));
    bool Empty() const { return width <= 0 || height <= 0; }
    /// (x, y) from the bottom-left; out-of-range reads give transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    /// Turns top-down rows into bottom-up ones or back.
    void FlipRows();
};

struct PngSize {
    int width = 0;
    int height = 0;
};
/// The size a PNG's header gives, read without decoding a pixel; nothing and a
/// message when the header is not a PNG's or claims more than DecodePng takes.
std::optional<PngSize> ReadPngSize(const uint8_t* data, size_t size, std::string* error = nullptr);
/// Decodes PNG bytes (any channel count; converted to RGBA8); nothing and a
/// message on damaged or non-PNG data.
std::optional<Bitmap> DecodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
/// Encodes as a PNG file image; empty on failure (an empty image).
std::vector<uint8_t> EncodePng(const Bitmap& image);
/// Writes a PNG file, replacing an existing one; false and a message on failure.
bool WritePngFile(const std::string& file, const Bitmap& image, std::string* error = nullptr);

uint8_t ToByte(float channel);

}  // namespace eng
