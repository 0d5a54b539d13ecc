#pragma once
// WindowRootMount: puts its scene object under the window manager's window root
// as it is created, so a window that a scene holds (the in-game window of the main
// scene) stands under the window root like the views the manager opens, whatever
// the live UI root is (created here when there is none). The object keeps its
// local placement.

#include "engine/core/component.h"

namespace game {

class WindowRootMount : public eng::Behaviour {
    ENG_TYPE(WindowRootMount)
public:
    void Awake() override;
};

}  // namespace game
