#pragma once
// ObjSetting: the object catalogue, a settings asset (resource "ObjSetting"):
// every level-object template by type name, the side-decoration templates and
// their spacing, and the hole mark the ball leaves where it sticks.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/shell/data/settings_asset.h"

namespace game {

/// One catalogue entry.
struct GameObjData {
    std::string name;                  ///< the "type" of level documents
    std::string EditorShowName;        ///< the editor palette's label
    eng::Ref<eng::SceneObject> trans;  ///< the template; its root carries a BaseObj (or subclass)

    void Reflect(eng::Reflector& r) {
        r.Field("name", name);
        r.Field("EditorShowName", EditorShowName);
        r.Field("trans", trans);
    }
};

class ObjSetting : public SettingsAsset<ObjSetting> {
    ENG_TYPE(ObjSetting)
public:
    eng::Ref<eng::SceneObject> HolePrefab;  ///< the hole mark cloned where the ball sticks
    float decorationInterval = 10;          ///< vertical spacing of the side decorations
    float decorationPosX = 4.5f;            ///< distance between the two decoration columns (× "ObjWidth")
    std::vector<GameObjData> gameObjData;   ///< the catalogue, in palette order
    std::vector<eng::Ref<eng::SceneObject>> decorationList;  ///< by the level table's decoration index

    /// The first entry named exactly `name`; null when none.
    const GameObjData* FindObjData(std::string_view name) const;

    void Reflect(eng::Reflector& r) override;
};

}  // namespace game
