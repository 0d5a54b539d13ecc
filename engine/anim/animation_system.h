#pragma once
// AnimationSystem: advances every enabled Animation and Animator of one World once
// per frame, after the tweens (so a clip overrides a tween of the same property)
// and before LateUpdate.

#include <vector>

#include "engine/core/world.h"

namespace eng {

class AnimatedBehaviour;

class AnimationSystem : public WorldSystem {
public:
    /// The system of the current world, made on first use.
    static AnimationSystem& Get();

    int Order() const override { return 10; }
    void AfterUpdate() override;

    /// Registration by the components themselves (on enable / disable).
    void Add(AnimatedBehaviour* component);
    void Remove(AnimatedBehaviour* component);
    size_t Count() const;

private:
    void Compact();

    World* world_ = World::Current();
    std::vector<AnimatedBehaviour*> members_;  // null where one left during a tick
    bool ticking_ = false;
    bool holes_ = false;
};

}  // namespace eng
