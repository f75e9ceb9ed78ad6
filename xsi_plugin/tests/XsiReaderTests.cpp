// Reading: header, top level, the shared rules and the templates' values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "TestFiles.h"
#include "TokenizerReports.h"
#include "XsiErrors.h"
#include "XsiTestSupport.h"

namespace {

// One header line and its outcome. Three outcomes share the error pointer, so a test has to rule
// out null before it looks at the first character.
struct HeaderCase {
    const char* text;
    const char* error;  // null: read; "" : a tokenizer error
};

TEST(XsiHeader, VersionsFormatsAndCompressions) {
    const HeaderCase cases[] = {
        {"xsi 0300txt 0032\n", nullptr},
        {"xsi 0301txt 0032\n", xsierr::kRevision},
        {"xsi 0399txt 0032\n", xsierr::kRevision},
        {"xsi 0200txt 0032\n", xsierr::kOnlyVersion3},
        {"xsi 0400txt 0032\n", xsierr::kOnlyVersion3},
        {"xsi 0300bin 0032\n", xsierr::kBinFormat},
        {"xsi 0300com lzw 0032\n", xsierr::kComFormat},
        {"xsi 0300com zip 0032\n", xsierr::kComFormat},
        {"xsi 0300com rle 0032\n", xsierr::kCompression},
        {"xsi 0300abc 0032\n", xsierr::kFormat},
        {"XSI 0300txt 0032\n", ""},
        {"xsi 0300txt\n", ""},
        {"", ""},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The false hands the text over as the whole input. The other tests leave it out and pass
        // only what follows the header line.
        CReadResult r = ReadXsi(c.text, false);
        if (!c.error) {
            EXPECT_TRUE(r.result.ok) << r.result.text;
            EXPECT_EQ(r.scene->m_Header.m_nVersion, 3);
            EXPECT_EQ(r.scene->m_Header.m_nFloatSize, 32);
        } else if (!*c.error) {
            EXPECT_TRUE(r.result.tokenizerError);
        } else {
            EXPECT_FALSE(r.result.tokenizerError);
            EXPECT_EQ(r.result.text, c.error);
        }
    }
}

TEST(XsiLoad, WithoutFileNameReadsNothing) {
    // A scene that was given no file name has nothing to open, and Load reports that by returning
    // false.
    CXsiScene scene;
    EXPECT_FALSE(scene.Load());
}

TEST(XsiLoad, FileThatCannotBeOpenedIsATextError) {
    CXsiScene scene;
    CXsiLoadResult r = LoadXsiFile(scene, "no_such_dir/missing.xsi");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.tokenizerError);
    EXPECT_EQ(r.text, xsierr::kCannotOpen);
    // The file name still names the project.
    EXPECT_STREQ(scene.m_FileInfo.m_ProjectName.Get(), "no_such_dir/missing.xsi");
}

// Counts what the tokenizer reports of the files it is given.
class CountingSink : public CTokenizerErrorSink {
  public:
    // The arguments do not matter here: a count that stays 0 proves that the tokenizer had nothing
    // to report.
    void OnTokenizerError(int, const char*, int) override { ++m_count; }
    int m_count = 0;
};

// A folder or a pipe is a file that cannot be opened, refused before the
// tokenizer is asked to read it (which would report it, and would block on
// a pipe nobody writes to).
TEST(XsiLoad, NonRegularFilesAreRefusedBeforeTheTokenizer) {
    testsupport::TempFolder folder("xsi");
    std::vector<std::string> paths = {folder.Path(), folder.File("missing.xsi")};
#if !defined(_WIN32)
    // The call exists only on POSIX systems. Nobody opens the pipe for writing, so a loader that
    // tried to read it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(folder.File("pipe.xsi").c_str(), 0600), 0);
    paths.push_back(folder.File("pipe.xsi"));
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        CountingSink sink;
        CTokenizer* tokenizer = CreateReportingTokenizer(&sink);
        CXsiScene scene;
        CXsiLoadResult r = XsiLoadFile(scene, path.c_str(), tokenizer);
        // The test made the tokenizer, so it releases it too, through Delete. The sink is declared
        // first and is still alive at this point.
        tokenizer->Delete();
        EXPECT_FALSE(r.tokenizerError);
        EXPECT_EQ(r.text, xsierr::kCannotOpen);
        EXPECT_EQ(sink.m_count, 0);
    }
}

