// The viewer stand-in's side of the channel: every command taken is
// answered, with an acknowledgement or an error.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "OrbiterServe.h"

using namespace commarea;

TEST(OrbiterServe, EveryCommandTakenIsAnswered) {
    std::unique_ptr<Block> block(new Block);
    Channel::Initialise(block.get());
    Channel tamblin(0), viewer(1);
    ASSERT_FALSE(tamblin.Attach(block.get(), sizeof(Block)));
    ASSERT_FALSE(viewer.Attach(block.get(), sizeof(Block)));
    OrbiterCommands commands([](const std::string&, OrbiterModel& model, std::string&) {
        model.bones = {{"pelvis", -1, {1}}, {std::string(2000, 'b'), 0, {}}};
        return true;
    });

    std::string line;
    EXPECT_FALSE(OrbiterServe(viewer, commands, line));  // nothing pending

    const std::string pelvis = std::to_string(OrbiterCommands::ItemOf(1, 0));
    const std::string longName = std::to_string(OrbiterCommands::ItemOf(1, 1));
    struct Case {
        std::string command;
        std::int32_t dataLength;  // as the peer leaves it in the block
        std::int32_t state;       // the answer
        const char* answer;       // reply or error text
    } cases[] = {
        {"model_loadprimary m.qmx", 0, kAckBySide1, "1"},
        {"modeltree_getitemtextpure " + pelvis, 0, kAckBySide1, "pelvis"},
        {"frobnicate", 0, kErrorBySide1, "Orbiter: unknown command \"frobnicate\""},
        // A bone name longer than the text area.
        {"modeltree_getitemtextpure " + longName, 0, kErrorBySide1, "Orbiter: CommArea: command string too long"},
        {"startanim", 70000, kErrorBySide1, "Orbiter: CommArea: received data length 70000 is out of range"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(tamblin.SendCommand(c.command)) << c.command;
        block->dataLength = c.dataLength;
        EXPECT_TRUE(OrbiterServe(viewer, commands, line)) << c.command;
        EXPECT_FALSE(line.empty());
        ASSERT_EQ(block->state, c.state) << c.command;
        Received r = c.state == kAckBySide1 ? tamblin.GetAcknowledge() : tamblin.GetError();
        EXPECT_EQ(r.message.text, c.answer) << c.command;
        ASSERT_FALSE(tamblin.Clear());
    }
}
