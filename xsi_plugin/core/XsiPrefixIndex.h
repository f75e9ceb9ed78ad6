// Running totals over a row of parts (the triangles of each face list,
// polygon or strip; the entries of each shape): which part holds item j,
// found by binary search, in constant time for items asked in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class XsiPrefixIndex {
  public:
    XsiPrefixIndex() { Clear(); }

    void Clear() {
        m_starts.assign(1, 0);
        m_hint = 0;
    }
    // Appends a part of count items (a negative count holds none).
    void Add(int64_t count) { m_starts.push_back(m_starts.back() + (count > 0 ? count : 0)); }
    void Reserve(size_t parts) { m_starts.reserve(parts + 1); }

    int64_t Total() const { return m_starts.back(); }
    // The first item of a part.
    int64_t Start(size_t part) const { return m_starts[part]; }

    // The part that holds item j and j's place in it; false when j is not
    // below Total().
    bool Locate(int64_t j, size_t& part, int64_t& offset) const {
        if (j < 0 || j >= Total()) return false;
        part = Find(j);
        offset = j - m_starts[part];
        return true;
    }

  private:
    // The last part whose start is not above j: parts of no items are
    // passed over. The part of the previous question and the one after it
    // are tried first.
    size_t Find(int64_t j) const {
        size_t h = m_hint;
        if (h + 1 < m_starts.size() && m_starts[h] <= j && j < m_starts[h + 1]) return h;
        if (h + 2 < m_starts.size() && m_starts[h + 1] <= j && j < m_starts[h + 2]) return m_hint = h + 1;
        auto it = std::upper_bound(m_starts.begin(), m_starts.end(), j);
        return m_hint = static_cast<size_t>(it - m_starts.begin()) - 1;
    }

    std::vector<int64_t> m_starts;  // one more than the parts, from 0
    mutable size_t m_hint = 0;
};
