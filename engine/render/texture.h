#pragma once
// Textures: an RGBA8 image on the CPU side (so headless runs can read, write
// and encode pixels) uploaded to GL on first use while a context is current.
//
// Loaded by path through Resources ("Textures/Dash" finds Textures/Dash.png);
// solid colours are made in code. Coordinates count from the bottom-left pixel.

#include <string>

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
    /// The shared 1x1 white texture (untextured materials sample it).
    static Texture* White();

    virtual int Width() const { return image_.width; }
    virtual int Height() const { return image_.height; }

    /// Replaces size and pixels with a decoded PNG (the texture takes the file's
    /// own size). False and unchanged on bad data.
    bool LoadImage(const std::vector<uint8_t>& pngBytes, std::string* error = nullptr);
    std::vector<uint8_t> EncodeToPng() const { return EncodePng(image_); }

    Color GetPixel(int x, int y) const { return image_.GetPixel(x, y); }
    void SetPixel(int x, int y, const Color& c) { image_.SetPixel(x, y, c); }
    /// Resizes (pixels cleared to transparent black).
    void Resize(int width, int height);
    const Bitmap& GetImage() const { return image_; }
    /// Direct pixel access; call Apply() after writing.
    Bitmap& EditImage() { return image_; }
    /// Sends changed pixels to the GPU at the next use.
    void Apply() { dirty_ = true; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    std::string name;

    /// The GL texture name, uploading first if needed; 0 without a context.
    virtual unsigned GlTexture();

protected:
    void ReleaseGl();
    Bitmap image_;
    GpuName gl_;
    bool dirty_ = true;
    FilterMode uploadedFilter_ = FilterMode::Bilinear;
    WrapMode uploadedWrap_ = WrapMode::Repeat;
};

}  // namespace eng
