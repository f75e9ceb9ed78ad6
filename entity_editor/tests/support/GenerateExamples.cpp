// Writes the example studio data: entity_genexamples <base folder>
// creates models/soldier/soldier.{QMX,QAX,frames} and entities/soldier.ent;
// entity_genexamples --allkinds FILE writes an entity file holding every
// hook kind nested three deep.
#include "EntityFixture.h"
#include "ModelFixture.h"
#include "SaveFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Returns 0 on success, 1 when a file cannot be written and 2 for wrong arguments. Two arguments
// without --allkinds first also end in the usage message.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--allkinds") {
        CEntityFile file;
        AddAllKindsEntity(file);
        return file.SaveAs(nullptr, argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: entity_genexamples BASEFOLDER\n");
        return 2;
    }
    std::filesystem::path base = argv[1];
    // Passing ec keeps create_directories from throwing on a file system error. It is not read
    // afterwards, so the saves alone decide the result.
    std::error_code ec;
    std::filesystem::create_directories(base / "models" / "soldier", ec);
    std::filesystem::create_directories(base / "entities", ec);
    std::string dir = (base / "models" / "soldier").string();
    std::vector<unsigned char> qmx = BuildModelFile(MakeSoldierModel());
    std::vector<unsigned char> qax = BuildSkeletonFile(MakeSoldierSkeleton());
    std::string frames = BuildAnimationList(SoldierAnimationPaths());
    auto bytes = [](const std::vector<unsigned char>& v) {
        return std::string_view(reinterpret_cast<const char*>(v.data()), v.size());
    };
    // Before :: the name base means the namespace, although a local variable shares it, because
    // that lookup ignores variables. The && chain stops at the first failed save, and files saved
    // before it stay on disk.
    bool ok = base::SaveBytes(dir + "/soldier.QMX", bytes(qmx)) && base::SaveBytes(dir + "/soldier.QAX", bytes(qax)) &&
              base::SaveBytes(dir + "/soldier.frames", frames);
    CEntityFile file;
    AddSoldierEntity(file);
    ok = ok && file.SaveAs(nullptr, (base / "entities" / "soldier.ent").string().c_str());
    if (!ok) {
        std::fprintf(stderr, "entity_genexamples: cannot write the example files\n");
        return 1;
    }
    return 0;
}
