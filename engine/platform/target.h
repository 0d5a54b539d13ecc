#pragma once
// What the machine the build targets can and cannot do, as constants the
// engine branches on with `if constexpr`. This is the one place outside the
// app's start-up that asks which platform it is built for: a new platform
// answers these here, and the modules that read them do not change.

namespace eng::target {

#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

/// Whether the engine may start threads of its own (a page has none unless it is
/// served with cross-origin isolation, which the game's pages are not).
inline constexpr bool kThreads = !kBrowser;

/// Whether the audio mixer library is linked into the program (true) or opened
/// at run time after the first frame (false: the desktop, to start sooner).
inline constexpr bool kMixerLinked = kBrowser;

/// Whether the CPU may block on a GPU fence with a timeout. WebGL allows a
/// client wait only with a timeout of 0.
inline constexpr bool kBlockingFenceWaits = !kBrowser;

}  // namespace eng::target
