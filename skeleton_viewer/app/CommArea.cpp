/*
 * Joins this program to the viewer through a channel in shared memory and turns what arrives into
 * message boxes and answers. Opening maps the memory and attaches the channel to it; the other
 * calls pass through that one channel, held in a file-wide state. CommArea_Serve answers what the
 * viewer has sent, while SendAndWait first lets that traffic finish, then sends its own command
 * and polls for the reply. Both set a shared flag so that serving does not start again in the
 * middle of an exchange.
 */
#include "CommArea.h"

#include <windows.h>

namespace {

// Mapping and view are either both set or both null between calls. "serving" is needed because a
// message box runs its own message loop, through which CommArea_Serve could be entered a second
// time.
struct ChannelState {
    HANDLE mapping = nullptr;
    void* view = nullptr;
    commarea::Channel channel{0};
    bool serving = false;
};

ChannelState g_state;

void ErrorBox(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "Error", MB_OK | MB_TASKMODAL | MB_ICONERROR);
}

void InfoBox(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "Info", MB_OK | MB_TASKMODAL | MB_ICONINFORMATION);
}

// Windows allocates the buffer, so it is released with LocalFree once copied. An unknown code
// gives "Error 1234" style text, so the result is not empty for lack of a system text. System
// messages end in a line break, which is cut off below.
std::string SystemMessage(DWORD code) {
    char* buf = nullptr;
    DWORD n =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&buf), 0, nullptr);
    std::string text = n && buf ? std::string(buf, n) : "Error " + std::to_string(code);
    if (buf) LocalFree(buf);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// Restores the old cursor on every way out of the block, or the arrow if there was none.
class WaitCursor {
  public:
    WaitCursor() : m_previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous ? m_previous : LoadCursor(nullptr, IDC_ARROW)); }

  private:
    HCURSOR m_previous;
};

// Turns the channel's "present" flag into an optional, so callers can test and take the message in
// one if statement.
std::optional<commarea::Received> Present(commarea::Received r) {
    if (!r.present) return std::nullopt;
    return r;
}

}  // namespace

CommAreaResult CommArea_Open() {
    // Opening again first releases the earlier mapping, and also leaves both handles null for the
    // early returns below.
    CommArea_Close();
    // Opens an existing mapping and never creates one, so this fails until another process has
    // made it.
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, commarea::kMappingName);
    if (!mapping) return SystemMessage(GetLastError());
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        // Read before CloseHandle, which may itself change the last error.
        std::string text = SystemMessage(GetLastError());
        CloseHandle(mapping);
        return text;
    }
    // The mapping's real size, before its header is believed.
    MEMORY_BASIC_INFORMATION info{};
    // If the query fails the size is 0, so Attach is not told of memory that was not confirmed.
    // The region size is in whole pages and can exceed the size the mapping was created with.
    SIZE_T mapped = VirtualQuery(view, &info, sizeof info) ? info.RegionSize : 0;
    if (auto error = g_state.channel.Attach(view, mapped)) {
        UnmapViewOfFile(view);
        CloseHandle(mapping);
        return error;
    }
    // Stored only after Attach has accepted the view. The failure paths above release their own
    // handles, so CommArea_Close has nothing left to free a second time.
    g_state.mapping = mapping;
    g_state.view = view;
    return std::nullopt;
}

void CommArea_Close() {
    // Detached before the view is unmapped, so the channel does not keep a pointer into memory
    // that is gone. Nulling both handles makes a repeated close harmless.
    g_state.channel.Detach();
    if (g_state.view) UnmapViewOfFile(g_state.view);
    if (g_state.mapping) CloseHandle(g_state.mapping);
    g_state.view = nullptr;
    g_state.mapping = nullptr;
}

bool CommArea_IsIdle() {
    return g_state.channel.IsIdle();
}

CommAreaResult CommArea_SendCommand(const char* text, const void* data, std::int32_t length) {
    // A null text is sent as an empty string.
    return g_state.channel.SendCommand(text ? text : "", data, length);
}

std::optional<commarea::Received> CommArea_GetCommand() {
    return Present(g_state.channel.GetCommand());
}
std::optional<commarea::Received> CommArea_GetAcknowledge() {
    return Present(g_state.channel.GetAcknowledge());
}
std::optional<commarea::Received> CommArea_GetError() {
    return Present(g_state.channel.GetError());
}

CommAreaResult CommArea_Acknowledge(const char* text, const void* data, std::int32_t length) {
    return g_state.channel.Acknowledge(text ? text : "", data, length);
}

CommAreaResult CommArea_ReportError(const char* text) {
    return g_state.channel.ReportError(text ? text : "");
}

CommAreaResult CommArea_Clear() {
    return g_state.channel.Clear();
}

void CommArea_Serve() {
    // A channel in use does not have to mean work for this side: if neither a command nor an error
    // is found below, the call ends without touching it.
    if (g_state.serving || CommArea_IsIdle()) return;
    g_state.serving = true;
    {
        WaitCursor wait;
        if (auto command = CommArea_GetCommand()) {
            const std::string& text = command->message.text;
            InfoBox("CommsTest: Command recieved: \"" + text + "\"");
            int answer = MessageBoxA(nullptr, "CommsTest: Report as error? ('NO' will report success)", "Query",
                                     MB_YESNO | MB_TASKMODAL | MB_ICONWARNING);
            // The answer to the box decides the reply: Yes sends an error report quoting the
            // command, No an acknowledgement with empty text and no data.
            if (answer == IDYES)
                CommArea_ReportError(("CommsTest: Failed to complete task '" + text + "'").c_str());
            else
                CommArea_Acknowledge(nullptr);
        } else if (auto error = CommArea_GetError()) {
            ErrorBox("CommTest: Other program reported an error:\n\n\"" + error->message.text + "\"");
            CommArea_Clear();
        }
    }
    g_state.serving = false;
}

bool SendAndWait(const char* command, const void* data, std::int32_t length, std::string* replyText,
                 std::string* replyData, std::int32_t* replyLength) {
    // Answer the viewer first; polls with a short sleep, with no time-out.
    while (!CommArea_IsIdle()) {
        CommArea_Serve();
        if (!CommArea_IsIdle()) Sleep(1);
    }
    // Set before sending, so that a CommArea_Serve call arriving while a box is open cannot take
    // the reply meant for this wait.
    g_state.serving = true;
    if (auto error = CommArea_SendCommand(command, data, length)) {
        // Never sent: nothing will answer.
        g_state.serving = false;
        ErrorBox(*error);
        return false;
    }
    bool acknowledged = false;
    {
        WaitCursor wait;
        while (true) {
            if (auto ack = CommArea_GetAcknowledge()) {
                // An acknowledgement can arrive and still be refused. The reason is shown, the
                // reply pointers stay untouched and the function returns false.
                if (!ack->refusal.empty()) {
                    ErrorBox(ack->refusal);
                } else {
                    acknowledged = true;
                    // Each output is optional; a null pointer just skips that part of the reply.
                    if (replyText) *replyText = ack->message.text;
                    if (replyData) *replyData = ack->message.data;
                    if (replyLength) *replyLength = ack->message.length;
                }
                break;
            }
            if (auto error = CommArea_GetError()) {
                ErrorBox("Other program reported an error:\n\n\"" + error->message.text + "\"");
                break;
            }
            Sleep(1);
        }
        // Runs after an acknowledgement, a refusal and a reported error alike, since each of them
        // leaves the loop by break.
        CommArea_Clear();
    }
    g_state.serving = false;
    return acknowledged;
}