TEST(XsiLoad, SkipsTemplatesItDoesNotReadAndMergesRepeats) {
    // The first four blocks are skipped, braces inside them included; "si_model" is among them
    // because template names are matched by exact case. The second SI_Scene replaces the first.
    // Models are not merged: "MDL-Box" loses its prefix and stands beside "Box" as a second model
    // of that name, and the nameless one gets "MDL-Unknown" with the prefix left on.
    CReadResult r = ReadXsi(
        "SI_Camera { 1, { 2, }, }\n"
        "SI_ImageClip clip { \"x\", }\n"
        "unknown 12 { a, b }\n"
        "si_model lower { }\n"
        "SI_Scene A { \"FRAMES\", 0, 10, 24, }\n"
        "SI_Scene B { \"seconds\", 1.5, 2, 25, }\n"
        "SI_Model MDL-Box { }\n"
        "SI_Model Box { }\n"
        "SI_Model { }\n");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    const CSIScene* s = r.scene->GetSceneInfo();
    EXPECT_STREQ(s->m_Name.Get(), "B");
    EXPECT_TRUE(s->IsSeconds());
    EXPECT_EQ(s->GetFrameRate(), 25.0);
    EXPECT_EQ(s->m_dStart, 1.5);
    const CSIModel* m = r.scene->GetModels();
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->GetName(), "Box");
    ASSERT_NE(m->GetNext(), nullptr);
    EXPECT_STREQ(m->GetNext()->GetName(), "Box");
    ASSERT_NE(m->GetNext()->GetNext(), nullptr);
    EXPECT_STREQ(m->GetNext()->GetNext()->GetName(), "MDL-Unknown");
}

TEST(XsiLoad, TimingTextsAndDefaults) {
    CReadResult none = ReadXsi("");
    ASSERT_TRUE(none.result.ok);
    EXPECT_FALSE(none.scene->GetSceneInfo()->IsSeconds());
    // Without an SI_Scene the frame rate is 0, so code that divides by it has to allow for that.
    EXPECT_EQ(none.scene->GetSceneInfo()->GetFrameRate(), 0.0);
    for (const char* timing : {"SECONDS", "Seconds", "sEcOnDs"}) {
        CReadResult r = ReadXsi(std::string("SI_Scene { \"") + timing + "\", 0, 1, 30, }");
        ASSERT_TRUE(r.result.ok);
        EXPECT_TRUE(r.scene->GetSceneInfo()->IsSeconds()) << timing;
    }
    // Any text other than "seconds", the empty one included, counts as frames and is not an error.
    for (const char* timing : {"FRAMES", "other", ""}) {
        CReadResult r = ReadXsi(std::string("SI_Scene { \"") + timing + "\", 0, 1, 30, }");
        ASSERT_TRUE(r.result.ok);
        EXPECT_FALSE(r.scene->GetSceneInfo()->IsSeconds()) << timing;
    }
    // An unquoted text is a tokenizer error.
    EXPECT_TRUE(ReadXsi("SI_Scene { FRAMES, 0, 1, 30, }").result.tokenizerError);
}

TEST(XsiLoad, TokenizerErrors) {
    // The last body differs from a good one only in the comma after 30: a value needs its comma
    // even when the closing brace follows.
    const char* bodies[] = {
        "SI_Angle { 0 }",                // missing comma
        "SI_Angle { 0, ",                // end of input
        "SI_Ambience { 1.0e2, 0, 0, }",  // exponent
        "stray",                         // skip meets the end of input
        "SI_Model A { SI_Null { }",      // end inside a model
        "SI_Scene { \"FRAMES\", 0, 1, 30 }",
    };
    for (const char* body : bodies) {
        CReadResult r = ReadXsi(body);
        EXPECT_TRUE(r.result.tokenizerError) << body;
    }
}

struct ErrorLineCase {
    const char* what;
    std::string body;  // after the header line
    int line;          // of the whole file
};

// A read that fails after a token was given back to the tokenizer (an
// optional name that is not there) names the line of the file where it
// stopped, whether read from a file or from memory.
TEST(XsiLoad, ErrorsNameTheirLineInTheFile) {
    const ErrorLineCase cases[] = {
        {"missing name then comma", "SI_Model A {\n SI_Null\n\n\n\n ,\n}\n", 7},
        {"number far down", "SI_Angle {\n" + std::string(100, '\n') + " x,\n}\n", 103},
    };
    testsupport::TempFolder folder("xsi");
    for (const ErrorLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        CReadResult fromText = ReadXsi(c.body);
        EXPECT_FALSE(fromText.result.ok);
        EXPECT_EQ(fromText.result.line, c.line);

        std::string path = folder.File("error.xsi");
        // The header is written out here because the file has to be complete. Both ways must then
        // give the same line, which holds only if reading from memory counts a header line as
        // well.
        ASSERT_TRUE(testsupport::WriteFileText(path, "xsi 0300txt 0032\n" + c.body));
        CXsiScene scene;
        CXsiLoadResult fromFile = LoadXsiFile(scene, path);
        EXPECT_FALSE(fromFile.ok);
        EXPECT_EQ(fromFile.line, c.line);
    }
}

