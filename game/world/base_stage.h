#pragma once
// BaseStage: what the game's stage and the editor's stage share: the level
// document's two settings, its object records and the objects built from them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/json/json.h"
#include "game/world/base_obj.h"

namespace game {

class BaseStage : public eng::Behaviour {
    ENG_TYPE(BaseStage)
public:
    float objWidth = 1;                        ///< "ObjWidth": horizontal spread of the side decorations
    bool refreshDeathLine = false;             ///< "RefreshDeathLine": rising death line and crumbling scenery
    eng::Ref<eng::Transform> GameObjParent;    ///< the node the level objects are created under
    std::vector<eng::Json> jsonList;           ///< the records of "root", in document order
    std::vector<eng::Ref<BaseObj>> loadedObj;  ///< the objects built from jsonList

    /// Most records a level document may hold. The largest level has about fifty;
    /// a damaged document with thousands of objects stacked on one another made the
    /// physics pair every one with every other (2700 took a gigabyte and half a
    /// minute, 27000 ran out of memory).
    static constexpr size_t kMaxObjects = 1000;

    /// Parses a level document into objWidth, refreshDeathLine and jsonList (appended
    /// to, not cleared). An empty text changes nothing. Throws LevelDocumentError when
    /// the text is not JSON, not an object, has no "root" array or more than
    /// kMaxObjects records; nothing is changed then.
    void LoadJson(std::string_view json);

    /// The document of the objects under GameObjParent, in child order (each
    /// object's GetJson), with this stage's two settings.
    std::string WriteJson() const;

    void Reflect(eng::Reflector& r) override;
};

}  // namespace game
