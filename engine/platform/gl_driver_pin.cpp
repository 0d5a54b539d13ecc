/*
 * In AddressSanitizer builds, finds the loaded Mesa driver libraries and marks them as not to be
 * unloaded; other builds compile an empty function.
 */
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
    static bool pinned = false;
    if (pinned) return;
    // Only the first call does the work; a driver loaded later is not pinned.
    pinned = true;
    // Names first, dlopen after: the loader's list is locked during the walk.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) -> int {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "_dri.so")) static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD loads nothing new; it lets RTLD_NODELETE be added to a library already in
    // memory.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace eng
