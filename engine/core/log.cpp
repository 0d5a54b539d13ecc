#include "engine/core/log.h"
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unordered_set>

#include "engine/core/world_slot.h"

namespace eng {
namespace {
// Whether lines are written is the World's choice (the boot switches it off for its
// run only); a World starts with what was set before it was made.
WorldSlot<bool>& EnabledSlot() {
    static WorldSlot<bool> enabled(NewWorlds::CopyOutside, true);
    return enabled;
}
// The texts ErrorOnce has written in each World, so each is written once there.
WorldSlot<std::unordered_set<std::string>>& WrittenSlot() {
    static WorldSlot<std::unordered_set<std::string>> written;
    return written;
}
// Worlds are kept on the main thread; a line from another thread follows the
// setting made outside any World and never touches a World's values.
const std::thread::id gMainThread = std::this_thread::get_id();
bool OnMainThread() { return std::this_thread::get_id() == gMainThread; }
bool& EnabledHere() { return OnMainThread() ? EnabledSlot().Get() : EnabledSlot().Outside(); }
LogSink gSink;
AssertHandler gAssertHandler;
}  // namespace

void Log::SetEnabled(bool enabled) { EnabledHere() = enabled; }
bool Log::Enabled() { return EnabledHere(); }
LogSink Log::SetSink(LogSink sink) {
    LogSink old = std::move(gSink);
    gSink = std::move(sink);
    if (OnMainThread()) WrittenSlot().Get().clear();
    return old;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!EnabledHere()) return;
    if (gSink) {
        gSink(level, text);
        return;
    }
    static const char* kNames[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
}
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::ErrorOnce(std::string_view text) {
    if (!EnabledHere()) return;
    if (!OnMainThread() || WrittenSlot().Get().emplace(text).second) Error(text);
}

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = std::move(gAssertHandler);
    gAssertHandler = std::move(handler);
    return old;
}

// With a handler installed, control returns to the caller once the handler does; without one the
// process aborts.
void AssertFailed(const char* expr, const char* file, int line) {
    if (gAssertHandler) {
        gAssertHandler(expr, file, line);
        return;
    }
    std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
}

}  // namespace eng
