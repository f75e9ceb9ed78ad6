// The viewer stand-in's answers to the viewer commands.
#include <gtest/gtest.h>

#include "OrbiterCommands.h"

namespace {

OrbiterModel Soldier() {
    OrbiterModel m;
    m.name = "soldier";
    // pelvis -> (spine -> neck), (leg_l), (leg_r); a second root "prop"
    m.bones = {{"pelvis", -1, {1, 3, 4}}, {"spine", 0, {2}}, {"neck", 1, {}},
               {"leg_l", 0, {}},          {"leg_r", 0, {}},  {"prop", -1, {}}};
    m.sequences = {"idle", "walk", "run"};
    return m;
}

// Any path containing "missing" fails with a reason; any other gives the same soldier, so no files
// are needed.
OrbiterCommands Make() {
    return OrbiterCommands([](const std::string& path, OrbiterModel& model, std::string& error) {
        if (path.find("missing") != std::string::npos) {
            error = "missing.qmx not found.";
            return false;
        }
        model = Soldier();
        return true;
    });
}

// Runs a command that must succeed and returns its reply. A failure is recorded with the reply
// text, but the test goes on.
std::string Ok(OrbiterCommands& c, const std::string& command) {
    std::string reply;
    EXPECT_TRUE(c.Execute(command, reply)) << command << ": " << reply;
    return reply;
}

}  // namespace

// Walks the tree the way a client would, passing each item number from a reply into the next
// command.
TEST(OrbiterCommands, AnswersTheCommandSet) {
    OrbiterCommands c = Make();
    std::string h = Ok(c, "model_loadprimary S:\\base\\models\\soldier\\soldier.qmx");
    EXPECT_EQ(h, "1");
    int root = std::stoi(Ok(c, "modeltree_getrootbone 1"));
    EXPECT_EQ(root, OrbiterCommands::ItemOf(1, 0));
    EXPECT_EQ(Ok(c, "modeltree_getitemtextpure " + std::to_string(root)), "pelvis");
    int spine = std::stoi(Ok(c, "modeltree_getchilditem " + std::to_string(root)));
    EXPECT_EQ(Ok(c, "modeltree_getitemtextpure " + std::to_string(spine)), "spine");
    // Spine, leg_l and leg_r are bones 1, 3 and 4: the next sibling must skip neck, bone 2, which
    // is a child of spine.
    int legl = std::stoi(Ok(c, "modeltree_getnextsiblingitem " + std::to_string(spine)));
    EXPECT_EQ(Ok(c, "modeltree_getitemtextpure " + std::to_string(legl)), "leg_l");
    int legr = std::stoi(Ok(c, "modeltree_getnextsiblingitem " + std::to_string(legl)));
    // 0 is the answer for "no more", a success and not an error.
    EXPECT_EQ(Ok(c, "modeltree_getnextsiblingitem " + std::to_string(legr)), "0");
    EXPECT_EQ(Ok(c, "modeltree_getchilditem " + std::to_string(legr)), "0");
    // Pelvis and prop have no parent, so they are linked as siblings by bone order.
    int prop = std::stoi(Ok(c, "modeltree_getnextsiblingitem " + std::to_string(root)));
    EXPECT_EQ(Ok(c, "modeltree_getitemtextpure " + std::to_string(prop)), "prop");
    EXPECT_EQ(Ok(c, "modeltree_getnextsiblingitem " + std::to_string(prop)), "0");

    EXPECT_EQ(Ok(c, "model_getnumsequences 1"), "3");
    EXPECT_EQ(Ok(c, "model_getsequence 1 1"), "walk 1");
    EXPECT_FALSE(c.Playing());
    // Locking acknowledges with an empty reply and does not start playback; startanim does.
    EXPECT_EQ(Ok(c, "model_locksequence 1 2"), "");
    EXPECT_EQ(c.LockedSequenceName(), "run");
    Ok(c, "startanim");
    EXPECT_TRUE(c.Playing());
    // A second load gets the next handle and does not reuse 1.
    EXPECT_EQ(Ok(c, "model_loadprimary S:\\base\\x.qmx"), "2");
}

// Refusals come in two rounds, as some depend on no model being loaded and others need handle 1 to
// exist.
TEST(OrbiterCommands, RefusesWhatItCannotAnswer) {
    OrbiterCommands c = Make();
    std::string reply;
    const char* bad[] = {
        "startanim",  // nothing locked
        "model_loadprimary S:\\base\\missing.qmx",
        "model_loadprimary",
        "modeltree_getrootbone 1",  // no such model yet
        "frobnicate 1",
        "",
    };
    for (const char* command : bad) {
        EXPECT_FALSE(c.Execute(command, reply)) << command;
        // The reply is the error text sent to the other side, so it must say something.
        EXPECT_FALSE(reply.empty()) << command;
    }
    Ok(c, "model_loadprimary m.qmx");
    // Covers item 0 and an item of no model, words that are not numbers, sequence 3 of a model
    // numbered 0 to 2, too few and too many arguments, and a number too large for an int.
    const char* bad2[] = {
        "modeltree_getitemtextpure 0",
        "modeltree_getitemtextpure 99",
        "modeltree_getchilditem x",
        "model_getsequence 1 3",
        "model_getsequence 1",
        "model_locksequence 1 -1",
        "model_getnumsequences 1 2",
        "model_getnumsequences 99999999999",
        "startanim now",
    };
    for (const char* command : bad2) EXPECT_FALSE(c.Execute(command, reply)) << command;
}
