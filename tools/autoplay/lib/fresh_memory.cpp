#include "tools/autoplay/lib/fresh_memory.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace autoplay {

// Sanitized builds keep their own books of every mapping (and would read the
// copy's way through poisoned bytes as a fault): nothing moves there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define AUTOPLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define AUTOPLAY_SANITIZED 1
#endif
#endif

#if defined(__linux__) && !defined(AUTOPLAY_SANITIZED)

namespace {

struct Mapping {
    char* begin = nullptr;
    size_t size = 0;
    bool writable = false;
};

// Kinds of mapping a move must not touch: the stack and what grows down, memory
// a fork leaves out or wipes, locked, device, huge-page, userfault and shadow-
// stack memory, and sealed mappings (the two letters of each in VmFlags).
bool HasSpecialFlag(const char* flags) {
    static const char* const kSpecial[] = {"gd", "dc", "wf", "lo", "io", "pf", "ht", "um", "uw", "ss", "sl"};
    for (const char* p = flags; *p;) {
        while (*p == ' ') ++p;
        if (!p[0] || !p[1]) break;
        for (const char* special : kSpecial) {
            if (p[0] == special[0] && p[1] == special[1]) return true;
        }
        p += 2;
        while (*p && *p != ' ' && *p != '\n') ++p;
    }
    return false;
}

// The mappings worth moving, read off /proc/self/smaps before anything moves:
// those of the libraries (their data, and the zeroed data that follows it), which
// stay where they are for the life of the process.
std::vector<Mapping> LibraryMappings(size_t largest) {
    std::vector<Mapping> found;
    FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (!smaps) return found;
    char line[4096];
    Mapping current;
    bool candidate = false;
    bool ownPages = false;
    bool previousFromFile = false;
    unsigned long previousEnd = 0;
    auto close = [&] {
        if (candidate && ownPages) found.push_back(current);
        candidate = ownPages = false;
    };
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long begin = 0, end = 0;
        char perms[8] = {};
        int nameAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &begin, &end, perms, &nameAt) == 3 && nameAt > 0) {
            close();
            const char* name = line + nameAt;
            // A file's own mapping, or the unnamed one right after it (its zeroed
            // data); named kernel mappings ([stack], [vdso], [heap] ...) and the
            // heap's other mappings (malloc maps and unmaps them) stay.
            const bool fromFile = name[0] == '/';
            const bool zeroedData = name[0] == '\0' && previousFromFile && previousEnd == begin;
            candidate = perms[0] == 'r' && perms[2] != 'x' && perms[3] == 'p' && (fromFile || zeroedData) &&
                        end - begin <= largest;
            current = Mapping{reinterpret_cast<char*>(begin), end - begin, perms[1] == 'w'};
            previousFromFile = fromFile;
            previousEnd = end;
            continue;
        }
        unsigned long kb = 0;
        if (std::sscanf(line, "Anonymous: %lu kB", &kb) == 1) ownPages = kb > 0;
        if (std::strncmp(line, "VmFlags:", 8) == 0 && HasSpecialFlag(line + 8)) candidate = false;
    }
    close();
    std::fclose(smaps);
    // Neighbours of the same protection (a library's data and the zeroed data
    // after it) move as one: one mapping where there were two, one less for
    // every fork to copy.
    std::vector<Mapping> runs;
    for (const Mapping& m : found) {
        if (!runs.empty() && runs.back().begin + runs.back().size == m.begin && runs.back().writable == m.writable) {
            runs.back().size += m.size;
        } else {
            runs.push_back(m);
        }
    }
    return runs;
}

// Whether `m` is still wholly mapped as it was read: private, readable, of its
// writability, not executable, with no gap (a library unloaded since, its range
// handed to something else, would be copied from unmapped memory).
bool StillMapped(const Mapping& m, const std::vector<Mapping>& now) {
    char* at = m.begin;
    char* const end = m.begin + m.size;
    for (const Mapping& n : now) {
        if (n.begin + n.size <= at) continue;
        if (n.begin > at || n.writable != m.writable) return false;
        at = n.begin + n.size;
        if (at >= end) return true;
    }
    return false;
}

// The private, readable, non-executable mappings as /proc/self/maps has them now
// (no page tables walked: cheap enough for every kept game); other kinds read as
// gaps.
std::vector<Mapping> CurrentMappings() {
    std::vector<Mapping> now;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return now;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0;
        char perms[8] = {};
        int nameAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &begin, &end, perms, &nameAt) != 3 || nameAt <= 0) continue;
        if (perms[0] != 'r' || perms[2] == 'x' || perms[3] != 'p' || line[nameAt] == '[') continue;
        now.push_back(Mapping{reinterpret_cast<char*>(begin), end - begin, perms[1] == 'w'});
    }
    std::fclose(maps);
    return now;
}

}  // namespace

bool CanMoveToFreshMemory() { return true; }

FreshMemoryResult MoveSmallMappingsToFreshMemory(size_t largest) {
    FreshMemoryResult result;
    // Read once (smaps walks every page table: a fifth of the move's cost) and
    // inherited by every copy, whose libraries are where they were.
    static std::vector<Mapping> mappings;
    static size_t readFor = 0;
    if (readFor != largest) {
        mappings = LibraryMappings(largest);
        readFor = largest;
    }
    const std::vector<Mapping> now = CurrentMappings();
    for (const Mapping& m : mappings) {
        if (!StillMapped(m, now)) continue;
        void* fresh = mmap(nullptr, m.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (fresh == MAP_FAILED) continue;
        // Nothing between the copy and the move writes to the mapping (the stack
        // is never moved), so the move swaps in exactly what was there.
        std::memcpy(fresh, m.begin, m.size);
        if (mremap(fresh, m.size, m.size, MREMAP_MAYMOVE | MREMAP_FIXED, m.begin) == MAP_FAILED) {
            munmap(fresh, m.size);
            continue;
        }
        if (!m.writable) mprotect(m.begin, m.size, PROT_READ);
        ++result.moved;
        result.bytes += m.size;
    }
    return result;
}

#else

bool CanMoveToFreshMemory() { return false; }

FreshMemoryResult MoveSmallMappingsToFreshMemory(size_t) { return {}; }

#endif

}  // namespace autoplay