TEST(XsiLoad, StrayTokenSwallowsTheNextBlock) {
    // The stray word is taken for the name of an unknown template, and the skip runs to the end of
    // the next braces. Those belong to model A, so A is lost without an error and B is the only
    // model.
    CReadResult r = ReadXsi("stray SI_Model A { } SI_Model B { }");
    ASSERT_TRUE(r.result.ok);
    ASSERT_NE(r.scene->GetModels(), nullptr);
    EXPECT_STREQ(r.scene->GetModels()->GetName(), "B");
    EXPECT_EQ(r.scene->GetModels()->GetNext(), nullptr);
}

// A body that splits into tokens properly but breaks a rule of its template, with the text it must
// be refused with.
struct TextErrorCase {
    const char* body;
    const char* error;
};

TEST(XsiTemplates, TextErrors) {
    // Most rows put a template where its parent does not accept it, and the message is chosen by
    // the parent, not by the child. An unknown name is skipped at the top level but is an error
    // inside a model, as the lower-case si_model shows. In the vertex lists an empty text, an
    // unknown word and an empty part before a bar are all refused.
    const TextErrorCase cases[] = {
        {"SI_Model A { si_model B { } }", xsierr::kHeaderModel},
        {"SI_Model A { 1, }", xsierr::kHeaderModel},
        {"SI_MaterialLibrary { 1, SI_Material M { 1,1,1,1, 1, 1,1,1, 0,0,0, 2, 1,1,1, SI_Mesh { } } }",
         xsierr::kHeaderMaterial},
        {"SI_Model A { SI_Visibility { 1, SI_Null { } } }", xsierr::kHeaderVisibility},
        {"SI_Model A { SI_Camera C { 0,0,0, 0,0,0, 0, 0, 0, 0, SI_Null { } } }", xsierr::kHeaderCamera},
        {"SI_Model A { SI_Mesh { SI_FCurve { } } }", xsierr::kHeaderMesh},
        {"SI_Model A { SI_Mesh { SI_Shape { 1, \"SORTED\", } } }", xsierr::kShapeForm},
        {"SI_Model A { SI_Mesh { SI_Shape { 1, \"ORDERED\", 1, \"WEIGHT\", 0, } } }", xsierr::kShapeArray},
        {"SI_Model A { SI_Mesh { SI_TriangleList { 0, \"\", \"m\", } } }", xsierr::kListTriangle},
        {"SI_Model A { SI_Mesh { SI_TriangleList { 0, \"NORMAL|BOGUS\", \"m\", } } }", xsierr::kListTriangle},
        {"SI_Model A { SI_Mesh { SI_PolygonList { 0, \"|NORMAL\", \"m\", 0, } } }", xsierr::kListPolygon},
        {"SI_Model A { SI_Mesh { SI_TriStripList { 0, \"UV\", \"m\", } } }", xsierr::kListStrip},
        {"SI_Model A { SI_NurbsSurface { 0,0,1,1,0,0,0,0,0,0, SI_Null { } } }", xsierr::kHeaderNurbs},
        {"SI_Model A { XSI_SurfaceMesh { SI_Null { } } }", xsierr::kHeaderSurfaceMesh},
        {"SI_Model A { XSI_CustomPSet { \"NODE\", 1, \"p\", \"Colour\", 1, } }", xsierr::kVariant},
        {"SI_Light L { 5, 1,1,1, }", xsierr::kLightType},
        {"SI_Light L { 0, 1,1,1, 0,0,0, SI_Mesh { } }", xsierr::kHeaderLight},
        {"SI_Model A { XSI_Mixer { 0,0,0,0,0,0, SI_Null { } } }", xsierr::kHeaderMixer},
        {"SI_Model A { XSI_Mixer { 0,0,0,0,0,0, XSI_Action { 0, 0, 0, XSI_Track { } } } }", xsierr::kHeaderAction},
        {"SI_Model A { XSI_Mixer { 0,0,0,0,0,0, XSI_Track { 0,0,0, XSI_Action { } } } }", xsierr::kHeaderTrack},
        {"SI_Model A { XSI_Mixer { 0,0,0,0,0,0, XSI_Track { 0,0,0, XSI_ActionClip { 0, 0, \"t\", 0, 0, 0, 0, "
         "SI_Null { } } } } }",
         xsierr::kHeaderActionClip},
        {"SI_Model A { XSI_Mixer { 0,0,0,0,0,0, XSI_Track { 0,0,0, XSI_ActionClip { 0, 0, \"t\", 0, 0, 0, 0, "
         "XSI_TimeControl { 0, 0, 0, 0, SI_Null { } } } } } }",
         xsierr::kHeaderTimeControl},
    };
    for (const TextErrorCase& c : cases) {
        CReadResult r = ReadXsi(c.body);
        // Checked apart from the text, since a failure found by the tokenizer is a different kind
        // of result from one found by a template.
        EXPECT_FALSE(r.result.tokenizerError) << c.body;
        EXPECT_EQ(r.result.text, c.error) << c.body;
    }
}

