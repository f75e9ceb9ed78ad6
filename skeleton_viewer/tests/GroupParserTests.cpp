/*
 * Feeds short texts to GroupParser and checks the tree of groups and pairs that results. A name
 * followed by a value makes a pair, a name followed by "{" opens a group, and "}" closes it.
 * Lookups start at Root(), whose own pairs are those outside any group, and GetValue returns its
 * second argument when the name is absent. Several tests pin down how the parser recovers from
 * malformed text, since that decides which later names and groups survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "GroupParser.h"

namespace {

// Parses with the clearing flag set, so groups from an earlier call on the same parser are gone.
// Pairs of the root are not cleared.
GroupParser& Parsed(GroupParser& p, const std::string& text, bool keepOrder = false) {
    p.Parse(text, true, keepOrder);
    return p;
}

}  // namespace

TEST(SkeletonGroupParser, PairsGroupsAndTopLevel) {
    GroupParser p;
    Parsed(p, "Action { a 1 a 2 }\nAction { n second }\nx { y 1 } z 2\n");
    const TextGroup& root = p.Root();
    // A repeated pair keeps the last value.
    const TextGroup* first = root.FindGroup("Action", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetValue("a", "-"), "2");
    // A top-level group has a null parent; it does not point to the root.
    EXPECT_EQ(first->parent, nullptr);
    // Groups sharing a name are kept in file order.
    auto range = root.groups.equal_range("Action");
    ASSERT_EQ(std::distance(range.first, range.second), 2);
    EXPECT_EQ(std::next(range.first)->second->GetValue("n", ""), "second");
    // After a top-level group closes, pairs belong to the root.
    EXPECT_EQ(root.FindGroup("x", false)->GetValue("y", ""), "1");
    EXPECT_EQ(root.GetValue("z", ""), "2");
    EXPECT_EQ(root.FindGroup("x", false)->GetValue("z", "none"), "none");
    EXPECT_EQ(p.LineCount(), 3);
}

TEST(SkeletonGroupParser, Tokens) {
    GroupParser p;
    // Tokens are capped at 1024 characters, quoted or not. The excess is dropped rather than
    // becoming the next token: with 1025 characters, b is still read as a name.
    for (std::size_t n : {1023u, 1024u, 1025u}) {
        GroupParser q;
        q.Parse("a " + std::string(n, 'v') + " b \"" + std::string(n, 'v') + "\"", true, false);
        EXPECT_EQ(q.Root().GetValue("a", "").size(), n < 1024 ? n : 1024u);
        EXPECT_EQ(q.Root().GetValue("b", "").size(), n < 1024 ? n : 1024u);
    }
    std::string longWord(1500, 'w');
    std::string longQuoted(1500, 'q');
    // Braces inside comments have no effect here: the "{" in the block comment opens nothing, and
    // the "}" after "//" does not close g, so d still lands in it.
    Parsed(p, "g {\n s \"First Frame\"\n w " + longWord + "\n q \"" + longQuoted +
                  "\" /* a { comment\n */ c 3 // }\n d 4\n}\n e \"\" f 5");
    const TextGroup* g = p.Root().FindGroup("g", false);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetValue("s", ""), "First Frame");
    EXPECT_EQ(g->GetValue("w", ""), std::string(1024, 'w'));
    EXPECT_EQ(g->GetValue("q", ""), std::string(1024, 'q'));
    EXPECT_EQ(g->GetValue("c", ""), "3");
    EXPECT_EQ(g->GetValue("d", ""), "4");
    // An empty value drops its name.
    EXPECT_EQ(p.Root().pairs.count("e"), 0u);
    EXPECT_EQ(p.Root().GetValue("f", ""), "5");
}

TEST(SkeletonGroupParser, UnclosedBlockCommentEndsText) {
    GroupParser p;
    Parsed(p, "a 1 /* b 2 c 3");
    EXPECT_EQ(p.Root().GetValue("a", ""), "1");
    EXPECT_EQ(p.Root().pairs.size(), 1u);
}

// The empty name is dropped alone and takes no value. Were it paired with a, the 1 would become a
// name followed by "}" and start a skip.
TEST(SkeletonGroupParser, QuotedEmptyNameIsPassedOver) {
    GroupParser p;
    Parsed(p, "g { \"\" a 1 } b 2");
    EXPECT_EQ(p.Root().FindGroup("g", false)->GetValue("a", ""), "1");
    EXPECT_EQ(p.Root().GetValue("b", ""), "2");
}

// A "}" where a name is expected at top level is simply passed over. After a name that still lacks
// its value it starts a skip instead, as the next test shows.
TEST(SkeletonGroupParser, StrayTopLevelCloseIsIgnored) {
    GroupParser p;
    Parsed(p, "} a 1 } g { b 2 } } c 3");
    EXPECT_EQ(p.Root().GetValue("a", ""), "1");
    EXPECT_EQ(p.Root().FindGroup("g", false)->GetValue("b", ""), "2");
    EXPECT_EQ(p.Root().GetValue("c", ""), "3");
}

