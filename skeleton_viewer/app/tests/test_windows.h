// Helpers of the Windows tests: paths, the viewer stand-in and a thread
// that answers message boxes.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "robot.h"

namespace tamblintest {

inline std::string ExeDir() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path);
    return p.substr(0, p.find_last_of("\\/"));
}

inline std::string ReadFileText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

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

// Answers every message box of this process with a button, keeping what
// they said.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button, DWORD pid = GetCurrentProcessId()) : button_(button), pid_(pid) {
        thread_ = std::thread([this] {
            while (!stop_) {
                robot::MessageBoxInfo info;
                if (robot::AnswerMessageBox(button_, &info, "", pid_, 200)) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    boxes_.push_back(info);
                }
            }
        });
    }
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    std::vector<robot::MessageBoxInfo> Boxes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return boxes_;
    }

private:
    int button_;
    DWORD pid_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<robot::MessageBoxInfo> boxes_;
    std::thread thread_;
};

}  // namespace tamblintest
