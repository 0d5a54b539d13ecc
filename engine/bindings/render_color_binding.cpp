// Colour keys of clips drive a renderer's material colour. The renderer's own
// material instance is written (made on the first key), so animating one object
// never recolours the others that share its material.

#include "engine/anim/color_property.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

[[maybe_unused]] const int kRendererColor = RegisterColorProperty<Renderer>(
    [](const Renderer& r) {
        const Material* m = r.SharedMaterial();
        return m ? m->color : Color(1, 1, 1, 1);
    },
    [](Renderer& r, const Color& c) {
        if (Material* m = r.GetMaterial(0)) m->color = c;
    });

}  // namespace
}  // namespace eng
