// Tokenizer library: the input streams and the stream stack.
#include "TokenizerInternals.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

// Provides the tokenizer's sources of characters and the stack they are read from. Each stream
// exposes a window of bytes, and the tokenizer keeps the top stream's cursor and end in m_cur and
// m_end for speed. The stream's own cursor is therefore stale until SyncTop copies the cached one
// back, which has to happen before anything asks the stream for its position or puts another on
// top. Files refill their window block by block; the other streams have their whole text in one
// window. Put-back and string streams go to free lists when released instead of being deleted.
inline namespace TOKENIZER_NS {

namespace {

// Put-back character and string streams have free lists of their own.
CParsePutBack* g_pFreePutBacks = nullptr;
// The lists are linked through m_pNext, the same field that links the stream stack, so a stream
// can be in only one of the two.
CParseString* g_pFreeStrings = nullptr;

}  // namespace

void EmptyStreamFreeLists() {
    while (CParsePutBack* p = g_pFreePutBacks) {
        g_pFreePutBacks = static_cast<CParsePutBack*>(p->m_pNext);
        delete p;
    }
    while (CParseString* p = g_pFreeStrings) {
        g_pFreeStrings = static_cast<CParseString*>(p->m_pNext);
        delete p;
    }
}

// ---- streams ----------------------------------------------------------------

void CParseStream::SetWindow(const void* data, size_t size) {
    m_pBegin = static_cast<const unsigned char*>(data);
    m_pCur = m_pBegin;
    // Null data gives an empty window whatever the size says.
    m_pEnd = m_pBegin ? m_pBegin + size : m_pBegin;
    m_pLineMark = m_pBegin;
}

bool CParseStream::NextChar(char& c) {
    while (m_pCur >= m_pEnd) {
        if (!Refill()) return false;
    }
    c = char(*m_pCur++);
    return true;
}

namespace {
uint32_t CountLineFeeds(const unsigned char* p, const unsigned char* e) {
    uint32_t n = 0;
    for (; p < e; ++p) n += (*p == '\n');
    return n;
}
}  // namespace

int CParseStream::GetLine() {
    if (m_pCur >= m_pLineMark) {
        m_nLine += CountLineFeeds(m_pLineMark, m_pCur);
    } else {
        m_nLine -= CountLineFeeds(m_pCur, m_pLineMark);
    }
    m_pLineMark = m_pCur;
    return int(m_nLine);
}

bool CParseStream::Reset() {
    m_pNext = nullptr;
    return true;
}

void CParsePutBack::Open(char c, CParseStream* under, uint32_t line) {
    m_cChar = (unsigned char)c;
    m_pUnder = under;
    m_nPutLine = line;
    m_bBoundary = false;
    // The window points into the object itself, so the object must stay where it is while being
    // read.
    SetWindow(&m_cChar, 1);
}

void CParsePutBack::GetFileName(char** fileName) {
    if (m_pUnder) {
        m_pUnder->GetFileName(fileName);
    } else {
        *fileName = nullptr;
    }
}

void CParsePutBack::Release() {
    m_pUnder = nullptr;
    m_pNext = g_pFreePutBacks;
    g_pFreePutBacks = this;
}

CParseFile::~CParseFile() {
    delete[] m_pBuffer;
    if (m_bOpen && m_pFile) std::fclose(m_pFile);
    delete[] m_pName;
}

bool CParseFile::Open(const char* fileName, CBaseTokenizer* tokenizer, uint32_t bufferSize) {
    namespace fs = std::filesystem;
    m_nLine = 1;
    m_pName = CopyText(fileName);
    // Frees and nulls what was acquired so far, leaving the destructor nothing to close or free
    // twice.
    auto fail = [&](int code) {
        tokenizer->Error(code);
        if (m_pFile) std::fclose(m_pFile);
        m_pFile = nullptr;
        m_bOpen = false;
        delete[] m_pName;
        m_pName = nullptr;
        return false;
    };
    std::error_code ec;
    fs::path path(m_pName);
    // Only a regular file counts: a folder or a device is "not found".
    if (!fileName || !*fileName || !fs::is_regular_file(fs::status(path, ec)) || ec)
        return fail(TKERR_INCLUDE_NOT_FOUND);
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return fail(TKERR_INCLUDE_NOT_FOUND);
    m_pFile = std::fopen(m_pName, "rb");
    if (!m_pFile) return fail(TKERR_INCLUDE_NOT_FOUND);
    // Sizes and offsets are kept in 32 bits, so a larger file is refused.
    if (size > 0xFFFFFFFFu) return fail(TKERR_BUFFER);
    m_nFileSize = uint32_t(size);
    // For a 100-byte file, a bufferSize of 64 gives 64-byte blocks, while 200 falls back to the
    // file's 100 bytes.
    m_nBufferLength = (bufferSize != 0 && bufferSize <= m_nFileSize) ? bufferSize : m_nFileSize;
    // A whole-file read goes through a block of bounded size: the same bytes,
    // with memory and cache use that do not grow with the file.
    if (bufferSize == 0) m_nBufferLength = std::min(m_nBufferLength, kWholeFileBlock);
    // An empty file still gets one byte, so its buffer is a real allocation. The nothrow form
    // turns lack of memory into a reported error.
    m_pBuffer = new (std::nothrow) unsigned char[m_nBufferLength ? m_nBufferLength : 1];
    if (!m_pBuffer) return fail(TKERR_BUFFER);
    m_bOpen = true;
    size_t got = m_nBufferLength ? std::fread(m_pBuffer, 1, m_nBufferLength, m_pFile) : 0;
    if (got < m_nBufferLength) m_nFileSize = uint32_t(got);  // a short read ends the input
    m_nBlockStart = 0;
    SetWindow(m_pBuffer, got);
    return true;
}

// Loads the next block once the current one is used up: a 150-byte file with a 64-byte buffer
// arrives as 64, 64 and 22 bytes. False means that no more bytes can be had.
bool CParseFile::Refill() {
    uint32_t used = uint32_t(m_pEnd - m_pBegin);
    if (m_pCur < m_pEnd || !m_bOpen) return false;
    // Added in 64 bits, since the sum could wrap for a file close to the size limit.
    if (uint64_t(m_nBlockStart) + used >= m_nFileSize) return false;
    // Must come before SetWindow, which moves the line mark to the new block; line feeds not
    // counted by then would be lost.
    GetLine();  // count the lines of the block being left
    m_nBlockStart += used;
    uint32_t want = std::min(m_nBufferLength, m_nFileSize - m_nBlockStart);
    size_t got = std::fread(m_pBuffer, 1, want, m_pFile);
    // A short read lowers the file size to what really arrived, so later calls see the end and
    // GetBytesLeft does not promise more.
    if (got < want) m_nFileSize = m_nBlockStart + uint32_t(got);
    if (got == 0) return false;
    SetWindow(m_pBuffer, got);
    return true;
}

uint32_t CParseFile::GetBytesLeft() {
    // With 150 bytes in the file, a block starting at 64 and the cursor 10 bytes into it, 74 are
    // consumed and 76 left.
    uint32_t consumed = m_nBlockStart + uint32_t(m_pCur - m_pBegin);
    return m_nFileSize > consumed ? m_nFileSize - consumed : 0;
}

void CParseFile::GetFileName(char** fileName) {
    *fileName = CopyText(m_pName);
}

void CParseOwned::OpenCopy(const char* text, size_t length) {
    if (length > m_nCapacity || !m_pCopy) {
        delete[] m_pCopy;
        // Allocates at least 64 bytes, so a recycled stream that first held 10 characters can take
        // 50 without a new buffer.
        m_nCapacity = std::max<size_t>(length, 64);
        m_pCopy = new char[m_nCapacity];
    }
    if (length) std::memcpy(m_pCopy, text, length);
    SetWindow(m_pCopy, length);
    // A recycled stream still has the values of its last use, so both are set afresh.
    m_nLine = 1;
    m_bBoundary = false;
}

void CParseString::Release() {
    m_pNext = g_pFreeStrings;
    g_pFreeStrings = this;
}

void CParseToken::Open(CToken* token) {
    const char* text = token->GetString();
    // The text is copied first because the token may reuse or free its own once released.
    OpenCopy(text, std::strlen(text));
    token->Release();
}

CParseDefine::~CParseDefine() {
    if (m_pDefinition) m_pDefinition->Release();
}

void CParseDefine::Open(CDirectiveSymbol* definition) {
    m_pDefinition = definition;
    definition->AddRef();
    // Reads the definition's body in place, without a copy; the reference just taken keeps that
    // text alive.
    SetWindow(definition->m_sBody.data(), definition->m_sBody.size());
    m_nLine = 1;
    m_bBoundary = true;
}
// ---- the stream stack -------------------------------------------------------

void CBaseTokenizer::Push(CParseStream* stream) {
    // Saves the cursor of the stream about to be covered. Without this it would later resume at an
    // old position and deliver characters twice.
    SyncTop();
    stream->m_pNext = m_pStreams;
    m_pStreams = stream;
    m_cur = stream->m_pCur;
    m_end = stream->m_pEnd;
}

void CBaseTokenizer::Pop() {
    CParseStream* top = m_pStreams;
    if (!top) return;
    // The link has to be read before Release, which may delete the stream or reuse m_pNext for a
    // free list.
    m_pStreams = top->m_pNext;
    top->Release();
    if (m_pStreams) {
        m_cur = m_pStreams->m_pCur;
        m_end = m_pStreams->m_pEnd;
    } else {
        m_cur = m_end = nullptr;
    }
}

void CBaseTokenizer::PushPutBack(int c) {
    CParseStream* top = m_pStreams;
    CParsePutBack* p = g_pFreePutBacks;
    if (p) {
        g_pFreePutBacks = static_cast<CParsePutBack*>(p->m_pNext);
        p->m_pNext = nullptr;
    } else {
        p = new CParsePutBack;
    }
    uint32_t line = 0;
    if (top) {
        SyncTop();
        // The line comes from the stream beneath, at the point where reading left it; a
        // one-character window could not work it out.
        line = uint32_t(top->GetLine());
    }
    p->Open(char(c), top, line);
    Push(p);
}

// The bytes are not copied, so the caller's buffer must stay valid until they have been read.
void CBaseTokenizer::AddParseMemory(const char* buffer, uint32_t size) {
    CParseMemory* m = new CParseMemory;
    m->Open(buffer, buffer ? size : 0);
    Push(m);
}

#if !defined(TOKENIZER_REDUCED)
void CBaseTokenizer::AddParseString(const char* text) {
    CParseString* s = g_pFreeStrings;
    if (s) {
        g_pFreeStrings = static_cast<CParseString*>(s->m_pNext);
        s->m_pNext = nullptr;
    } else {
        s = new CParseString;
    }
    // Here the text is copied, so the caller may free it at once; null acts as an empty string.
    s->OpenCopy(text ? text : "", text ? std::strlen(text) : 0);
    Push(s);
}
#endif

bool CBaseTokenizer::AddParseFile(const char* fileName, uint32_t bufferSize) {
    CParseFile* f = new CParseFile;
    if (!f->Open(fileName, this, bufferSize)) {
        // The file was not pushed yet, so a failed open leaves the stack as it was.
        delete f;
        return false;
    }
    Push(f);
    return true;
}

uint32_t CBaseTokenizer::GetBytesLeft() {
    SyncTop();
    uint32_t n = 0;
    // Adds up all levels, so put-back characters and the unread rest of definition bodies count
    // too.
    for (CParseStream* s = m_pStreams; s; s = s->m_pNext) n += s->GetBytesLeft();
    return n;
}

void CBaseTokenizer::GetFileName(char** fileName) {
    if (!fileName) return;
    if (!m_pStreams) {
        *fileName = CopyText("");
        return;
    }
    m_pStreams->GetFileName(fileName);
}

int CBaseTokenizer::GetLine() {
    // Lines start at 1 by default, so 0 tells the caller that there is no stream.
    if (!m_pStreams) return 0;
    SyncTop();
    return m_pStreams->GetLine();
}

}  // namespace TOKENIZER_NS
