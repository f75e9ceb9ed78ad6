// Tokenizer library, private: limits, character classes and the helpers the
// library's sources share. Included only by the library's own sources.
#pragma once

#include "BaseTokenizer.h"
#include "TextCompare.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__GNUC__)
#define TOKENIZER_HOT [[gnu::always_inline]] inline
#define TOKENIZER_COLD [[gnu::noinline]]
#else
#define TOKENIZER_HOT inline
#define TOKENIZER_COLD
#endif

inline namespace TOKENIZER_NS {

constexpr bool kReduced = kReducedTokenizer;
constexpr uint32_t kEveryFlag = TKF_NO_DIRECTIVES | TKF_RETURN_EOL | TKF_HASH_SYMBOL | TKF_UNDEFINED_TOKENS |
                                TKF_UNDEFINED_RUNS | TKF_NO_SYMBOLS | TKF_DIGIT_IDENTIFIERS | TKF_NO_KEYWORDS |
                                TKF_IGNORE_CASE | TKF_NO_UNDERSCORE | TKF_NO_DASH | TKF_RETURN_COMMENTS |
                                TKF_RETURN_SPACES | TKF_RAW_STRINGS | TKF_DOT_IDENTIFIERS | TKF_SLASH_IDENTIFIERS |
                                TKF_KEYWORD_STRINGS | TKF_COLON_IDENTIFIERS | TKF_QUOTED_VALUES | TKF_NO_ESCAPES;
// The flags the reduced variant ignores.
constexpr uint32_t kFullOnlyFlags = TKF_KEYWORD_STRINGS | TKF_COLON_IDENTIFIERS | TKF_QUOTED_VALUES | TKF_NO_ESCAPES;
constexpr uint32_t kActiveFlags = kReduced ? kEveryFlag & ~kFullOnlyFlags : kEveryFlag;
constexpr size_t kStringLimit = kReduced ? 383 : 2047;
constexpr size_t kRestOfLineLimit = kReduced ? 383 : 2047;
constexpr size_t kIdentifierLimit = kReduced ? 127 : 2047;
constexpr size_t kCommentLimit = kReduced ? 127 : 2047;
constexpr size_t kMessageLimit = 127;
constexpr int kMaxDefineDepth = 64;      // nested #define expansions
constexpr int kMaxIncludeDepth = 32;     // files open on the stack for #include
constexpr uint32_t kExponentCap = 1000;  // beyond this every value is 0 or inf already
constexpr uint32_t kWholeFileBlock = 1u << 20;
// GetPath reads a Windows path as one identifier (no drive colon in the
// reduced variant).
constexpr uint32_t kPathFlags = TKF_SLASH_IDENTIFIERS | TKF_DOT_IDENTIFIERS | TKF_RAW_STRINGS | TKF_DIGIT_IDENTIFIERS |
                                (kReduced ? 0u : TKF_COLON_IDENTIFIERS);

inline bool CBaseTokenizer::Has(uint32_t flag) const {
    return (m_nFlags & flag & kActiveFlags) != 0;
}

inline bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
inline bool IsLetter(int c) {
    return ((c | 0x20) >= 'a') && ((c | 0x20) <= 'z');
}

// The id of the first entry whose name is the word (ignoring ASCII case when
// asked), else -1.
inline int FindKeyword(const KeywordEntry* table, std::string_view word, bool ignoreCase) {
    if (!table) return -1;
    if (word.empty()) {
        for (const KeywordEntry* e = table; e->id != -1; ++e)
            if (e->name && !*e->name) return e->id;
        return -1;
    }
    if (ignoreCase) {
        // Bytes equal but for case are equal with bit 5 set; the full compare decides.
        const unsigned first = (unsigned char)word[0] | 0x20u;
        for (const KeywordEntry* e = table; e->id != -1; ++e) {
            if (e->name && ((unsigned char)e->name[0] | 0x20u) == first && base::EqualsNoCase(word, e->name))
                return e->id;
        }
    } else {
        for (const KeywordEntry* e = table; e->id != -1; ++e) {
            if (e->name && e->name[0] == word[0] && word == e->name) return e->id;
        }
    }
    return -1;
}

// Skips bytes up to 0x20 (white space and control bytes), eight at a time.
inline const unsigned char* SkipBlanks(const unsigned char* p, const unsigned char* e) {
    if (p<e&& * p> 0x20) return p;  // commonest: nothing to skip
    if constexpr (std::endian::native == std::endian::little) {
        while (e - p >= 8) {
            uint64_t x;
            std::memcpy(&x, p, 8);
            // High bit of each byte set where the byte is above 0x20.
            uint64_t above = (((x & 0x7F7F7F7F7F7F7F7Full) + 0x5F5F5F5F5F5F5F5Full) | x) & 0x8080808080808080ull;
            if (above) return p + (std::countr_zero(above) >> 3);
            p += 8;
        }
    }
    while (p < e && *p <= 0x20) ++p;
    return p;
}

// A new[] copy of n bytes, zero-ended.
inline char* CopyText(const char* s, size_t n) {
    char* p = new char[n + 1];
    if (n) std::memcpy(p, s, n);
    p[n] = 0;
    return p;
}
inline char* CopyText(const char* s) {
    return CopyText(s ? s : "", s ? std::strlen(s) : 0);
}

// Fraction digits: value += d * weight, with weight = weight * 0.1 rounded
// to 32 bits at every digit. The products are precomputed.
struct FractionTable {
    static constexpr int kDigits = 128;
    double product[kDigits][10];
    FractionTable() {
        float weight = 1.0f;
        for (int k = 0; k < kDigits; ++k) {
            weight = float(weight * 0.1);
            for (int d = 0; d < 10; ++d) product[k][d] = double(float(d) * weight);
        }
    }
};
inline const FractionTable kFractions;

}  // namespace TOKENIZER_NS
