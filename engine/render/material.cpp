/*
 * Copies materials, stores their named float properties and fills them from JSON. The loader
 * registered at the bottom takes a parsed asset from Resources, checks its type and hands it to
 * ReadJson, which passes float entries on to SetFloat and resolves the texture path through
 * Resources again.
 */
#include "engine/render/material.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace eng {

AssetPtr<Material> Material::Create(ShaderKind shader, Color color) { return AssetPtr<Material>::Make(shader, color); }

// Copies field by field, so a field added to Material needs a line here or clones will lose it.
AssetPtr<Material> Material::Clone() const {
    auto m = Create(shader, color);
    Material& c = *m;
    c.name = name;
    c.mainTexture = mainTexture;
    c.textureOffset = textureOffset;
    c.textureScale = textureScale;
    c.blend = blend;
    c.cull = cull;
    c.zWrite = zWrite;
    c.fog = fog;
    c.renderQueue = renderQueue;
    c.floats_ = floats_;
    // Copying floats_ directly bypasses SetFloat, so the separate angle has to be carried over as
    // well.
    c.angle_ = angle_;
    return m;
}

void Material::SetFloat(std::string_view property, float value) {
    // The angle is kept in its own member and also goes into the list below, so GetFloat and
    // HasFloat still find it. Updating an existing entry in place keeps each name unique.
    if (property == "_Angle") angle_ = value;
    for (auto& [k, v] : floats_) {
        if (k == property) {
            v = value;
            return;
        }
    }
    floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    for (const auto& [k, v] : floats_)
        if (k == property) return v;
    // An unset property reads the same as one stored as 0; HasFloat tells them apart.
    return 0;
}

bool Material::HasFloat(std::string_view property) const {
    for (const auto& [k, v] : floats_)
        if (k == property) return true;
    return false;
}

// Keys are applied one by one and absent keys leave their fields alone. A failure does not undo
// earlier keys: a valid shader followed by an unknown blend leaves the shader changed, which is
// why LoadMaterial discards the object on false.
bool Material::ReadJson(const Json& j, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!j.is_object()) return fail("a material must be a JSON object");
    // The get calls throw on a value of the wrong type; the catch turns that into the same false
    // and message as the explicit checks.
    try {
        if (j.contains("shader")) {
            std::string s = j["shader"].get<std::string>();
            if (s == "lit") shader = ShaderKind::Lit;
            else if (s == "unlit") shader = ShaderKind::Unlit;
            else if (s == "gray") shader = ShaderKind::Gray;
            else return fail("unknown shader " + s);
        }
        if (j.contains("color")) color = j["color"].get<Color>();
        if (j.contains("textureOffset")) textureOffset = j["textureOffset"].get<Vec2>();
        if (j.contains("textureScale")) textureScale = j["textureScale"].get<Vec2>();
        if (j.contains("blend")) {
            std::string b = j["blend"].get<std::string>();
            if (b == "opaque") blend = BlendMode::Opaque;
            else if (b == "alpha") blend = BlendMode::Alpha;
            else if (b == "additive") blend = BlendMode::Additive;
            else return fail("unknown blend " + b);
            // Blend picks the default for depth writes, so it must be read before the zWrite key:
            // alpha alone turns them off, while alpha with zWrite true keeps them on.
            zWrite = blend == BlendMode::Opaque;
        }
        if (j.contains("cull")) {
            std::string c = j["cull"].get<std::string>();
            if (c == "back") cull = CullMode::Back;
            else if (c == "off") cull = CullMode::Off;
            else if (c == "front") cull = CullMode::Front;
            else return fail("unknown cull mode " + c);
        }
        if (j.contains("zWrite")) zWrite = j["zWrite"].get<bool>();
        if (j.contains("fog")) fog = j["fog"].get<bool>();
        if (j.contains("renderQueue")) {
            const std::optional<int> queue = WholeNumber<int>(j["renderQueue"]);
            if (!queue) return fail("the render queue is not a whole number: " + JsonText(j["renderQueue"]));
            renderQueue = *queue;
        }
        if (j.contains("floats") && j["floats"].is_object()) {
            for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
                if (!it.value().is_number()) return fail("the float " + it.key() + " is not a number");
                SetFloat(it.key(), FloatOfJsonNumber(it.value()));
            }
        }
        if (j.contains("texture") && j["texture"].is_string()) {
            std::string path = j["texture"].get<std::string>();
            // The filter accepts only textures, which the static_cast below relies on.
            Object* t = Resources::Get().LoadAny(path, [](Object* x) { return dynamic_cast<Texture*>(x) != nullptr; });
            // A missing texture is logged but does not fail the read; the material is still usable
            // without one.
            if (!t) Log::Error("material " + name + ": missing texture " + path);
            mainTexture = AssetPtr<Texture>::Borrow(static_cast<Texture*>(t));
            if (!t) mainTexture.Reset();
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return true;
}

namespace {

std::unique_ptr<Object> LoadMaterial(Resources& res, const std::string& path) {
    const Json* j = res.LoadJson(path);
    // Absent JSON or another asset type gives null without a log entry here, unlike a material
    // that fails to read.
    if (!j || !j->is_object() || JsonStringOr(*j, "assetType", "") != "Material") return nullptr;
    auto m = std::make_unique<Material>();
    // Set before ReadJson, whose missing texture message includes the name.
    m->name = path;
    std::string error;
    if (!m->ReadJson(*j, &error)) {
        Log::Error("material " + path + ": " + error);
        return nullptr;
    }
    return m;
}

// The comma expression runs the registration during static initialisation and yields true to
// initialise the constant.
[[maybe_unused]] const bool kMaterialLoader =
    (Resources::RegisterLoader("material", LoadMaterial, Resources::UnloadPolicy::WhenUnused), true);

}  // namespace

}  // namespace eng
