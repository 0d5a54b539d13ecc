/*
 * Points the camera at a pooled target for one render, then copies the pixels out. The result
 * starts filled with the background colour, so failing to get a context or to draw still returns a
 * picture of the clamped size.
 */
#include "engine/render/snapshot.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/internal/render_device.h"
#include "engine/render/render_texture.h"

namespace eng {

AssetPtr<Texture> SnapshotCamera(Camera& camera, int width, int height) {
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    auto texture = AssetPtr<Texture>::Make(width, height, camera.backgroundColor);
    texture->name = "Snapshot";
    if (!RenderDevice::EnsureContext()) return texture;
    RenderTexture* target = RenderTexture::GetTemporary(width, height, 24);
    Ref<RenderTexture> saved = camera.targetTexture;
    camera.targetTexture = target;
    const bool drawn = camera.Render();
    camera.targetTexture = saved;
    if (drawn) {
        Bitmap pixels = target->ReadPixels();
        if (!pixels.Empty()) texture->EditImage() = std::move(pixels);
        texture->Apply();
    }
    // Released only after the read-back, since the pool may then hand the target to someone else.
    RenderTexture::ReleaseTemporary(target);
    return texture;
}

}  // namespace eng
