#pragma once
// Leak-checked builds only: keeps every library that is loaded now (the GL driver
// and what EGL brought with it) in memory until the process exits.
//
// EGL unloads Mesa's driver when the last display goes away, before LeakSanitizer
// runs at exit; the driver's own small leaks then show as "<unknown module>" and no
// suppression can name them. Pinned, they keep their library name, so the
// suppressions file can silence exactly the driver and nothing of ours. A library
// unloaded and loaded again also leaves a stale slot in a thread's dynamic TLS
// vector, which the leak check's exit scan reads and crashes on. In other builds
// this does nothing.

namespace eng {

/// Call whenever a GL context has been made (its libraries are loaded by then).
void KeepGlDriversLoaded();

}  // namespace eng
