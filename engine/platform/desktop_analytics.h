#pragma once
// The desktop's analytics: every call appends one JSON line to
// "analytics.jsonl" in the data folder (the folder set with SetFolder, else the
// run's DataFolder), written through at once so nothing is lost on quit:
//   {"type":"init","app":"com.corvelle.game","time":1712345678.25}
//   {"type":"event","name":"click_start_level12","params":{},"time":1712345680.5}
// Without a folder lines go nowhere. A line writer, when set, receives the
// lines instead of the file (tests).

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/analytics_backend.h"

namespace eng {

class DesktopAnalytics : public AnalyticsBackend {
public:
    /// Receives each finished JSON line (without the newline).
    using LineWriter = std::function<void(std::string_view line)>;

    void Start(std::string_view appId) override;
    void Send(std::string_view eventName, const Parameters& parameters) override;

    /// Where analytics.jsonl is written; "" goes back to the DataFolder.
    void SetFolder(std::string folder);
    void SetLineWriter(LineWriter writer) { writer_ = std::move(writer); }

private:
    std::filesystem::path OutputFile() const;
    void Emit(std::string line);

    std::string folder_;
    LineWriter writer_;
    bool warnedNoFile_ = false;
};

}  // namespace eng
