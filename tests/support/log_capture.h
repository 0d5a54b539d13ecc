#pragma once
// Collects the program log while alive (the log is switched on meanwhile), so a
// test can check that a fault was reported and what was said.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testsupport {

class LogCapture {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };

    LogCapture() {
        wasEnabled_ = eng::Log::Enabled();
        eng::Log::SetEnabled(true);
        old_ = eng::Log::SetSink([this](eng::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        eng::Log::SetSink(std::move(old_));
        eng::Log::SetEnabled(wasEnabled_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    bool Contains(std::string_view part, eng::LogLevel level) const { return Count(level, part) > 0; }
    /// Lines logged at `level` that contain `part`.
    int Count(eng::LogLevel level, std::string_view part) const {
        int n = 0;
        for (const auto& l : lines) n += (l.level == level && l.text.find(part) != std::string::npos);
        return n;
    }

    /// The texts of the lines logged at `level`, in order.
    std::vector<std::string> Lines(eng::LogLevel level) const {
        std::vector<std::string> result;
        for (const auto& l : lines)
            if (l.level == level) result.push_back(l.text);
        return result;
    }
    std::vector<std::string> Errors() const { return Lines(eng::LogLevel::Error); }
    /// The texts of the lines logged at `lowest` or above (warnings and errors for
    /// Warning), in order.
    std::vector<std::string> LinesFrom(eng::LogLevel lowest) const {
        std::vector<std::string> result;
        for (const auto& l : lines)
            if (l.level >= lowest) result.push_back(l.text);
        return result;
    }
    /// Forgets what was captured so far.
    void Clear() { lines.clear(); }

    std::vector<Line> lines;

private:
    eng::LogSink old_;
    bool wasEnabled_ = true;
};

}  // namespace testsupport
