// modeldump [-d FOLDER] MODELFILE
// Reads a model (.QMX) with its skeleton (.QAX) and animation list
// (.frames) as the entity editor does, and prints what was read. The model
// file is taken relative to FOLDER (the game's data folder). Without -d the
// data folder is the one above the nearest "models" folder of the path (as
// in S:\base\models\soldier\soldier.QMX), else the model's own folder.
#include "MessageSink.h"
#include "Model.h"
#include "PathName.h"
#include "StringFormat.h"
#include "TextCompare.h"
#include "Tokenizer.h"
#include "WholeFile.h"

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

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Splits a model path at the nearest "models" folder: the folder above it
// is the data folder, and the model's name begins with "models", as an
// entity stores it. False when the path holds no such folder.
bool SplitAtModelsFolder(const std::string& path, std::string& folder, std::string& file) {
    std::size_t stop = base::FileNameStart(path);
    while (stop > 0) {
        std::size_t end = stop - 1;  // the separator after the folder's name
        std::size_t start = end;
        while (start > 0 && !IsSeparator(path[start - 1])) --start;
        if (base::EqualsNoCase(std::string_view(path).substr(start, end - start), "models")) {
            folder = start == 0 ? "." : path.substr(0, start - 1);
            file = path.substr(start);
            return true;
        }
        stop = start;
    }
    return false;
}

const char kUsage[] =
    "usage: modeldump [-d FOLDER] MODELFILE\n"
    "  Reads a model with its skeleton and animation list as the entity editor\n"
    "  does and prints what was read. MODELFILE is taken relative to FOLDER, the\n"
    "  game's data folder; without -d, the folder above the nearest \"models\"\n"
    "  folder of the path (else the model's own folder).\n"
    "  -h, --help   show this text\n";

int Usage(std::FILE* to, int rc) {
    std::fputs(kUsage, to);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string file;
    bool haveFolder = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) return Usage(stdout, 0);
        if (std::strcmp(arg, "-d") == 0) {
            if (haveFolder || i + 1 >= argc) return Usage(stderr, 2);
            folder = argv[++i];
            haveFolder = true;
        } else if (arg[0] == '-' && arg[1] != 0) {
            return Usage(stderr, 2);
        } else if (file.empty()) {
            file = arg;
        } else {
            return Usage(stderr, 2);
        }
    }
    if (file.empty()) return Usage(stderr, 2);
    if (!haveFolder) {
        if (SplitAtModelsFolder(std::string(file), folder, file)) {
            haveFolder = true;
        } else if (std::size_t at = base::FileNameStart(file)) {
            folder = file.substr(0, at - 1);
            file = file.substr(at);
            haveFolder = true;
        }
    }

    // A folder or a special file is no model file.
    std::string native = base::NativePath(haveFolder ? folder + "/" + file : file);
    if (!base::IsRegularFile(native)) {
        std::string bytes;
        base::ReadResult r = base::ReadWholeFile(native, bytes);
        if (r.status == base::ReadStatus::NotAFile) {
            std::fprintf(stderr, "modeldump: %s\n", r.error.c_str());
            return 1;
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
