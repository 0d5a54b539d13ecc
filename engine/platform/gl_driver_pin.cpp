#include "engine/platform/gl_driver_pin.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENG_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_LEAK_CHECKED 1
#endif
#endif

#ifdef ENG_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>
#endif

namespace eng {

void KeepGlDriversLoaded() {
#ifdef ENG_LEAK_CHECKED
    // Every library loaded by now stays loaded: the driver (its leaks keep their module's
    // name) and everything EGL brought with it. A library unloaded and loaded again would
    // leave a stale slot in a thread's dynamic TLS vector, which the leak check's exit scan
    // reads and crashes on. Called at each context's creation, so a later context's
    // libraries are kept too. Names first, dlopen after: the loader's list is locked
    // during the walk.
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            const char* name = info->dlpi_name;
            if (name && name[0] == '/') static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &loaded);
    for (const std::string& library : loaded) dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace eng
