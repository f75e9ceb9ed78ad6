// The viewer link's commands against a scripted viewer.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

#include "ViewerLink.h"

namespace {

// Scripted host: SendAndWait answers from replies and fails for a command without an entry. Every
// call is recorded or counted, so tests can check order and number as well as results.
class FakeHost : public ViewerHost {
  public:
    bool OpenChannel() override {
        ++opens;
        // opens is raised before the test, so opensUntilReady is the number of attempts that fail
        // first: 0 succeeds at once, 1 on the second attempt, and a negative value never.
        return opensUntilReady >= 0 && opens > opensUntilReady;
    }
    void CloseChannel() override { ++closes; }
    bool SendAndWait(const std::string& command, std::string& reply) override {
        sent.push_back(command);
        auto it = replies.find(command);
        if (it == replies.end()) return false;
        reply = it->second;
        return true;
    }
    bool StartViewer(const std::string& commandLine) override {
        started.push_back(commandLine);
        return startWorks;
    }
    void ShowOk(const std::string& text) override { boxes.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        boxes.push_back(text);
        // Counts down on each question: a value of 2 answers Yes, Yes, then No. The default 0
        // answers No at once, which ends a Connect that would otherwise keep asking.
        return yesAnswers-- > 0;
    }

    int opens = 0, closes = 0, opensUntilReady = 0, yesAnswers = 0;
    bool startWorks = true;
    std::map<std::string, std::string> replies;
    std::vector<std::string> sent, started, boxes;
};

// Scripts model 3 with bone 1 (pelvis) and its children 2 (spine) and 4 (leg). A reply of 0 means
// no further child or sibling. The entries with blank replies must exist too, because a missing
// entry counts as a failed command.
void Model(FakeHost& h) {
    h.replies = {
        {"model_loadprimary S:\\base\\models\\soldier\\soldier.qmx", "3"},
        {"modeltree_getrootbone 3", "1"},
        {"modeltree_getitemtextpure 1", "pelvis"},
        {"modeltree_getchilditem 1", "2"},
        {"modeltree_getitemtextpure 2", "spine"},
        {"modeltree_getchilditem 2", "0"},
        {"modeltree_getnextsiblingitem 2", "4"},
        {"modeltree_getitemtextpure 4", "leg"},
        {"modeltree_getchilditem 4", "0"},
        {"modeltree_getnextsiblingitem 4", "0"},
        {"modeltree_getnextsiblingitem 1", "0"},
        {"model_getnumsequences 3", "3"},
        {"model_getsequence 3 0", "walk_fwd 30"},
        {"model_getsequence 3 1", "idle"},
        {"model_getsequence 3 2", "walk_fwd 12"},
        {"model_locksequence 3 2", ""},
        {"startanim", ""},
    };
}

}  // namespace

TEST(ViewerLink, ConnectOpensOrStartsAndAsks) {
    {
        FakeHost h;  // channel there at once
        ViewerLink link(h);
        link.Connect();
        EXPECT_TRUE(link.Connected());
        EXPECT_TRUE(h.started.empty());
    }
    {
        FakeHost h;  // ready after the first Yes
        h.opensUntilReady = 1;
        h.yesAnswers = 5;
        ViewerLink link(h);
        link.Connect();
        EXPECT_TRUE(link.Connected());
        // The first open fails, the viewer is started once, and the open after the Yes succeeds.
        // Four Yes answers stay unused, so exactly one question shows that asking stops on
        // success.
        ASSERT_EQ(h.started.size(), 1u);
        EXPECT_EQ(h.started[0], "k:\\util\\runorbiterlocal.bat #startminimized");
        EXPECT_EQ(h.boxes, std::vector<std::string>{ViewerLink::kAskLoaded});
    }
    {
        FakeHost h;  // never there; start fails; two Yes then No
        h.opensUntilReady = -1;
        h.startWorks = false;
        h.yesAnswers = 2;
        ViewerLink link(h);
        link.Connect();
        EXPECT_FALSE(link.Connected());
        // One open at the start and one after each of the two Yes answers. The four boxes are the
        // warning and three questions, the last answered No.
        EXPECT_EQ(h.opens, 3);
        EXPECT_EQ(h.boxes.front(), "Warning: Viewer Not Available");
        EXPECT_EQ(h.boxes.size(), 4u);
    }
}

