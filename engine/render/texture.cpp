/*
 * Keeps an RGBA8 image in memory and mirrors it to a GL texture when GlTexture() is asked for the
 * name. Pixels come from a fill colour, a decoded PNG, or PNG bytes that wait in png_ until
 * Pixels() needs them. Changes are only marked, as dirty_ for the whole image or as one row range,
 * and the next GlTexture() sends them. The loader at the end gives Resources the waiting kind.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/render_device.h"

namespace eng {

Texture::Texture(int width, int height, Color fill) : image_(width, height, fill) {}
Texture::Texture(Bitmap image) : image_(std::move(image)) {}
Texture::~Texture() { ReleaseGl(); }

AssetPtr<Texture> Texture::Solid(const Color& color, int width, int height) {
    return AssetPtr<Texture>::Make(width, height, color);
}

AssetPtr<Texture> Texture::FromPng(const std::vector<uint8_t>& bytes, std::string* error) {
    auto img = DecodePng(bytes.data(), bytes.size(), error);
    if (!img) return nullptr;
    return AssetPtr<Texture>::Make(std::move(*img));
}

Texture* Texture::White() {
    static Texture white(1, 1, Color(1, 1, 1, 1));
    return &white;
}

std::unique_ptr<Texture> Texture::FromPngOnDemand(std::vector<uint8_t> bytes, std::string* error) {
    const std::optional<PngSize> size = ReadPngSize(bytes.data(), bytes.size(), error);
    if (!size) return nullptr;
    auto tex = std::make_unique<Texture>();
    tex->png_ = std::move(bytes);
    tex->pngSize_ = *size;
    return tex;
}

// Taking the bytes out first leaves png_ empty whatever the outcome, so the size now comes from
// image_ and a damaged file is decoded and logged once, not at each read.
void Texture::DecodeWaitingPng() const {
    std::vector<uint8_t> png;
    png.swap(png_);
    std::string error;
    auto img = DecodePng(png.data(), png.size(), &error);
    if (img) {
        image_ = std::move(*img);
    } else {
        Log::Error("texture " + name + ": " + error);
        image_ = Bitmap();
    }
}

bool Texture::LoadImage(const std::vector<uint8_t>& pngBytes, std::string* error) {
    auto img = DecodePng(pngBytes.data(), pngBytes.size(), error);
    if (!img) return false;
    image_ = std::move(*img);
    // Bytes still waiting from an earlier file would otherwise be decoded over the new image at
    // the next read.
    png_.clear();
    dirty_ = true;
    return true;
}

void Texture::Resize(int width, int height) {
    png_.clear();
    image_ = Bitmap(width, height);
    dirty_ = true;
}

// Pending rows are one range, so separate calls merge into their union: rows 2 to 4 and then 10 to
// 11 send 2 to 11. The end is worked out before `first` is clamped, so ApplyRows(-2, 5) covers
// rows 0 to 2, not 0 to 4.
void Texture::ApplyRows(int first, int count) {
    if (dirty_) return;  // the whole image goes anyway
    const int end = std::min(first + std::max(count, 0), Height());
    first = std::max(first, 0);
    if (end <= first) return;
    if (rowsEnd_ <= rowsFirst_) {
        rowsFirst_ = first;
        rowsEnd_ = end;
    } else {
        rowsFirst_ = std::min(rowsFirst_, first);
        rowsEnd_ = std::max(rowsEnd_, end);
    }
}

void Texture::ReleaseGl() {
    if (gl_.Live()) {
        GLuint id = gl_.id;
        glDeleteTextures(1, &id);
    }
    gl_ = {};
    dirty_ = true;  // a new GL texture gets every row
}

unsigned Texture::GlTexture() {
    // The context test comes first so that a headless call never decodes. Pixels() then runs any
    // waiting decode, which is why image_ can be read directly below.
    if (!RenderDevice::HasContext() || Pixels().Empty()) return 0;
    bool fresh = false;
    if (!gl_.Live()) {
        // A texture of a lost context gets every row; a first one what was applied.
        if (gl_.id != 0) dirty_ = true;
        GLuint id = 0;
        glGenTextures(1, &id);
        gl_ = {id, RenderDevice::Generation()};
        fresh = true;
    }
    glBindTexture(GL_TEXTURE_2D, gl_.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (dirty_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.width, image_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image_.rgba.data());
        dirty_ = false;
    } else {
        // Storage only: the driver neither copies nor touches the rows not sent.
        if (fresh)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.width, image_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
        if (rowsEnd_ > rowsFirst_) {
            const size_t rowBytes = static_cast<size_t>(image_.width) * 4;
            // rowsEnd_ is exclusive. With a width of 256 a row is 1024 bytes, so a range starting
            // at row 10 reads from byte 10240.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rowsFirst_, image_.width, rowsEnd_ - rowsFirst_, GL_RGBA,
                            GL_UNSIGNED_BYTE, image_.rgba.data() + rowBytes * static_cast<size_t>(rowsFirst_));
        }
    }
    rowsFirst_ = rowsEnd_ = 0;
    // A fresh GL texture has GL's own defaults, whose minification filter expects mipmaps that are
    // never made here, so the parameters must be set even when the cached modes match.
    if (fresh || uploadedFilter_ != filterMode || uploadedWrap_ != wrapMode) {
        GLint f = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint w = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        uploadedFilter_ = filterMode;
        uploadedWrap_ = wrapMode;
    }
    return gl_.id;
}

// ---- loading by path ------------------------------------------------------------

namespace {

// A file that isn't found gives null silently; one whose PNG header is bad is logged too.
std::unique_ptr<Object> LoadTexture(Resources& res, const std::string& path) {
    // Only image files: a JSON of the same name is some other asset.
    if (path.ends_with(".json")) return nullptr;
    std::string file = path.ends_with(".png") ? path : path + ".png";
    auto bytes = res.LoadBytes(file);
    if (!bytes) return nullptr;
    std::string error;
    auto tex = Texture::FromPngOnDemand(std::move(*bytes), &error);
    if (!tex) {
        Log::Error("texture " + path + ": " + error);
        return nullptr;
    }
    tex->name = path;
    return tex;
}

// Registers the loader during static initialisation; the comma expression supplies the value for
// the bool.
[[maybe_unused]] const bool kTextureLoader =
    (Resources::RegisterLoader("texture", LoadTexture, Resources::UnloadPolicy::WhenUnused), true);

}  // namespace

}  // namespace eng
