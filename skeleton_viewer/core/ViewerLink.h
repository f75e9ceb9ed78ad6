// The program's client of the model viewer: starts it, makes it load the
// skeleton's model, learns the model's sequences and plays them.
#pragma once

#include <map>
#include <string>
#include <vector>

// What the link needs from the program: the channel, the start of the
// viewer and the user's answers.
class ViewerHost {
  public:
    virtual ~ViewerHost() = default;
    // Opens the channel; false (after nothing shown) when it is not there.
    virtual bool OpenChannel() = 0;
    virtual void CloseChannel() = 0;
    // One command and its reply; false when no acknowledgement came (the
    // reason has been shown to the user).
    virtual bool SendAndWait(const std::string& command, std::string& reply) = 0;
    // Starts the viewer with a command line in a hidden window.
    virtual bool StartViewer(const std::string& commandLine) = 0;
    virtual void ShowOk(const std::string& text) = 0;
    virtual bool AskYesNo(const std::string& text) = 0;
};

class ViewerLink {
  public:
    static constexpr const char* kStartCommand = "k:\\util\\runorbiterlocal.bat #startminimized";
    static constexpr const char* kNotAvailable = "Warning: Viewer Not Available";
    static constexpr const char* kAskLoaded = "Click YES When Viewer Is Fully Loaded, NO to Give Up";
    static constexpr const char* kLoadFailed = "Viewer Failed To Load Model";
    // Bound on the items of a model tree walk.
    static constexpr std::size_t kMaxBones = 4096;

    explicit ViewerLink(ViewerHost& host) : m_host(host) {}
    ~ViewerLink();
    ViewerLink(const ViewerLink&) = delete;
    ViewerLink& operator=(const ViewerLink&) = delete;

    void Connect();
    // Keeps the model path and name; with `send`, loads it in the viewer.
    std::string LoadModel(const std::string& path, bool send);
    void PlayAnimation(const std::string& file);

    bool Connected() const { return m_connected; }
    const std::string& ModelPath() const { return m_modelPath; }
    const std::string& ModelName() const { return m_modelName; }
    int ModelHandle() const { return m_modelHandle; }
    const std::vector<std::string>& BoneNames() const { return m_boneNames; }
    const std::map<std::string, int>& Sequences() const { return m_sequences; }

    // The name of a file without folder and extension.
    static std::string FileTitle(const std::string& file);

  private:
    void SendModel();
    void WalkTree(int root);
    bool Send(const std::string& command, std::string& reply) { return m_host.SendAndWait(command, reply); }

    ViewerHost& m_host;
    bool m_connected = false;
    std::string m_modelPath;
    std::string m_modelName;
    int m_modelHandle = 0;
    std::vector<std::string> m_boneNames;
    std::map<std::string, int> m_sequences;
};
