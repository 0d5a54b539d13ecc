/*
 * Builds the running level, removes it and holds its game state. Create publishes the stage, loads
 * the document and creates the objects, then the decorations, the floor and the start values. The
 * objects come first because CreateSingle finds the finish and the main pillar, from which the
 * scenery is placed. During play, SetGameState is the gate through which a win or a loss reaches
 * the listeners.
 */
#include "game/world/stage.h"

#include <cmath>
#include <string>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/json/number_text.h"
#include "engine/physics/physics.h"
#include "game/audio/game_sounds.h"
#include "game/shell/data/game_layers.h"
#include "game/shell/data/game_setting.h"
#include "game/shell/data/obj_setting.h"
#include "game/ui/touch_relay.h"
#include "game/world/entities_factory.h"
#include "game/world/level_document.h"
#include "game/world/objects/terminus.h"
#include "game/world/play_events.h"

namespace game {

namespace {

// The floor and end-floor templates live below this resource folder.
constexpr const char* kPrefabFolder = "Prefabs/";
// Where the end floor stands relative to the finish.
constexpr float kEndFloorDrop = 487;
constexpr float kEndFloorDepth = 2000;

// A finish a few hundred units up gives a few dozen rows. A level holds at
// most BaseStage::kMaxObjects objects, and its scenery no more rows than that:
// a finish absurdly high (y 99990 gave 20,000 clones, 0.76 s and 90 MB) gets
// no decorations rather than stalling the build.
constexpr float kMaxDecorationRows = static_cast<float>(BaseStage::kMaxObjects);

eng::SceneObject* LoadOptionalPrefab(const std::string& path) {
    // A missing floor is not an error of the level: no message.
    if (!eng::Resources::Get().ResolveFile(path, {".json"})) return nullptr;
    return eng::Resources::Get().LoadPrefab(path);
}

}  // namespace

void Stage::Reflect(eng::Reflector& r) {
    BaseStage::Reflect(r);
    r.Field("DeathHight", DeathHight);
    r.Field("RevievHight", RevievHight);
    r.Field("levelKey", levelKey);
    r.Field("gameState", m_gameState);
    r.Field("terminusTrans", terminusTrans);
    r.Field("mainPillar", mainPillar);
    r.Field("decorationListTrans", decorationListTrans);
    r.Field("endFloor", endFloor);
}

Stage* Stage::Create(std::string_view json, std::string_view levelKey, std::string* error) {
    // Pieces of broken blocks are clones that keep the whole block's colliders:
    // they must touch neither each other nor the level, only fall and vanish.
    eng::Physics::IgnoreLayerCollision(kDebrisLayer, kDebrisLayer);
    eng::Physics::IgnoreLayerCollision(kDebrisLayer, eng::kDefaultLayer);
    eng::SceneObject* root = eng::SceneObject::Create("Stage");
    eng::SceneObject* objParent = eng::SceneObject::Create("GameObjParent", root->GetTransform());
    objParent->GetTransform()->SetLocalPosition(eng::Vec3(0));
    Stage* stage = root->AddComponent<Stage>();
    // Published before any object is built, so code running during the build can find the stage,
    // and DestroyWorld can remove one whose build broke off.
    CurWorldInst = stage;
    PlayEvents::Clear();  // a new game
    stage->GameObjParent = objParent->GetTransform();
    stage->levelKey = std::string(levelKey);
    stage->levelConfig = LevelConfig::Tem(stage->levelKey);
    // An empty document skips the objects, the decorations and the floor, yet InitData still runs.
    if (!json.empty()) {
        try {
            stage->LoadJson(json);
            stage->CreateAllObj();
        } catch (const LevelDocumentError& e) {
            eng::Log::Error(std::string("level ") + stage->levelKey + ": " + e.what());
            if (error) *error = e.what();
            // Leaves before InitData: touch is not switched on and DeathHight is not taken from
            // the level's row.
            return stage;
        }
    }
    stage->InitData();
    return stage;
}

void Stage::DestroyWorld() {
    if (Stage* stage = CurWorldInst.Get()) eng::DestroyImmediate(stage->GetSceneObject());
    CurWorldInst.Reset();
    TouchRelay::SetActive(false);
}

void Stage::CreateAllObj() {
    // The list must exist before the first record, since CreateSingle and CreateDecorations
    // register scenery only when it does.
    if (refreshDeathLine) SubHightObj.emplace();
    loadedObj.reserve(loadedObj.size() + jsonList.size());
    for (const eng::Json& record : jsonList) CreateSingle(record);
    if (terminusTrans && levelConfig) CreateDecorations();
    CreateFloor();
}

void Stage::CreateSingle(const eng::Json& record) {
    if (!record.is_object()) throw LevelDocumentError("an element of \"root\" is not an object record");
    std::string type = eng::JsonTextAt(record, "type").value_or("");
    BaseObj* obj = EntitiesFactory::Create(type, GameObjParent.Get());
    // A type for which the factory gives no object is skipped; the rest of the level still builds.
    if (!obj) return;
    obj->Deserialization(record);
    if (dynamic_cast<Terminus*>(obj)) terminusTrans = obj->GetTransform();
    loadedObj.emplace_back(obj);
    if (SubHightObj && obj->isAssorted) SubHightObj->emplace_back(obj->GetSceneObject());

    eng::Transform* t = obj->GetTransform();
    // Only objects wider than 1.5 compete for main pillar. The first must exceed 50 in world y
    // scale; a later one replaces it only with a larger local y scale. Under unscaled parents,
    // heights 60, 40, 80 pick 60, then 80; a tie keeps the earlier one.
    if (t->LocalScale().x > 1.5f) {
        eng::Transform* pillar = mainPillar.Get();
        if (!pillar) {
            if (t->LossyScale().y > 50) mainPillar = t;
        } else if (t->LocalScale().y > pillar->LocalScale().y) {
            mainPillar = t;
        }
    }
}

void Stage::CreateDecorations() {
    eng::SceneObject* list = eng::SceneObject::Create("DecorationList", GetTransform());
    list->GetTransform()->SetPosition(eng::Vec3(0));
    decorationListTrans = list->GetTransform();

    const ObjSetting* setting = ObjSetting::inst();
    const float interval = setting->decorationInterval;
    const float finishY = terminusTrans->Position().y;
    const float rows = interval > 0 ? std::trunc(finishY / interval) : 0;
    // Written as a negated <= so that a NaN row count is refused too, before the cast to int
    // below.
    if (!(rows <= kMaxDecorationRows)) {
        eng::Log::Error("level " + levelKey + ": the finish stands too high for side decorations (y " +
                        eng::FormatGeneral(finishY) + ")");
        return;
    }
    // A finish at or below zero gives no rows. With an interval of 10, a finish at y 47 gives 4.
    const int n = rows > 0 ? static_cast<int>(rows) : 0;
    const float x = mainPillar ? mainPillar->LocalPosition().x : 0.0f;
    const float halfSpread = setting->decorationPosX * 0.5f * objWidth;
    const int index = levelConfig->decoration;
    const eng::SceneObject* decoration = nullptr;
    if (index >= 0 && static_cast<size_t>(index) < setting->decorationList.size()) {
        decoration = setting->decorationList[static_cast<size_t>(index)].Get();
    }
    if (!decoration) {
        if (n > 0) eng::Log::Warning("ObjSetting has no decoration " + std::to_string(index));
        return;
    }
    // With an interval of 10 the right side stands at 5, 15, 25 and the left at 10, 20, 30.
    // Creating right before left keeps the children in rising height, which MoveTerminus relies on
    // when it removes everything past a child index.
    for (int i = 1; i <= n; ++i) {
        eng::SceneObject* right = eng::Instantiate(decoration, decorationListTrans.Get());
        eng::Transform* rt = right->GetTransform();
        rt->SetPosition(eng::Vec3(x + halfSpread, interval * i - interval * 0.5f, 0));
        eng::Vec3 euler = rt->EulerAngles();
        euler.y += 180;
        rt->SetEulerAngles(euler);
        eng::SceneObject* left = eng::Instantiate(decoration, decorationListTrans.Get());
        left->GetTransform()->SetPosition(eng::Vec3(x - halfSpread, interval * i, 0));
        if (SubHightObj) {
            SubHightObj->emplace_back(right);
            SubHightObj->emplace_back(left);
        }
    }
}

void Stage::CreateFloor() {
    if (levelKey.empty()) levelKey = GameSetting::inst()->FristLevelId;
    // Looked up by key again rather than taken from levelConfig, because the key may just have
    // been replaced by the default.
    const LevelConfig* row = LevelConfig::Tem(levelKey);
    if (!row) return;
    eng::SceneObject* floorTpl = LoadOptionalPrefab(kPrefabFolder + row->startObj);
    if (!floorTpl) return;
    eng::SceneObject* floor = eng::Instantiate(floorTpl, GetTransform());
    if (eng::SceneObject* light = GetSceneObject()->GetWorld()->FindWithTag("Light")) {
        const bool scene6 = floor->Name().find("scene6") != std::string::npos;
        // Both cases set the angle, so a light turned for a scene6 floor gets its usual angle back
        // with the next other floor.
        light->GetTransform()->SetEulerAngles(scene6 ? eng::Vec3(15, 8, 0) : eng::Vec3(49.8f, -12.7f, -3.3f));
    }
    floor->GetTransform()->SetPosition(eng::Vec3(0));
    if (!row->endObj.empty() && terminusTrans) {
        if (eng::SceneObject* endTpl = LoadOptionalPrefab(kPrefabFolder + row->endObj)) {
            eng::SceneObject* end = eng::Instantiate(endTpl, GetTransform());
            endFloor = end->GetTransform();
            const eng::Vec3 finish = terminusTrans->Position();
            // The drop is measured from the finish: a finish at y 600 puts the end floor at y 113.
            end->GetTransform()->SetPosition(eng::Vec3(finish.x, finish.y - kEndFloorDrop, kEndFloorDepth));
        }
    }
}

void Stage::InitData() {
    TouchRelay::SetActive(true);
    // Without a row, DeathHight keeps the value it already has.
    if (levelConfig) DeathHight = levelConfig->deathHight;
}

// The state is stored before the event is raised, so listeners read the new value, and one that
// sets the same state again lands in the last branch and raises nothing. Going back to Starting
// arms both events anew.
void Stage::SetGameState(GameState value) {
    if (value == GameState::Fail && m_gameState != GameState::Fail) {
        m_gameState = value;
        PlayGameSound(GameSound::Death);
        GameFailEvent.Invoke();
    } else if (value == GameState::Success && m_gameState != GameState::Success) {
        m_gameState = value;
        SuccessEvent.Invoke();
    } else {
        m_gameState = value;
    }
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::Stage)
