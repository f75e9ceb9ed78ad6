// The exporter's material library over host scenes, read back by the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostScene.h"
#include "XsiExportMaterials.h"
#include "XsiSceneTemplates.h"
#include "XsiTestSupport.h"

namespace {

StdMat* Material(const char* name) {
    StdMat* m = NewDefaultStdMat();
    m->SetName(name);
    return m;
}

// A width of 0 stands for a bitmap that is not loaded; the exporter then writes no texture for it.
BitmapTex* Bitmap(const char* name, const char* file, int w, int h) {
    BitmapTex* t = NewDefaultBitmapTex();
    t->SetName(name);
    t->SetMapName(file);
    t->SetBitmapSize(w, h);
    return t;
}

TEST(XsiExportMaterials, EachMaterialOnceNewestFirst) {
    HostScene scene;
    StdMat* stone = Material("Stone");
    StdMat* wood = Material("Wood");
    StdMat* iron = Material("Iron");
    HostNode* a = scene.CreateNode("A");
    HostNode* b = scene.CreateNode("B");
    HostNode* c = scene.CreateNode("C", b);
    HostNode* d = scene.CreateNode("D");
    a->SetMtl(stone);
    b->SetMtl(wood);
    c->SetMtl(iron);
    d->SetMtl(stone);
    CXsiMaterialList list;
    list.CollectMaterials(scene.Root());
    // The nodes meet Stone, Wood, Iron and Stone again. The second Stone on D neither adds an
    // entry nor moves the first one forward, so the list is the reverse of the first meetings.
    EXPECT_EQ(list.Materials(), (std::vector<Mtl*>{iron, wood, stone}));
    // The count is of nodes, not materials, and includes the root: four created nodes and the root
    // make 5.
    EXPECT_EQ(list.NodeCount(), 5);

    HostScene one;
    StdMat* shared = Material("Shared");
    for (int i = 0; i < 50; ++i) one.CreateNode("N")->SetMtl(shared);
    CXsiMaterialList oneList;
    oneList.CollectMaterials(one.Root());
    EXPECT_EQ(oneList.Materials().size(), 1u);
}

TEST(XsiExportMaterials, ShadingPowerAndColours) {
    struct Case {
        int shading;
        int written;
    };
    // A shading value outside the known ones, 7 here, is written as 1, like metal and Blinn.
    for (const Case c :
         {Case{SHADE_CONST, 0}, Case{SHADE_PHONG, 2}, Case{SHADE_METAL, 1}, Case{SHADE_BLINN, 1}, Case{7, 1}}) {
        HostScene scene;
        StdMat* m = Material("M");
        m->SetShading(c.shading);
        m->SetShininess(0.5f, 0);
        m->SetShinStr(0.5f, 0);
        m->SetSpecular(Color(1.0f, 0.5f, 0.0f), 0);
        m->SetDiffuse(Color(0.2f, 0.4f, 0.8f), 0);
        m->SetSelfIllum(0.5f, 0);
        scene.CreateNode("N")->SetMtl(m);
        CXsiWriter w;
        CXsiMaterialWriter writer(w, true);
        writer.WriteMaterialLibrary({m}, 0);
        CReadResult read = ReadXsi(w.Text());
        ASSERT_TRUE(read.result.ok) << read.result.text << "\n" << w.Text();
        CSIMaterial* got = read.scene->GetMaterialLibrary()->FindMaterial("M");
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetShadingModel(), c.written) << c.shading;
        EXPECT_DOUBLE_EQ(got->GetPower(), 152.5);
        // Specular is scaled by the shininess strength: 1.0 * 0.5 = 0.5 for red and 0.5 * 0.5 =
        // 0.25 for green.
        EXPECT_NEAR(got->GetSpecular().m_dRed, 0.5, 1e-6);
        EXPECT_NEAR(got->GetSpecular().m_dGreen, 0.25, 1e-6);
        // Emission is the diffuse colour times the self-illumination: 0.8 * 0.5 = 0.4 for blue.
        EXPECT_NEAR(got->GetEmissive().m_dBlue, 0.4, 1e-6);
        EXPECT_NEAR(got->GetDiffuse().m_dAlpha, 1.0, 1e-6);
        EXPECT_EQ(got->GetFirstTexture(), nullptr);
    }
}