// A failed read does not empty the scene. Model A is kept with the child and the null read before
// the bad template, while C, which comes after it, is not reached. Callers therefore have to look
// at the result and not at whether models are present.
TEST(XsiTemplates, ModelsReadBeforeAnErrorStay) {
    CReadResult r = ReadXsi("SI_Model A { SI_Model B { } SI_Null N { } bogus { } } SI_Model C { }");
    EXPECT_EQ(r.result.text, xsierr::kHeaderModel);
    const CSIModel* a = r.scene->GetModels();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNext(), nullptr);
    ASSERT_NE(a->GetFirstChild(), nullptr);
    EXPECT_STREQ(a->GetFirstChild()->GetName(), "B");
    EXPECT_NE(a->GetNulls(), nullptr);
}

TEST(XsiTemplates, EndOfInputInsideNestedTemplateIsATokenizerError) {
    // The same input as the material row in the error table, but ending right after the SI_Mesh
    // name. The missing brace is noticed before the misplaced template, so the tokenizer's error
    // wins.
    CReadResult r = ReadXsi("SI_MaterialLibrary { 1, SI_Material M { 1,1,1,1, 1, 1,1,1, 0,0,0, 2, 1,1,1, SI_Mesh");
    EXPECT_TRUE(r.result.tokenizerError);
}

TEST(XsiTemplates, MaterialLibraryCountsAndTree) {
    auto mat = [](const char* name) {
        return std::string("SI_Material ") + name + " { 1,1,1,1, 10, 1,1,1, 0,0,0, 1, 0,0,0, }\n";
    };
    // Names are compared without regard to case. With b as the root, A goes to the smaller side
    // and c to the greater; the later a equals A and goes to A's smaller side, so equal names
    // chain on that side.
    CReadResult r = ReadXsi("SI_MaterialLibrary { 4,\n" + mat("b") + mat("A") + mat("c") + mat("a") + "}");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    CSIMaterialLibrary* lib = r.scene->GetMaterialLibrary();
    CSIMaterial* root = lib->GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "b");
    ASSERT_NE(root->m_pGreater, nullptr);
    EXPECT_STREQ(root->m_pGreater->GetName(), "c");
    ASSERT_NE(root->m_pSmaller, nullptr);
    EXPECT_STREQ(root->m_pSmaller->GetName(), "A");
    ASSERT_NE(root->m_pSmaller->m_pSmaller, nullptr);
    EXPECT_STREQ(root->m_pSmaller->m_pSmaller->GetName(), "a");
    // The search stops at the first match from the root, so "a" finds the earlier "A" and not the
    // node spelled exactly like it.
    EXPECT_EQ(lib->FindMaterial("a"), root->m_pSmaller);
    EXPECT_EQ(lib->FindMaterial("C"), root->m_pGreater);
    EXPECT_EQ(lib->FindMaterial("d"), nullptr);
    EXPECT_EQ(lib->FindMaterial(nullptr), nullptr);

    // Fewer children than the count, or more, fail in ExpectToken.
    EXPECT_TRUE(ReadXsi("SI_MaterialLibrary { 2,\n" + mat("a") + mat("b") + mat("c") + "}").result.tokenizerError);
    // The count is 2 but the closing brace comes where the second material should start.
    EXPECT_TRUE(ReadXsi("SI_MaterialLibrary { 2,\n" + mat("a") + "}").result.tokenizerError);
    // A count of 0 or less reads none.
    CReadResult empty = ReadXsi("SI_MaterialLibrary { -1, }");
    ASSERT_TRUE(empty.result.ok);
    EXPECT_EQ(empty.scene->GetMaterialLibrary()->FindMaterial("a"), nullptr);
}

// The library's own search and the walk from the root must return the same node, not just one of
// the same name. That matters for duplicates, where the earliest added has to win in both.
TEST(XsiTemplates, MaterialIndexAgreesWithTheTreeWalk) {
    CSIMaterialLibrary lib;
    const char* names[] = {"m", "B", "x", "b", "a", "M", "_", "", "zz", "Zz", "c", "b"};
    unsigned seed = 7;
    for (int round = 0; round < 40; ++round) {
        // A fixed seed gives the same sequence on every run, so a failure can be repeated.
        // Unsigned overflow wraps by definition, and the shift below uses the upper bits because
        // the low ones of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        CSIMaterial* m = new CSIMaterial;
        m->m_Name.Set(names[(seed >> 16) % (sizeof(names) / sizeof(names[0]))]);
        lib.AddMaterial(m);
    }
    // "ZZ" is spelled like none of the added names and must match regardless of case; "q" is never
    // added, so both searches have to return null.
    for (const char* n : {"m", "B", "x", "a", "_", "", "ZZ", "c", "q"})
        EXPECT_EQ(lib.FindMaterial(n), lib.GetRoot()->FindMaterial(n)) << n;
}

