// A host with a fixed set of textures that records what the compiler tells it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PreviewHost.h"

class FakeHost : public IPreviewHost {
  public:
    void Add(const std::string& name, int texture, int width, int height) {
        m_textures[name] = PreviewTextureRecord{texture, width, height};
    }
    bool FindTexture(const std::string& name, PreviewTextureRecord& record) override {
        m_lookups.push_back(name);
        auto it = m_textures.find(name);
        if (it == m_textures.end()) return false;
        record = it->second;
        return true;
    }
    PreviewTextureRecord DefaultTexture() override { return m_defaultTexture; }
    void ConsolePrint(const std::string& text) override { m_console += text; }
    void ShaderNotFound(const std::string& name) override {
        m_notFound.push_back(name);
        if (m_whileNotFound) m_whileNotFound();
    }

    std::map<std::string, PreviewTextureRecord> m_textures;
    PreviewTextureRecord m_defaultTexture{99, 64, 32};
    std::vector<std::string> m_lookups;
    std::vector<std::string> m_notFound;
    // Runs while the "Shader not found" box would be open.
    std::function<void()> m_whileNotFound;
    std::string m_console;
};