TEST(ViewerLink, LoadModelWalksTreeAndLearnsSequences) {
    FakeHost h;
    Model(h);
    {
        ViewerLink link(h);
        link.Connect();
        EXPECT_EQ(link.LoadModel("S:\\base\\models\\soldier\\soldier.qmx", true), "soldier");
        EXPECT_EQ(link.ModelHandle(), 3);
        // Parents come before their children and siblings keep their order, so this is a
        // depth-first walk.
        EXPECT_EQ(link.BoneNames(), (std::vector<std::string>{"pelvis", "spine", "leg"}));
        // A name seen again takes the later number; no blank: empty name.
        EXPECT_EQ(link.Sequences(), (std::map<std::string, int>{{"walk_fwd", 2}, {"", 1}}));
        // Skips the load command at index 0 and takes the next eleven, up to the sequence count.
        // The child is asked for before the sibling, and the root's own sibling comes last.
        std::vector<std::string> walk(h.sent.begin() + 1, h.sent.begin() + 12);
        EXPECT_EQ(walk, (std::vector<std::string>{
                            "modeltree_getrootbone 3", "modeltree_getitemtextpure 1", "modeltree_getchilditem 1",
                            "modeltree_getitemtextpure 2", "modeltree_getchilditem 2", "modeltree_getnextsiblingitem 2",
                            "modeltree_getitemtextpure 4", "modeltree_getchilditem 4", "modeltree_getnextsiblingitem 4",
                            "modeltree_getnextsiblingitem 1", "model_getnumsequences 3"}));

        h.sent.clear();
        // Both kinds of slash end the folder part and only the last extension is dropped, which
        // leaves walk_fwd, sequence 2. The two unknown titles after it must send nothing, not even
        // startanim.
        link.PlayAnimation("models/anims\\x/walk_fwd.anm");
        link.PlayAnimation("c:\\anims\\walk_fwd.a.b");  // title walk_fwd.a: unknown
        link.PlayAnimation("run.anm");
        EXPECT_EQ(h.sent, (std::vector<std::string>{"model_locksequence 3 2", "startanim"}));

        // Not sent: no load; kept path and name.
        h.sent.clear();
        EXPECT_EQ(link.LoadModel("S:\\base\\other\\m.qmx", false), "m");
        EXPECT_TRUE(h.sent.empty());
        // A load that is not sent empties the bones but leaves the two learned sequences in place.
        EXPECT_TRUE(link.BoneNames().empty());
        EXPECT_EQ(link.Sequences().size(), 2u);
    }
    // Checked outside the inner scope, so that the link is already destroyed and a close made by
    // its destructor is counted.
    EXPECT_EQ(h.closes, 1);
}

// Covers three stops: no channel, a load the viewer does not answer, and a path refused before
// sending.
TEST(ViewerLink, FailuresSendNothingFurther) {
    FakeHost h;
    Model(h);
    h.opensUntilReady = -1;
    ViewerLink offline(h);
    offline.Connect();
    offline.LoadModel("S:\\base\\models\\soldier\\soldier.qmx", true);
    offline.PlayAnimation("walk_fwd");
    EXPECT_TRUE(h.sent.empty());

    FakeHost h2;
    ViewerLink link(h2);
    link.Connect();
    link.LoadModel("S:\\base\\missing.qmx", true);
    // This host has no replies, so the load itself fails; a count of one proves that no tree or
    // sequence query followed.
    EXPECT_EQ(h2.sent.size(), 1u);
    EXPECT_EQ(h2.boxes, std::vector<std::string>{"Viewer Failed To Load Model"});
    // A path with a control character never reaches the viewer.
    h2.sent.clear();
    link.LoadModel("S:\\base\\a\nstartanim.qmx", true);
    EXPECT_TRUE(h2.sent.empty());
    // One box for each of the two failed loads: the refused path is reported although nothing was
    // sent.
    EXPECT_EQ(h2.boxes.size(), 2u);
}

// Bone 11 names the root as its child and itself as its sibling, so a walk that did not remember
// visited bones would never end. Each name must appear once.
TEST(ViewerLink, TreeWalkSurvivesCyclesAndEndlessTrees) {
    FakeHost h;
    h.replies = {{"model_loadprimary m.qmx", "1"},          {"modeltree_getrootbone 1", "10"},
                 {"modeltree_getitemtextpure 10", "a"},     {"modeltree_getchilditem 10", "11"},
                 {"modeltree_getitemtextpure 11", "b"},     {"modeltree_getchilditem 11", "10"},  // back to the root
                 {"modeltree_getnextsiblingitem 11", "11"}, {"modeltree_getnextsiblingitem 10", "0"}};
    ViewerLink link(h);
    link.Connect();
    link.LoadModel("m.qmx", true);
    EXPECT_EQ(link.BoneNames(), (std::vector<std::string>{"a", "b"}));

    // A viewer that always has one more sibling: the walk stops at the bound.
    class Endless : public FakeHost {
      public:
        // Every sibling query gets the next number, such as 6 for 5, so handles do not repeat and
        // remembering visited ones cannot end the walk; only kMaxBones does. The command up to and
        // including its blank is 29 characters, so substr(29) is the handle.
        bool SendAndWait(const std::string& command, std::string& reply) override {
            ++count;
            if (command.rfind("model_loadprimary", 0) == 0)
                reply = "1";
            else if (command.rfind("modeltree_getrootbone", 0) == 0)
                reply = "1";
            else if (command.rfind("modeltree_getchilditem", 0) == 0)
                reply = "0";
            else if (command.rfind("modeltree_getnextsiblingitem ", 0) == 0)
                reply = std::to_string(std::stoi(command.substr(29)) + 1);
            else if (command.rfind("modeltree_getitemtextpure", 0) == 0)
                reply = "bone";
            else
                return false;
            return true;
        }
        int count = 0;
    } endless;
    ViewerLink link2(endless);
    link2.Connect();
    link2.LoadModel("m.qmx", true);
    EXPECT_EQ(link2.BoneNames().size(), ViewerLink::kMaxBones);
}

// Leading blanks and tabs are skipped, a sign is accepted, and reading stops at the first other
// character, so " \t7 models" gives 7. Text without a number gives 0, and values beyond int stop
// at its limits.
TEST(ViewerLink, ReplyNumbersAreReadLikeAtoiAndClamped) {
    struct Case {
        const char* reply;
        int handle;
    } cases[] = {
        {"7", 7},
        {" \t7 models", 7},
        {"-3", -3},
        {"x", 0},
        {"", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        FakeHost h;
        // Only the load is answered; the handle must be kept even though any later query fails.
        h.replies = {{"model_loadprimary m.qmx", c.reply}};
        ViewerLink link(h);
        link.Connect();
        link.LoadModel("m.qmx", true);
        EXPECT_EQ(link.ModelHandle(), c.handle) << c.reply;
    }
}