// The library places materials without walking; the tree must be the one
// a walk from the root builds.
bool SameTree(const CSIMaterial* a, const CSIMaterial* b) {
    // Pairs of nodes wait on an explicit stack, so a tree that has grown into a long chain does
    // not deepen the call stack.
    std::vector<std::pair<const CSIMaterial*, const CSIMaterial*>> work{{a, b}};
    while (!work.empty()) {
        auto [p, q] = work.back();
        work.pop_back();
        // Two nulls end a branch in both trees. A null against a node means the shapes differ.
        if (!p || !q) {
            if (p != q) return false;
            continue;
        }
        // The names must agree in exact spelling here, unlike in the search. The power tells nodes
        // of equal name apart, so two duplicates in swapped places are found.
        if (std::string(p->m_Name.Safe()) != q->m_Name.Safe() || p->m_dPower != q->m_dPower) return false;
        work.push_back({p->m_pGreater, q->m_pGreater});
        work.push_back({p->m_pSmaller, q->m_pSmaller});
    }
    return true;
}

TEST(XsiTemplates, MaterialPlacementMatchesTheWalk) {
    const char* names[] = {"m", "B", "x", "b", "a", "M", "_", "", "zz", "Zz", "c", "d", "e", "k", "K", "y"};
    for (unsigned seed = 1; seed < 60; ++seed) {
        CSIMaterialLibrary lib;
        CSIMaterial* walked = nullptr;
        unsigned r = seed;
        // 30 draws from 16 names cannot avoid repeats, so each seed tests where duplicates are
        // placed.
        for (int i = 0; i < 30; ++i) {
            r = r * 1103515245u + 12345u;
            const char* name = names[(r >> 16) % (sizeof(names) / sizeof(names[0]))];
            // Two objects are needed for each name because the tree links are stored in the
            // material, and one object cannot hang in both trees.
            CSIMaterial* a = new CSIMaterial;
            CSIMaterial* b = new CSIMaterial;
            a->m_Name.Set(name);
            b->m_Name.Set(name);
            // The power carries the number of the insertion, which makes each node recognisable to
            // SameTree.
            a->m_dPower = b->m_dPower = i;
            lib.AddMaterial(a);
            // The first material becomes the root itself; there is nothing to walk from before it.
            if (!walked)
                walked = b;
            else
                walked->InsertMaterial(b);
        }
        EXPECT_TRUE(SameTree(lib.GetRoot(), walked)) << seed;
        delete walked;
    }
}

TEST(XsiTemplates, MaterialDefaultsAndValues) {
    CSIMaterial m;
    // The default comes from a float, and 0.7f widened to double is not equal to 0.7, so a
    // comparison with the plain double would fail. 0.75 below is exact in both types and needs no
    // cast.
    EXPECT_EQ(m.GetDiffuse().GetRed(), static_cast<double>(0.7f));
    EXPECT_EQ(m.GetAmbient().GetBlue(), static_cast<double>(0.3f));
    EXPECT_EQ(m.GetPower(), 50.0);
    EXPECT_EQ(m.GetShadingModel(), 2);
    EXPECT_EQ(m.GetEmissive().GetGreen(), 0.0);
    EXPECT_EQ(m.GetSpecular().GetGreen(), 1.0);
    CSITexture2D t;
    EXPECT_EQ(t.m_nMappingType, 3);
    EXPECT_EQ(t.m_dAmbient, 0.75);
    // One cell on the diagonal and one beside it are sampled, with the values an identity matrix
    // has there.
    EXPECT_EQ(t.m_Projection.Get(2, 2), 1.0);
    EXPECT_EQ(t.m_Projection.Get(2, 1), 0.0);
}

