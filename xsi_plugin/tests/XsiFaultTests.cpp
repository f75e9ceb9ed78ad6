// Hostile input: counts, indices, names, nesting and sizes.
#include <gtest/gtest.h>

#include <string>

#include "StringFormat.h"
#include "TestFiles.h"
#include "XsiErrors.h"
#include "XsiTestSupport.h"

namespace {

// Malformed and extreme dotXSI texts are loaded, and each must end in the expected error or in a
// usable scene. ReadXsi takes a bare body unless its second argument is false, in which case the
// text brings its own header. The result keeps two kinds of failure apart: tokenizerError for text
// that cannot be split into the expected words, and the xsierr texts for values the loader
// refuses. Several tests try a limit from both sides, so changing a limit means changing both
// inputs.
TEST(XsiFaults, CountsAreChecked) {
    // Negative counts fail, and so do counts far beyond what the text holds. In the case with
    // 100000 twice each number might pass alone, but their product, 10,000,000,000, does not fit
    // in 32 bits. The kIndexEnvelope cases have a valid count of 1 and a bad vertex index.
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"SI_Model A { SI_FCurve { \"A\", \"FOV\", \"LINEAR\", 1, 1, -1, } }", xsierr::kCountFCurve},
        {"SI_Model A { SI_FCurve { \"A\", \"FOV\", \"LINEAR\", -1, 1, 1, 0, } }", xsierr::kCountFCurve},
        {"SI_Model A { SI_FCurve { \"A\", \"FOV\", \"LINEAR\", 1, 1, 2000000000, 0, 1, } }", xsierr::kCountFCurve},
        {"SI_Model A { SI_FCurve { \"A\", \"FOV\", \"LINEAR\", 100000, 100000, 1, 0, 1, } }", xsierr::kCountFCurve},
        {"SI_Model A { SI_IK_Root { -1, \"E\", } }", xsierr::kCountIKRoot},
        {"SI_Model A { SI_IK_Root { 1000000000, \"E\", } }", xsierr::kCountIKRoot},
        {"SI_Model A { SI_Constraint { \"a\", \"b\", -5, } }", xsierr::kCountConstraint},
        {"SI_Model A { SI_Cluster { \"a\", \"b\", \"c\", -1, } }", xsierr::kCountCluster},
        {"SI_Model A { SI_NurbsSurface { 0,0,1,1,0, -1,0, } }", xsierr::kCountNurbs},
        {"SI_Model A { SI_NurbsSurface { 0,0,1,1,0, 0,0, 900000000,0,0, } }", xsierr::kCountNurbs},
        {"SI_EnvelopeList { 1, SI_Envelope { \"a\", \"b\", -1, } }", xsierr::kCountEnvelope},
        {"SI_EnvelopeList { 1, SI_Envelope { \"a\", \"b\", 1, -1, 5, } }", xsierr::kIndexEnvelope},
        {"SI_EnvelopeList { 1, SI_Envelope { \"a\", \"b\", 1, 2000000000, 5, } }", xsierr::kIndexEnvelope},
    };
    for (const auto& c : cases) {
        CReadResult r = ReadXsi(c.body);
        // The refusal must come from the check of the count, not from running out of numbers while
        // reading.
        EXPECT_FALSE(r.result.tokenizerError) << c.body;
        EXPECT_EQ(r.result.text, c.error) << c.body;
    }
}

TEST(XsiFaults, LongNamesAndTexts) {
    // 127 characters is the longest name accepted; the next test shows that 128 is refused.
    std::string name127(127, 'n'), name200(200, 'n');
    CReadResult ok = ReadXsi("SI_Model " + name127 + " { }");
    ASSERT_TRUE(ok.result.ok) << XsiDescribe(ok.result);
    EXPECT_EQ(std::string(ok.scene->GetModels()->GetName()), name127);

    CReadResult longName = ReadXsi("SI_Model " + name200 + " { }");
    EXPECT_FALSE(longName.result.ok);
    EXPECT_EQ(longName.result.text, xsierr::kNameTooLong);

    CReadResult text383 = ReadXsi("SI_FileInfo { \"" + std::string(383, 't') + "\", \"\", \"\", \"\", }");
    EXPECT_TRUE(text383.result.ok);
    CReadResult text500 = ReadXsi("SI_FileInfo { \"" + std::string(500, 't') + "\", \"\", \"\", \"\", }");
    EXPECT_FALSE(text500.result.ok);
    EXPECT_EQ(text500.result.text, xsierr::kTextTooLong);
}

