// Objects are taken for what they are, not for the class id they claim: a
// scene that names a class by its ids gets that class, and an object that
// claims a mesh or a light class without being one is written as neither.
#include "Impostor.h"
#include "SceneFixture.h"
#include "Tarpon.h"

namespace {

std::string ExportPvf(SceneFixture& f) {
    std::string path = f.Dir() + "out.pvf";
    EXPECT_EQ(WritePvfFile(path.c_str(), &f.ei, &f.ip, f.Context()), kWriteOk);
    return testsupport::ReadFileText(path);
}

std::string ExportKm1(SceneFixture& f) {
    std::string path = f.Dir() + "out.km1";
    EXPECT_EQ(WriteKm1File(path.c_str(), &f.ei, &f.ip, f.Context()), kWriteOk);
    return testsupport::ReadFileText(path);
}

}  // namespace

TEST(ObjectClasses, ObjectsNamedByClassIdExportAsWhatTheyAre) {
    struct Case {
        const char* object;
        const char* km1Record;  // the node's KM1 record, or "" for none
    };
    const Case cases[] = {
        {"object 16 9 0", ""},  // an empty mesh: no faces, no record
        {"object 48 4113 0",
         "{\r\n    \"name\" \"A\"\r\n    \"classname\" \"thing\"\r\n    \"thingtype\" \"OMNILIGHT\"\r\n"},
        {"object 48 4114 0",
         "{\r\n    \"name\" \"A\"\r\n    \"classname\" \"thing\"\r\n    \"thingtype\" \"SPOTLIGHT\"\r\n"},
    };
    for (const auto& c : cases) {
        SceneFixture f(Header() + "node A\n " + c.object + "\nend\n");
        EXPECT_NE(ExportPvf(f).find("\r\nvertices 0\r\nfaces 0\r\n"), std::string::npos) << c.object;
        std::string km1 = ExportKm1(f);
        EXPECT_NE(km1.find("\"numpoly\" \"1\""), std::string::npos) << c.object;
        if (*c.km1Record) {
            EXPECT_NE(km1.find(c.km1Record), std::string::npos) << c.object << "\n" << km1;
        } else {
            EXPECT_EQ(km1.find("\"name\""), std::string::npos) << c.object << "\n" << km1;
        }
        EXPECT_TRUE(f.shell.messages.empty()) << c.object;
    }
}

TEST(ObjectClasses, AnObjectClaimingAMeshOrLightClassIsWrittenAsNeither) {
    SceneFixture f(Header());
    const std::pair<const char*, Impostor*> nodes[] = {
        {"FakeMesh", new Impostor(GEOMOBJECT_CLASS_ID, triObjectClassID)},
        {"FakeOmni", new Impostor(LIGHT_CLASS_ID, OMNI_LIGHT_CLASS_ID)},
        {"FakeSpot", new Impostor(LIGHT_CLASS_ID, SPOT_LIGHT_CLASS_ID)},
    };
    for (const auto& n : nodes) f.scene.CreateNode(n.first)->SetObjectRef(n.second);
    EXPECT_NE(ExportPvf(f).find("\r\nvertices 0\r\nfaces 0\r\n"), std::string::npos);
    std::string km1 = ExportKm1(f);
    EXPECT_NE(km1.find("\"numpoly\" \"3\""), std::string::npos) << km1;
    for (const char* name : {"FAKEMESH", "FAKEOMNI", "FAKESPOT"})
        EXPECT_NE(km1.find(std::string("{\r\n    \"name\" \"") + name +
                           "\"\r\n    \"normal\" \"1 0 0\"\r\n    \"origin\" \"0 0 0\"\r\n}\r\n"),
                  std::string::npos)
            << name << "\n"
            << km1;
}