TEST(XsiTemplates, EnvelopeWeights) {
    CReadResult r = ReadXsi(
        "SI_EnvelopeList { 2,\n"
        " SI_Envelope { \"MDL-Skin\", \"MDL-Bone01\", 3, 0, 10, 1, 20, 5, 50, }\n"
        " SI_Envelope { \"MDL-Skin\", \"MDL-Bone02\", 0, }\n"
        "}");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    const CSIEnvelope* e = r.scene->GetEnvelopeLists()->GetFirstEnvelope();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->GetEnvelope(), "MDL-Skin");
    EXPECT_STREQ(e->GetDeformer(), "MDL-Bone01");
    // The three pairs in the file are vertex index and weight: 0 has 10, 1 has 20, 5 has 50. They
    // are spread over an array reaching to the highest index, so the count is 5 + 1 = 6, not 3,
    // and the indices between read as 0. An index outside the array also gives 0.
    EXPECT_EQ(e->GetWeightCount(), 6);
    EXPECT_EQ(e->GetWeight(1), 20.0);
    EXPECT_EQ(e->GetWeight(3), 0.0);
    EXPECT_EQ(e->GetWeight(5), 50.0);
    EXPECT_EQ(e->GetWeight(6), 0.0);
    EXPECT_EQ(e->GetWeight(-1), 0.0);
    const CSIEnvelope* empty = e->GetNext();
    ASSERT_NE(empty, nullptr);
    // An envelope without pairs is kept in the list with no weights, so code that walks the list
    // must expect empty ones.
    EXPECT_EQ(empty->GetWeightCount(), 0);
    EXPECT_EQ(empty->GetWeight(0), 0.0);
}

TEST(XsiTemplates, ModelChildrenAndSlots) {
    // Only "BASEPOSE-Box" goes to the base poses: the prefix must be in capitals and have a name
    // behind it, so "BASEPOSE-" alone and "basepose-Box" stay among the ordinary transforms.
    // Transforms keep the order of the file.
    CReadResult r = ReadXsi(
        "SI_Model MDL-Box {\n"
        " SI_Transform SRT-Box { 2,2,2, 0,0,0, 1,2,3, }\n"
        " SI_Transform BASEPOSE-Box { 1,1,1, 0,0,0, 0,0,0, }\n"
        " SI_Transform BASEPOSE- { 1,1,1, 0,0,0, 0,0,0, }\n"
        " SI_Transform basepose-Box { 1,1,1, 0,0,0, 0,0,0, }\n"
        " SI_Visibility { 1, }\n"
        " SI_Visibility { 0, }\n"
        " SI_GlobalMaterial { \"a\", \"NODE\", }\n"
        " SI_GlobalMaterial { \"b\", \"BRANCH\", }\n"
        " SI_IK_Root { 2, \"J1\", \"J2\", \"E\", }\n"
        " SI_Model MDL-child { }\n"
        " SI_Model Other { SI_IK_Effector { 1, } }\n"
        "}");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    const CSIModel* m = r.scene->GetModels();
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->GetName(), "Box");
    ASSERT_NE(m->GetFirstTransform(), nullptr);
    EXPECT_STREQ(m->GetFirstTransform()->GetName(), "SRT-Box");
    ASSERT_NE(m->GetFirstTransform()->GetNext(), nullptr);
    EXPECT_STREQ(m->GetFirstTransform()->GetNext()->GetName(), "BASEPOSE-");
    EXPECT_STREQ(m->GetFirstTransform()->GetNext()->GetNext()->GetName(), "basepose-Box");
    ASSERT_NE(m->GetFirstBasePose(), nullptr);
    EXPECT_STREQ(m->GetFirstBasePose()->GetName(), "BASEPOSE-Box");
    EXPECT_EQ(m->GetFirstBasePose()->GetNext(), nullptr);
    float x, y, z;
    m->GetFirstTransform()->GetTranslation(x, y, z);
    EXPECT_EQ(z, 3.0f);
    // A model has one place for visibility and one for its global material, so the second of each
    // replaces the first without an error.
    EXPECT_FALSE(m->IsVisible());
    EXPECT_STREQ(m->m_pGlobalMaterial->GetMaterial(), "b");
    ASSERT_NE(m->GetIKRoot(), nullptr);
    // The joint index starts at 0, so 1 is the second of the two names, and an index outside the
    // range gives null. The effector's name follows the joints and is not counted with them.
    EXPECT_STREQ(m->GetIKRoot()->GetJointName(1), "J2");
    EXPECT_EQ(m->GetIKRoot()->GetJointName(2), nullptr);
    EXPECT_EQ(m->GetIKRoot()->GetJointName(-1), nullptr);
    EXPECT_STREQ(m->GetIKRoot()->GetEffectorName(), "E");
    // The lookup ignores case but compares with the stored name, from which "MDL-" was already
    // removed. A caller that passes the name as written in the file finds nothing.
    EXPECT_NE(m->FindChild("CHILD"), nullptr);
    EXPECT_EQ(m->FindChild("MDL-child"), nullptr);
    EXPECT_EQ(m->FindChild("other")->GetParent(), m);
    EXPECT_TRUE(m->HasIK());
    // Of the two children only Other holds such a node, an SI_IK_Effector, and that alone is
    // enough.
    EXPECT_FALSE(m->FindChild("child")->HasIK());
    EXPECT_TRUE(m->FindChild("other")->HasIK());
    EXPECT_FALSE(m->HasGeometry());
}

