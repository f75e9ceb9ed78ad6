/*
 * Turns a custom parameter set or a null's name into a flat byte record and back. Counts and
 * lengths take four bytes, low byte first, and a text is its length followed by its bytes with no
 * terminator. The builders append to one vector; the readers move a cursor that checks what is
 * left before each step, so a record cut short fails instead of being read past its end. Both
 * directions must keep one field order: name, propagation, declared count, then name, type, size
 * and data for each parameter.
 */
#include "XsiRecords.h"

#include <cstring>
#include <string_view>

#include "XsiCustom.h"
#include "XsiKeywords.h"

namespace {

void PutInt(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i)));
}

void PutText(std::vector<unsigned char>& out, std::string_view text) {
    PutInt(out, (uint32_t)text.size());
    out.insert(out.end(), text.begin(), text.end());
}

// Null becomes an empty text, so a record does not tell a missing name from an empty one.
std::string_view Text(const char* s) {
    return s ? std::string_view(s) : std::string_view();
}

// The data size each fixed-size kind must have; 0 for text.
size_t FixedSize(int32_t type) {
    // The 0 for other kinds switches the reader's size check off, so a text may have any length.
    switch (type) {
    case PSET_BOOLEAN: return 1;
    case PSET_INTEGER:
    case PSET_SMALL_INTEGER: return 4;
    case PSET_FLOAT: return 8;
    default: return 0;
    }
}

class RecordReader {
  public:
    RecordReader(const void* data, size_t length) : m_data(static_cast<const unsigned char*>(data)), m_left(length) {}
    bool AtEnd() const { return m_left == 0; }
    bool Int(uint32_t& v) {
        if (m_left < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(m_data[i]) << (8 * i);
        Skip(4);
        return true;
    }
    // Hands out a pointer into the record, not a copy. Comparing n with the bytes left, rather
    // than adding it to a position, cannot overflow for a huge length.
    bool Bytes(size_t n, const unsigned char*& at) {
        if (n > m_left) return false;
        at = m_data;
        Skip(n);
        return true;
    }
    bool Text(std::string& s) {
        uint32_t n = 0;
        const unsigned char* at = nullptr;
        if (!Int(n) || !Bytes(n, at)) return false;
        s.assign(reinterpret_cast<const char*>(at), n);
        return true;
    }

  private:
    void Skip(size_t n) {
        m_data += n;
        m_left -= n;
    }
    const unsigned char* m_data;
    size_t m_left;
};

}  // namespace

std::vector<unsigned char> BuildPSetRecord(const CXSICustomPSet& set) {
    std::string_view name = Text(set.GetName());
    // "a.b.c" is stored as "b.c"; a name without a dot is stored whole.
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) name = name.substr(dot + 1);
    std::vector<unsigned char> out;
    PutText(out, name);
    PutText(out, Text(set.GetPropagation()));
    PutInt(out, (uint32_t)set.GetDeclaredCount());
    int written = 0;
    // The count already written is the declared one: a set declaring 5 values but holding 3 gives
    // a record that says 5 and ends after 3, which ReadPSetRecord accepts.
    for (CPSetVariant* v = set.GetFirstValue(); v && written < set.GetDeclaredCount(); v = v->GetNext(), ++written) {
        PutText(out, Text(v->GetName()));
        PutInt(out, (uint32_t)v->GetType());
        const size_t size = v->GetSize() > 0 ? (size_t)v->GetSize() : 0;
        PutInt(out, (uint32_t)size);
        const unsigned char* data = static_cast<const unsigned char*>(v->GetData());
        // A boolean goes out as 0 or 1. Other kinds without data are filled with zero bytes, so
        // the data stays as long as the size just written.
        if (v->GetType() == PSET_BOOLEAN)
            out.push_back(data && *reinterpret_cast<const bool*>(data) ? 1 : 0);
        else if (data)
            out.insert(out.end(), data, data + size);
        else
            out.insert(out.end(), size, 0);
    }
    return out;
}

std::vector<unsigned char> BuildNullRecord(const char* name) {
    std::vector<unsigned char> out;
    PutText(out, Text(name));
    return out;
}

bool ReadPSetRecord(const void* data, size_t length, XsiPSetRecord& out) {
    out = XsiPSetRecord();
    if (!data && length) return false;
    RecordReader r(data, length);
    uint32_t count = 0;
    if (!r.Text(out.m_name) || !r.Text(out.m_propagation) || !r.Int(count)) return false;
    out.m_declaredCount = (int32_t)count;
    // Ending between two parameters is fine, ending inside one is a failure. A count of 0xFFFFFFFF
    // becomes -1 and reads none. After a failure, out still holds what was read up to there.
    for (int32_t i = 0; i < out.m_declaredCount && !r.AtEnd(); ++i) {
        XsiPSetParameter p;
        uint32_t type = 0, size = 0;
        const unsigned char* at = nullptr;
        if (!r.Text(p.m_name) || !r.Int(type) || type > PSET_FLOAT || !r.Int(size)) return false;
        p.m_type = (int32_t)type;
        const size_t fixed = FixedSize(p.m_type);
        if ((fixed && size != fixed) || !r.Bytes(size, at)) return false;
        p.m_data.assign(at, at + size);
        out.m_parameters.push_back(std::move(p));
    }
    return true;
}

bool ReadNullRecord(const void* data, size_t length, std::string& name) {
    name.clear();
    if (!data && length) return false;
    RecordReader r(data, length);
    return r.Text(name);
}
