// The open editor frames of the plug-in and which one is current.
#pragma once

#include <algorithm>
#include <vector>

// Holds bare pointers and never deletes a frame, so a frame must be removed before it is
// destroyed. The current frame is kept as an index, which Add and Remove set again.
template <typename Frame>
class FrameList {
  public:
    void Add(Frame* frame) {
        m_frames.push_back(frame);
        m_current = static_cast<int>(m_frames.size()) - 1;
    }
    void SetCurrent(Frame* frame) {
        auto it = std::find(m_frames.begin(), m_frames.end(), frame);
        if (it != m_frames.end()) m_current = static_cast<int>(it - m_frames.begin());
    }
    void Remove(Frame* frame) {
        auto it = std::find(m_frames.begin(), m_frames.end(), frame);
        if (it == m_frames.end()) return;
        int removed = static_cast<int>(it - m_frames.begin());
        m_frames.erase(it);
        // Removing the first frame makes the new first one current, any other removal the last
        // one: B taken from A, B, C leaves C current. An emptied list is left at index 0, where
        // Current() gives null.
        m_current = removed == 0 ? 0 : static_cast<int>(m_frames.size()) - 1;
    }
    // The frame a host message refreshes, or null.
    Frame* Current() const {
        if (m_frames.empty() || m_current < 0 || m_current >= static_cast<int>(m_frames.size())) return nullptr;
        return m_frames[m_current];
    }
    int CurrentIndex() const { return m_current; }
    int Count() const { return static_cast<int>(m_frames.size()); }

  private:
    std::vector<Frame*> m_frames;
    int m_current = 0;
};
