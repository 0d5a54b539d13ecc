#pragma once
// Why a level under edit cannot be played: checked on the playable world just
// built from it, with the ball at its start. The answer is a strings-table key
// and its argument, for the editor to show; no answer when the level can be
// played. Main thread only.

#include <optional>
#include <string>

namespace game {

struct PlayTestProblem {
    std::string key;  ///< the message's strings-table key
    std::string arg;  ///< its argument ("{0}"), possibly empty
};

/// The first reason the live stage cannot be played: the ball is not pinned at
/// its start (nothing behind it, or an object that refuses the pin), or the
/// level has no finish. Nothing when there is no live stage or ball.
std::optional<PlayTestProblem> FindPlayTestProblem();

}  // namespace game
