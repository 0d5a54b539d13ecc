#pragma once
// EditLevelItemView: one cell of the level browser: the level's saved thumbnail
// in the cell's raw image and its number in the child label "Text"; a click on
// the cell's button hands the number back and closes the browser.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

class EditLevelItemView : public eng::Behaviour {
    ENG_TYPE(EditLevelItemView)
public:
    eng::Ref<eng::RawImage> rawImage;
    eng::Ref<eng::Text> levelNum;
    eng::Ref<eng::Button> btn;

    /// Binds the cell's click to `callBack` (`id` is not used).
    void Init(int id, std::function<void(const std::string&)> callBack);
    /// Shows level `id`: its thumbnail (none when there is no file) and its number.
    void UpdateItem(int id);
    /// The saved thumbnail of level key `id`; null when it cannot be read or decoded.
    static eng::AssetPtr<eng::Texture> LoadTex(std::string_view id);

    void Awake() override;
};

}  // namespace game
