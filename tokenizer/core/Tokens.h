// Tokenizer library, private: the token classes, their factories and the
// process-wide free lists they are recycled through.
#pragma once

#include "BaseTokenizer.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

// Defines the tokens and how they are made and reused. The Make functions call Take for a recycled
// or new object and fill it in; Release later clears it and calls the virtual Recycle, which
// chains it through m_pLink into the list of its own class. Recycled tokens keep their text
// buffer, so reuse often needs no allocation. The lists have no lock, so threads must not make or
// release tokens at the same time.
inline namespace TOKENIZER_NS {

// Inline: every token made stores its text here.
inline void CBaseToken::SetText(const char* text, size_t length) {
    // The old text is not carried over when the buffer grows, and the old buffer is freed before
    // the copy, so text must not point into this token. A length of 31 fits the smallest buffer of
    // 32 with its final zero.
    if (length + 1 > m_nCapacity) {
        size_t cap = std::max<size_t>(length + 1, 32);
        char* p = new char[cap];
        delete[] m_pText;
        m_pText = p;
        m_nCapacity = uint32_t(cap);
    }
    if (length) std::memcpy(m_pText, text, length);
    m_pText[length] = 0;
    m_nLength = uint32_t(length);
}

template <class T>
struct FreeList {
    static inline T* head = nullptr;
};

// A recycled object still holds its old type and value, so the caller has to fill it in before
// handing it out.
template <class T>
T* Take() {
    T* t = FreeList<T>::head;
    if (t) {
        FreeList<T>::head = static_cast<T*>(t->m_pLink);
        t->m_pLink = nullptr;
        return t;
    }
    return new T;
}

template <class T>
void EmptyList() {
    while (T* t = FreeList<T>::head) {
        FreeList<T>::head = static_cast<T*>(t->m_pLink);
        delete t;
    }
}

// Every concrete class needs this with its own name: Take casts the list's entries to that class,
// so a token on another class's list would be used as the wrong type.
#define TOKEN_RECYCLE(Class)             \
    void Recycle() override {            \
        m_pLink = FreeList<Class>::head; \
        FreeList<Class>::head = this;    \
    }

class CCharToken : public CBaseToken {
  public:
    TOKEN_RECYCLE(CCharToken)
    void Init(unsigned char c) {
        Clear();
        m_nType = TK_CHAR;
        // The text is the character as it would be written in source: a newline becomes backslash
        // and n, length 2, while 'A' stays one character. A zero in t[1] marks the plain case.
        char t[3] = {'\\', 0, 0};
        switch (c) {
        case 0: t[1] = '0'; break;
        case 7: t[1] = 'a'; break;
        case 8: t[1] = 'b'; break;
        case 9: t[1] = 't'; break;
        case 10: t[1] = 'n'; break;
        case 11: t[1] = 'v'; break;
        case 12: t[1] = 'f'; break;
        case 13: t[1] = 'r'; break;
        case 39: t[1] = '\''; break;
        case 63: t[1] = '?'; break;
        case 92: t[1] = '\\'; break;
        default: t[0] = char(c); break;
        }
        SetText(t, t[1] ? 2 : 1);
    }
};

class CTextToken : public CBaseToken {
  public:
    void Init(int type, std::string_view text) {
        m_pLink = nullptr;
        m_nType = type;
        SetText(text.data(), text.size());
    }
};

class CStringToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CStringToken)
};
class CIdentifierToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CIdentifierToken)
};
class CCommentToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CCommentToken)
};
class CSpaceToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CSpaceToken)
};
class CUserToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CUserToken)
};
class CUndefinedToken : public CTextToken {
  public:
    TOKEN_RECYCLE(CUndefinedToken)
};

class CIntToken : public CBaseToken {
  public:
    TOKEN_RECYCLE(CIntToken)
    void Init(int32_t value) {
        m_pLink = nullptr;
        m_nType = TK_INT;
        m_nValue = value;
    }
    int GetInt() override { return m_nValue; }
    float GetFloat() override { return float(m_nValue); }
    double GetDouble() override { return double(m_nValue); }
    // Printed into the token's own buffer: the pointer stays valid.
    const char* GetString() override {
        // The longest value, -2147483648, takes 11 characters and the final zero, which fits in
        // 16.
        std::snprintf(m_aText, sizeof m_aText, "%d", m_nValue);
        return m_aText;
    }
    int32_t m_nValue = 0;
    char m_aText[16] = {};
};

class CFloatToken : public CBaseToken {
  public:
    TOKEN_RECYCLE(CFloatToken)
    void Init(float value) {
        m_pLink = nullptr;
        m_nType = TK_FLOAT;
        m_dValue = value;
    }
    float GetFloat() override { return float(m_dValue); }
    double GetDouble() override { return m_dValue; }
    const char* GetString() override {
        std::snprintf(m_aText, sizeof m_aText, "%g", m_dValue);
        return m_aText;
    }
    double m_dValue = 0;
    char m_aText[32] = {};
};

inline CBaseToken* MakeEnd() {
    CBaseToken* t = Take<CBaseToken>();
    t->Clear();
    t->m_nType = TK_END;
    return t;
}

template <class T>
T* MakeText(int type, std::string_view text) {
    T* t = Take<T>();
    t->Init(type, text);
    return t;
}

inline CToken* MakeInt(uint32_t value, bool negative) {
    CIntToken* t = Take<CIntToken>();
    // Negating as unsigned avoids signed overflow: 2147483648 with a minus gives the smallest
    // int32_t.
    t->Init(int32_t(negative ? 0u - value : value));
    return t;
}

inline CToken* MakeFloat(double value, bool negative) {
    CFloatToken* t = Take<CFloatToken>();
    t->Init(float(negative ? -value : value));
    // Narrowed to float here, so GetDouble returns a value with only float precision.
    return t;
}

inline CToken* MakeEol() {
    return MakeText<CUserToken>(TK_EOL, "-EOLN-");
}

// Destroys the tokens on every free list.
void EmptyTokenFreeLists();

}  // namespace TOKENIZER_NS
