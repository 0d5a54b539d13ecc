/*
 * Looks up a catalogue entry by name, clones its template and makes sure the clone carries a
 * BaseObj. The lookup by name hands over to the overload for entries, so both ways build the
 * object alike.
 */
#include "game/world/entities_factory.h"

#include <string>

#include "engine/assets/prefab.h"
#include "engine/core/log.h"

namespace game {

BaseObj* EntitiesFactory::Create(std::string_view name, eng::Transform* parent) {
    const GameObjData* data = ObjSetting::inst()->FindObjData(name);
    if (!data) {
        eng::Log::Error(std::string(name) + " not find at ObjSetting");
        return nullptr;
    }
    return Create(*data, parent);
}

BaseObj* EntitiesFactory::Create(const GameObjData& data, eng::Transform* parent) {
    const eng::SceneObject* tpl = data.trans.Get();
    if (!tpl) {
        eng::Log::Error(data.name + " has no template in ObjSetting");
        return nullptr;
    }
    eng::SceneObject* clone = eng::Instantiate(tpl, parent, false);
    if (!clone) return nullptr;
    clone->SetName(data.name);
    if (BaseObj* obj = clone->GetComponent<BaseObj>()) return obj;
    // The added component keeps its defaults, so the ball sticks to such an object.
    return clone->AddComponent<BaseObj>();
}

}  // namespace game
