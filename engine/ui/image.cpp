#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"

namespace eng {

ENG_REGISTER_COMPONENT(Image)
ENG_REGISTER_COMPONENT(RawImage)

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("type", type);
    // A template's "type" names the component's class, so it cannot set the image
    // type: templates write it as "imageType".
    r.Field("imageType", type);
    r.Field("fillMethod", fillMethod);
    r.Field("fillAmount", fillAmount);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillClockwise", fillClockwise);
    r.Field("preserveAspect", preserveAspect);
    r.Field("border", border);
    r.Field("pixelsPerUnit", pixelsPerUnit);
}

UiRect Image::DrawRect() const {
    RectTransform* rt = Rect();
    UiRect r = rt ? rt->Rect() : UiRect{};
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0 && r.width > 0 && r.height > 0 &&
        type != ImageType::Sliced) {
        float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        float rectAspect = r.width / r.height;
        Vec2 pivot = rt->Pivot();
        if (aspect > rectAspect) {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    return r;
}

void Image::Populate(UiMesh& mesh, float) {
    UiRect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    Color c = DrawColor();
    switch (type) {
        case ImageType::Sliced: PopulateSliced(mesh, r, c); break;
        case ImageType::Filled: PopulateFilled(mesh, r, c); break;
        case ImageType::Simple:
        case ImageType::Tiled:
        default: mesh.AddRect(sprite.Get(), r.Min(), r.Max(), Vec2(0), Vec2(1), c); break;
    }
}

void Image::PopulateSliced(UiMesh& mesh, const UiRect& r, const Color& c) {
    Texture* tex = sprite.Get();
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0 || border == Vec4(0)) {
        mesh.AddRect(tex, r.Min(), r.Max(), Vec2(0), Vec2(1), c);
        return;
    }
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    // Borders in local units, shrunk together when the rect is smaller than them.
    float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
    const float vs[4] = {0, border.y / th, 1 - border.w / th, 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddRect(tex, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
        }
    }
}

void Image::PopulateFilled(UiMesh& mesh, const UiRect& r, const Color& c) {
    float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    Texture* tex = sprite.Get();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 min = r.Min(), max = r.Max(), uvMin(0), uvMax(1);
        float length = r.Size()[axis] * amount;
        if (fillOrigin == 1) {
            min[axis] = max[axis] - length;
            uvMin[axis] = 1 - amount;
        } else {
            max[axis] = min[axis] + length;
            uvMax[axis] = amount;
        }
        mesh.AddRect(tex, min, max, uvMin, uvMax, c);
        return;
    }
    if (amount >= 1) {
        mesh.AddRect(tex, r.Min(), r.Max(), Vec2(0), Vec2(1), c);
        return;
    }
    PopulateRadial(mesh, r, c);
}

namespace {

// A radial fill sweeps around a pivot point of the rect. Directions count in
// "sweep space": the rect mapped so that the pivot is the origin and each edge
// the sweep can reach lies at distance 1. A sweep from an edge to a corner is
// then 45 degrees whatever the rect's aspect.
struct RadialSweep {
    Vec2 pivot;   // 0..1 of the rect
    Vec2 extent;  // 0..1 of the rect per sweep-space unit
    float start;  // degrees, counter-clockwise from +x
    float sweep;  // degrees covered at fillAmount 1
};

RadialSweep SweepFor(FillMethod method, int origin, bool clockwise) {
    // Radial90 origins are the corners bottom-left, top-left, top-right,
    // bottom-right; Radial180 origins the edges bottom, left, top, right.
    // Both sweep a range starting at `kLowAngle`, counter-clockwise from there
    // or clockwise from its other end.
    static constexpr float kLowAngle[4] = {0, -90, 180, 90};
    static const Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const Vec2 kEdgeMiddle[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    // Radial360 origins: bottom, right, top, left; both directions start there.
    static constexpr float kStart360[4] = {-90, 0, 90, 180};
    int o = std::clamp(origin, 0, 3);
    RadialSweep s;
    switch (method) {
        case FillMethod::Radial90: s = {kCorner[o], Vec2(1), kLowAngle[o], 90}; break;
        case FillMethod::Radial180:
            s = {kEdgeMiddle[o], o % 2 == 0 ? Vec2(0.5f, 1) : Vec2(1, 0.5f), kLowAngle[o], 180};
            break;
        default: return {Vec2(0.5f), Vec2(0.5f), kStart360[o], 360};
    }
    if (clockwise) s.start += s.sweep;
    return s;
}

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

/// Where a ray from the sweep-space origin at `degrees` meets the edge of the
/// square [-1, 1]^2 (the part of it inside the rect is all a sweep reaches).
Vec2 SquareEdge(float degrees) {
    float rad = degrees * kDeg2Rad;
    Vec2 d(std::cos(rad), std::sin(rad));
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

}  // namespace

void Image::PopulateRadial(UiMesh& mesh, const UiRect& r, const Color& c) {
    RadialSweep s = SweepFor(fillMethod, fillOrigin, fillClockwise);
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = Clamp01(fillAmount) * s.sweep;

    // Boundary points: the start, every corner passed, the end.
    float offsets[6];
    int count = 0;
    offsets[count++] = 0;
    float corners[4];
    int cornerCount = 0;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float off = Wrap360((corner - s.start) * dir);
        if (off > 0 && off < sweep) corners[cornerCount++] = off;
    }
    // Insertion sort: at most four entries.
    for (int i = 1; i < cornerCount; ++i) {
        for (int j = i; j > 0 && corners[j - 1] > corners[j]; --j) std::swap(corners[j - 1], corners[j]);
    }
    for (int i = 0; i < cornerCount; ++i) offsets[count++] = corners[i];
    offsets[count++] = sweep;

    auto vertex = [&](Vec2 edge) {
        Vec2 uv = s.pivot + edge * s.extent;
        UiVertex v;
        v.position = r.Min() + uv * r.Size();
        v.uv = uv;
        v.color = c;
        return v;
    };
    UiVertex mid = vertex(Vec2(0));
    Texture* tex = sprite.Get();
    for (int i = 0; i + 1 < count; ++i) {
        UiVertex a = vertex(SquareEdge(s.start + dir * offsets[i]));
        UiVertex b = vertex(SquareEdge(s.start + dir * offsets[i + 1]));
        mesh.AddTriangle(tex, mid, a, b);
    }
}

// ---- RawImage ------------------------------------------------------------------

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", texture_);
    r.Field("uvRect", uvRect);
}

void RawImage::SetTexture(AssetPtr<Texture> texture) {
    texture_ = std::move(texture);
    borrowed_.Reset();
}

void RawImage::SetTexture(Texture* borrowed) {
    texture_.Reset();
    borrowed_.Reset(borrowed);
}

Texture* RawImage::GetTexture() const {
    if (Texture* t = borrowed_.Get()) return t;
    return texture_.Get();
}

void RawImage::Populate(UiMesh& mesh, float) {
    RectTransform* rt = Rect();
    if (!rt) return;
    UiRect r = rt->Rect();
    if (r.width <= 0 || r.height <= 0) return;
    Vec2 uvMin(uvRect.x, uvRect.y);
    Vec2 uvMax(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    mesh.AddRect(GetTexture(), r.Min(), r.Max(), uvMin, uvMax, DrawColor());
}

}  // namespace eng
