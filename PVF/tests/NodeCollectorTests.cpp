/*
 * Checks which scene nodes NodeCollector picks, in what order, and the bounds it reports for them
 * together. Collected builds a collector for a fixture and returns the names of the nodes it
 * holds.
 */
#include "NodeCollector.h"
#include "SceneFixture.h"

namespace {
std::vector<std::string> Collected(SceneFixture& f, bool exportSelected = false) {
    NodeCollector c(f.ei.theScene, 0, &f.ip, exportSelected);
    std::vector<std::string> names;
    for (int i = 0; i < c.Count(); ++i) names.push_back(c.Item(i).node->GetName());
    return names;
}
}  // namespace

// Omni is listed after Spot and Free but is a child of Box, so it comes directly after its parent.
// The hidden light, the directional light, the shape and the node without an object are left out.
TEST(NodeCollector, TakesMeshesAndKnownThingsInSceneOrder) {
    SceneFixture f(Header() +
                   "node Box\n box 1 1 1\nend\n"
                   "node HiddenLight\n light omni\n hidden\nend\n"
                   "node DirLight\n light dir\nend\n"
                   "node Spot\n light spot\nend\n"
                   "node Free\n light fspot\nend\n"
                   "node Omni\n light omni\n parent Box\nend\n"
                   "node Cam\n camera\nend\n"
                   "node Dummy\n dummy\nend\n"
                   "node Shape\n object 0x40 0x10 0\nend\n"
                   "node Empty\nend\n");
    EXPECT_EQ(Collected(f), (std::vector<std::string>{"Box", "Omni", "Spot", "Free", "Cam", "Dummy"}));
}

TEST(NodeCollector, ExportSelectedSkipsUnselected) {
    SceneFixture f(Header() + "node A\n box 1 1 1\nend\nnode B\n box 1 1 1\n selected\nend\n");
    EXPECT_EQ(Collected(f, true), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Collected(f, false), (std::vector<std::string>{"A", "B"}));
}

TEST(NodeCollector, WorldBoundsUnitesObjects) {
    SceneFixture f(Header() +
                   "node A\n box 2 2 2\n key 0 pos 10 0 0\nend\nnode B\n box 2 2 2\n key 0 pos -10 0 0\nend\n");
    NodeCollector c(f.ei.theScene, 0, &f.ip, false);
    Box3 b = c.WorldBounds();
    // A box of size 2 reaches 1 to each side in x but stands on its base in z. Centres at 10 and
    // -10 give -11 to 11, and z ends at 2.
    EXPECT_FLOAT_EQ(b.pmin.x, -11);
    EXPECT_FLOAT_EQ(b.pmax.x, 11);
    EXPECT_FLOAT_EQ(b.pmax.z, 2);
}