TEST(XsiExportMaterials, TexturesFromTheFirstEnabledLoadedBitmap) {
    struct Case {
        bool local;
        int width;
        const char* file;  // null: no texture written
    };
    // With local set only the file name is kept; otherwise the path is written as it stands, mixed
    // separators included. The third case has a width of 0, so even an enabled map gives no
    // texture.
    for (const Case c :
         {Case{true, 64, "Stone Wall.tga"}, Case{false, 64, "S:\\maps/art\\Stone Wall.tga"}, Case{true, 0, nullptr}}) {
        HostScene scene;
        StdMat* m = Material("Stone");
        // This slot holds a loaded bitmap but is never switched on, so the search must pass over
        // it and reach the diffuse slot.
        m->SetSubTexmap(ID_AM, Bitmap("Skipped", "skipped.tga", 8, 8));  // not enabled
        m->SetSubTexmap(ID_DI, Bitmap("Stone map", "S:\\maps/art\\Stone Wall.tga", c.width, 32));
        m->EnableMap(ID_DI, TRUE);
        m->SetOpacity(0.25f, 0);
        scene.CreateNode("N")->SetMtl(m);
        CXsiWriter w;
        CXsiMaterialWriter writer(w, c.local);
        writer.WriteMaterialLibrary({m}, 0);
        CReadResult read = ReadXsi(w.Text());
        ASSERT_TRUE(read.result.ok) << read.result.text << "\n" << w.Text();
        CSITexture2D* t = read.scene->GetMaterialLibrary()->FindMaterial("Stone")->GetFirstTexture();
        if (!c.file) {
            EXPECT_EQ(t, nullptr);
            // The checks below read through t, which is null in this case.
            continue;
        }
        ASSERT_NE(t, nullptr);
        // The space becomes an underscore in the template's name but stays in the image file name,
        // which is a quoted string.
        EXPECT_STREQ(t->GetName(), "Stone_map");
        EXPECT_STREQ(t->GetImageFileName(), c.file);
        EXPECT_EQ(t->m_nWidth, 64);
        EXPECT_EQ(t->m_nHeight, 32);
        // Transparency is the complement of opacity: 1 - 0.25 = 0.75.
        EXPECT_NEAR(t->GetTransparency(), 0.75, 1e-6);
    }
}

// Two host materials never come back as one, and none without a name.
TEST(XsiExportMaterials, NamesStayDistinct) {
    HostScene scene;
    std::vector<Mtl*> materials;
    // The names clash in different ways. "stone" differs from "Stone" only in case yet gets a
    // suffix, and "St#one" becomes "Stone" once the # is dropped. The empty name and "%%", which
    // has no usable character, both fall back to "Material".
    for (const char* name : {"Stone", "stone", "St#one", "", "%%"}) {
        materials.push_back(Material(name));
        scene.CreateNode("N")->SetMtl(materials.back());
    }
    CXsiWriter w;
    CXsiMaterialWriter writer(w, true);
    writer.WriteMaterialLibrary(materials, 0);
    CReadResult read = ReadXsi(w.Text());
    ASSERT_TRUE(read.result.ok) << read.result.text << "\n" << w.Text();
    std::vector<std::string> names;
    // The names are asked of the writer that wrote the library, because the suffixes depend on
    // which materials it named before: the third clash gets _3, not another _2.
    for (Mtl* m : materials) names.push_back(writer.MaterialName(m));
    EXPECT_EQ(names, (std::vector<std::string>{"Stone", "stone_2", "Stone_3", "Material", "Material_2"}));
    for (const std::string& name : names) {
        CSIMaterial* got = read.scene->GetMaterialLibrary()->FindMaterial(name.c_str());
        ASSERT_NE(got, nullptr) << name;
        // Comparing the exact name catches a lookup that returned a neighbour such as "Stone" for
        // "stone_2".
        EXPECT_EQ(got->GetName(), name);
    }
}

}  // namespace
