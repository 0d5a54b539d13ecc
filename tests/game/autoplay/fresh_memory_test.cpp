// A process whose small mappings moved onto fresh memory goes on as before: its
// data (its own and its libraries'), its heap, its exceptions and its forks; a
// mapping gone since the mappings were read is left alone.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/autoplay/lib/fresh_memory.h"

namespace game::testing {
namespace {

// In the program's own data and zeroed data: mappings that move (up to 256 MiB
// each here, so that the test program's own move too).
uint32_t gWritten[4096] = {1};
uint32_t gZeroed[4096];

uint32_t Pattern(size_t i) { return static_cast<uint32_t>(i * 2654435761u); }

// What a moved process must still do; the exit code names the first that fails.
int CheckAfterMove() {
    for (size_t i = 0; i < 4096; ++i) gWritten[i] = Pattern(i), gZeroed[i] = ~Pattern(i);
    auto onHeap = std::make_unique<std::string>(100000, 'x');
    // A file's private mapping with pages of its own, gone after the first move:
    // the next move must leave its range alone.
    const std::string path = (std::filesystem::temp_directory_path() / "fresh_memory_test.bin").string();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ftruncate(fd, 8192) != 0) return 20;
    void* fileMapping = mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    close(fd);
    unlink(path.c_str());
    if (fileMapping == MAP_FAILED) return 21;
    static_cast<char*>(fileMapping)[0] = 1;
    const autoplay::FreshMemoryResult moved = autoplay::MoveSmallMappingsToFreshMemory(size_t{1} << 28);
    if (moved.moved == 0) return 10;
    if (static_cast<char*>(fileMapping)[0] != 1) return 22;
    // Its range handed to something else, memory that cannot be read.
    if (mmap(fileMapping, 8192, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) return 24;
    const autoplay::FreshMemoryResult again = autoplay::MoveSmallMappingsToFreshMemory(size_t{1} << 28);
    if (again.moved != moved.moved - 1) return 23;
    for (size_t i = 0; i < 4096; ++i) {
        if (gWritten[i] != Pattern(i) || gZeroed[i] != ~Pattern(i)) return 11;
    }
    if (onHeap->size() != 100000 || (*onHeap)[99999] != 'x') return 12;
    gWritten[7] = 7;  // still writable
    if (gWritten[7] != 7) return 13;
    // Unwinding reads the libraries' tables; formatting their data.
    try {
        throw std::runtime_error("thrown after the move");
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()) != "thrown after the move") return 14;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 3.14159);
    if (std::string(text) != "3.14") return 15;
    // A copy of the moved process sees the same memory.
    const pid_t pid = fork();
    if (pid == 0) _exit(gWritten[7] == 7 && gWritten[8] == Pattern(8) ? 0 : 1);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 16;
    return 0;
}

TEST(FreshMemoryTest, AMovedProcessKeepsItsMemoryAndGoesOn) {
    if (!autoplay::CanMoveToFreshMemory()) GTEST_SKIP() << "this build moves no mappings";
    // In a copy of the test's process: the move is for processes that run one thread.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(CheckAfterMove());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the moved process died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
}

}  // namespace
}  // namespace game::testing
