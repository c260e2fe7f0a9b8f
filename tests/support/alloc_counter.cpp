/*
 * Replaces the global new and delete with malloc and free, and counts allocations while a counter
 * runs. Depth and count are kept per thread, so other threads' allocations do not show. A counter
 * notes the running count at its start and reports the difference, so nested counters each see an
 * inner allocation.
 */
#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int gDepth = 0;
thread_local long gCount = 0;

void* Allocate(std::size_t size) noexcept {
    if (gDepth > 0) ++gCount;
    // malloc(0) may return null, which operator new would take for a failure and throw.
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

namespace testsupport {
AllocationCounter::AllocationCounter() : start_(gCount) {
    ++gDepth;
}
AllocationCounter::~AllocationCounter() {
    Stop();
}
void AllocationCounter::Stop() {
    // The destructor calls this again after an early stop; returning here keeps the total and
    // lowers the depth only once.
    if (stopped_ >= 0) return;
    stopped_ = gCount;
    --gDepth;
}
long AllocationCounter::count() const {
    return (stopped_ >= 0 ? stopped_ : gCount) - start_;
}
}  // namespace testsupport

// Every form is replaced, so that memory from one form is never freed by another's default
// (sanitizer builds check that pairing).
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
