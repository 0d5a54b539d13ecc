#pragma once
// InitScene: the boot component, the only thing in the first scene ("Boot").
// When it is created it prepares the process once, in this order:
//   1. InitScene::inst = this
//   2. the program's log off (unless keepLog)
//   3. SetQuality: quality level 2 on devices reporting at most 3145728 (KiB on
//      the desktop bridge) of memory; a report of 0 leaves the level alone
//   4. the boot object survives scene loads
//   5. a SoundEntity on the boot object
//   6. the scene "MainScene" requested (loaded after this frame)
//   7. analytics started with CommonString::PACKAGE_NAME
//   8. an ADSManager on the boot object
//   9. multi-touch off
// The boot object and the two components live for the whole run.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world_slot.h"

namespace game {

class InitScene : public eng::Behaviour {
    ENG_TYPE(InitScene)
public:
    /// Devices reporting a memory size of at most this (and not 0) get kLowQualityLevel.
    static constexpr int64_t kLowMemorySize = 3145728;
    static constexpr int kLowQualityLevel = 2;

    /// The boot component; null before boot.
    static inline eng::WorldRef<InitScene> inst;
    /// Set by the app (--log) before boot to keep the log on; per World, like the
    /// log's switch itself, so one run's --log is not the next World's.
    static inline eng::WorldSlot<bool> keepLog;

    void Awake() override;

private:
    void SetQuality();
};

}  // namespace game
