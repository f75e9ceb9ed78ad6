// Helpers of the Windows tests: the viewer stand-in's processes, log lines
// and a thread that answers message boxes.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestFiles.h"
#include "TextCompare.h"
#include "Robot.h"

namespace tamblintest {

// Lines of the text that start with a prefix.
inline std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

// Waits until the program behind a window takes messages again; it takes
// none while it waits for the viewer's answers.
inline bool WaitResponsive(HWND wnd, int waitMs = 30000) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(waitMs), &result) != 0;
}

// Processes of a program of this build folder (such as "Orbiter.exe"),
// whoever started them.
inline std::vector<DWORD> ProgramsHere(const std::string& exeName) {
    std::vector<DWORD> pids;
    std::string wanted = testsupport::ProgramFolder() + exeName;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return pids;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (!base::EqualsNoCase(entry.szExeFile, exeName)) continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        char path[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (QueryFullProcessImageNameA(process, 0, path, &size) && base::EqualsNoCase(path, wanted))
            pids.push_back(entry.th32ProcessID);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return pids;
}

// Ends what a test left running of a program of this build folder: its
// windows are closed, and what is still there after a while is ended.
// A leftover viewer would hold the one named block for every later test,
// and a leftover process keeps CTest's output pipe open.
inline void EndProgramsHere(const std::string& exeName, int waitMs = 3000) {
    for (DWORD pid : ProgramsHere(exeName)) {
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
        if (!process) continue;
        for (HWND wnd : robot::TopWindows(pid)) robot::Close(wnd);
        if (WaitForSingleObject(process, static_cast<DWORD>(waitMs)) != WAIT_OBJECT_0) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
        }
        CloseHandle(process);
    }
}

// Before the first test and after the last, no viewer of ours runs.
class StrayViewers : public ::testing::Environment {
  public:
    void SetUp() override { EndProgramsHere("Orbiter.exe"); }
    void TearDown() override { EndProgramsHere("Orbiter.exe"); }
};
inline ::testing::Environment* const kStrayViewers = ::testing::AddGlobalTestEnvironment(new StrayViewers);

// Answers every message box of this process with a button, keeping what
// they said.
class BoxAnswerer {
  public:
    explicit BoxAnswerer(int button, DWORD pid = GetCurrentProcessId()) : m_button(button), m_pid(pid) {
        m_thread = std::thread([this] {
            while (!m_stop) {
                robot::MessageBoxInfo info;
                if (robot::AnswerMessageBox(m_button, &info, "", m_pid, 200)) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_boxes.push_back(info);
                }
            }
        });
    }
    ~BoxAnswerer() {
        m_stop = true;
        m_thread.join();
    }
    std::vector<robot::MessageBoxInfo> Boxes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes;
    }

  private:
    int m_button;
    DWORD m_pid;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<robot::MessageBoxInfo> m_boxes;
    std::thread m_thread;
};

}  // namespace tamblintest
