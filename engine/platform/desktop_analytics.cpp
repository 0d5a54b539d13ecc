/*
 * Turns analytics calls into timestamped JSON lines and chooses the backend that receives them.
 * Start and Send build an ordered record, Line stamps and serialises it, and Emit passes the text
 * to the line writer or appends it to the file. Current falls back to one DesktopAnalytics object,
 * so its folder and warning flag are shared by the Worlds that have nothing installed.
 */
#include "engine/platform/desktop_analytics.h"

#include <chrono>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world_slot.h"
#include "engine/json/json.h"
#include "engine/platform/data_folder.h"

namespace eng {
namespace {
// Each World's own, starting from the one installed before it was made.
WorldSlot<AnalyticsBackend*> gInstalled{NewWorlds::CopyOutside};

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The stamp is added last, so "time" ends the ordered record. The replace handler swaps invalid
// UTF-8 for U+FFFD, where the default strict one would throw.
std::string Line(OrderedJson record) {
    record["time"] = Now();
    return record.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace

AnalyticsBackend& AnalyticsBackend::Current() {
    if (AnalyticsBackend* installed = gInstalled.Get()) return *installed;
    static DesktopAnalytics desktop;
    return desktop;
}

AnalyticsBackend* AnalyticsBackend::Install(AnalyticsBackend* backend) {
    AnalyticsBackend* old = gInstalled.Get();
    gInstalled.Get() = backend;
    return old;
}

void DesktopAnalytics::Start(std::string_view appId) {
    OrderedJson record;
    record["type"] = "init";
    record["app"] = std::string(appId);
    Emit(Line(std::move(record)));
}

void DesktopAnalytics::Send(std::string_view eventName, const Parameters& parameters) {
    OrderedJson record;
    record["type"] = "event";
    record["name"] = std::string(eventName);
    // Set before the loop so that an event without parameters still carries {} instead of lacking
    // the key.
    record["params"] = OrderedJson::object();
    for (const auto& [key, value] : parameters) record["params"][key] = value;
    Emit(Line(std::move(record)));
}

void DesktopAnalytics::SetFolder(std::string folder) {
    folder_ = std::move(folder);
    warnedNoFile_ = false;
}

std::filesystem::path DesktopAnalytics::OutputFile() const {
    const std::string& folder = folder_.empty() ? DataFolder::Path() : folder_;
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / "analytics.jsonl";
}

void DesktopAnalytics::Emit(std::string line) {
    if (writer_) {
        writer_(line);
        return;
    }
    std::filesystem::path file = OutputFile();
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        out << line << '\n';
        out.flush();
    }
    // Tested after the flush, so a failed open and a failed write both end here. The flag allows
    // one warning until SetFolder clears it.
    if (!out && !warnedNoFile_) {
        warnedNoFile_ = true;
        Log::Warning("analytics: cannot write " + file.string());
    }
}

}  // namespace eng
