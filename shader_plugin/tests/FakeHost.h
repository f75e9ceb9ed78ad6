// A host with a fixed set of textures that records what the compiler tells it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "PreviewHost.h"

class FakeHost : public IPreviewHost {
  public:
    void Add(const std::string& name, int texture, int width, int height) {
        textures[name] = PreviewTextureRecord{texture, width, height};
    }
    bool FindTexture(const std::string& name, PreviewTextureRecord& record) override {
        lookups.push_back(name);
        auto it = textures.find(name);
        if (it == textures.end()) return false;
        record = it->second;
        return true;
    }
    PreviewTextureRecord DefaultTexture() override { return defaultTexture; }
    void ConsolePrint(const std::string& text) override { console += text; }
    void ShaderNotFound(const std::string& name) override { notFound.push_back(name); }

    std::map<std::string, PreviewTextureRecord> textures;
    PreviewTextureRecord defaultTexture{99, 64, 32};
    std::vector<std::string> lookups;
    std::vector<std::string> notFound;
    std::string console;
};
