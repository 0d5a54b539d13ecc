#pragma once
// ENG_ASSERT(cond && "message"): programmer errors, checked in every build. The
// handler is replaceable so tests can turn a failed assertion into an exception
// instead of an abort.
//
// ENG_VALIDATE(cond && "message"): an invariant too costly to check in every build
// (it walks a list or a tree). Checked only when the build is configured with
// CORVELLE_VALIDATE=ON (the debug preset does); otherwise the condition is still
// compiled, so it cannot rot, but never evaluated.

#include <functional>
#include <string>

namespace eng {

#if defined(CORVELLE_VALIDATE) && CORVELLE_VALIDATE
inline constexpr bool kValidate = true;
#else
inline constexpr bool kValidate = false;
#endif

using AssertHandler = std::function<void(const char* expr, const char* file, int line)>;

/// Replaces the handler; returns the previous one. The default prints and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(const char* expr, const char* file, int line);

}  // namespace eng

#define ENG_ASSERT(cond)                                             \
    do {                                                             \
        if (!(cond)) ::eng::AssertFailed(#cond, __FILE__, __LINE__); \
    } while (0)

#define ENG_VALIDATE(cond)                                               \
    do {                                                                 \
        if constexpr (::eng::kValidate) {                                \
            if (!(cond)) ::eng::AssertFailed(#cond, __FILE__, __LINE__); \
        }                                                                \
    } while (0)
