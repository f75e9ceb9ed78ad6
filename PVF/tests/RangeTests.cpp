// Values that are no finite numbers (huge scales multiplied through a parent)
// fail the export with a message naming the node, and nothing is written
// for it.
#include "SceneFixture.h"
#include "Tarpon.h"

namespace {

// A float ends near 3.4e38, so 3e38 is still finite by itself. P therefore has valid values, while
// C's scale multiplied by its parent's overflows to infinity.
const char* kHugeChild =
    "node P\n box 1 1 1\n key 0 scale 3e38 3e38 3e38\nend\n"
    "node C\n parent P\n box 1 1 1\n key 0 scale 3e38 3e38 3e38\n key 1 pos 1 0 0 scale 3e38 3e38 3e38\nend\n";

}  // namespace

TEST(TarponRange, NonFiniteValuesFailTheExportNamingTheNode) {
    // These values index the exporters array below, so both must keep the same order.
    enum { kPvf, kPxf, kKm1 };
    struct Case {
        int exporter;
        const char* file;
        const char* message;
        std::vector<std::string> written;
    };
    // With two nodes PXF writes a file for each, so P's file is already complete when C fails and
    // it stays. The other two formats leave nothing behind.
    const Case cases[] = {
        {kPvf, "s.pvf", "Node C cannot be exported: its values are not finite numbers.", {}},
        {kPxf, "s.pxf", "Node C cannot be exported: its values are not finite numbers at frame 0.", {"s_P.pxf"}},
        {kKm1, "s.km1", "Node C cannot be exported: its values are not finite numbers.", {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case starts with no messages and an empty folder, which the exact
        // checks below rely on.
        SceneFixture f(Header(0, 2) + kHugeChild);
        PvfExport pvf(f.shell);
        PxfExport pxf(f.shell);
        Km1Export km1(f.shell);
        SceneExport* const exporters[] = {&pvf, &pxf, &km1};
        SceneExport* exp = exporters[c.exporter];
        EXPECT_EQ(exp->DoExport((f.Dir() + c.file).c_str(), &f.ei, &f.ip, TRUE, 0), 0) << c.file;
        ASSERT_EQ(f.shell.messages.size(), 1u) << c.file;
        EXPECT_EQ(f.shell.messages[0].text, c.message);
        EXPECT_EQ(f.shell.messages[0].caption, "PVF EXPORT");
        EXPECT_EQ(FilesIn(f.Dir()), c.written) << c.file;
    }
}

TEST(TarponRange, HugeButFiniteValuesExport) {
    // A scale of 3e37 with no scaled parent stays below the float limit, and so does the move to
    // 1e30.
    SceneFixture f(Header(0, 2) + "node P\n box 1 1 1\n key 0 scale 3e37 3e37 3e37\n key 2 pos 1e30 0 0\nend\n");
    PvfExport pvf(f.shell);
    PxfExport pxf(f.shell);
    Km1Export km1(f.shell);
    EXPECT_EQ(pvf.DoExport((f.Dir() + "s.pvf").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    EXPECT_EQ(pxf.DoExport((f.Dir() + "s.pxf").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    EXPECT_EQ(km1.DoExport((f.Dir() + "s.km1").c_str(), &f.ei, &f.ip, TRUE, 0), 1);
    EXPECT_TRUE(f.shell.messages.empty());
    EXPECT_EQ(FilesIn(f.Dir()), (std::vector<std::string>{"s.km1", "s.pvf", "s.pxf"}));
}
