#pragma once
// Stage: the running level. One scene object "Stage" built from a level
// document and a level key at the start of every game (and for the editor's
// preview): the level objects under "GameObjParent", the side decorations under
// "DecorationList", the floor, the finish, the death line and the game state.
// Whoever detects a win or a loss sets gameState; the stage raises SuccessEvent
// or GameFailEvent once per change.
//
// Ownership: the stage's scene object owns every level object, decoration and
// floor below it; DestroyWorld removes it all. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_slot.h"
#include "game/shell/data/level_config.h"
#include "game/world/base_stage.h"
#include "game/world/ed_void.h"

namespace game {

enum class GameState : int { Starting = 0, Success = 1, Fail = 2 };

class Stage : public BaseStage {
    ENG_TYPE(Stage)
public:
    /// The live stage; set by Create, cleared by DestroyWorld.
    static inline eng::WorldRef<Stage> CurWorldInst;

    float DeathHight = 0;                    ///< world y of the death line
    float RevievHight = 0;                   ///< height a continued game restarts the ball from
    eng::Ref<eng::Transform> terminusTrans;  ///< the finish's node (the last finish of the document)
    std::string levelKey;                    ///< the key the stage was built with
    ED_Void GameFailEvent;                   ///< raised when the state changes to Fail
    ED_Void SuccessEvent;                    ///< raised when the state changes to Success
    /// Death-line levels only (else absent): scenery that crumbles as the line rises.
    /// Entries become null once crumbled; the list keeps its length.
    std::optional<std::vector<eng::Ref<eng::SceneObject>>> SubHightObj;
    eng::Ref<eng::Transform> decorationListTrans;  ///< "DecorationList", or null
    eng::Ref<eng::Transform> mainPillar;           ///< the level's main pillar, or null
    const LevelConfig* levelConfig = nullptr;      ///< the row of levelKey, or null

    /// Builds a stage: "Stage" with "GameObjParent", every object of the document,
    /// decorations, floor and light, then InitData. An earlier stage is not removed
    /// (call DestroyWorld first). A malformed document aborts the build after
    /// CurWorldInst was set: the error is logged and put in `error`, and the partly
    /// built stage stays live until the next DestroyWorld. Never null.
    static Stage* Create(std::string_view json, std::string_view levelKey, std::string* error = nullptr);
    /// Removes the live stage at once, with everything under it; touch goes off.
    static void DestroyWorld();

    GameState gameState() const { return m_gameState; }
    /// Stores the state; a change to Fail or Success raises that state's event
    /// (synchronously, before the call returns). Starting never raises anything.
    void SetGameState(GameState value);

    /// The end floor, or null (no level of the shipped table has one).
    eng::Transform* EndFloor() const { return endFloor.Get(); }

    /// Death-line levels: crumbles the registered scenery whose world y is below `subHight`.
    void SubHightEvent(float subHight);
    /// Lowers the finish by `y` and drops the decorations above its new height.
    void MoveTerminus(float y);

    void Reflect(eng::Reflector& r) override;

private:
    void CreateAllObj();
    void CreateSingle(const eng::Json& record);
    void CreateDecorations();
    void CreateFloor();
    void InitData();

    GameState m_gameState = GameState::Starting;
    eng::Ref<eng::Transform> endFloor;
};

}  // namespace game
