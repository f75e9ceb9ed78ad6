// Parameter sets and nulls written again from a node's records, and the
// generated shader-name set, read back by the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostScene.h"
#include "XsiAppData.h"
#include "XsiCustom.h"
#include "XsiExportRecords.h"
#include "XsiModel.h"
#include "XsiTestSupport.h"

namespace {

// The text in a model, read; the model's first parameter set or null.
CReadResult ReadInModel(const std::string& body) {
    return ReadXsi("SI_Model MDL-Box {\n" + body + "}\n");
}

// Reads a model with one parameter set and stores that set as a record.
void StoreSetFromText(HostNode* node, const std::string& pset, uint32_t index = 0) {
    // The scene read here is gone when the function returns, while the tests use the record
    // afterwards, so the record must not depend on the set it was made from.
    CReadResult read = ReadInModel(pset);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(read.result.ok) << read.result.text;
    CPSetAppData(*read.scene->GetModels()->GetCustomPSets(), node, index);
}

TEST(XsiExportRecords, ParameterSetsComeBackAsTheyWereRead) {
    HostScene scene;
    HostNode* node = scene.CreateNode("Box");
    // The values cover the five types in turn. 70000 does not fit in 16 bits although its type is
    // called small, so it shows that the value is not narrowed on the way.
    StoreSetFromText(node,
                     "XSI_CustomPSet Model.a.b {\n\"NODE\",\n5,\n\"Shader\",\"Text\",\"stone wall\",\n"
                     "\"Solid\",\"Boolean\",1,\n\"Count\",\"Integer\",-42,\n"
                     "\"Small\",\"Small Integer Number\",70000,\n\"Scale\",\"Floating Point Number\",1.5,\n}\n");
    CXsiWriter w;
    ASSERT_TRUE(WriteCustomPSet(w, *CPSetAppData().GetRecord(node, 0), 0));
    EXPECT_NE(w.Text().find("XSI_CustomPSet a.b {\n"), std::string::npos) << w.Text();  // stripped once

    CReadResult back = ReadInModel(w.Text());
    ASSERT_TRUE(back.result.ok) << back.result.text << "\n" << w.Text();
    CXSICustomPSet* set = back.scene->GetModels()->GetCustomPSets();
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->GetName(), "a.b");
    EXPECT_STREQ(set->GetPropagation(), "NODE");
    // The count must hold before the walk below, which steps through five values without checking
    // for null.
    ASSERT_EQ(set->GetDeclaredCount(), 5);
    std::vector<int> types;
    for (CPSetVariant* v = set->GetFirstValue(); v; v = v->GetNext()) types.push_back(v->GetType());
    EXPECT_EQ(types, (std::vector<int>{PSET_TEXT, PSET_BOOLEAN, PSET_INTEGER, PSET_SMALL_INTEGER, PSET_FLOAT}));
    // The casts that follow are unchecked and go by the order of types just compared.
    CPSetVariant* v = set->GetFirstValue();
    EXPECT_STREQ(static_cast<const char*>(v->GetData()), "stone wall");
    v = v->GetNext();
    EXPECT_TRUE(static_cast<CBooleanPSetVariant*>(v)->GetValue());
    v = v->GetNext();
    EXPECT_EQ(static_cast<CIntegerPSetVariant*>(v)->GetValue(), -42);
    v = v->GetNext();
    EXPECT_EQ(static_cast<CSmallIntegerPSetVariant*>(v)->GetValue(), 70000);
    v = v->GetNext();
    EXPECT_EQ(static_cast<CFloatPSetVariant*>(v)->GetValue(), 1.5);
}

// Records without a name or a propagation text, and records that lie.
TEST(XsiExportRecords, EmptyTextsReadBackAndBadRecordsWriteNothing) {
    HostScene scene;
    HostNode* node = scene.CreateNode("Box");
    CXSICustomPSet bare;  // no name, no propagation, no values
    CPSetAppData(bare, node, 0);
    CXsiWriter w;
    ASSERT_TRUE(WriteCustomPSet(w, *CPSetAppData().GetRecord(node, 0), 0));
    // A missing name is left out, but a missing propagation text is still written as "", because
    // the reader refuses a bare comma in its place.
    EXPECT_EQ(w.Text(), "XSI_CustomPSet {\n    \"\",\n    0,\n}\n");
    CReadResult back = ReadInModel(w.Text());
    ASSERT_TRUE(back.result.ok) << back.result.text;
    ASSERT_NE(back.scene->GetModels()->GetCustomPSets(), nullptr);
    EXPECT_FALSE(ReadInModel("XSI_CustomPSet {\n    ,\n    0,\n}\n").result.ok);  // the bare "," form

    unsigned char lying[] = {0xFF, 0xFF, 0, 0, 'x'};
    AppDataChunk chunk;
    chunk.data = lying;
    chunk.length = sizeof lying;
    CXsiWriter none;
    EXPECT_FALSE(WriteCustomPSet(none, chunk, 0));
    EXPECT_FALSE(WriteNullRecord(none, chunk, 0));
    // A refused record must leave the writer untouched; an opened template without its end would
    // spoil the rest of the file.
    EXPECT_EQ(none.Text(), "");
}

