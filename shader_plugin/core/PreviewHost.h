// What the preview compiler needs from the editor host: texture records by
// name, the default texture, the console and the "Shader not found" notice.
#pragma once

#include <string>

struct PreviewTextureRecord {
    int texture = 0;  // GL texture number in the host's context
    int width = 0;
    int height = 0;
};

class IPreviewHost {
  public:
    virtual ~IPreviewHost() = default;
    // The host's texture of that name (without "textures/" and extension);
    // false when the host has none.
    virtual bool FindTexture(const std::string& name, PreviewTextureRecord& record) = 0;
    // The host's default texture ("notexture").
    virtual PreviewTextureRecord DefaultTexture() = 0;
    // One console message; the text ends with "\n".
    virtual void ConsolePrint(const std::string& text) = 0;
    // The script has no shader for the texture being previewed.
    virtual void ShaderNotFound(const std::string& shaderName) = 0;
};
