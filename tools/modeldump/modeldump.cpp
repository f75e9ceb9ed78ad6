// modeldump [-d FOLDER] MODELFILE
// Reads a model (.QMX) with its skeleton (.QAX) and animation list
// (.frames) as the entity editor does, and prints what was read. The model
// file is taken relative to FOLDER (the game's data folder), or to the
// folder the path names when -d is not given.
#include "MessageSink.h"
#include "Model.h"
#include "StringFormat.h"
#include "Tokenizer.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class CPrintMessages : public CMessageSink {
  public:
    void ShowMessage(const std::string& text) override { std::printf("message: %s\n", text.c_str()); }
};

const char* Name(const char* name) {
    return name ? name : "(no name)";
}

std::string FormatFloat(float value) {
    return base::Format("%g", static_cast<double>(value));
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string file;
    bool haveFolder = false;
    if (argc == 4 && std::strcmp(argv[1], "-d") == 0) {
        folder = argv[2];
        file = argv[3];
        haveFolder = true;
    } else if (argc == 2) {
        file = argv[1];
    } else {
        std::fprintf(stderr, "usage: modeldump [-d FOLDER] MODELFILE\n");
        return 2;
    }
    if (!haveFolder) {
        std::size_t slash = file.find_last_of("/\\");
        if (slash != std::string::npos) {
            folder = file.substr(0, slash);
            file = file.substr(slash + 1);
            haveFolder = true;
        }
    }
    CPrintMessages sink;
    {
        CModel model(haveFolder ? folder.c_str() : nullptr, file.c_str(), &sink);
        std::printf("model: %s (version %d)\n", model.GetModelName(), model.GetModelVersion());
        std::printf("skeleton: %s (version %d), scale %s, %d frames, %d poses\n", model.GetSkeletonName(),
                    model.GetSkeletonVersion(), FormatFloat(model.GetScale()).c_str(), model.GetFrameCount(),
                    model.GetPoseCount());
        int i = 0;
        std::printf("bones: %d\n", model.GetBoneRecordCount());
        for (const CModelBone* b = model.GetBones(); b; b = b->GetNext())
            std::printf("  bone %d: %s parent %d\n", i++, Name(b->GetName()), b->parentIndex);
        i = 0;
        std::printf("surfaces: %d\n", model.GetSurfaceCount());
        for (const CModelSurfaceInfo* s = model.GetSurfaces(); s; s = s->GetNext())
            std::printf("  surface %d: %s parent %d\n", i++, Name(s->GetName()), s->parentIndex);
        i = 0;
        std::printf("animations: %d\n", model.GetAnimationCount());
        for (const CModelAnimation* a = model.GetAnimations(); a; a = a->GetNext())
            std::printf("  animation %d: %s\n", i++, Name(a->GetName()));
        std::printf("lods: %d\n", model.GetLODCount());
        CVector3 mins, maxs;
        if (model.GetBounds(0, 0, mins, maxs)) {
            std::printf("bounds: %s %s %s to %s %s %s\n", FormatFloat(mins[0]).c_str(), FormatFloat(mins[1]).c_str(),
                        FormatFloat(mins[2]).c_str(), FormatFloat(maxs[0]).c_str(), FormatFloat(maxs[1]).c_str(),
                        FormatFloat(maxs[2]).c_str());
        } else {
            std::printf("bounds: none\n");
        }
        std::printf("damaged: %s\n", model.IsDamaged() ? "yes" : "no");
    }
    if (g_pTokenizer) g_pTokenizer->Delete();
    return 0;
}
