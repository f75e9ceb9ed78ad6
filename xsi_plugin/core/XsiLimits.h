// Bounds the reader puts on what a file may ask of it.
#pragma once

#include <climits>

// Highest key frame an f-curve may name (either sign).
constexpr long long kXsiMaxKeyFrame = 1000000;
// Returned for a key whose frame is not usable.
constexpr long long kXsiNoFrame = LLONG_MIN;
// Deepest template nesting read.
constexpr int kXsiMaxDepth = 256;
// Sparse indices (INDEXED shape entries, envelope vertices) may add this
// many entries beyond the counts written, over one file.
constexpr int kXsiMaxSparseIndex = 16 * 1024 * 1024;
