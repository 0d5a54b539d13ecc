/*
 * Boots the game from a single Awake: it sets process-wide switches, turns its own object into the
 * persistent host of the sound and ads components, and requests the main scene.
 */
#include "game/shell/init_scene.h"

#include "engine/core/input_settings.h"
#include "engine/core/log.h"
#include "engine/core/quality.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/native_bridge.h"
#include "game/audio/sound_entity.h"
#include "game/services/ads_manager.h"
#include "game/services/analytics.h"
#include "game/shell/data/common_string.h"

namespace game {

void InitScene::Awake() {
    inst = this;
    if (!keepLog.Get()) eng::Log::SetEnabled(false);
    SetQuality();
    eng::SceneObject* self = GetSceneObject();
    // The components added below live on this object, so they would be destroyed with it when
    // MainScene replaces the boot scene.
    self->MarkDontDestroyOnLoad();
    self->AddComponent<SoundEntity>();
    self->GetWorld()->LoadScene("MainScene");
    AnalyticsEventHelper::Init("", CommonString::PACKAGE_NAME);
    self->AddComponent<ADSManager>();
    eng::InputSettings::multiTouchEnabled.Get() = false;
}

void InitScene::SetQuality() {
    int64_t memory = eng::NativeBridge::Current().GetTotalMemorySize();
    // The limit is inclusive: 3145728 selects the low level, 3145729 does not.
    if (memory != 0 && memory <= kLowMemorySize) eng::Quality::SetLevel(kLowQualityLevel);
}

}  // namespace game

ENG_REGISTER_COMPONENT(game::InitScene)
