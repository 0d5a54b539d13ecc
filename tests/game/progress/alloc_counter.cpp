// The replaceable global allocation functions of the game test program, counting
// every block handed out and given back.

#include "game/progress/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace gametest {
// Serves global new and delete from malloc and free while two atomics record the traffic. The new
// forms end in Allocate or AllocateAligned, which add to gNews; the delete forms end in Free,
// which adds to gDeletes. Both counters start from constants, so they are ready before any static
// constructor allocates.
std::atomic<int64_t> gNews{0};
std::atomic<int64_t> gDeletes{0};
}  // namespace gametest

namespace {

void* Allocate(std::size_t size) {
    gametest::gNews.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gametest::gNews.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // posix_memalign refuses an alignment below the pointer size: with 8-byte pointers, a request
    // for 4 is raised to 8.
    if (a < sizeof(void*)) a = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, a, size ? size : 1) == 0) return p;
    throw std::bad_alloc();
}
void Free(void* p) {
    // Deleting null gives nothing back, so it must not count. Memory from posix_memalign is also
    // released with free, so the aligned deletes can share this path.
    if (!p) return;
    gametest::gDeletes.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failure becomes null
    // here.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
