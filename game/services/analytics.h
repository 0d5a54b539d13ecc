#pragma once
// AnalyticsEventHelper: the game's only door to analytics. Events are named
// player actions with optional text parameters; sending is fire-and-forget.
//
// Desktop back end: every call appends one JSON line to "analytics.jsonl" in the
// data folder (the folder set with SetDataFolder, else the folder of the settings
// store's file), written through at once so nothing is lost on quit:
//   {"type":"init","app":"com.corvelle.game","time":1712345678.25}
//   {"type":"event","name":"click_start_level12","params":{},"time":1712345680.5}
// Without a data folder (a memory-only store) lines go nowhere. Tests install a
// writer that receives the lines instead. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

class AnalyticsEventHelper {
public:
    using Parameters = std::map<std::string, std::string>;
    /// Receives each finished JSON line (without the newline).
    using LineWriter = std::function<void(std::string_view line)>;

    /// Starts analytics with the application's package name as its app id.
    /// `iosAppId` is not used on this platform. Boot calls it once.
    static void Init(std::string_view iosAppId, std::string_view androidPackageName);
    static void TrackEvent(std::string_view eventName);
    static void TrackEvent(std::string_view eventName, const Parameters& parameters);

    /// The package name given to Init ("" before it).
    static const std::string& AppId();

    /// Where analytics.jsonl is written; "" goes back to the settings store's folder.
    static void SetDataFolder(std::string folder);
    /// With `on`, every line is also logged ("analytics {...}"); the app sets it for --log.
    static void SetEcho(bool on);
    /// Replaces the file writer (tests); an empty writer restores it. Returns the old one.
    static LineWriter SetLineWriter(LineWriter writer);
};

}  // namespace game
