// Base of every dotXSI reader object, and the nullable owned text the
// template classes keep.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "Tokenizer.h"  // CTokenizer (the reduced variant)
#include "XsiList.h"

class CXsiScene;

class CXsiTemplate {
  public:
    CXsiTemplate() = default;
    CXsiTemplate(const CXsiTemplate&) = default;
    CXsiTemplate& operator=(const CXsiTemplate&) = default;
    virtual ~CXsiTemplate() = default;
};

// A heap text owned by its holder; null is distinct from the empty text.
class CXsiText {
  public:
    CXsiText() = default;
    explicit CXsiText(const char* text) { Set(text); }
    CXsiText(const CXsiText& other) { Set(other.m_text); }
    CXsiText& operator=(const CXsiText& other) {
        if (this != &other) Set(other.m_text);
        return *this;
    }
    CXsiText(CXsiText&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
    CXsiText& operator=(CXsiText&& other) noexcept {
        if (this != &other) {
            delete[] m_text;
            m_text = std::exchange(other.m_text, nullptr);
        }
        return *this;
    }
    ~CXsiText() { delete[] m_text; }

    void Set(const char* text) {
        char* copy = nullptr;
        if (text) {
            std::size_t n = std::strlen(text);
            copy = new char[n + 1];
            std::memcpy(copy, text, n + 1);
        }
        delete[] m_text;
        m_text = copy;
    }
    // Takes a text allocated with new[].
    void Adopt(char* text) {
        if (text == m_text) return;
        delete[] m_text;
        m_text = text;
    }
    void Clear() { Set(nullptr); }
    const char* Get() const { return m_text; }
    // Never null: for formatting.
    const char* Safe() const { return m_text ? m_text : ""; }
    bool IsNull() const { return m_text == nullptr; }

  private:
    char* m_text = nullptr;
};
