// Tolva's side of the host: the function table the host fills, the four
// interface tables requested once, and the console every message goes
// through. One instance lives in the DLL; the pieces that talk to the host
// are handed it.
#pragma once

#include <cstddef>
#include <string>

#include "QERPlugin.h"

class CHostBridge {
  public:
    static constexpr std::size_t kConsoleBufferSize = 32768;

    // Zeroes and stamps the function table, keeps the host's main window.
    const char* Init(void* mainWindow);
    QERFuncTable* FuncTable() { return &m_funcTable; }
    void* MainWindow() const { return m_mainWindow; }

    // Requests the tables not yet granted, printing the refusal of the first
    // one refused; the listener is registered once, when messaging is granted.
    bool RequestTables(IHostListener& listener);
    bool TablesGranted() const { return m_tablesGranted; }

    // printf rules; line feeds reach the host as CR LF. A text longer than
    // the console buffers is cut.
    void ConsolePrint(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void ConsoleWrite(const std::string& text);
    // The console text as the host receives it.
    static std::string ToHostText(const std::string& text);

    // The host's entries; each is null-safe where the host left a slot empty.
    std::string CurrentTexture();
    bool HasShader(const std::string& textureName);
    // The file's text through the host; false when the host gave nothing.
    bool LoadFile(const std::string& path, std::string& text);
    qtexture_t* TextureForName(const std::string& name);
    qtexture_t* TryTextureForName(const std::string& name);

    const QERQglTable& Qgl() const {
        return m_qgl;
    }

  private:
    bool Request(const QERGuid& id, void* table, const char* name);

    QERFuncTable m_funcTable{};
    QERQglTable m_qgl{};
    QERSelectedFaceTable m_selectedFace{};
    QERMessagingTable m_messaging{};
    QERShadersTable m_shaders{};
    bool m_tablesGranted = false;
    bool m_listenerRegistered = false;
    void* m_mainWindow = nullptr;
};
