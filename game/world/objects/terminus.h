#pragma once
// Terminus: the finish. The ball entering its trigger wins the game; the first
// child (inactive in the template) is shown then. Its height is the level's
// height for the decorations and the progress bar.

#include "game/world/base_obj.h"

namespace game {

class Terminus : public BaseObj {
    ENG_TYPE(Terminus)
public:
    void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
