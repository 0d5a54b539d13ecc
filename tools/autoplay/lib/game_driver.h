#pragma once
// The one seam between the automatic player and the game: a GameDriver plays a
// level row the way a player's finger does (pointer events in window pixels,
// one frame of 1/60 s at a time) and reports what the player would see. The
// search never touches the game in any other way. The driver plays the main
// scene's game: the in-game window builds the level and runs its flow (the
// rising death line included), so what the search finds is what a player meets.
//
// A driver is single-use: Begin once, then frames. Each driver plays in a World
// of its own, so several can live in one process and take turns: every call
// makes the driver's World the current one, so pointer events injected after it
// (an input script's) reach that game.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/math/math.h"

namespace autoplay {

/// A level row to play: the document and the row that gives floor, decorations and death line.
struct LevelRun {
    std::string docPath;
    std::string levelKey;  ///< "1001" … "1100"
    uint64_t seed = 1;     ///< the game's random source (1 is what a plain run starts with)
};

/// What a press at the ball's place would do, read the way the ball's fixing step reads it.
enum class PressKind {
    Nothing,  ///< nothing behind the ball: the pin only flashes
    Pin,      ///< the ball sticks
    Refuse,   ///< the ball stops and falls (metal)
    Death,    ///< the ball breaks
    Box,      ///< a wooden box breaks, the finish comes down and the ball falls
};

struct PressProbe {
    PressKind kind = PressKind::Nothing;
    int object = -1;       ///< index of the object in the document, -1 for none
    float bullseye = -1;   ///< targets: distance of the pin from the centre (x-y plane); else -1
    float finishDrop = 0;  ///< wooden boxes: how far the finish comes down when it breaks
};

enum class Outcome { Playing, Success, Fail };

struct BallView {
    eng::Vec3 pos{0};
    eng::Vec3 vel{0};
    bool pinned = false;
    int buff = 0;  ///< fever state: 0 none, 1 armed, 2 in flight
    Outcome outcome = Outcome::Playing;
    float deathLine = 0;      ///< the stage's death line
    bool risingLine = false;  ///< the level's death line rises with the ball
    eng::Vec3 finish{0};      ///< the finish's position (it comes down with boxes)
    bool hasFinish = false;
};

class GameDriver {
public:
    virtual ~GameDriver() = default;
    /// Runs the game up to the frame its level is built on. False with a message
    /// when the document cannot be read or built, or the game's assets fail.
    virtual bool Begin(const LevelRun& run, std::string& error) = 0;
    /// Queues a pointer event for the next frame (window pixels, origin top-left).
    virtual void Pointer(eng::PointerAction action, float x, float y) = 0;
    /// Runs one frame of 1/60 s.
    virtual void Frame() = 0;
    /// Game time after the frames run so far, seconds (the clock input scripts are timed by).
    virtual double Clock() const = 0;
    virtual BallView Ball() const = 0;
    /// What a press queued now would do in the next frame.
    virtual PressProbe ProbePress() const = 0;
    /// Number of objects of the document and how many of them move with time.
    virtual int ObjectCount() const = 0;
    virtual int TimedObjectCount() const = 0;
};

/// The driver of `corvelle --play-doc DOC --flow --level N`.
std::unique_ptr<GameDriver> MakeDriver();

/// The frame length every driver runs at.
constexpr float kFrameSeconds = 1.0f / 60.0f;

/// The ball is lost when its centre is less than this above the death line (the
/// ball's own check).
constexpr float kDeathLineMargin = 0.52f;

/// Height of the ball over the death line it would be lost to (negative: lost).
inline float LineGap(const BallView& ball) { return ball.pos.y - kDeathLineMargin - ball.deathLine; }

/// The ball was lost to the level's rising death line (not to a spike or a fall).
inline bool LostToRisingLine(const BallView& ball) {
    return ball.outcome == Outcome::Fail && ball.risingLine && LineGap(ball) < 0;
}

}  // namespace autoplay
