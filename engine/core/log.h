#pragma once
// Program log with levels. Boot switches it off in the shipped game; tests capture it.
//
// Whether lines are written belongs to the current World (engine/core/world_slot.h):
// a World starts with what was set before it was made, and what it sets goes with
// it, so one game's boot never silences another World or what runs after it.
// Lines go to standard error unless a sink is installed. Formatting uses the
// composite format of the game ("{0}", "{1}") through eng::Format.

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

struct Log {
    /// When false every line is dropped (the shipped game's setting), in the current
    /// World only (outside any World: the setting new Worlds start with).
    static void SetEnabled(bool enabled);
    static bool Enabled();
    /// Replaces where lines go; an empty sink restores standard error. Returns the old sink.
    static LogSink SetSink(LogSink sink);

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    /// Error(text) the first time this text is given in the World; later calls with
    /// the same text are dropped (a missing part of a template opened a hundred
    /// times is one line). Installing a sink starts the memory afresh (in the
    /// current World).
    static void ErrorOnce(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
};

}  // namespace eng
