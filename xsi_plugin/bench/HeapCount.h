// Counts the bytes the benchmark holds on the heap (its operator new and
// delete), for the peak memory figures.
#pragma once

#include <cstddef>

// Starts a new peak at what is held now, and returns that.
size_t StartHeapPeak();
// The most held since StartHeapPeak.
size_t HeapPeak();
