#pragma once
// Image: a sprite (a texture) stretched over the rect, nine-sliced, or filled
// part way (progress bars, countdown rings). Without a sprite it is a plain
// rectangle of its colour.
//
// Fill (type Filled): fillAmount 0..1 of the rect shows.
//   Horizontal  fillOrigin 0 = from the left edge, 1 = from the right
//   Vertical    fillOrigin 0 = from the bottom, 1 = from the top
//   Radial90    a quarter sweep around a corner, fillOrigin 0 = bottom-left,
//               1 = top-left, 2 = top-right, 3 = bottom-right; from one of the
//               corner's edges to the other.
//   Radial180   a half sweep around an edge's middle, fillOrigin 0 = bottom,
//               1 = left, 2 = top, 3 = right; clockwise from bottom is a gauge
//               rising from the left through the top to the right.
//   Radial360   a sweep around the centre starting at fillOrigin 0 = bottom,
//               1 = right, 2 = top, 3 = left.
//   Radial sweeps are clockwise unless fillClockwise is false. Angles count in
//   the rect's normalised square, so fillAmount 0.5 of a Radial90 and 0.125
//   of a Radial360 from the top reach a corner.
// Sliced: `border` (left, bottom, right, top, in texture pixels) stays unscaled;
// the middle stretches. Tiled draws as Simple.

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    ENG_TYPE(Image)
public:
    void Reflect(Reflector& r) override;

    AssetPtr<Texture> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rect (Simple and Filled).
    bool preserveAspect = false;
    /// Sliced borders in texture pixels: left, bottom, right, top.
    Vec4 border{0};
    /// Texture pixels per canvas unit for the sliced borders.
    float pixelsPerUnit = 1;

    void SetSprite(AssetPtr<Texture> texture) { sprite = std::move(texture); }
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

    void Populate(UiMesh& mesh, float pixelsPerUnit) override;
    Texture* MainTexture() const override { return sprite.Get(); }

private:
    UiRect DrawRect() const;
    void PopulateSliced(UiMesh& mesh, const UiRect& r, const Color& c);
    void PopulateFilled(UiMesh& mesh, const UiRect& r, const Color& c);
    void PopulateRadial(UiMesh& mesh, const UiRect& r, const Color& c);
};

/// RawImage: any texture, render textures included, with a uv rect.
/// A texture given by pointer (SetTexture(Texture*)) is not owned: when it dies
/// (a temporary render target released by its owner) the image shows plain colour.
class RawImage : public Graphic {
    ENG_TYPE(RawImage)
public:
    void Reflect(Reflector& r) override;

    /// x, y, width, height in texture coordinates (0..1 from the bottom-left).
    Vec4 uvRect{0, 0, 1, 1};

    void SetTexture(AssetPtr<Texture> texture);
    void SetTexture(Texture* borrowed);
    Texture* GetTexture() const;

    void Populate(UiMesh& mesh, float pixelsPerUnit) override;
    Texture* MainTexture() const override { return GetTexture(); }

private:
    AssetPtr<Texture> texture_;
    Ref<Texture> borrowed_;
};

}  // namespace eng
