/*
 * Turns two counts of bytes left into the input text between them. Begin notes a memory buffer or
 * a file name, Consumed copies from that buffer or from file bytes loaded on first use, and End
 * drops both.
 */
#include "XsiReadState.h"

#include "WholeFile.h"

void XsiReadState::Begin(const char* data, uint32_t size, const char* fileName) {
    m_data = data;
    m_fileName = (!data && fileName) ? fileName : "";
    m_size = size;
    m_fileBytes.clear();
    m_fileRead = false;
    m_textStart.reset();
}

void XsiReadState::End() {
    m_data = nullptr;
    m_fileName.clear();
    m_size = 0;
    m_fileBytes.clear();
    m_fileBytes.shrink_to_fit();
    m_fileRead = false;
    m_textStart.reset();
}

bool XsiReadState::Consumed(uint32_t before, uint32_t after, std::string& bytes) {
    if (after > before || before > m_size) return false;
    // Counts run downwards: with size 100, before 80 and after 75, the copy starts at 20 and takes
    // 5 bytes.
    uint32_t start = m_size - before, size = before - after;
    if (m_data) {
        bytes.assign(m_data + start, size);
        return true;
    }
    if (m_fileName.empty()) return false;
    if (!m_fileRead) {
        // Set before the attempt, so a failed read is not repeated.
        m_fileRead = true;
        if (!base::ReadWholeFile(m_fileName, m_fileBytes, m_size)) m_fileBytes.clear();
    }
    // A file that changed since it was opened tells nothing.
    if (m_fileBytes.size() != m_size) return false;
    bytes.assign(m_fileBytes, start, size);
    return true;
}
