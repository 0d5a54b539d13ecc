#pragma once
// World: the running engine context. Owns the live scene objects, the clock,
// the scheduler, the resource cache and the engine systems (physics, tweens,
// renderer...), and runs one frame in the agreed order:
//   1. systems' PreFrame (platform events, input, UI pointer events)
//   2. Start of components not yet started
//   3. fixed steps of 0.02 s of scaled time: FixedUpdate, then systems' FixedStep
//      (physics step, transforms pulled back, collision and trigger messages)
//   4. Update, due deferred actions, systems' AfterUpdate (tweens, animation), LateUpdate
//   5. systems' Render
//   6. end-of-frame actions, pending destroys, a requested scene load
// One World is current at a time: the one made last, or the one that last ran a
// frame or was made current. Several may live side by side on one thread (tests,
// the automatic player); each keeps its own state, engine and game (world_slot.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/unload_report.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/json/json.h"

namespace eng {

class Resources;

/// An engine facility driven by the frame loop. Lower Order() runs first in a phase.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }
    virtual void PreFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    /// A scene object is about to be removed (its components still exist).
    virtual void OnObjectDestroying(SceneObject* object) {}
    /// A new scene was loaded (scene settings available from the World).
    virtual void OnSceneLoaded() {}
    /// World::UnloadUnusedAssets: free what the system caches and nothing uses.
    virtual void UnloadUnused() {}
};

namespace world_detail {
// Each system type gets a small number on first use, and a world finds its
// systems by that number: they are looked up many times a frame, and a lookup
// by type_index hashes the type's name each time.
int NewSystemSlot();
template <class T>
int SystemSlot() {
    static const int slot = NewSystemSlot();
    return slot;
}

// A value a World keeps for a WorldSlot (world_slot.h), found by the slot's number.
struct SlotValue {
    virtual ~SlotValue() = default;
};
int NewValueSlot();
}  // namespace world_detail

struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    /// Largest frame delta accepted, so a stall does not explode physics.
    float maxDeltaTime = 0.1f;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; never null while one exists.
    static World* Current();
    /// Makes this world the current one (Frame does it too), so that what runs
    /// between its frames (input injected, a trace read) reaches this world.
    void MakeCurrent();

    // ---- objects ----
    /// Destroy at the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(Object* object, float delay = 0);
    /// Destroy now: OnDisable/OnDestroy run, the object leaves its parent, Refs go null.
    void DestroyImmediate(Object* object);
    /// Every live root object in creation order.
    std::vector<SceneObject*> Roots() const;

    // ---- assets ----
    /// Frees every cached asset nothing refers to any more: the Resources'
    /// templates, textures, meshes and materials (Resources::UnloadUnusedAssets)
    /// and what the systems cache (released render textures). Asked for during a
    /// frame, it runs at the end of that frame, after the frame's destroys, so the
    /// objects destroyed in the frame no longer hold anything; between frames it
    /// runs at once.
    void UnloadUnusedAssets();
    /// What the last unload freed in the Resources.
    const UnloadReport& LastUnload() const { return lastUnload_; }
    /// Every live object in creation order.
    template <class F>
    void ForEachObject(F&& f) const {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]) f(objects_[i].get());
    }
    /// First live object with the name / tag (active ones only).
    SceneObject* FindByName(std::string_view name) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_) {
            if (!o || !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // ---- frame ----
    /// Runs one frame of `realDelta` seconds (capped at clock.maxDeltaTime).
    void Frame(float realDelta);
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    Resources& GetResources() { return *resources_; }

    // ---- systems ----
    template <class T>
    T* GetSystem() const {
        const size_t slot = static_cast<size_t>(world_detail::SystemSlot<T>());
        return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
    }
    template <class T, class... Args>
    T* GetOrCreateSystem(Args&&... args) {
        if (T* s = GetSystem<T>()) return s;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddSystem(world_detail::SystemSlot<T>(), std::move(owned));
        return raw;
    }

    // ---- scenes ----
    /// Loads "Scenes/<name>" after the current frame; objects marked to survive stay.
    void LoadScene(const std::string& name);
    /// Loads now (used at start-up and by tests). False if the scene asset is missing.
    bool LoadSceneNow(const std::string& name);
    const std::string& SceneName() const { return sceneName_; }
    /// How many scenes have been loaded so far (a frame that changed it ended in a new scene).
    uint64_t SceneLoads() const { return sceneLoads_; }
    /// The scene asset's "settings" object (fog, ambient light, ...).
    const Json& SceneSettings() const { return sceneSettings_; }

    // Internal: the values of WorldSlots (world_slot.h), null where none yet.
    world_detail::SlotValue* FindSlotValue(int slot) const {
        return static_cast<size_t>(slot) < slotValues_.size() ? slotValues_[static_cast<size_t>(slot)].get() : nullptr;
    }
    world_detail::SlotValue* AddSlotValue(int slot, std::unique_ptr<world_detail::SlotValue> value);

    // Internal: used by SceneObject and the prefab builder.
    void Register(SceneObject* object);  // takes ownership of a root-less new object
    void Activate(SceneObject* root);    // lifecycle for a freshly built subtree
    void OnComponentAdded(Component* c);
    void OnActiveChanged(SceneObject* object, bool nowActive);
    void NotifyEnabled(Component* c, bool enabled);
    /// A scene object outside any world (a template, or a tree being built).
    static SceneObject* NewDetachedObject(std::string name, std::unique_ptr<Transform> transform);

private:
    void AddSystem(int slot, std::unique_ptr<WorldSystem> system);
    void SortSystems();
    void RunStarts();
    void ProcessDestroys();
    void RunUnload();
    void DestroyTree(SceneObject* object);
    void DestroyComponentNow(Component* c);
    void Compact();
    void CallEnable(SceneObject* object);
    void CallDisable(SceneObject* object);
    void AddUpdating(Component* c);
    void RemoveUpdating(Component* c);

    Clock clock_;
    Scheduler scheduler_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // The components that want per-frame steps, in the order they joined: the frame
    // loops walk only these (most components are transforms, renderers and
    // colliders, which have none).
    std::vector<Component*> updating_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBatch_;  // the starts being run (RunStarts)
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemsBySlot_;  // by world_detail::SystemSlot, null where none
    double fixedAccumulator_ = 0;
    std::string sceneName_;
    std::string pendingScene_;
    uint64_t sceneLoads_ = 0;
    Json sceneSettings_ = Json::object();
    bool needsCompact_ = false;
    bool inFrame_ = false;
    bool unloadRequested_ = false;
    UnloadReport lastUnload_;
    bool systemsNeedSort_ = false;
    // By world_detail::NewValueSlot's number; cleared after the objects and systems
    // are gone, so their OnDestroy still reads them.
    std::vector<std::unique_ptr<world_detail::SlotValue>> slotValues_;
};

/// Shorthands on the current world.
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);

}  // namespace eng
