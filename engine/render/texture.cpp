#include "engine/render/texture.h"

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
    png_.clear();
    dirty_ = true;
    return true;
}

void Texture::Resize(int width, int height) {
    png_.clear();
    image_ = Bitmap(width, height);
    dirty_ = true;
}

void Texture::ReleaseGl() {
    if (gl_.Live()) {
        GLuint id = gl_.id;
        glDeleteTextures(1, &id);
    }
    gl_ = {};
}

unsigned Texture::GlTexture() {
    if (!RenderDevice::HasContext() || Pixels().Empty()) return 0;
    bool fresh = false;
    if (!gl_.Live()) {
        GLuint id = 0;
        glGenTextures(1, &id);
        gl_ = {id, RenderDevice::Generation()};
        dirty_ = true;
        fresh = true;
    }
    glBindTexture(GL_TEXTURE_2D, gl_.id);
    if (dirty_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.width, image_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image_.rgba.data());
        dirty_ = false;
    }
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

[[maybe_unused]] const bool kTextureLoader =
    (Resources::RegisterLoader("texture", LoadTexture, Resources::UnloadPolicy::WhenUnused), true);

}  // namespace

}  // namespace eng
