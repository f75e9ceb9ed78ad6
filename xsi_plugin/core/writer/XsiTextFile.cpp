/*
 * Collects dotXSI text in memory and brings it to disk, either in one go or piece by piece as it
 * grows. Text is gathered with bare '\n' and gets its CR LF ends only on the way to the file.
 * While a stream is open, NewLine empties the buffer into it once enough has gathered, and
 * CommitStream has to come last to write the rest and put the file in place. Numbers take a quick
 * path for six decimals and fall back to the formatting routine where that path declines. The name
 * functions and the name table fit host names to what the reader takes.
 */
#include "XsiTextFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "SaveFile.h"
#include "StringFormat.h"
#include "TextCompare.h"

namespace {

// Just under half of the sixth decimal, so with six decimals the values set to 0 would print as
// zero anyway, some with a minus sign.
constexpr double kZeroBelow = 4.999999987376214e-07;
constexpr size_t kNameLimit = 127;

bool IsNameChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == '.' || c == '/' || c == '\\';
}

}  // namespace

bool XsiFixed6(double value, std::string& out) {
    // Written as a negated "less than" so that NaN, which fails every comparison, is turned away
    // too.
    if (!(std::fabs(value) < 1e6)) return false;
    // The scaled value is within 1.2e-4 of the exact one: its rounding is
    // sure unless the fraction is near one half.
    const double scaled = std::fabs(value) * 1e6;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // 0.1234565 scales to about 123456.5, where the scaling error could tip the rounding; the
    // caller then formats the value itself.
    if (std::fabs(fraction - 0.5) < 1e-3) return false;
    // 1.2345678 scales to 1234567.8, so n is 1234568, printed as "1", "." and "234568".
    const uint64_t n = (uint64_t)whole + (fraction > 0.5 ? 1 : 0);
    if (n == 0 && std::signbit(value)) return false;  // "-0.000000"
    char digits[32];
    char* end = std::to_chars(digits, digits + sizeof digits, n / 1000000).ptr;
    *end++ = '.';
    uint64_t part = n % 1000000;
    // Filled from the right with all six places, so leading zeros stay: a part of 5 gives
    // "000005".
    for (int i = 5; i >= 0; --i) {
        end[i] = char('0' + part % 10);
        part /= 10;
    }
    end += 6;
    if (value < 0) out += '-';
    out.append(digits, end);
    return true;
}

