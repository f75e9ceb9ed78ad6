// A checked little-endian reader over a byte buffer: every read is checked
// against the buffer and a failed read leaves the cursor marked bad.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class CByteCursor {
  public:
    CByteCursor(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Size() const { return m_size; }
    std::size_t Tell() const { return m_pos; }
    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }

    // Moves to an absolute offset; false (and bad) when outside the buffer.
    bool Seek(long long offset) {
        if (!m_ok || offset < 0 || static_cast<unsigned long long>(offset) > m_size) {
            m_ok = false;
            return false;
        }
        m_pos = static_cast<std::size_t>(offset);
        return true;
    }

    // Whether count items of itemSize bytes remain from here.
    bool Has(long long count, std::size_t itemSize) const {
        if (!m_ok || count < 0) return false;
        unsigned long long left = m_size - m_pos;
        return static_cast<unsigned long long>(count) <= left / (itemSize ? itemSize : 1);
    }

    bool Bytes(void* out, std::size_t n) {
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }

    std::uint32_t U32() {
        unsigned char b[4];
        Bytes(b, 4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t S32() { return static_cast<std::int32_t>(U32()); }
    std::uint16_t U16() {
        unsigned char b[2];
        Bytes(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t U24() {
        unsigned char b[3];
        Bytes(b, 3);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16);
    }
    float F32() {
        std::uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // A fixed-size name field holding a zero-ended text (bounded by the field).
    std::string Name(std::size_t fieldSize) {
        std::string result;
        if (!m_ok || fieldSize > m_size - m_pos) {
            m_ok = false;
            return result;
        }
        const unsigned char* p = m_data + m_pos;
        std::size_t n = 0;
        while (n < fieldSize && p[n] != 0) ++n;
        result.assign(reinterpret_cast<const char*>(p), n);
        m_pos += fieldSize;
        return result;
    }

  private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};
