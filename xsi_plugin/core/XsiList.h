// The list every reader object keeps its children in: singly linked through
// the child's m_pNext, in append order. The tail pointer makes appends
// constant time; deletion is a loop, so long lists delete flat.
#pragma once

template <class T>
class CXsiList {
  public:
    CXsiList() = default;
    CXsiList(const CXsiList&) = delete;
    CXsiList& operator=(const CXsiList&) = delete;
    ~CXsiList() { DeleteAll(); }

    void Append(T* item) {
        item->m_pNext = nullptr;
        if (m_tail)
            m_tail->m_pNext = item;
        else
            m_head = item;
        m_tail = item;
        ++m_count;
    }
    T* First() const { return m_head; }
    T* Last() const { return m_tail; }
    int Count() const { return m_count; }
    bool Empty() const { return m_head == nullptr; }

    // Hands the elements over and leaves the list empty.
    T* Detach() {
        T* head = m_head;
        m_head = m_tail = nullptr;
        m_count = 0;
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
    T* m_head = nullptr;
    T* m_tail = nullptr;
    int m_count = 0;
};
