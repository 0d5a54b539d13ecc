#pragma once
// Helpers shared by the settings-store tests: a scratch folder, a log capture, and
// raw SQLite access for preparing files and inspecting them behind the store's back.

#include "engine/core/log.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace store_test {

namespace fs = std::filesystem;

/// A fresh folder under the system temp folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "corvelle-store-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = mkdtemp(buffer.data());
        EXPECT_NE(made, nullptr) << "cannot create a scratch folder";
        path_ = made ? made : pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

using testsupport::LogCapture;

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Whether the file holds exactly `expected`, reported by sizes and the first
/// difference rather than by printing both.
inline ::testing::AssertionResult HoldsBytes(const std::string& path, const std::string& expected) {
    std::string actual = ReadBytes(path);
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << path << " has " << actual.size() << " bytes, expected " << expected.size()
                                         << "; first difference at byte " << at;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A bare SQLite connection for preparing and inspecting files.
class RawDb {
public:
    explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << path; }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    /// The first column of every row, as text; "<error: ...>" when the query fails.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            return {"<error: " + std::string(sqlite3_errmsg(db_)) + ">"};
        }
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        if (rc != SQLITE_DONE) rows.push_back("<error: " + std::string(sqlite3_errmsg(db_)) + ">");
        sqlite3_finalize(statement);
        return rows;
    }
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace store_test
