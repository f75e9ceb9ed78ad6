// The two ends of a singly linked list whose records link through their own
// next pointer (GetNext and SetNext, which the record may keep private for
// ListEnds): appending takes constant time, unlinking walks the list. The
// ends do not own the records.
#pragma once

template <class T>
class ListEnds {
  public:
    T* First() const { return m_first; }
    T* Last() const { return m_last; }
    bool Empty() const { return m_first == nullptr; }

    // Appends the record at the end (null does nothing).
    void Append(T* item) {
        if (!item) return;
        item->SetNext(nullptr);
        if (m_last)
            m_last->SetNext(item);
        else
            m_first = item;
        m_last = item;
    }

    // Unlinks the record and clears its next link; false (nothing changed)
    // when it is not in the list.
    bool Unlink(T* item) {
        if (!item) return false;
        T* previous = nullptr;
        for (T* at = m_first; at; previous = at, at = at->GetNext()) {
            if (at != item) continue;
            if (previous)
                previous->SetNext(at->GetNext());
            else
                m_first = at->GetNext();
            if (m_last == at) m_last = previous;
            at->SetNext(nullptr);
            return true;
        }
        return false;
    }

    // Forgets every record (the caller owns them).
    void Reset() { m_first = m_last = nullptr; }

  private:
    T* m_first = nullptr;
    T* m_last = nullptr;
};
