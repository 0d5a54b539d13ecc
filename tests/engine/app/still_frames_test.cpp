// When the window loop stops drawing a still picture: after a short moment of
// frames once play stands still, again after each event, never while it runs.

#include "engine/app/still_frames.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(StillFrames, DrawsForAMomentAfterTheStopAndAfterEachEventThenWaits) {
    struct Step {
        double now;
        bool still;
        bool event;
        bool draws;
    };
    const double settle = StillFrames::kSettleSeconds;
    const Step steps[] = {
        {0.0, false, false, true},   // playing
        {10.0, false, false, true},  // however long
        {10.1, true, false, true},   // paused: what the pause opened is drawn
        {10.1 + settle * 0.9, true, false, true},
        {10.1 + settle * 1.1, true, false, false},  // then the picture stands still
        {20.0, true, false, false},
        {20.0, true, true, true},  // an event (a click, the pointer) is drawn
        {20.0 + settle * 1.1, true, false, false},
        {30.0, false, false, true},  // resumed
        {30.1, true, false, true},   // a new pause has its own moment
    };
    StillFrames still;
    for (const Step& s : steps) EXPECT_EQ(still.ShouldDraw(s.now, s.still, s.event), s.draws) << "at " << s.now;
}

}  // namespace
}  // namespace eng
