#pragma once
// Leak-checked builds only: keeps the GL driver libraries that are loaded now in
// memory until the process exits.
//
// EGL unloads Mesa's driver when the last display goes away, before LeakSanitizer
// runs at exit; the driver's own small leaks then show as "<unknown module>" and no
// suppression can name them. Pinned, they keep their library name, so the
// suppressions file can silence exactly the driver and nothing of ours. In other
// builds this does nothing.

namespace eng {

/// Call once a GL context exists (its driver is loaded by then).
void KeepGlDriversLoaded();

}  // namespace eng
