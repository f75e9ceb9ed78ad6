/*
 * Replaces the global operator new and delete so that each block carries its requested size in a
 * 16-byte prefix, which delete reads back to keep the current total and the peak.
 */
#include "HeapCount.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

size_t g_current = 0, g_peak = 0;

}  // namespace

size_t StartHeapPeak() {
    g_peak = g_current;
    return g_current;
}

size_t HeapPeak() {
    return g_peak;
}

void* operator new(size_t n) {
    // A 16-byte prefix, wider than the size it holds, leaves a 16-byte aligned malloc result
    // equally aligned for the caller.
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    g_current += n;
    g_peak = std::max(g_peak, g_current);
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    g_current -= *reinterpret_cast<size_t*>(base);
    std::free(base);
}
void* operator new[](size_t n) {
    return operator new(n);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}
