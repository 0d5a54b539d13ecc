/*
 * Owns the live scene objects and the world's systems, and drives them through frames. Frame
 * advances the clock, then runs pending Start calls, fixed steps, updates, scheduled routines and
 * rendering, and last the deferred work: queued destroys, asset unloading and a requested scene
 * load. Objects and updating components sit in flat lists and remember their own index; removal
 * leaves a null slot that Compact later squeezes out. Flags on each component guard its lifecycle
 * callbacks, and Ref handles reveal a component that a callback destroyed. Awake and OnEnable come
 * with activation, while Start waits in pendingStart_ for RunStarts.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>

#include "engine/assets/prefab.h"
#include "engine/assets/resources.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace eng {
namespace {
World* gCurrent = nullptr;
// Every live world in the order they were made: the last one made becomes current
// when the current one goes.
std::vector<World*>& LiveWorlds() {
    // Built on first use, so a world constructed during static initialisation still finds the list
    // ready.
    static std::vector<World*> live;
    return live;
}
}  // namespace

World::World() : resources_(std::make_unique<Resources>()) {
    LiveWorlds().push_back(this);
    gCurrent = this;
}

World::~World() {
    // Destroy everything while this world is still current, so OnDestroy sees it.
    World* saved = gCurrent;
    gCurrent = this;
    scheduler_.Clear();
    for (auto& o : objects_) {
        // Only roots are named, since DestroyTree takes the descendants along. Their slots turn
        // null during this loop, hence the test on o.
        if (o && !o->GetTransform()->Parent()) DestroyImmediate(o.get());
    }
    objects_.clear();
    systems_.clear();
    systemsBySlot_.clear();
    // The last made goes first, each taken out of the list before it goes: a value
    // that logs or reads another slot as it goes finds the earlier ones still there.
    while (!slotValues_.empty()) {
        std::unique_ptr<world_detail::SlotValue> last = std::move(slotValues_.back());
        slotValues_.pop_back();
        last.reset();
    }
    resources_.reset();
    std::vector<World*>& live = LiveWorlds();
    live.erase(std::find(live.begin(), live.end(), this));
    // Puts back the world that was current before, unless that was this one; then the newest
    // remaining world takes over, or none.
    if (saved != this) gCurrent = saved;
    else gCurrent = live.empty() ? nullptr : live.back();
}

World* World::Current() { return gCurrent; }

void World::MakeCurrent() { gCurrent = this; }

// Slot numbers are shared by the whole process, so one number means the same system in each world.
// The atomic counter keeps concurrent callers from getting equal numbers.
int world_detail::NewSystemSlot() {
    static std::atomic<int> count{0};
    return count++;
}

int world_detail::NewValueSlot() {
    static std::atomic<int> count{0};
    return count++;
}

world_detail::SlotValue* World::AddSlotValue(int slot, std::unique_ptr<world_detail::SlotValue> value) {
    if (slotValues_.size() <= static_cast<size_t>(slot)) slotValues_.resize(static_cast<size_t>(slot) + 1);
    slotValues_[static_cast<size_t>(slot)] = std::move(value);
    return slotValues_[static_cast<size_t>(slot)].get();
}

void World::AddSystem(int slot, std::unique_ptr<WorldSystem> system) {
    if (systemsBySlot_.size() <= static_cast<size_t>(slot)) systemsBySlot_.resize(static_cast<size_t>(slot) + 1);
    // A plain pointer for lookup by slot; systems_ holds the ownership. It has to be taken before
    // the move below empties `system`.
    systemsBySlot_[static_cast<size_t>(slot)] = system.get();
    systems_.push_back(std::move(system));
    // A system made in the middle of a frame joins at the end of the list; the
    // order is restored at the start of the next frame, so no system runs twice
    // in a phase because the list shifted under the loop.
    systemsNeedSort_ = true;
    if (!inFrame_) SortSystems();
}

// ---- registration and lifecycle -------------------------------------------

void World::Register(SceneObject* object) {
    object->world_ = this;
    // liveIndex_ must equal the object's position in objects_, because DestroyTree uses it to
    // release the slot. From the next line on the world owns the object.
    object->liveIndex_ = static_cast<int>(objects_.size());
    objects_.emplace_back(object);
    for (auto& c : object->components_) AddUpdating(c.get());
}

void World::AddUpdating(Component* c) {
    if (!c->wantsUpdates) return;
    c->updateIndex_ = static_cast<int>(updating_.size());
    updating_.push_back(c);
}

void World::RemoveUpdating(Component* c) {
    // The slot goes null here and is squeezed out by Compact at the end of the frame,
    // so a loop in progress keeps its indices.
    if (c->updateIndex_ >= 0 && c->updateIndex_ < static_cast<int>(updating_.size()) &&
        updating_[c->updateIndex_] == c) {
        updating_[c->updateIndex_] = nullptr;
    }
}

void World::Activate(SceneObject* root) {
    Transform* p = root->GetTransform()->Parent();
    bool parentActive = !p || p->GetSceneObject()->ActiveInHierarchy();
    root->RefreshActive(parentActive);
}

void World::OnComponentAdded(Component* c) {
    AddUpdating(c);
    SceneObject* o = c->owner_;
    if (!o->activeInHierarchy_) return;
    // Awake or OnEnable may destroy the component, so it is reached through a Ref afterwards. The
    // flags are set before the calls so that a nested activation does not repeat them.
    Ref<Component> ref(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (ref && c->enabled_ && !c->enableCalled_ && o->activeInHierarchy_) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
    // Queued even when disabled: RunStarts drops such an entry, and NotifyEnabled queues the
    // component again once it is enabled.
    if (ref && !c->started_) pendingStart_.push_back(ref);
}

void World::CallEnable(SceneObject* object) {
    // Goes by index and rereads the size because callbacks may add components. One added that way
    // has already been through OnComponentAdded, and its flags prevent a second Awake or OnEnable.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->IsDestroying()) continue;
        Ref<Component> ref(c);
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            // Stops when Awake destroyed the component or deactivated the object. The Ref is
            // tested first, so `object` is read only while its component still exists.
            if (!ref || !object->activeInHierarchy_) return;
        }
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
            if (!ref || !object->activeInHierarchy_) return;
        }
        if (!c->started_) pendingStart_.push_back(ref);
    }
}

void World::CallDisable(SceneObject* object) {
    scheduler_.CancelOwnedBy(object);
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        // Pairs each OnDisable with an earlier OnEnable: a component that was never enabled gets
        // neither.
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
}

void World::OnActiveChanged(SceneObject* object, bool nowActive) {
    if (nowActive) CallEnable(object);
    else CallDisable(object);
}

void World::NotifyEnabled(Component* c, bool enabled) {
    SceneObject* o = c->owner_;
    // Nothing is lost by returning here: CallEnable looks at enabled_ when the object becomes
    // active.
    if (!o->activeInHierarchy_ || !c->awoken_) return;
    if (enabled && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
        if (!c->started_) pendingStart_.push_back(Ref<Component>(c));
    } else if (!enabled && c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
}

// The result belongs to no world and is not in objects_; the caller holds a raw pointer until
// Register takes ownership. The transform is always the first component, and a null argument gives
// a plain Transform.
SceneObject* World::NewDetachedObject(std::string name, std::unique_ptr<Transform> transform) {
    auto* obj = new SceneObject();
    obj->name_ = std::move(name);
    if (!transform) transform = std::make_unique<Transform>();
    obj->transform_ = transform.get();
    obj->transform_->owner_ = obj;
    obj->components_.push_back(std::move(transform));
    return obj;
}

// ---- destruction ----------------------------------------------------------

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        Ref<Object> ref(object);
        // The routine has no owner, so only cancelling or clearing the scheduler stops it. It
        // waits in scaled time, and the Ref makes it do nothing if the object has gone meanwhile.
        scheduler_.Delay(nullptr, delay, [this, ref] {
            if (ref) Destroy(ref.Get());
        });
        return;
    }
    // The flag keeps an object from being queued twice. The object itself stays allocated until
    // ProcessDestroys runs.
    if (object->destroying_) return;
    object->destroying_ = true;
    destroyQueue_.emplace_back(object);
}

void World::UnloadUnusedAssets() {
    if (inFrame_) {
        // Put off until after this frame's queued destroys, so assets used only by those objects
        // can be released too.
        unloadRequested_ = true;
        return;
    }
    RunUnload();
}

void World::RunUnload() {
    // The systems' own caches (released render textures), then the Resources.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->UnloadUnused();
    lastUnload_ = resources_->UnloadUnusedAssets();
}

void World::ProcessDestroys() {
    // OnDestroy may call Destroy and grow the queue, so the loop goes by index, copies the Ref and
    // handles the new entries in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Ref<Object> ref = destroyQueue_[i];
        if (ref) DestroyImmediate(ref.Get());
    }
    destroyQueue_.clear();
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* so = dynamic_cast<SceneObject*>(object)) {
        ENG_ASSERT(so->world_ == this && "DestroyImmediate of an object of another world or a template");
        DestroyTree(so);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        // A transform cannot go alone, as its object needs it: destroying it destroys the object
        // with its whole subtree.
        if (dynamic_cast<Transform*>(c)) {
            DestroyTree(c->owner_);
            return;
        }
        DestroyComponentNow(c);
        return;
    }
    ENG_ASSERT(false && "DestroyImmediate of an object that is neither scene object nor component");
}

void World::DestroyComponentNow(Component* c) {
    SceneObject* o = c->owner_;
    c->destroying_ = true;
    scheduler_.CancelOwnedBy(c);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    RemoveUpdating(c);
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // Moved out before the erase, so the destructor runs when the list no longer contains
            // the component. The search happens only now because the callbacks above may have
            // changed the list.
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            break;
        }
    }
    needsCompact_ = true;
}

void World::DestroyTree(SceneObject* root) {
    // Works in passes over the whole tree: collect, tell the systems, disable, OnDestroy, unlink,
    // delete. Callbacks of one node can therefore still reach the others, as no memory is released
    // before the last pass.
    std::vector<SceneObject*> nodes;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* n = stack.back();
        stack.pop_back();
        if (n->liveIndex_ < 0) continue;
        // Parents are listed before their children. A root A with children B and C gives A, C, B,
        // so the reversed walk at the end deletes B, C and then A.
        nodes.push_back(n);
        n->destroying_ = true;
        for (Transform* c : n->transform_->children_) stack.push_back(c->GetSceneObject());
    }
    for (auto& s : systems_)
        for (SceneObject* n : nodes) s->OnObjectDestroying(n);
    for (SceneObject* n : nodes) {
        // Cleared before OnDisable, so a component added or enabled by a callback is not woken on
        // a dying object.
        n->activeInHierarchy_ = false;
        CallDisable(n);
    }
    for (SceneObject* n : nodes) {
        for (size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            c->destroying_ = true;
            scheduler_.CancelOwnedBy(c);
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    }
    // Leave the parent now: the child count drops at this point, not before.
    Transform* parent = root->transform_->parent_;
    if (parent) {
        auto& sib = parent->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root->transform_), sib.end());
        root->transform_->parent_ = nullptr;
    }
    // Delete the deepest nodes first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        SceneObject* n = *it;
        // Nulls the update slots while the components still exist; a loop over updating_ would
        // otherwise meet dangling pointers.
        for (auto& c : n->components_) RemoveUpdating(c.get());
        n->transform_->children_.clear();
        // Copied and reset first, because releasing the slot frees n.
        int idx = n->liveIndex_;
        n->liveIndex_ = -1;
        objects_[idx].reset();
    }
    needsCompact_ = true;
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Only what moves is written: an object ahead of every gap keeps its index,
    // and its memory stays untouched (a forked copy of the game, as the automatic
    // player keeps, would otherwise copy every object's page at each removal).
    size_t w = 0;
    // Closes gaps without changing the order: [A, null, B, null, C] moves B from 2 to 1 and C from
    // 4 to 2, then shrinks to three. Stored indices are rewritten along with each move.
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        if (w != i) {
            objects_[i]->liveIndex_ = static_cast<int>(w);
            objects_[w] = std::move(objects_[i]);
        }
        ++w;
    }
    objects_.resize(w);
    w = 0;
    for (size_t i = 0; i < updating_.size(); ++i) {
        if (!updating_[i]) continue;
        if (w != i) {
            updating_[i]->updateIndex_ = static_cast<int>(w);
            updating_[w] = updating_[i];
        }
        ++w;
    }
    updating_.resize(w);
}

// ---- queries ----------------------------------------------------------------

std::vector<SceneObject*> World::Roots() const {
    // Returns a separate list, so LoadSceneNow can destroy roots while walking it.
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (o && !o->transform_->parent_) roots.push_back(o.get());
    return roots;
}

SceneObject* World::FindByName(std::string_view name) const {
    // Scans in list order and returns the first match; inactive objects are not found.
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

// ---- the frame ----------------------------------------------------------------

void World::RunStarts() {
    // Starts may add components; those wait for the next frame. The batch is a
    // member so both lists keep their capacity from frame to frame.
    if (pendingStart_.empty()) return;
    // Swapped out so that a Start which queues more components does not disturb the loop.
    startBatch_.swap(pendingStart_);
    for (auto& ref : startBatch_) {
        Component* c = ref.Get();
        // A component can be queued more than once, for example by being disabled and enabled
        // before its first Start; started_ lets just one entry through.
        if (!c || c->started_ || c->destroying_) continue;
        if (!c->IsActiveAndEnabled()) continue;  // started when it becomes active
        c->started_ = true;
        c->Start();
    }
    startBatch_.clear();
}

void World::SortSystems() {
    // Stable, so systems with equal Order() keep the order in which they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    systemsNeedSort_ = false;
}

void World::Frame(float realDelta) {
    MakeCurrent();
    if (systemsNeedSort_) SortSystems();
    inFrame_ = true;
    Clock& k = clock_;
    // Counted at the start: work scheduled between frames belongs to the last frame,
    // so "a later frame" is the next one.
    ++k.frameCount;
    if (realDelta < 0) realDelta = 0;
    // With a maxDeltaTime of 0.1 and a time scale of 0.5, a real delta of 0.5 gives an unscaled
    // delta of 0.1 and a scaled one of 0.05, while realtime advances by the full 0.5.
    k.unscaledDeltaTime = std::min(realDelta, k.maxDeltaTime);
    k.deltaTime = k.unscaledDeltaTime * k.timeScale;
    k.realtime += realDelta;
    k.unscaledTime += k.unscaledDeltaTime;
    k.time += k.deltaTime;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PreFrame();
    RunStarts();

    // The remainder carries over: with a step of 0.02, a frame of 0.05 runs two steps and keeps
    // 0.01, and the next such frame runs three.
    fixedAccumulator_ += k.deltaTime;
    // A tiny tolerance so 0.1 s of frames gives exactly five steps despite rounding.
    while (fixedAccumulator_ >= k.fixedDeltaTime - 1e-6) {
        k.inFixedStep = true;
        // The count is fixed before the loop, so components added by a callback wait for a later
        // pass; destroyed ones show up as null.
        size_t n = updating_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updating_[i];
            if (c && c->wantsUpdates && c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(k.fixedDeltaTime);
        k.inFixedStep = false;
        fixedAccumulator_ -= k.fixedDeltaTime;
        k.fixedTime += k.fixedDeltaTime;
    }

    {
        size_t n = updating_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updating_[i];
            if (c && c->wantsUpdates && c->started_ && c->IsActiveAndEnabled()) c->Update();
        }
    }
    scheduler_.TickAfterUpdate(k.deltaTime, k.realtime, k.frameCount);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
    {
        size_t n = updating_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updating_[i];
            if (c && c->wantsUpdates && c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
        }
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    scheduler_.TickEndOfFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
    ProcessDestroys();
    if (unloadRequested_) {
        unloadRequested_ = false;
        RunUnload();
    }
    if (!pendingScene_.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call made by the new scene's own callbacks
        // survives for the next frame.
        name.swap(pendingScene_);
        if (!LoadSceneNow(name)) Log::Error("scene not found: " + name);
    }
    Compact();
    inFrame_ = false;
}

// ---- scenes -----------------------------------------------------------------

void World::LoadScene(const std::string& name) { pendingScene_ = name; }

bool World::LoadSceneNow(const std::string& name) {
    const Json* scene = resources_->LoadJson("Scenes/" + name);
    // Checked before anything is destroyed, so a missing scene leaves the present one running.
    if (!scene) return false;
    for (SceneObject* root : Roots()) {
        // The flag is read on roots only, so a kept root keeps its whole subtree.
        if (!root->dontDestroyOnLoad_) DestroyImmediate(root);
    }
    // Finishes destroys that the OnDestroy calls above may have queued, before new objects are
    // built.
    ProcessDestroys();
    Compact();
    sceneName_ = name;
    ++sceneLoads_;
    sceneSettings_ = scene->contains("settings") ? (*scene)["settings"] : Json::object();
    if (scene->contains("objects")) {
        for (const auto& node : (*scene)["objects"]) {
            std::string error;
            // An object that fails to build is logged and the rest are still made.
            if (!BuildLive(node, nullptr, &error)) Log::Error("scene " + name + ": " + error);
        }
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded();
    return true;
}

// Both free functions act on the current world, so one must exist when they are called.
void Destroy(Object* object, float delay) { World::Current()->Destroy(object, delay); }
void DestroyImmediate(Object* object) { World::Current()->DestroyImmediate(object); }

}  // namespace eng
