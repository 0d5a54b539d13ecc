#include "game/services/analytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/store/settings_store.h"

namespace game {

namespace {

struct AnalyticsState {
    std::string appId;
    std::string dataFolder;
    AnalyticsEventHelper::LineWriter writer;
    bool warnedNoFile = false;
    bool echo = false;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

std::filesystem::path OutputFile() {
    AnalyticsState& s = State();
    std::filesystem::path folder = s.dataFolder;
    if (folder.empty()) {
        const std::string& store = eng::SettingsStore::Current()->File();
        if (store.empty()) return {};
        folder = std::filesystem::path(store).parent_path();
    }
    return folder / "analytics.jsonl";
}

void AppendToFile(std::string_view line) {
    AnalyticsState& s = State();
    std::filesystem::path file = OutputFile();
    if (file.empty()) return;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        out << line << '\n';
        out.flush();
    }
    if (!out && !s.warnedNoFile) {
        s.warnedNoFile = true;
        eng::Log::Warning("analytics: cannot write " + file.string());
    }
}

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Emit(eng::OrderedJson record) {
    record["time"] = Now();
    std::string line = record.dump(-1, ' ', false, eng::OrderedJson::error_handler_t::replace);
    AnalyticsState& s = State();
    if (s.echo) eng::Log::Info("analytics " + line);
    if (s.writer) s.writer(line);
    else AppendToFile(line);
}

}  // namespace

void AnalyticsEventHelper::Init(std::string_view iosAppId, std::string_view androidPackageName) {
    State().appId = std::string(androidPackageName);
    eng::OrderedJson record;
    record["type"] = "init";
    record["app"] = State().appId;
    Emit(std::move(record));
}

void AnalyticsEventHelper::TrackEvent(std::string_view eventName) { TrackEvent(eventName, Parameters{}); }

void AnalyticsEventHelper::TrackEvent(std::string_view eventName, const Parameters& parameters) {
    eng::OrderedJson record;
    record["type"] = "event";
    record["name"] = std::string(eventName);
    record["params"] = eng::OrderedJson::object();
    for (const auto& [key, value] : parameters) record["params"][key] = value;
    Emit(std::move(record));
}

const std::string& AnalyticsEventHelper::AppId() { return State().appId; }

void AnalyticsEventHelper::SetDataFolder(std::string folder) {
    State().dataFolder = std::move(folder);
    State().warnedNoFile = false;
}

void AnalyticsEventHelper::SetEcho(bool on) { State().echo = on; }

AnalyticsEventHelper::LineWriter AnalyticsEventHelper::SetLineWriter(LineWriter writer) {
    LineWriter old = std::move(State().writer);
    State().writer = std::move(writer);
    return old;
}

}  // namespace game
