// The class descriptors and library exports of Caldera, with the tests' shell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Caldera.h"
#include "CalderaTestShell.h"
#include "XsiExport.h"
#include "XsiImport.h"

namespace {

// Supplies the three texts the tests expect back from the library and its descriptors; other ids
// give null.
class TextShell : public CalderaTestShell {
  public:
    const char* LoadText(int id) override {
        switch (id) {
        case IDS_LIB_DESCRIPTION: return "XSI File Importer/Exporter";
        case IDS_CATEGORY: return "Standard";
        case IDS_CLASS_NAME: return "Caldera";
        default: return nullptr;
        }
    }
};

}  // namespace

// The plug-in code linked into this program gets its shell here. The static is built on the first
// call and the same object serves every later one.
CalderaShell& CalderaPluginShell() {
    static TextShell shell;
    return shell;
}

HINSTANCE CalderaModule() {
    return nullptr;
}

namespace {

TEST(CalderaClasses, LibraryExports) {
    EXPECT_STREQ(LibDescription(), "XSI File Importer/Exporter");
    EXPECT_EQ(LibNumberClasses(), 2);
    EXPECT_EQ(LibVersion(), 0x10680800u);
    // 2 is the first index past the two classes; -1 and 100 probe further out on both sides.
    for (int i : {2, -1, 100}) EXPECT_EQ(LibClassDesc(i), nullptr) << i;
}

TEST(CalderaClasses, Descriptors) {
    // One row for each class index. Both classes share the public name and category, so the super
    // class, the class id and the internal name are what tell them apart.
    struct Case {
        int index;
        SClass_ID super;
        Class_ID id;
        const char* internalName;
    };
    const Case cases[] = {
        {0, 0xA10, Class_ID(0x145edc83, 0x2a6ee855), "Caldera"},
        {1, 0xA20, Class_ID(0x1d22c17b, 0x182b8640), "Corrie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ClassDesc* d = LibClassDesc(c.index);
        // Stops the test on null, since the checks below go through the pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->IsPublic(), 1);
        EXPECT_EQ(d->SuperClassID(), c.super);
        EXPECT_EQ(d->ClassID(), c.id);
        EXPECT_STREQ(d->ClassName(), "Caldera");
        EXPECT_STREQ(d->Category(), "Standard");
        EXPECT_STREQ(d->InternalName(), c.internalName);
        EXPECT_EQ(d->BeginCreate(nullptr), 0);
        EXPECT_EQ(d->OkToCreate(nullptr), TRUE);
    }
}

TEST(CalderaClasses, CreatedObjectsDescribeThemselves) {
    // Create hands over a new object, which the unique_ptr deletes when the test ends. The
    // importer is made with TRUE and the exporter with FALSE, so both values of the flag are used.
    std::unique_ptr<SceneImport> in(static_cast<SceneImport*>(LibClassDesc(0)->Create(TRUE)));
    std::unique_ptr<SceneExport> out(static_cast<SceneExport*>(LibClassDesc(1)->Create(FALSE)));
    ASSERT_NE(dynamic_cast<CXsiImport*>(in.get()), nullptr);
    // Also backs the static_cast to CXsiExport further down, which does no check of its own.
    ASSERT_NE(dynamic_cast<CXsiExport*>(out.get()), nullptr);
    EXPECT_EQ(out->ExtCount(), 1);
    // Index 5 lies past the single extension that ExtCount reports, yet the same text comes back.
    EXPECT_STREQ(out->Ext(5), "xsi");
    EXPECT_STREQ(in->Ext(0), "xsi");
    EXPECT_STREQ(out->LongDesc(), "SoftImage XSI version 3.0 xsi File");
    EXPECT_STREQ(out->ShortDesc(), "XSI 3.0");
    EXPECT_STREQ(out->OtherMessage1(), "");
    EXPECT_EQ(out->Version(), 100u);
    EXPECT_EQ(out->SupportsOptions(0, SCENE_EXPORT_SELECTED), FALSE);
    // Defaults of a new exporter.
    const CXsiExportOptions& o = static_cast<CXsiExport*>(out.get())->Options();
    EXPECT_STREQ(o.GetStripText(), "\\base\\");
    EXPECT_TRUE(o.m_shaderNamesPSet && o.m_localTextureNames && !o.m_flatten);
}

}  // namespace