TEST(XsiExportRecords, NullRecordsLoseTheirPrefix) {
    struct Case {
        const char* stored;
        const char* written;  // "": no name
    };
    // Everything up to the dot is dropped, then characters that a name cannot hold are replaced:
    // "a.b c" becomes "b c" and then "b_c". A name without a dot stays whole.
    for (const Case c : {Case{"Scene.Null1", "Null1"}, Case{"Marker", "Marker"}, Case{"", ""}, Case{"a.b c", "b_c"}}) {
        HostScene scene;
        HostNode* node = scene.CreateNode("Box");
        CSINull null;
        // An empty case is stored as no name at all, not as an empty string.
        null.m_Name.Set(*c.stored ? c.stored : nullptr);
        CNullAppData(null, node, 0);
        CXsiWriter w;
        ASSERT_TRUE(WriteNullRecord(w, *CNullAppData().GetRecord(node, 0), 0));
        CReadResult back = ReadInModel(w.Text());
        ASSERT_TRUE(back.result.ok) << back.result.text << "\n" << w.Text();
        CSINull* read = back.scene->GetModels()->GetNulls();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::string(read->GetName() ? read->GetName() : ""), c.written) << c.stored;
        // The lookup takes the name as it is written, so "b_c" finds the record that was stored as
        // "a.b c".
        EXPECT_EQ(HasNullRecordNamed(node, c.written), true) << c.stored;
    }
}

TEST(XsiExportRecords, ShaderSetValueAfterTheStripText) {
    struct Case {
        const char* file;
        const char* strip;
        const char* value;
    };
    // The path is put in lower case with backslashes, and what follows the first match of the
    // strip text is kept. "/BASE/" is treated alike, so "S:/base/a/base/b.tga" becomes
    // "s:\base\a\base\b.tga" and leaves "a\base\b.tga". Without a match, or with a null strip
    // text, the whole converted path stays.
    const Case cases[] = {
        {"S:/Game/Base/Maps/Stone.TGA", "\\base\\", "maps\\stone.tga"},
        {"S:\\game\\maps\\stone.tga", "\\base\\", "s:\\game\\maps\\stone.tga"},
        {"S:/base/a/base/b.tga", "/BASE/", "a\\base\\b.tga"},
        {"S:/base/b.tga", nullptr, "s:\\base\\b.tga"},
    };
    for (const Case& c : cases) {
        HostScene scene;
        HostNode* node = scene.CreateNode("Box");
        StdMat* m = NewDefaultStdMat();
        BitmapTex* t = NewDefaultBitmapTex();
        t->SetMapName(c.file);
        m->SetSubTexmap(ID_DI, t);
        m->EnableMap(ID_DI, TRUE);
        node->SetMtl(m);
        std::string value;
        ASSERT_TRUE(ShaderPSetValue(node, c.strip, value));
        EXPECT_EQ(value, c.value) << c.file;

        CXsiWriter w;
        WriteShaderPSet(w, node, c.strip, 0);
        // Reading the set back also shows that the backslashes survive inside the quoted text.
        CReadResult back = ReadInModel(w.Text());
        ASSERT_TRUE(back.result.ok) << back.result.text << "\n" << w.Text();
        CXSICustomPSet* set = back.scene->GetModels()->GetCustomPSets();
        ASSERT_NE(set, nullptr);
        EXPECT_STREQ(set->GetName(), "Game");
        EXPECT_STREQ(static_cast<const char*>(set->GetFirstValue()->GetData()), c.value);
    }
    HostScene scene;
    HostNode* bare = scene.CreateNode("Bare");
    CXsiWriter w;
    // A node without a material has no shader name, so not even an empty set is written.
    WriteShaderPSet(w, bare, "\\base\\", 0);
    EXPECT_EQ(w.Text(), "");
}

// A round trip keeps the generated set as a record: the record says so.
TEST(XsiExportRecords, GeneratedSetFoundAmongTheRecords) {
    HostScene scene;
    HostNode* node = scene.CreateNode("Box");
    // A set of another name must not count as the generated one.
    StoreSetFromText(node, "XSI_CustomPSet Box.Other {\n\"NODE\",\n0,\n}\n", 0);
    EXPECT_FALSE(HasPSetRecordNamed(node, kXsiShaderPSetName));
    // The stored name still has its "Box." prefix, and the lookup has to match the part after it.
    StoreSetFromText(node, "XSI_CustomPSet Box.Game {\n\"NODE\",\n1,\n\"Shader\",\"Text\",\"x.tga\",\n}\n", 1);
    EXPECT_TRUE(HasPSetRecordNamed(node, kXsiShaderPSetName));
}

}  // namespace
