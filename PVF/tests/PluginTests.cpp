/*
 * Checks the plug-in's entry points as a host would use them: the library functions, the three
 * class descriptors and the exporters they create. It also covers the text shown for a missing
 * string and the mapping from write results to the host's return value.
 */
#include <memory>

#include "Tarpon.h"
#include "SceneFixture.h"
#include "TarponExport.h"
#include "TarponShell.h"

TEST(TarponPlugin, LibraryExportsAndDescriptors) {
    EXPECT_STREQ(LibDescription(), "Morvane Animation File Export DLL");
    EXPECT_EQ(LibNumberClasses(), 2);
    EXPECT_EQ(LibVersion(), 0x10680800ul);
    EXPECT_EQ(LibClassDesc(-1), nullptr);
    // Index 2 is valid although two classes are announced, so 3 is the first index past the end.
    EXPECT_EQ(LibClassDesc(3), nullptr);
    struct Expect {
        const char* name;
        Class_ID id;
        const char* ext;
        const char* shortDesc;
    };
    const Expect e[3] = {
        {"PVF frames for Plova2 and Tarnish2", Class_ID(0x1D3F0016, 0x4A0E33DD), "PVF", "Tarnish"},
        {"PXF export", Class_ID(0x45B9737A, 0x0B9C357B), "PXF", "PXF"},
        {"KM1 export", Class_ID(0x45B97379, 0x0B9C357A), "KM1", "Morvane"},
    };
    for (int i = 0; i < 3; ++i) {
        ClassDesc* d = LibClassDesc(i);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->IsPublic(), 1);
        EXPECT_STREQ(d->ClassName(), e[i].name);
        EXPECT_EQ(d->SuperClassID(), SCENE_EXPORT_CLASS_ID);
        EXPECT_EQ(d->ClassID(), e[i].id);
        EXPECT_STREQ(d->Category(), "Scene Export");
        EXPECT_EQ(d->BeginCreate(nullptr), 0);
        EXPECT_TRUE(d->OkToCreate(nullptr));
        // The caller owns what Create returns, so the smart pointer deletes it at the end of each
        // round.
        std::unique_ptr<SceneExport> x(static_cast<SceneExport*>(d->Create(FALSE)));
        EXPECT_EQ(x->ExtCount(), 1);
        EXPECT_STREQ(x->Ext(0), e[i].ext);
        EXPECT_STREQ(x->Ext(1), "");
        EXPECT_STREQ(x->ShortDesc(), e[i].shortDesc);
        EXPECT_EQ(x->Version(), 201u);
        EXPECT_STREQ(x->OtherMessage1(), "");
        // The PXF exporter supports option bit 1, so o = 0 to 3 gives 0, 1, 0, 1. The others
        // support none.
        for (uint32_t o = 0; o < 4; ++o) EXPECT_EQ(x->SupportsOptions(0, o), i == 1 ? (BOOL)(o & 1) : 0);
    }
}

TEST(TarponPlugin, MissingStringsAreEmptyTexts) {
    EXPECT_EQ(TarponStringText(12345), nullptr);
    RecordingShell shell;
    ShowExportMessage(shell, 12345, IDS_CAPTION, kMbOk);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "");
    EXPECT_EQ(shell.messages[0].caption, "PVF EXPORT");
}

TEST(TarponPlugin, ExportResults) {
    EXPECT_EQ(ExportResult(kWriteOk), 1);
    // A stopped export, cancelled or without data, counts as success.
    EXPECT_EQ(ExportResult(kWriteStopped), 1);
    EXPECT_EQ(ExportResult(kWriteNotCreated), 0);
    EXPECT_EQ(ExportResult(kWriteFailed), 0);
}
