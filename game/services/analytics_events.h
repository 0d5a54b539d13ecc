#pragma once
// AnalyticsEvents: the names of the events the game sends. Events tagged with a
// number append it directly, in decimal, with no separator: click_start_level
// of level 12 is "click_start_level12".

#include <string>

namespace game {

struct AnalyticsEvents {
    static constexpr const char* click_start_level = "click_start_level";
    static constexpr const char* click_continue_level = "click_continue_level";
    static constexpr const char* click_restart_level = "click_restart_level";
    static constexpr const char* click_finish_level = "click_finish_level";
    static constexpr const char* click_fever_level = "click_fever_level";
    static constexpr const char* click_skin = "click_skin";
    static constexpr const char* click_unlock = "click_unlock";
    static constexpr const char* click_coin = "click_coin";
    static constexpr const char* click_color_m = "click_color_m";

    /// `name` followed by `number` in decimal.
    static std::string WithNumber(const char* name, int number) { return std::string(name) + std::to_string(number); }
};

}  // namespace game
