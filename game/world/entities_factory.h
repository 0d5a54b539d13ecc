#pragma once
// EntitiesFactory: turns a catalogue type name (or entry) into a live level object.

#include <string_view>

#include "game/shell/data/obj_setting.h"
#include "game/world/base_obj.h"

namespace game {

struct EntitiesFactory {
    /// Clones the catalogue template named `name` under `parent` (keeping the
    /// template's local placement), names the clone `name` exactly and returns its
    /// root BaseObj, adding a plain one when the template has none. Null (and the
    /// error "<name> not find at ObjSetting") when the catalogue has no such entry.
    static BaseObj* Create(std::string_view name, eng::Transform* parent);
    /// The same for a catalogue entry; null only when the entry has no template.
    static BaseObj* Create(const GameObjData& data, eng::Transform* parent);
};

}  // namespace game
