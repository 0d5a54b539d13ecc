#pragma once
// Input switches that the input layer honours, per World (world_slot.h): the boot
// turns multi-touch off for its run only; a World starts with what was set before
// it was made. Main thread only.

#include "engine/core/world_slot.h"

namespace eng {

struct InputSettings {
    /// When false only one touch is ever reported: while a finger (or the mouse
    /// button) is down, further fingers produce no input events.
    static inline WorldSlot<bool> multiTouchEnabled{NewWorlds::CopyOutside, true};
};

}  // namespace eng