TEST(SkeletonGroupParser, SkippedBlockReturnsToTopLevel) {
    GroupParser p;
    // "n }" skips up to the brace that closes g; h is then a top-level group.
    Parsed(p, "g { k 1 n } p 1 } h { q 2 }");
    const TextGroup& root = p.Root();
    const TextGroup* g = root.FindGroup("g", false);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetValue("k", ""), "1");
    EXPECT_TRUE(g->groups.empty());
    EXPECT_EQ(g->pairs.count("p"), 0u);
    const TextGroup* h = root.FindGroup("h", false);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->parent, nullptr);
    EXPECT_EQ(h->GetValue("q", ""), "2");

    // Nested two deep: the skip runs out both groups.
    Parsed(p, "a { b { n } } } c { d 1 }");
    EXPECT_NE(p.Root().FindGroup("c", false), nullptr);
    // The recursive search shows that c did not end up at any depth below a.
    EXPECT_EQ(p.Root().FindGroup("a", false)->FindGroup("c", true), nullptr);
}

// While skipping, braces in line comments do count, unlike in normal parsing. The word "skipped"
// is lost with the skip, so the pairing shifts: 1 becomes a name with the value "kept".
TEST(SkeletonGroupParser, BracesInLineCommentsCount) {
    GroupParser p;
    // The comment's "}" brings the skip back to depth 0 at once.
    Parsed(p, "x }\n// }\nskipped 1 kept 2");
    EXPECT_EQ(p.Root().pairs.count("skipped"), 0u);
    EXPECT_EQ(p.Root().GetValue("1", ""), "kept");
}

// A value with a line break, tab or other control character loses its pair, quoted or not, but
// parsing goes on and c is kept.
TEST(SkeletonGroupParser, ControlCharactersInValuesAreRefused) {
    GroupParser p;
    Parsed(p, "g {\n a \"one\ntwo\"\n b \"x\ty\"\n c \"ok value\"\n d w\x01z\n}");
    const TextGroup* g = p.Root().FindGroup("g", false);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->pairs.count("a"), 0u);
    EXPECT_EQ(g->pairs.count("b"), 0u);
    EXPECT_EQ(g->pairs.count("d"), 0u);
    EXPECT_EQ(g->GetValue("c", ""), "ok value");
    ASSERT_EQ(p.RefusedValueLines().size(), 3u);
    EXPECT_EQ(p.RefusedValueLines()[0], 2);
}

// Groups are visited in name order, not file order, and depth comes first: the t two levels below
// a wins over the shallower one under b, which is written earlier.
TEST(SkeletonGroupParser, FindGroupRecursiveIsDepthFirstByName) {
    GroupParser p;
    Parsed(p, "b { t { v 2 } } a { s { t { v 1 } } }");
    const TextGroup* t = p.Root().FindGroup("t", true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetValue("v", ""), "1");  // under a, visited before b
    EXPECT_EQ(p.Root().FindGroup("t", false), nullptr);
    EXPECT_EQ(p.Root().FindGroup("missing", true), nullptr);
}

TEST(SkeletonGroupParser, ClearAndKeepOrder) {
    GroupParser p;
    p.Parse("top 1 g { b 2 a 1 h { } }", true, true);
    const TextGroup* g = p.Root().FindGroup("g", false);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->orderedPairs.size(), 2u);
    EXPECT_EQ(g->orderedPairs[0].first, "b");
    ASSERT_EQ(g->orderedGroups.size(), 1u);
    EXPECT_EQ(g->orderedGroups[0].first, "h");
    EXPECT_TRUE(g->keepOrder);

    // This parse drops the group g points to, so the pointer must not be used from here on.
    p.Parse("k { }", true, false);
    EXPECT_EQ(p.Root().FindGroup("g", false), nullptr);
    EXPECT_NE(p.Root().FindGroup("k", false), nullptr);
    EXPECT_EQ(p.Root().GetValue("top", ""), "1");  // the root's pairs stay
    EXPECT_TRUE(p.Root().orderedPairs.empty());

    // Without clearing, the new group joins those already there.
    p.Parse("m { }", false, false);
    EXPECT_NE(p.Root().FindGroup("k", false), nullptr);
}

TEST(SkeletonGroupParser, DeepNestingAndStrayClose) {
    // Deep enough that recursing once per level could exhaust the call stack, whether in parsing,
    // searching or freeing the tree.
    const int depth = 100000;
    std::string text;
    text.reserve(depth * 6 + 64);
    for (int i = 0; i < depth; ++i) text += "g {\n";
    text += "leaf yes\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    text += "}\n after 1\n";
    GroupParser p;
    p.Parse(text, true, false);
    const TextGroup* leaf = p.Root().FindGroup("g", false);
    int levels = 0;
    while (leaf && !leaf->groups.empty()) {
        leaf = leaf->groups.begin()->second.get();
        ++levels;
    }
    // The walk starts at the outermost g, already one level down, so 100000 groups take 99999
    // steps.
    EXPECT_EQ(levels, depth - 1);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetValue("leaf", ""), "yes");
    EXPECT_EQ(p.Root().GetValue("after", ""), "1");
    // A search that finds nothing has to go through all the levels.
    EXPECT_EQ(p.Root().FindGroup("nothing", true), nullptr);

    // An unclosed deep file with a skip in the middle.
    std::string open;
    for (int i = 0; i < depth; ++i) open += "g { ";
    // The name x meets a "}" with 100000 groups open, and each "h {" that follows only takes the
    // skip deeper.
    open += "x } ";
    for (int i = 0; i < depth; ++i) open += "h { ";
    // The skip never gets back to depth 0, so the rest is dropped.
    p.Parse(open, true, false);
    EXPECT_EQ(p.Root().groups.count("g"), 1u);
    EXPECT_EQ(p.Root().groups.count("h"), 0u);
}
