#pragma once
// SettingsAsset<T>: the lazy access shared by the game's settings assets
// (GameSetting, ObjSetting, PlayerBaseSetting).
//
//   class GameSetting : public SettingsAsset<GameSetting> {
//       ENG_TYPE(GameSetting)
//   public:
//       int BuySkinMoney = 200;
//       void Reflect(eng::Reflector& r) override { r.Field("BuySkinMoney", BuySkinMoney); }
//   };
//   ENG_REGISTER_ASSET(GameSetting)        // in the .cpp
//
// T::inst() loads the asset named after the class ("GameSetting" → the resource
// GameSetting.json at the root of the resources) once; when the resource is
// missing or unreadable it makes a fresh T with its constructor defaults. Either
// way the instance is owned by the current World's Resources and cached in that
// World, so it lives as long as the World and each World loads its own.
// Valid while a World exists; main thread only.

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/world_slot.h"

namespace game {

template <class T>
class SettingsAsset : public eng::ReflectableObject {
public:
    /// The one instance (never null while a World exists).
    static T* inst() {
        if (T* cached = Cache().Get()) return cached;
        eng::Resources& resources = eng::Resources::Get();
        T* loaded = resources.LoadAsset<T>(T::kTypeName);
        if (!loaded) loaded = static_cast<T*>(resources.Adopt(std::make_unique<T>()));
        Cache().Reset(loaded);
        return loaded;
    }

private:
    static eng::Ref<T>& Cache() {
        static eng::WorldSlot<eng::Ref<T>> cache;
        return cache.Get();
    }
};

}  // namespace game
