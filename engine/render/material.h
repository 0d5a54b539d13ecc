#pragma once
// Material: how a renderer draws a mesh. Colour, main texture with offset and
// scale, named float properties (the shader reads "_Angle": the texture's
// rotation in radians about its centre), blending and lighting.
//
// Loaded by path through Resources from a JSON asset such as
// Materials/UIGray.json:
//   { "assetType": "Material", "shader": "lit" | "unlit" | "gray",
//     "color": [1, 1, 1, 1], "texture": "Textures/Dash",
//     "textureOffset": [0, 0], "textureScale": [1, 1],
//     "blend": "opaque" | "alpha" | "additive", "cull": "back" | "off" | "front",
//     "zWrite": true, "renderQueue": 2000, "fog": true, "floats": { "_Angle": 0 } }
// Assets are shared by every renderer that uses them; a renderer's own copy
// comes from Renderer::GetMaterial().

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/asset_ptr.h"
#include "engine/render/texture.h"

namespace eng {

/// Lit: the scene's directional light and ambient. Unlit: colour and texture
/// as they are. Gray: unlit and desaturated (greyed-out UI).
enum class ShaderKind { Lit = 0, Unlit = 1, Gray = 2 };
enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };
enum class CullMode { Back = 0, Off = 1, Front = 2 };

class Material : public Object {
    ENG_TYPE(Material)
public:
    Material() = default;
    explicit Material(ShaderKind shaderKind, Color baseColor = Color(1, 1, 1, 1))
        : shader(shaderKind), color(baseColor) {}

    /// A new material owned by the caller.
    static AssetPtr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = Color(1, 1, 1, 1));
    /// A copy owned by the caller (same texture, properties and state).
    AssetPtr<Material> Clone() const;
    /// Reads the asset form above; unknown keys are ignored, bad values logged.
    bool ReadJson(const Json& j, std::string* error = nullptr);

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};
    AssetPtr<Texture> mainTexture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool fog = true;

    /// Draw order bucket: < 2500 opaque (batched, front to back), >= 2500
    /// transparent (sorted back to front). -1: 2000 for opaque blending, 3000
    /// otherwise.
    int renderQueue = -1;
    int RenderQueue() const { return renderQueue >= 0 ? renderQueue : (blend == BlendMode::Opaque ? 2000 : 3000); }
    bool IsTransparent() const { return RenderQueue() >= 2500; }

    void SetFloat(std::string_view property, float value);
    /// 0 when the property was never set.
    float GetFloat(std::string_view property) const;
    bool HasFloat(std::string_view property) const;
    /// "_Angle" in radians, kept apart for the draw loop.
    float Angle() const { return angle_; }

    // The texture-offset names used by game code ("_MainTex" is the main texture).
    void SetTextureOffset(std::string_view property, const Vec2& offset) {
        if (property == "_MainTex") textureOffset = offset;
    }
    Vec2 GetTextureOffset(std::string_view property) const { return property == "_MainTex" ? textureOffset : Vec2(0); }

private:
    std::vector<std::pair<std::string, float>> floats_;
    float angle_ = 0;
};

}  // namespace eng