TEST(XsiTemplates, CustomParameterSets) {
    CReadResult r = ReadXsi(
        "SI_Model A {\n"
        " XSI_CustomPSet Set { \"NODE\", 5, \"t\", \"text\", \"\", \"n\", \"Integer\", 7,"
        " \"s\", \"SMALL INTEGER NUMBER\", 100000, \"b\", \"Boolean\", 2, \"f\", \"Floating Point Number\", 0.5, }\n"
        " XSI_CustomPSet Empty { \"NODE\", 0, }\n"
        "}");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    const CXSICustomPSet* p = r.scene->GetModels()->GetCustomPSets();
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetPropagation(), "NODE");
    EXPECT_EQ(p->GetDeclaredCount(), 5);
    const int types[] = {PSET_TEXT, PSET_INTEGER, PSET_SMALL_INTEGER, PSET_BOOLEAN, PSET_FLOAT};
    // These are the bytes of the stored value, not of the type's name: text reports 0, a small
    // integer takes 4 like an integer, a boolean 1 and a float 8.
    const int sizes[] = {0, 4, 4, 1, 8};
    const CPSetVariant* v = p->GetFirstValue();
    for (int i = 0; i < 5; ++i, v = v->GetNext()) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetType(), types[i]);
        EXPECT_EQ(v->GetSize(), sizes[i]);
    }
    // Reaching null right after the fifth value shows that the list holds no more than were
    // declared.
    EXPECT_EQ(v, nullptr);
    v = p->GetFirstValue();
    // An empty text still has a valid pointer to an empty string, though its size is 0.
    EXPECT_STREQ(static_cast<const char*>(v->GetData()), "");
    // 100000 is beyond the 32767 of a 16-bit integer, so this would come out changed if small
    // integers were stored narrower.
    EXPECT_EQ(*static_cast<const int32_t*>(v->GetNext()->GetNext()->GetData()), 100000);
    // The file says 2, and any non-zero number is read as true.
    EXPECT_TRUE(*static_cast<const bool*>(v->GetNext()->GetNext()->GetNext()->GetData()));
    // A set that declares no values is still added to the model's list.
    EXPECT_EQ(p->GetNext()->GetFirstValue(), nullptr);
    // A boolean written as a word is a tokenizer error.
    EXPECT_TRUE(ReadXsi("SI_Model A { XSI_CustomPSet { \"N\", 1, \"b\", \"Boolean\", true, } }").result.tokenizerError);
}

TEST(XsiTemplates, LightsAndMixers) {
    // The light's type decides how many numbers follow. Type 0 ends after its position, while type
    // 2 goes on with an interest point and two more numbers before any curves. Reading the wrong
    // number of them would run into the closing brace or the nested template.
    CReadResult r = ReadXsi(
        "SI_Light Top { 0, 1,1,1, 1,2,3, }\n"
        "SI_Model A {\n"
        " SI_Light Spot { 2, 1,1,1, 1,2,3, 4,5,6, 30, 5, SI_FCurve { \"Spot\", \"CONE\", \"LINEAR\", 1, 1, 1, 0, 30, } "
        "}\n"
        " XSI_Mixer { 1,1,1,1,1,1, XSI_Track T1 { 0,0,0, } XSI_Action A1 { 0, 1, 2, } XSI_Track T2 { 1,1,1, } }\n"
        " SI_Model B { XSI_Mixer { 0,0,0,0,0,0, XSI_Track { 0,0,0, XSI_ActionClip { 0,1, \"t\", 1, 2, 3, 4,"
        "   XSI_TimeControl { 1,2,3, 0.5, XSI_Extrapolation \"E\" { \"CYCLE\", 1, } } } } } }\n"
        "}");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    // A light at the top level belongs to the scene's own list; one inside a model is found only
    // through that model.
    ASSERT_NE(r.scene->GetLights(), nullptr);
    EXPECT_STREQ(r.scene->GetLights()->m_Name.Get(), "Top");
    EXPECT_EQ(r.scene->GetLights()->m_dPosition[2], 3.0);
    const CSIModel* a = r.scene->GetModels();
    const CSILight* spot = a->m_Lights.First();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->m_dInterest[2], 6.0);
    EXPECT_EQ(spot->m_dSpread, 5.0);
    EXPECT_EQ(spot->m_FCurves.Count(), 1);
    const CXSIMixer* mix = a->m_Mixers.First();
    ASSERT_NE(mix, nullptr);
    // Tracks and actions are mixed in the file but kept in separate lists, each in file order, so
    // T1 and T2 are neighbours although A1 stands between them.
    EXPECT_STREQ(mix->m_Tracks.First()->m_Name.Get(), "T1");
    EXPECT_STREQ(mix->m_Tracks.Last()->m_Name.Get(), "T2");
    EXPECT_STREQ(mix->m_Actions.First()->m_Name.Get(), "A1");
    const CXSIExtrapolation* e = a->GetFirstChild()
                                     ->m_Mixers.First()
                                     ->m_Tracks.First()
                                     ->m_ActionClips.First()
                                     ->m_TimeControls.First()
                                     ->m_Extrapolations.First();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->m_Name.Get(), "E");
    // The extrapolation's name must be quoted.
    EXPECT_TRUE(ReadXsi("SI_Model A { XSI_Mixer { 0,0,0,0,0,0, XSI_Track { 0,0,0, XSI_ActionClip { 0,1, \"t\", 1, 2,"
                        " 3, 4, XSI_TimeControl { 1,2,3, 0.5, XSI_Extrapolation E { \"C\", 1, } } } } } }")
                    .result.tokenizerError);
}

