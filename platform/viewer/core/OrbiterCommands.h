// The viewer stand-in's command interpreter: the models it has loaded and
// the answers to the viewer commands.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct OrbiterBone {
    std::string name;
    int parent = -1;
    std::vector<int> children;
};

struct OrbiterModel {
    std::string path;
    std::string name;
    std::vector<OrbiterBone> bones;
    std::vector<std::string> sequences;
};

// Reads a model; false with a reason when it cannot be read.
using OrbiterModelLoader = std::function<bool(const std::string& path, OrbiterModel& model, std::string& error)>;

class OrbiterCommands {
  public:
    explicit OrbiterCommands(OrbiterModelLoader loader) : m_loader(std::move(loader)) {}

    // Carries out one command. True: acknowledge with `reply`; false:
    // report `reply` as the error.
    bool Execute(const std::string& command, std::string& reply);

    const OrbiterModel* Model(int handle) const;
    // The model shown: the last one loaded.
    const OrbiterModel* Shown() const { return Model(m_shownHandle); }
    int LockedHandle() const { return m_lockedHandle; }
    int LockedSequence() const { return m_lockedSequence; }
    // The name of the locked sequence, empty when none.
    std::string LockedSequenceName() const;
    bool Playing() const { return m_playing; }

    // Tree items name a model and one of its bones.
    static int ItemOf(int handle, int bone) { return handle * kItemsPerModel + bone + 1; }
    static constexpr int kItemsPerModel = 65536;

  private:
    bool FindItem(int item, const OrbiterModel*& model, int& bone) const;
    bool ModelArgument(const std::string& args, const OrbiterModel*& model, int& handle, std::string& reply) const;

    OrbiterModelLoader m_loader;
    std::map<int, OrbiterModel> m_models;
    int m_nextHandle = 1;
    int m_shownHandle = 0;
    int m_lockedHandle = 0;
    int m_lockedSequence = -1;
    bool m_playing = false;
};

// Splits a decimal argument list; false unless every word is a number
// and there are exactly `count` of them.
bool ParseIntegers(const std::string& text, size_t count, std::vector<int>& out);