// Long runs of blanks or comments before a name, a brace or a text are
// not over-long words, read from memory or from a file.
TEST(XsiFaults, LongBlanksAreNotLongNames) {
    // Each gap is longer than 127 characters, so it would break the name limit if it were counted
    // as part of the next word.
    std::string blanks(300, ' '), tabs = "\r\n" + std::string(200, '\t') + "\r\n";
    std::string comment = " /* " + std::string(200, 'c') + " */ ";
    const char* body[] = {"SI_Model", "{ SI_Transform", "{ 1,1,1, 0,0,0, 0,0,0, } SI_Null", "Tail", "{ } }"};
    for (const std::string& gap : {blanks, tabs, comment}) {
        std::string text = std::string(body[0]) + gap + body[1] + gap + body[2] + gap + body[3] + gap + body[4] +
                           " SI_FileInfo {" + gap + "\"p\", \"u\", \"d\", \"o\", }";
        CReadResult r = ReadXsi(text);
        ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
        EXPECT_STREQ(r.scene->GetModels()->GetNulls()->GetName(), "Tail");
        EXPECT_STREQ(r.scene->m_FileInfo.m_ProjectName.Get(), "p");

        testsupport::TempFolder folder("xsi");
        std::string path = folder.File("blanks.xsi");
        // The closing name of 128 characters is the only fault in the file. Getting exactly this
        // error shows that the gaps before it were passed.
        std::string file = "xsi 0300txt 0032\n" + text + " SI_Model" + gap + std::string(128, 'n') + " { }";
        ASSERT_TRUE(testsupport::WriteFileText(path, file));
        CXsiScene scene;
        CXsiLoadResult fr = LoadXsiFile(scene, path);
        EXPECT_EQ(fr.text, xsierr::kNameTooLong);
        // Models read before the error stay in the scene.
        EXPECT_STREQ(scene.GetModels()->GetNulls()->GetName(), "Tail");
    }
    // A value that is not a text after many blanks is a tokenizer error.
    CReadResult notText = ReadXsi("SI_FileInfo {" + blanks + "12, \"\", \"\", \"\", }");
    // The bare 12 stands where a quoted text must be.
    EXPECT_TRUE(notText.result.tokenizerError);
}

// Sparse indices share one allowance per file, so a short file cannot ask
// for many huge arrays.
TEST(XsiFaults, SparseIndicesShareOneAllowance) {
    // An index i needs i + 1 entries. Each failing case raises the last index of the passing one
    // by one: index 6 with 1 entry written needs 6 extra, and 5 + 6 = 11 is over the allowance of
    // 10. For the envelopes, index 5 with 2 written needs 4 extra, and 7 + 4 = 11.
    const struct {
        const char* body;
        const char* error;  // null: read
    } cases[] = {
        // 3 written entries grow to 8 (5 extra), then 1 to 6 (5 extra): 10 in all.
        // Envelopes: 1 written to 8 weights (7 extra), then 2 written to 5 (3 extra).
        {"SI_Model { SI_Mesh { SI_Shape { 1, \"INDEXED\", 3, \"POSITION\", 5,1,1,1, 0,2,2,2, 1,3,3,3, } "
         "SI_Shape { 1, \"INDEXED\", 1, \"TEX_COORD_UV\", 5, 0,0, } } }",
         nullptr},
        {"SI_Model { SI_Mesh { SI_Shape { 1, \"INDEXED\", 3, \"POSITION\", 5,1,1,1, 0,2,2,2, 1,3,3,3, } "
         "SI_Shape { 1, \"INDEXED\", 1, \"TEX_COORD_UV\", 6, 0,0, } } }",
         xsierr::kIndexShape},
        {"SI_EnvelopeList { 2, SI_Envelope { \"a\", \"b\", 1, 7, 1, } SI_Envelope { \"a\", \"b\", 2, 0, 1, 4, 1, } }",
         nullptr},
        {"SI_EnvelopeList { 2, SI_Envelope { \"a\", \"b\", 1, 7, 1, } SI_Envelope { \"a\", \"b\", 2, 0, 1, 5, 1, } }",
         xsierr::kIndexEnvelope},
    };
    for (const auto& c : cases) {
        CXsiScene scene;
        // Set before loading and far down, so that texts this short can reach the limit. This is
        // why the scene is built here and not by ReadXsi.
        scene.m_readState.m_sparseLeft = 10;
        std::string text = std::string("xsi 0300txt 0032\n") + c.body;
        XsiImportTokenizer tokenizer;
        CXsiLoadResult r = XsiLoadText(scene, text.data(), text.size(), tokenizer.Get());
        if (c.error)
            EXPECT_EQ(r.text, c.error) << c.body;
        else
            EXPECT_TRUE(r.ok) << c.body << ": " << XsiDescribe(r);
    }
}

