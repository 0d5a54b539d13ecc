// A process killed while writing: the store must reopen cleanly with every write whose
// setter had returned.

#include "engine/store/settings_store.h"

#include "tests/engine/store/store_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace {

using eng::SettingsStore;
using store_test::LogCapture;
using store_test::RawDb;
using store_test::ScratchDir;

// Write i goes to key i % kKeys; its type cycles with i % 3 so keys also change type.
// 61 and 3 are coprime, so every key sees all three types.
constexpr int64_t kKeys = 61;

std::string KeyOf(int round, int64_t i) { return "r" + std::to_string(round) + "_k" + std::to_string(i % kKeys); }

void WriteNumber(SettingsStore& store, int round, int64_t i) {
    std::string key = KeyOf(round, i);
    switch (i % 3) {
        case 0: store.SetInt(key, static_cast<int>(i)); break;
        case 1: store.SetFloat(key, static_cast<float>(i)); break;  // exact below 2^24
        default: store.SetString(key, std::to_string(i)); break;
    }
}

bool Holds(const SettingsStore& store, int round, int64_t i) {
    std::string key = KeyOf(round, i);
    switch (i % 3) {
        case 0: return store.GetInt(key, -1) == i;
        case 1: return store.GetFloat(key, -1.0f) == static_cast<float>(i);
        default: return store.GetString(key) == std::to_string(i);
    }
}

// Writes forever, reporting each write through the pipe once its setter has returned.
[[noreturn]] void WriterChild(const std::string& file, int round, int ackFd) {
    SettingsStore store(file);
    if (!store.IsOpen()) _exit(3);
    for (int64_t i = 0;; ++i) {
        WriteNumber(store, round, i);
        if (i % 250 == 249) store.Save();  // kills during checkpoints too
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

// Reads acknowledgements until `wanted` have arrived (or the pipe closes); returns the
// last one, or -1.
int64_t ReadAcks(int fd, int64_t wanted) {
    int64_t last = -1;
    int64_t count = 0;
    char buffer[4096];
    size_t filled = 0;
    while (count < wanted) {
        ssize_t got = read(fd, buffer + filled, sizeof buffer - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
        size_t whole = filled / sizeof(int64_t) * sizeof(int64_t);
        for (size_t at = 0; at < whole; at += sizeof(int64_t)) {
            std::memcpy(&last, buffer + at, sizeof last);
            ++count;
        }
        std::memmove(buffer, buffer + whole, filled - whole);
        filled -= whole;
    }
    return last;
}

// Eight rounds in the everyday suite; the long label runs hundreds (CORVELLE_KILL_ROUNDS).
int KillRounds() {
    const char* text = std::getenv("CORVELLE_KILL_ROUNDS");
    int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 8;
}

TEST(StoreKillTest, EveryAcknowledgedWriteSurvivesAKillMidWrite) {
    ScratchDir dir;
    std::string file = dir.File("settings.db");
    std::mt19937 random(20240131);
    std::uniform_int_distribution<int64_t> acksBeforeKill(1, 3000);
    std::uniform_int_distribution<int> extraMicros(0, 400);

    // One file through all rounds, so later kills hit a store with history and a log.
    for (int round = 0, rounds = KillRounds(); round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriterChild(file, round, fds[1]);
        }
        close(fds[1]);
        int64_t last = ReadAcks(fds[0], acksBeforeKill(random));
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
        // What the child acknowledged between our last read and its death counts too.
        int64_t drained = ReadAcks(fds[0], INT64_MAX);
        if (drained >= 0) last = drained;
        close(fds[0]);
        ASSERT_GE(last, 0);

        {
            RawDb raw(file);
            EXPECT_EQ(raw.Column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        }
        LogCapture log;
        SettingsStore store(file);
        ASSERT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.MovedAsideTo());
        EXPECT_TRUE(log.Errors().empty());

        // Each key must hold its last acknowledged write, or the one write after it
        // that may have committed before the kill without being reported.
        for (int64_t k = 0; k < kKeys; ++k) {
            int64_t acked = last - ((last - k) % kKeys + kKeys) % kKeys;  // largest i <= last with i % kKeys == k
            bool ok;
            if (acked < 0) {
                ok = !store.HasKey(KeyOf(round, k)) || (k == last + 1 && Holds(store, round, k));
            } else {
                ok = Holds(store, round, acked) || (acked + kKeys == last + 1 && Holds(store, round, last + 1));
            }
            EXPECT_TRUE(ok) << "key " << KeyOf(round, k) << " lost write " << acked << " (last acknowledged " << last
                            << ")";
        }
    }
}

}  // namespace
