// Scene descriptions are outside input of maxhost: read and dump any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "HostScene.h"
#include "SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HostScene scene;
    std::string err;
    LoadSceneText(std::string(reinterpret_cast<const char*>(data), size), "fuzz", scene, err);
    DumpScene(scene);
    return 0;
}
