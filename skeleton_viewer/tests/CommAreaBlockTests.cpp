// The CommArea block and its channel operations, both sides over one block
// in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CommAreaBlock.h"

using namespace commarea;

namespace {

// Sets up one block shared by side 0 (tamblin) and side 1 (viewer). Initialise must run before
// either Attach, which checks the header. The channel calls return an optional error, so
// EXPECT_FALSE means success. Declaring memory first makes it outlive both channels.
struct Pair {
    Pair() : memory(new Block) {
        Channel::Initialise(memory.get());
        EXPECT_FALSE(tamblin.Attach(memory.get(), sizeof(Block)));
        EXPECT_FALSE(viewer.Attach(memory.get(), sizeof(Block)));
    }
    std::unique_ptr<Block> memory;
    Channel tamblin{0};
    Channel viewer{1};
};

// Writes by byte offset so a test can spoil the header directly: the version is at 0 and the
// struct size at 4.
void PutInt(Block& b, size_t offset, std::int32_t v) {
    std::memcpy(reinterpret_cast<char*>(&b) + offset, &v, 4);
}

}  // namespace

TEST(CommAreaBlock, HeaderIsCheckedBeforeUse) {
    std::unique_ptr<Block> b(new Block);
    Channel::Initialise(b.get());
    struct Case {
        std::int32_t version, size;
        size_t mapped;
        const char* error;
    } cases[] = {
        {2, 70672, sizeof(Block), "CommArea version # mismatch, found 2 but expected 1!"},
        {1, 70000, sizeof(Block), "CommArea struct size mismatch, found 70000 but expected 70672!"},
        // The header claims the right size but less was mapped.
        {1, 70672, 4096, "CommArea struct size mismatch, found 4096 but expected 70672!"},
        {1, 70672, 8, "CommArea struct size mismatch, found 8 but expected 70672!"},
    };
    // Both header fields are rewritten and a new Channel is used in each round, so no case
    // inherits from the one before. A failed Attach must leave the channel closed.
    for (const Case& c : cases) {
        PutInt(*b, 0, c.version);
        PutInt(*b, 4, c.size);
        Channel ch(0);
        auto error = ch.Attach(b.get(), c.mapped);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, c.error);
        EXPECT_FALSE(ch.IsOpen());
    }
}

TEST(CommAreaBlock, CommandAndAcknowledgeRoundTrip) {
    Pair p;
    EXPECT_TRUE(p.tamblin.IsIdle());
    ASSERT_FALSE(p.tamblin.SendCommand("model_loadprimary x.qmx"));
    EXPECT_EQ(p.memory->state, kCommandFromSide0);
    // A second command is refused until the first has been answered and cleared.
    EXPECT_EQ(*p.tamblin.SendCommand("again"), kBusyError);
    EXPECT_FALSE(p.tamblin.GetAcknowledge().present);

    Received cmd = p.viewer.GetCommand();
    ASSERT_TRUE(cmd.present);
    EXPECT_EQ(cmd.message.text, "model_loadprimary x.qmx");
    const char data[] = "abc";
    // The length 3 leaves out the array's terminating zero, so exactly "abc" travels.
    ASSERT_FALSE(p.viewer.Acknowledge("7", data, 3));
    EXPECT_EQ(p.memory->state, kAckBySide1);

    Received ack = p.tamblin.GetAcknowledge();
    ASSERT_TRUE(ack.present);
    EXPECT_EQ(ack.message.text, "7");
    EXPECT_EQ(ack.message.data, "abc");
    EXPECT_EQ(ack.message.length, 3);
    ASSERT_FALSE(p.tamblin.Clear());
    EXPECT_TRUE(p.tamblin.IsIdle());
    // Clear needs an answer to clear; on a block that is already idle it is an error.
    EXPECT_EQ(*p.tamblin.Clear(), kClearError);
}

TEST(CommAreaBlock, ErrorsAndMisuse) {
    Pair p;
    EXPECT_EQ(*p.viewer.Acknowledge("x"), kNoCommandPendingError);
    EXPECT_EQ(*p.viewer.ReportError("x"), kNoTaskPendingError);
    ASSERT_FALSE(p.tamblin.SendCommand("bogus"));
    // An overlong error text is cut to 4095 characters, while an overlong command is refused
    // outright.
    ASSERT_FALSE(p.viewer.ReportError(std::string(5000, 'e')));
    EXPECT_EQ(p.memory->state, kErrorBySide1);
    Received e = p.tamblin.GetError();
    ASSERT_TRUE(e.present);
    EXPECT_EQ(e.message.text.size(), 4095u);
    ASSERT_FALSE(p.tamblin.Clear());

    Channel closed(0);
    // A channel that was never attached also counts as idle, so IsIdle alone does not show that
    // sending will work.
    EXPECT_TRUE(closed.IsIdle());
    EXPECT_EQ(*closed.SendCommand("x"), kNotInitialisedError);
}

// The largest accepted sizes are 1023 characters of text and 65536 bytes of data; one more of
// either is refused and leaves the block idle.
TEST(CommAreaBlock, TextAndDataLimits) {
    Pair p;
    EXPECT_EQ(*p.tamblin.SendCommand(std::string(1024, 'a')), kTextTooLongError);
    std::string big(65537, 'd');
    EXPECT_EQ(*p.tamblin.SendCommand("x", big.data(), 65537), kDataTooLongError);
    EXPECT_TRUE(p.tamblin.IsIdle());
    ASSERT_FALSE(p.tamblin.SendCommand(std::string(1023, 'a'), big.data(), 65536));
    Received cmd = p.viewer.GetCommand();
    EXPECT_EQ(cmd.message.text.size(), 1023u);
    EXPECT_EQ(cmd.message.data.size(), 65536u);
}

TEST(CommAreaBlock, PeerTextsAreBoundedAndLengthChecked) {
    Pair p;
    ASSERT_FALSE(p.tamblin.SendCommand("x"));
    // The peer fills the areas without terminators and a wild length.
    std::memset(p.memory->text, 'r', kTextSize);
    // A length outside the data area, 70000 here and -5 below, still yields the acknowledge and
    // its text, but the data stays empty and refusal says why.
    p.memory->dataLength = 70000;
    p.memory->state = kAckBySide1;
    Received ack = p.tamblin.GetAcknowledge();
    ASSERT_TRUE(ack.present);
    EXPECT_EQ(ack.message.text, std::string(1023, 'r'));
    EXPECT_FALSE(ack.refusal.empty());
    EXPECT_TRUE(ack.message.data.empty());
    p.memory->dataLength = -5;
    EXPECT_FALSE(p.tamblin.GetAcknowledge().refusal.empty());
}
