// Base of every dotXSI reader object, with the small owning helpers the
// template classes share: a nullable owned text and an appendable list.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "Tokenizer.h"  // CTokenizer (the reduced variant)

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
    CXsiText(const CXsiText& other) { Set(other.m_p); }
    CXsiText& operator=(const CXsiText& other) {
        if (this != &other) Set(other.m_p);
        return *this;
    }
    CXsiText(CXsiText&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    CXsiText& operator=(CXsiText&& other) noexcept {
        if (this != &other) {
            delete[] m_p;
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    ~CXsiText() { delete[] m_p; }

    void Set(const char* text) {
        char* copy = nullptr;
        if (text) {
            std::size_t n = std::strlen(text);
            copy = new char[n + 1];
            std::memcpy(copy, text, n + 1);
        }
        delete[] m_p;
        m_p = copy;
    }
    // Takes a text allocated with new[].
    void Adopt(char* text) {
        if (text == m_p) return;
        delete[] m_p;
        m_p = text;
    }
    void Clear() { Set(nullptr); }
    const char* Get() const { return m_p; }
    // Never null: for formatting.
    const char* Safe() const { return m_p ? m_p : ""; }
    bool IsNull() const { return m_p == nullptr; }

  private:
    char* m_p = nullptr;
};

// Singly linked list through the element's m_pNext, kept in append order.
// The tail pointer makes appends constant time; deletion is a loop.
template <class T>
class CXsiList {
  public:
    CXsiList() = default;
    CXsiList(const CXsiList&) = delete;
    CXsiList& operator=(const CXsiList&) = delete;
    ~CXsiList() { DeleteAll(); }

    void Append(T* item) {
        item->m_pNext = nullptr;
        if (m_pTail)
            m_pTail->m_pNext = item;
        else
            m_pHead = item;
        m_pTail = item;
        ++m_nCount;
    }
    T* First() const { return m_pHead; }
    T* Last() const { return m_pTail; }
    int Count() const { return m_nCount; }
    bool Empty() const { return m_pHead == nullptr; }

    // Hands the elements over and leaves the list empty.
    T* Detach() {
        T* head = m_pHead;
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
        return head;
    }
    void DeleteAll() {
        T* p = Detach();
        while (p) {
            T* next = p->m_pNext;
            delete p;
            p = next;
        }
    }

  private:
    T* m_pHead = nullptr;
    T* m_pTail = nullptr;
    int m_nCount = 0;
};
