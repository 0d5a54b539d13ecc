#pragma once
// ENG_ASSERT(cond && "message"): programmer errors. The handler is replaceable so
// tests can turn a failed assertion into an exception instead of an abort.

#include <functional>
#include <string>

namespace eng {

using AssertHandler = std::function<void(const char* expr, const char* file, int line)>;

/// Replaces the handler; returns the previous one. The default prints and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* expr, const char* file, int line);

}  // namespace eng

#define ENG_ASSERT(cond)                                             \
    do {                                                             \
        if (!(cond)) ::eng::AssertFailed(#cond, __FILE__, __LINE__); \
    } while (0)
