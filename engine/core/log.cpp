#include "engine/core/log.h"
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

namespace eng {
namespace {
bool gEnabled = true;
LogSink gSink;
// The texts ErrorOnce has written, so each is written once.
std::unordered_set<std::string>& Written() {
    static std::unordered_set<std::string> written;
    return written;
}
AssertHandler gAssertHandler;
}  // namespace

void Log::SetEnabled(bool enabled) { gEnabled = enabled; }
bool Log::Enabled() { return gEnabled; }
LogSink Log::SetSink(LogSink sink) {
    LogSink old = std::move(gSink);
    gSink = std::move(sink);
    Written().clear();
    return old;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!gEnabled) return;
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
    if (!gEnabled) return;
    if (Written().emplace(text).second) Error(text);
}

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = std::move(gAssertHandler);
    gAssertHandler = std::move(handler);
    return old;
}

void AssertFailed(const char* expr, const char* file, int line) {
    if (gAssertHandler) {
        gAssertHandler(expr, file, line);
        return;
    }
    std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
}

}  // namespace eng
