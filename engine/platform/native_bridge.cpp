/*
 * Routes the game's device requests to the bridge installed for the current World, or to a shared
 * desktop back end when there is none. The headless bridge only records and logs its calls. The
 * desktop one reads the memory size through ParseMemTotalKiB, vibrates in a browser, and opens the
 * store page at the address StoreUrl builds. Failures are logged and, for the memory size,
 * reported as 0.
 */
#include "engine/platform/native_bridge.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world_slot.h"

namespace eng {

namespace {
// Each World's own, starting from the one installed before it was made.
WorldSlot<NativeBridge*> gInstalled{NewWorlds::CopyOutside};
}  // namespace

// The fallback is built the first time it is needed, and its constructor reads the store address
// from the environment only then.
NativeBridge& NativeBridge::Current() {
    if (NativeBridge* installed = gInstalled.Get()) return *installed;
    static DesktopNativeBridge desktop;
    return desktop;
}

// Handing the returned pointer back to Install restores the earlier state, including null for the
// default.
NativeBridge* NativeBridge::Install(NativeBridge* bridge) {
    NativeBridge* old = gInstalled.Get();
    gInstalled.Get() = bridge;
    return old;
}

NativeBridge* NativeBridge::Installed() { return gInstalled.Get(); }

// The recorded text starts with a small "g", unlike the method's name, so code comparing entries
// in calls must match that spelling.
int64_t HeadlessNativeBridge::GetTotalMemorySize() {
    calls.emplace_back("getTotalMemorySize");
    Log::Info("native bridge (headless): getTotalMemorySize -> 0, unknown");
    return 0;
}

void HeadlessNativeBridge::StartShock(int milliseconds, int count) {
    calls.push_back(Format("StartShock {0} {1}", milliseconds, count));
    Log::Info(Format("native bridge (headless): StartShock {0} {1}", milliseconds, count));
}

void HeadlessNativeBridge::GotoAppStore(std::string_view packageName) {
    calls.push_back("GotoAppStore " + std::string(packageName));
    Log::Info("native bridge (headless): GotoAppStore " + std::string(packageName) + "; no page is opened");
}

DesktopNativeBridge::DesktopNativeBridge() {
    const char* env = std::getenv("CORVELLE_STORE_URL");
    storeUrlTemplate = (env && *env) ? env : kDefaultStoreUrl;
}

// For "MemTotal:  16384 kB" the key and blanks are dropped, from_chars stops after 16384, and the
// rest trims to "kB", so 16384 is returned. The first line with the key decides; a malformed one
// gives 0 without looking further.
int64_t ParseMemTotalKiB(std::string_view text) {
    constexpr std::string_view kKey = "MemTotal:";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then passes the size and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        int64_t value = 0;
        auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        // No digits and a number too large for int64_t both arrive as an error code.
        if (ec != std::errc() || value < 0) return 0;
        std::string_view unit(ptr, static_cast<size_t>(line.data() + line.size() - ptr));
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        // The kernel always writes kB (meaning KiB); anything else is not a meminfo we know.
        if (!unit.starts_with("kB")) return 0;
        return value;
    }
    return 0;
}

int64_t DesktopNativeBridge::GetTotalMemorySize() {
    std::ifstream in(meminfoPath);
    if (!in) {
        Log::Warning("native bridge: cannot read " + meminfoPath + "; memory size unknown");
        return 0;
    }
    std::stringstream text;
    text << in.rdbuf();
    int64_t kib = ParseMemTotalKiB(text.str());
    if (kib == 0) Log::Warning("native bridge: no MemTotal line in " + meminfoPath);
    return kib;
}

void DesktopNativeBridge::StartShock(int milliseconds, int count) {
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates through the page (not every browser can: then
    // nothing happens, as on a desktop).
    EM_ASM(
        {
            if (navigator.vibrate) {
                const pattern = [];
                for (let i = 0; i < $1; ++i) pattern.push($0, $0);
                // The pattern alternates vibration and pause, so the final pause is cut: 50 and 2
                // build [50, 50, 50, 50] and send [50, 50, 50].
                navigator.vibrate(pattern.slice(0, -1));
            }
        },
        milliseconds, count);
#endif
    Log::Info(Format("native bridge: vibration {0} ms x {1}", milliseconds, count));
}

std::string DesktopNativeBridge::StoreUrl(std::string_view packageName) const {
    return Format(storeUrlTemplate, packageName);
}

void DesktopNativeBridge::GotoAppStore(std::string_view packageName) {
    std::string url = StoreUrl(packageName);
    Log::Info("native bridge: opening the store page " + url);
    // SDL_OpenURL returns 0 on success. A failure is only logged, so the caller does not learn of
    // it.
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("native bridge: could not open " + url + ": " + SDL_GetError());
}

}  // namespace eng
