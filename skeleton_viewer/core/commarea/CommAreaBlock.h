// The CommArea block shared with the model viewer, and the channel
// operations on it. Portable: the block is plain memory here; the program
// maps it from the named file mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace commarea {

inline constexpr const char* kMappingName = "COMMAREA_ORBITER";
inline constexpr std::int32_t kVersion = 1;
inline constexpr std::size_t kTextSize = 1024;
inline constexpr std::size_t kDataSize = 65536;
inline constexpr std::size_t kErrorSize = 4096;

enum State : std::int32_t {
    kIdle = 0,
    kCommandFromSide1 = 1,  // pending for side 0
    kCommandFromSide0 = 2,  // pending for side 1
    kErrorBySide0 = 3,
    kErrorBySide1 = 4,
    kBusy = 5,
    kAckBySide0 = 6,
    kAckBySide1 = 7,
};

// Little-endian 32-bit integers; no padding anywhere.
struct Block {
    std::int32_t version;
    std::int32_t size;
    std::int32_t state;
    char text[kTextSize];
    unsigned char data[kDataSize];
    std::int32_t dataLength;
    char error[kErrorSize];
};

static_assert(offsetof(Block, version) == 0);
static_assert(offsetof(Block, size) == 4);
static_assert(offsetof(Block, state) == 8);
static_assert(offsetof(Block, text) == 12);
static_assert(offsetof(Block, data) == 1036);
static_assert(offsetof(Block, dataLength) == 66572);
static_assert(offsetof(Block, error) == 66576);
static_assert(sizeof(Block) == 70672);
inline constexpr std::int32_t kBlockSize = 70672;
// The text, data, length and error areas that a receiver copies.
inline constexpr std::size_t kAreasSize = sizeof(Block) - offsetof(Block, text);
static_assert(kAreasSize == 70660);

// What a receiver takes from the block: texts terminated inside their areas.
struct Message {
    std::string text;
    std::string data;  // raw bytes
    std::int32_t length = 0;
};

// A received message, or the reason it was refused.
struct Received {
    bool present = false;  // something addressed to us was there
    std::string refusal;   // non-empty: the peer's block was malformed
    Message message;
};

// One side of the channel over a block in memory. The block itself is
// owned by whoever mapped it.
class Channel {
  public:
    // side 0 is Tamblin's, side 1 the viewer's.
    explicit Channel(int side = 0) : m_side(side) {}

    // Checks the header of a mapped block of `mappedSize` bytes; on success
    // the channel uses it. Returns an error text or nothing.
    std::optional<std::string> Attach(void* memory, std::size_t mappedSize);
    // Makes a fresh idle block (the viewer's side creates it).
    static void Initialise(void* memory);
    void Detach() { m_block = nullptr; }
    bool IsOpen() const { return m_block != nullptr; }
    int Side() const { return m_side; }

    std::int32_t State() const;
    bool IsIdle() const;

    std::optional<std::string> SendCommand(const std::string& text, const void* data = nullptr,
                                           std::int32_t length = 0);
    std::optional<std::string> Acknowledge(const std::string& text, const void* data = nullptr,
                                           std::int32_t length = 0);
    std::optional<std::string> ReportError(const std::string& text);
    std::optional<std::string> Clear();

    // A command of the other side, its acknowledgement, or its error.
    Received GetCommand();
    Received GetAcknowledge();
    Received GetError();

    // Local copy of the areas, as last received.
    const Message& LastReceived() const { return m_last; }

  private:
    std::int32_t PendingForMe() const { return m_side == 0 ? kCommandFromSide1 : kCommandFromSide0; }
    std::int32_t MyCommand() const { return m_side == 0 ? kCommandFromSide0 : kCommandFromSide1; }
    std::int32_t MyAck() const { return m_side == 0 ? kAckBySide0 : kAckBySide1; }
    std::int32_t PeerAck() const { return m_side == 0 ? kAckBySide1 : kAckBySide0; }
    std::int32_t MyError() const { return m_side == 0 ? kErrorBySide0 : kErrorBySide1; }
    std::int32_t PeerError() const { return m_side == 0 ? kErrorBySide1 : kErrorBySide0; }

    bool Claim(std::int32_t expected);
    void Release(std::int32_t state);
    std::optional<std::string> WriteBlock(std::int32_t expected, std::int32_t finalState, const std::string& text,
                                          const void* data, std::int32_t length);
    Received Receive(std::int32_t expected);

    int m_side;
    Block* m_block = nullptr;
    Message m_last;
};

extern const char* const kBusyError;
extern const char* const kNotInitialisedError;
extern const char* const kTextTooLongError;
extern const char* const kDataTooLongError;
extern const char* const kNoCommandPendingError;
extern const char* const kNoTaskPendingError;
extern const char* const kClearError;

}  // namespace commarea
