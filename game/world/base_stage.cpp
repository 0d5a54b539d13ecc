#include "game/world/base_stage.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "game/world/level_document.h"

namespace game {

void BaseStage::Reflect(eng::Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("objWidth", objWidth);
    r.Field("refreshDeathLine", refreshDeathLine);
    r.Field("GameObjParent", GameObjParent);
}

namespace {

// Whether the document's records (the objects two levels down: inside "root"
// inside the document) outnumber `limit`, found by a look at the text alone:
// a million records are refused before a tree of them is built.
bool MoreRecordsThan(std::string_view json, size_t limit) {
    size_t records = 0;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '{':
                if (depth == 2 && ++records > limit) return true;
                ++depth;
                break;
            case '[': ++depth; break;
            case '}':
            case ']': --depth; break;
            default: break;
        }
    }
    return false;
}

}  // namespace

void BaseStage::LoadJson(std::string_view json) {
    if (json.empty()) return;
    if (MoreRecordsThan(json, kMaxObjects)) {
        throw LevelDocumentError("level document holds more than the " + std::to_string(kMaxObjects) +
                                 " objects a level may hold");
    }
    std::string error;
    std::optional<eng::Json> doc = eng::ParseJson(json, &error);
    if (!doc) throw LevelDocumentError("level document is not valid JSON: " + error);
    if (!doc->is_object()) throw LevelDocumentError("level document is not a JSON object");
    auto root = doc->find("root");
    if (root == doc->end() || !root->is_array()) throw LevelDocumentError("level document has no \"root\" array");
    if (root->size() > kMaxObjects) {
        throw LevelDocumentError("level document holds " + std::to_string(root->size()) + " objects, more than the " +
                                 std::to_string(kMaxObjects) + " a level may hold");
    }
    float width = objWidth;
    if (std::optional<std::string> text = eng::JsonTextAt(*doc, "ObjWidth")) {
        std::optional<float> value = level_doc::ParseFiniteFloat(*text);
        if (!value) throw LevelDocumentError("level document: \"ObjWidth\" is not a number: " + *text);
        width = *value;
    }
    objWidth = width;
    if (std::optional<std::string> text = eng::JsonTextAt(*doc, "RefreshDeathLine")) refreshDeathLine = *text == "True";
    jsonList.reserve(jsonList.size() + root->size());
    for (eng::Json& record : *root) jsonList.push_back(std::move(record));
}

std::string BaseStage::WriteJson() const {
    std::vector<std::string> records;
    if (eng::Transform* parent = GameObjParent.Get()) {
        records.reserve(parent->ChildCount());
        // Children that are not level objects (effects, hole marks) are not part of
        // the level, nor are objects destroyed earlier in this frame (still children
        // until the frame ends).
        for (eng::Transform* child : parent->Children()) {
            eng::SceneObject* o = child->GetSceneObject();
            if (o->IsDestroying()) continue;
            // Although WriteJson is const, GetJson stores each node's current placement back into
            // its object.
            if (BaseObj* obj = o->GetComponent<BaseObj>()) records.push_back(obj->GetJson());
        }
    }
    return level_doc::WriteDocument(objWidth, refreshDeathLine, records);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::BaseStage)