TEST(XsiTemplates, FCurveKeysAndTiming) {
    // After the interpolation come the number of curves, the values per key and the number of
    // keys. Parameter names ignore case.
    CReadResult frames = ReadXsi(
        "SI_Model A { SI_FCurve { \"A\", \"rotation-y\", \"HERMITE\", 1, 3, 2, 0, 1,2,3, 5, 4,5,6, }"
        " SI_FCurve { \"A\", \"WOBBLE\", \"CUBIC\", 1, 1, 0, } }");
    ASSERT_TRUE(frames.result.ok) << XsiDescribe(frames.result);
    const CSIFCurve* c = frames.scene->GetModels()->GetFCurves();
    EXPECT_EQ(c->GetParameter(), XSI_PARAM_ROTATION_Y);
    EXPECT_EQ(c->GetInterpolation(), XSI_INTERP_HERMITE);
    ASSERT_EQ(c->GetKeyCount(), 2);
    // A key takes up its time plus its three values, four numbers in all, so the second key starts
    // at index 4 with time 5 and its last value is at index 7.
    EXPECT_EQ(c->GetKeys()[4], 5.0);
    EXPECT_EQ(c->GetKeys()[7], 6.0);
    // Unknown parameter and interpolation words are not errors: the curve is kept with -1 for
    // each, which code using them as an index must check first.
    EXPECT_EQ(c->GetNext()->GetParameter(), -1);
    EXPECT_EQ(c->GetNext()->GetInterpolation(), -1);
    // Fractional key times need seconds timing.
    const char* curve = "SI_Model A { SI_FCurve { \"A\", \"SCALING-X\", \"LINEAR\", 1, 1, 1, 0.5, 1, } }";
    EXPECT_TRUE(ReadXsi(curve).result.tokenizerError);
    // The SI_Scene is placed ahead of the model, so the timing is already known when the key is
    // read.
    EXPECT_TRUE(ReadXsi(std::string("SI_Scene { \"SECONDS\", 0, 1, 30, }\n") + curve).result.ok);
    // The valid numbers run from 0 to 37. One past either end gives an empty string and not null,
    // so the result can be printed without a check.
    EXPECT_STREQ(CSIFCurve::ParameterName(9), "INTEREST");
    EXPECT_STREQ(CSIFCurve::ParameterName(37), "SPECULAR");
    EXPECT_STREQ(CSIFCurve::ParameterName(38), "");
    EXPECT_STREQ(CSIFCurve::ParameterName(-1), "");
}

TEST(XsiTemplates, PatchSurfaceAcceptsNothingInside) {
    EXPECT_TRUE(ReadXsi("SI_Model A { SI_PatchSurface P { } }").result.ok);
    // Content inside the braces fails because the closing brace is expected at once, so this is
    // the tokenizer's error and not a text of the template's own.
    EXPECT_TRUE(ReadXsi("SI_Model A { SI_PatchSurface P { 1, } }").result.tokenizerError);
}

TEST(XsiTemplates, NamesBeginningWithDigitsAndPaths) {
    // The name must come through as a single token even though it starts with a digit and holds a
    // dot, a slash, a backslash and a hyphen. Splitting it at any of these would leave words where
    // the opening brace is expected.
    CReadResult r = ReadXsi("SI_Model 3ds.max/node\\x-1 { }");
    ASSERT_TRUE(r.result.ok) << XsiDescribe(r.result);
    EXPECT_STREQ(r.scene->GetModels()->GetName(), "3ds.max/node\\x-1");
}

}  // namespace
