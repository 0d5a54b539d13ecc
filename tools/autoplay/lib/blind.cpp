/*
 * Turns a blind player's fixed rhythm into a full list of pointer events up front, then hands that
 * list to Rollout. Nothing from the running game feeds back into the events.
 */
#include "tools/autoplay/lib/blind.h"

#include <cmath>
#include <cstdio>

#include "tools/autoplay/lib/rollout.h"

namespace autoplay {

namespace {

int FrameAt(double seconds) { return static_cast<int>(std::lround(seconds / kFrameSeconds)); }

}  // namespace

std::string Describe(const BlindPlayer& p) {
    char text[160];
    int n = std::snprintf(text, sizeof text, "every %g s, %g px, from %g s", p.period, p.pixels, p.firstPress);
    // snprintf returns the length it wanted to write, so a cut-off text would put the append
    // offset past the buffer.
    if (p.tapDelay >= 0 && n > 0 && n < static_cast<int>(sizeof text)) {
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), ", a press %g s after each release", p.tapDelay);
    }
    return text;
}

std::vector<TimedPointer> BlindEvents(const BlindPlayer& p, int frames) {
    std::vector<TimedPointer> events;
    // The floor keeps a zero or tiny period from stalling the loop; at that floor even the
    // earliest tap is left out.
    const int period = std::max(FrameAt(p.period), kReleaseFrames + 2);
    for (int press = std::max(FrameAt(p.firstPress), 0); press < frames; press += period) {
        AppendPull(events, press, p.pixels);
        if (p.tapDelay < 0) continue;
        // At least one frame after the release; a delay of 0.3 s gives 18.
        const int tap = press + kReleaseFrames + std::max(FrameAt(p.tapDelay), 1);
        // A press that would fall into the next pull is left out.
        if (tap + 1 < press + period) AppendTap(events, tap);
    }
    return events;
}

BlindResult PlayBlind(const LevelRun& run, const BlindPlayer& player, double maxSeconds) {
    const std::vector<TimedPointer> events = BlindEvents(player, FrameAt(maxSeconds));
    RolloutRequest request;
    // Only a pointer is stored, so the list must outlive the Rollout call.
    request.events = &events;
    request.maxFrames = FrameAt(maxSeconds);
    const RolloutResult r = Rollout(run, request);
    BlindResult result;
    result.started = r.started;
    result.error = r.error;
    result.outcome = r.outcome;
    result.seconds = r.frames * kFrameSeconds;
    return result;
}

}  // namespace autoplay
