/*
 * Ticks the registered components once per AfterUpdate and keeps the list usable while those ticks
 * change it. Each component carries its own slot index and system pointer, so Remove needs no
 * search. A removal during a tick leaves a null, and Compact closes the gaps afterwards.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animated_behaviour.h"
#include "engine/core/assert.h"

namespace eng {

AnimationSystem& AnimationSystem::Get() {
    World* world = World::Current();
    ENG_ASSERT(world && "animations need a World");
    return *world->GetOrCreateSystem<AnimationSystem>();
}

void AnimationSystem::Add(AnimatedBehaviour* c) {
    if (c->systemIndex_ >= 0) return;
    c->system_ = this;
    c->systemIndex_ = static_cast<int>(members_.size());
    members_.push_back(c);
}

void AnimationSystem::Remove(AnimatedBehaviour* c) {
    if (c->system_ != this || c->systemIndex_ < 0) return;
    members_[c->systemIndex_] = nullptr;
    c->systemIndex_ = -1;
    c->system_ = nullptr;
    holes_ = true;
    if (!ticking_) Compact();
}

size_t AnimationSystem::Count() const {
    size_t n = 0;
    for (auto* m : members_) n += m != nullptr;
    return n;
}

// Slides the live members down in order and rewrites the slot indices Remove relies on: [A, null,
// C] becomes [A, C], and C's index goes from 2 to 1.
void AnimationSystem::Compact() {
    size_t w = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        AnimatedBehaviour* m = members_[i];
        if (!m) continue;
        m->systemIndex_ = static_cast<int>(w);
        members_[w++] = m;
    }
    members_.resize(w);
    holes_ = false;
}

void AnimationSystem::AfterUpdate() {
    World* world = world_ ? world_ : World::Current();
    const Clock& k = world->GetClock();
    // While this is set Remove only nulls slots, so the list cannot shrink under the loop.
    ticking_ = true;
    // Components enabled by an animation event start ticking next frame.
    size_t n = members_.size();
    for (size_t i = 0; i < n; ++i) {
        if (AnimatedBehaviour* m = members_[i]) m->Tick(k.deltaTime, k.unscaledDeltaTime);
    }
    ticking_ = false;
    if (holes_) Compact();
}

}  // namespace eng
