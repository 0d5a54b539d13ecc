#pragma once
// Textures: an RGBA8 image on the CPU side (so headless runs can read, write
// and encode pixels) uploaded to GL on first use while a context is current.
//
// Loaded by path through Resources ("Textures/Dash" finds Textures/Dash.png);
// solid colours are made in code. Coordinates count from the bottom-left pixel.
// A loaded file keeps its PNG bytes and is decoded when its pixels are first
// read or drawn: a headless run, which draws nothing, never decodes one, and
// a start decodes only what its first frame shows.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/asset_ptr.h"
#include "engine/render/bitmap.h"
#include "engine/render/gpu_name.h"

namespace eng {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class WrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
    ENG_TYPE(Texture)
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color(0, 0, 0, 0));
    explicit Texture(Bitmap image);
    ~Texture() override;

    /// A new texture of one colour; the caller owns it.
    static AssetPtr<Texture> Solid(const Color& color, int width = 1, int height = 1);
    /// A new texture of a PNG file image; null (message in `error`) on bad data.
    static AssetPtr<Texture> FromPng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    /// A texture of a PNG file image, decoded when its pixels are first needed
    /// (the size comes from the header at once). Null (message in `error`) when
    /// the header is bad; damaged pixel data is reported at the decode, and the
    /// texture is then empty (it draws as no texture).
    static std::unique_ptr<Texture> FromPngOnDemand(std::vector<uint8_t> bytes, std::string* error = nullptr);
    /// The shared 1x1 white texture (untextured materials sample it).
    static Texture* White();

    virtual int Width() const { return png_.empty() ? image_.width : pngSize_.width; }
    virtual int Height() const { return png_.empty() ? image_.height : pngSize_.height; }

    /// Replaces size and pixels with a decoded PNG (the texture takes the file's
    /// own size). False and unchanged on bad data.
    bool LoadImage(const std::vector<uint8_t>& pngBytes, std::string* error = nullptr);
    std::vector<uint8_t> EncodeToPng() const { return EncodePng(Pixels()); }

    Color GetPixel(int x, int y) const { return Pixels().GetPixel(x, y); }
    void SetPixel(int x, int y, const Color& c) { EditImage().SetPixel(x, y, c); }
    /// Resizes (pixels cleared to transparent black).
    void Resize(int width, int height);
    const Bitmap& GetImage() const { return Pixels(); }
    /// Direct pixel access; call Apply() after writing.
    Bitmap& EditImage() {
        Pixels();
        return image_;
    }
    /// Sends changed pixels to the GPU at the next use.
    void Apply() { dirty_ = true; }
    /// Sends rows [first, first + count) at the next use (with any applied
    /// before): for a large image written a little at a time.
    void ApplyRows(int first, int count);
    /// Sends no row at the next use until rows are applied. The GPU's copy of a
    /// row never applied stays undefined, so this is only for an image whose
    /// unwritten rows nothing samples (a glyph atlas page, written as glyphs come).
    void SendOnlyAppliedRows() {
        dirty_ = false;
        rowsFirst_ = rowsEnd_ = 0;
    }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    std::string name;

    /// The GL texture name, uploading first if needed; 0 without a context.
    virtual unsigned GlTexture();

protected:
    void ReleaseGl();
    /// The image, decoded first if a file's bytes are still waiting.
    const Bitmap& Pixels() const {
        if (!png_.empty()) DecodeWaitingPng();
        return image_;
    }
    // Mutable for the decode on first read, which a const reader may cause.
    mutable Bitmap image_;
    mutable std::vector<uint8_t> png_;  // a file's bytes not decoded yet
    PngSize pngSize_;

private:
    void DecodeWaitingPng() const;
    GpuName gl_;
    bool dirty_ = true;                // send the whole image
    int rowsFirst_ = 0, rowsEnd_ = 0;  // or only these rows
    FilterMode uploadedFilter_ = FilterMode::Bilinear;
    WrapMode uploadedWrap_ = WrapMode::Repeat;
};

}  // namespace eng