TEST(XsiFaults, NestingHasALimitAndDeepTreesDeleteFlat) {
    std::string ok, deep;
    for (int i = 0; i < 200; ++i) ok += "SI_Model { ";
    for (int i = 0; i < 200; ++i) ok += "} ";
    EXPECT_TRUE(ReadXsi(ok).result.ok);
    // None of these braces is closed, so kTooDeep also shows that the limit stops the load before
    // the end of the text is reached.
    for (int i = 0; i < 100000; ++i) deep += "SI_Model { ";
    CReadResult r = ReadXsi(deep);
    EXPECT_EQ(r.result.text, xsierr::kTooDeep);

    // A hand-built chain far deeper than any file, deleted without recursion.
    CXsiScene scene;
    CSIModel* parent = new CSIModel;
    // The scene owns the chain from here on, so its destructor frees all the models when the test
    // ends. One call per level would risk overflowing the stack.
    scene.AddModel(parent);
    for (int i = 0; i < 200000; ++i) {
        CSIModel* child = new CSIModel;
        parent->AddChild(child);
        parent = child;
    }
    CSIMaterialLibrary lib;
    for (int i = 0; i < 50000; ++i) {
        CSIMaterial* m = new CSIMaterial;
        // Zero-padded numbers make the names arrive in sorted order, which turns a plain binary
        // tree into one long chain.
        m->m_Name.Set(base::Format("m%06d", i).c_str());
        lib.AddMaterial(m);
    }
    // The capital M finds "m049999": the lookup ignores case.
    EXPECT_NE(lib.FindMaterial("M049999"), nullptr);
}

TEST(XsiFaults, UnnamedTemplatesAreSafe) {
    CReadResult r = ReadXsi(
        "SI_MaterialLibrary { 2, SI_Material { 1,1,1,1, 1, 1,1,1, 0,0,0, 1, 0,0,0, }"
        " SI_Material { 1,1,1,1, 2, 1,1,1, 0,0,0, 1, 0,0,0, } }\n"
        "SI_Model { SI_Transform { 1,1,1, 0,0,0, 0,0,0, } SI_Mesh { } }");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    CSIMaterialLibrary* lib = r.scene->GetMaterialLibrary();
    // Neither material has a name, and both an empty and a null name lead to the root.
    EXPECT_EQ(lib->FindMaterial(""), lib->GetRoot());
    EXPECT_EQ(lib->FindMaterial(nullptr), lib->GetRoot());
    const CSIModel* m = r.scene->GetModels();
    // Without a name there is no BASEPOSE prefix, so the transform counts as an ordinary one.
    EXPECT_FALSE(m->GetFirstTransform()->IsBasePose());
    EXPECT_STREQ(m->GetMeshes()->GetName(), "MSH-Unknown");
    EXPECT_EQ(m->FindChild(nullptr), nullptr);
}

TEST(XsiFaults, GarbageNeverCrashes) {
    const char* inputs[] = {
        "xsi 0300txt 0032 SI_Model",
        "xsi 0300txt 0032 SI_Model { SI_Mesh { SI_Shape { 1, \"INDEXED\", 3, \"COLOR\", 2, 1,1,1,1, 0,",
        "xsi 0300txt 0032 }}}}}",
        "xsi 0300txt 0032 { { { } } SI_Model }",
        "xsi -0300txt 0032",
        "xsi 0300txt 0032 SI_Model A { SI_Mesh { SI_TriStripList { 1, \"NORMAL\", \"\", SI_TriStrip { 99,",
    };
    for (const char* text : inputs) {
        // Passing false keeps the header as written, so a bad one can be tested too. Which error
        // comes back is left open; only failure is required.
        CReadResult r = ReadXsi(text, false);
        EXPECT_FALSE(r.result.ok) << text;
    }
}

}  // namespace