void CXsiTextFile::WriteInt(int value) {
    char digits[16];
    m_text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void CXsiTextFile::WriteQuoted(std::string_view text) {
    m_text += '"';
    m_text.append(text);
    m_text += '"';
}

void CXsiTextFile::WriteIndent(int n) {
    // A negative indent writes nothing; cast to size_t it would ask for a huge run of spaces.
    if (n > 0) m_text.append((size_t)n, ' ');
}

void CXsiTextFile::WriteFloat(float value, int decimals) {
    WriteDouble(value, decimals);
}

void CXsiTextFile::WriteDouble(double value, int decimals) {
    if (std::isnan(value)) {
        m_nonFinite = true;
        value = 0;
    } else if (std::isinf(value)) {
        m_nonFinite = true;
        value = value < 0 ? -kXsiLargestValue : kXsiLargestValue;
    }
    if (std::fabs(value) <= kZeroBelow) value = 0;  // also turns -0 into 0
    // XsiFixed6 appends nothing when it declines, so the formatting below does not write the
    // number twice.
    if (decimals == 6 && XsiFixed6(value, m_text)) return;
    if (decimals >= 1 && decimals <= 6)
        m_text += base::Format("%.*f", decimals, value);
    else
        m_text += base::Format("%g", value);
}

namespace {

// The text with CR LF line ends, appended to out.
void AppendCrLf(std::string& out, const char* at, const char* end) {
    // Only the '\n' itself is looked at, so a text may be cut into pieces anywhere with the same
    // result. A last line without '\n' gets no line end.
    while (at < end) {
        const char* line = static_cast<const char*>(std::memchr(at, '\n', (size_t)(end - at)));
        const char* stop = line ? line : end;
        out.append(at, stop);
        if (line) out += "\r\n";
        at = line ? line + 1 : end;
    }
}

}  // namespace

CXsiTextFile::CXsiTextFile() = default;

CXsiTextFile::~CXsiTextFile() = default;  // an uncommitted stream leaves nothing

// While streaming, m_text holds only the unwritten rest, so this would save just that part. An
// empty text still commits an empty file.
bool CXsiTextFile::Save(const std::string& path, std::string* error) const {
    base::SaveFile file;
    // A piece at a time, so the file is not held twice.
    bool saved = file.Open(path);
    std::string piece;
    for (size_t at = 0; saved && at < m_text.size(); at += kStreamPiece) {
        piece.clear();
        const size_t n = std::min(kStreamPiece, m_text.size() - at);
        AppendCrLf(piece, m_text.data() + at, m_text.data() + at + n);
        saved = file.Write(piece.data(), piece.size());
    }
    saved = saved && file.Commit();
    if (!saved && error) *error = file.Error();
    return saved;
}

bool CXsiTextFile::OpenStream(const std::string& path, std::string* error) {
    m_stream = std::make_unique<base::SaveFile>();
    if (m_stream->Open(path)) {
        WritePiece();  // what was written before
        return true;
    }
    if (error) *error = m_stream->Error();
    // Without a stream the object goes on gathering text in memory, and nothing gathered so far is
    // lost.
    m_stream.reset();
    return false;
}

// Needs an open stream. The text is cleared even when the write fails, and m_piece is a member so
// that its storage serves again for the next piece.
void CXsiTextFile::WritePiece() {
    m_piece.clear();
    AppendCrLf(m_piece, m_text.data(), m_text.data() + m_text.size());
    m_stream->Write(m_piece.data(), m_piece.size());  // a failure shows at the commit
    m_text.clear();
}

bool CXsiTextFile::CommitStream(std::string* error) {
    if (!m_stream) {
        if (error) *error = "the file was not opened";
        return false;
    }
    WritePiece();
    const bool saved = m_stream->Commit();
    if (!saved && error) *error = m_stream->Error();
    // Dropped after a failure as well; the text has left the buffer by then, so a commit cannot be
    // tried again.
    m_stream.reset();
    return saved;
}

// Works byte by byte: ".a b" becomes "_a_b", and a letter of two bytes in UTF-8 becomes "__". An
// empty text stays empty.
std::string XsiName(std::string_view text) {
    std::string name;
    for (char c : text.substr(0, kNameLimit)) name += IsNameChar((unsigned char)c) ? c : '_';
    // The reader starts a name only with a letter, a digit or '_'.
    if (!name.empty() && !std::isalnum((unsigned char)name[0])) name[0] = '_';
    return name;
}

// "/a b" gives "a_b". The result is empty when no character is kept.
std::string XsiIdentifier(std::string_view text) {
    std::string id;
    for (char c : text) {
        const unsigned char u = (unsigned char)c;
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_')
            id += c;
        else if ((u == '\\' || u == '/' || u == ' ') && !id.empty())
            id += '_';
    }
    return id;
}

// For a known object wanted is ignored. With "Box" taken, another object wanting "box" gets
// "box_2", and a third wanting "BOX" gets "BOX_3". The reference stays good as names are added,
// because map entries do not move.
const std::string& CXsiNameTable::NameFor(const void* object, const std::string& wanted) {
    auto known = m_names.find(object);
    if (known != m_names.end()) return known->second;
    std::string base = wanted.empty() ? m_emptyName : wanted.substr(0, kNameLimit);
    std::string name = base;
    for (int n = 2; m_taken.count(base::ToLower(name)); ++n) {
        const std::string suffix = base::Format("_%d", n);
        // Starts from base each time, so suffixes do not pile up, and shortens it to keep the
        // limit: "_2" leaves room for 125 characters.
        name = base.substr(0, kNameLimit - suffix.size()) + suffix;
    }
    m_taken.emplace(base::ToLower(name), object);
    return m_names.emplace(object, name).first->second;
}
