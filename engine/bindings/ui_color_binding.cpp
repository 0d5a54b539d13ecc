// Colour keys of clips drive a UI graphic's colour (an image's tint, a label's
// text colour). Bound in the bindings: the UI and animation know nothing of
// each other.

#include "engine/anim/color_property.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

[[maybe_unused]] const int kGraphicColor = RegisterColorProperty<Graphic>(
    [](const Graphic& g) { return g.GetColor(); }, [](Graphic& g, const Color& c) { g.SetColor(c); });

}  // namespace
}  // namespace eng
