#pragma once
// Frames in flight: a loop that renders tells the pacer after each frame it
// hands to the GL driver (after the swap), and the pacer keeps at most
// kMaxFramesInFlight of them queued. Swapping does not wait for a software
// rasteriser (Mesa's llvmpipe on the offscreen driver): without a bound the
// driver queues frame after frame, holding their command buffers and
// instance data, and memory grows by about a megabyte a frame.
//
// Each frame gets a fence; when more than kMaxFramesInFlight are pending the
// oldest is waited for, so a queue of two keeps CPU and rasteriser working in
// parallel (a full finish per frame would serialise them). A browser (WebGL)
// cannot block on a fence: there the pacer only polls, dropping fences that
// have passed, and the page's frame callback paces the loop.
//
// Valid while a graphics context is current; fences of an earlier context are
// forgotten, not waited for. One pacer per loop, main thread only.

#include <array>
#include <cstddef>
#include <cstdint>

namespace eng {

class FramePacer {
public:
    static constexpr size_t kMaxFramesInFlight = 2;

    FramePacer() = default;
    ~FramePacer() { Reset(); }
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    /// After a frame was submitted (swapped): fences it, then waits for the
    /// oldest frame while more than kMaxFramesInFlight are pending. Without a
    /// context it does nothing.
    void FrameSubmitted();
    /// Drops every pending fence (before the context goes away).
    void Reset();
    /// Frames fenced and not yet known to be done.
    size_t Pending() const { return count_; }

private:
    void PopOldest();

    std::array<void*, kMaxFramesInFlight + 1> fences_{};  // GLsync, oldest at first_
    size_t first_ = 0, count_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng
