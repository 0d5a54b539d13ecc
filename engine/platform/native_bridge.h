#pragma once
// The native bridge: the few device services the game asks of the platform side
// (device memory, a short vibration, the store page). The game calls them through
// NativeBridge::Current(); each platform provides a back end, and tests install a
// fake that records the calls.
//
// Headless runs use HeadlessNativeBridge (below), which only records.
//
// Desktop back end (DesktopNativeBridge):
//   GetTotalMemorySize  MemTotal of /proc/meminfo, in kibibytes (the unit the
//                       phone side reports as well), 0 when it cannot be read
//   StartShock          logged with its two values (a desktop has no vibration motor);
//                       in a browser also the page's vibration (navigator.vibrate)
//   GotoAppStore        opens the store page with SDL_OpenURL; the URL is
//                       storeUrlTemplate with "{0}" replaced by the package name
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    /// The device's total memory as the platform reports it (desktop: KiB);
    /// 0 when unknown.
    virtual int64_t GetTotalMemorySize() = 0;
    /// Starts a short vibration. The game always passes 50 and 1; what they mean is
    /// the back end's to define (the desktop one logs them as milliseconds and a count).
    virtual void StartShock(int milliseconds, int count) = 0;
    /// Opens the store page of the application `packageName`.
    virtual void GotoAppStore(std::string_view packageName) = 0;

    /// The current World's installed bridge (a World starts with the one installed
    /// before it was made), or the platform's default back end when none is
    /// installed. Never null.
    static NativeBridge& Current();
    /// Does not take ownership: the caller keeps `bridge` alive while installed.
    /// Install(nullptr) goes back to the default back end. Returns the previous one
    /// (null when the default was in use).
    static NativeBridge* Install(NativeBridge* bridge);
    /// The installed bridge; null while the default back end is in use.
    static NativeBridge* Installed();
};

/// The bridge of a run without a window (--headless: tests, tools, the automatic
/// player): every call is recorded and logged and nothing leaves the process.
/// No store page opens in a browser, no motor runs, and the memory size is
/// "unknown" (0), so a headless run renders alike on every machine.
class HeadlessNativeBridge : public NativeBridge {
public:
    int64_t GetTotalMemorySize() override;
    void StartShock(int milliseconds, int count) override;
    void GotoAppStore(std::string_view packageName) override;

    /// The calls so far, one line each ("GotoAppStore com.example.game").
    std::vector<std::string> calls;
};

class DesktopNativeBridge : public NativeBridge {
public:
    /// Where the store page lives; "{0}" is replaced by the package name. The
    /// environment variable CORVELLE_STORE_URL overrides it.
    static constexpr const char* kDefaultStoreUrl = "https://play.google.com/store/apps/details?id={0}";

    DesktopNativeBridge();

    int64_t GetTotalMemorySize() override;
    void StartShock(int milliseconds, int count) override;
    void GotoAppStore(std::string_view packageName) override;

    /// The URL GotoAppStore opens for `packageName`.
    std::string StoreUrl(std::string_view packageName) const;

    std::string storeUrlTemplate;
    /// The file read by GetTotalMemorySize (a setting so tests can point it at a sample).
    std::string meminfoPath = "/proc/meminfo";
};

/// MemTotal in KiB from the text of a meminfo file; 0 when the line is missing or
/// malformed.
int64_t ParseMemTotalKiB(std::string_view meminfoText);

}  // namespace eng
