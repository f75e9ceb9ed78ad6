/*
 * Passes one message at a time between two sides through a block of shared memory, with the
 * block's state word as both lock and signal. A writer swaps the expected state for busy, fills in
 * its fields, then stores the state that tells the other side what is there. A command starts from
 * idle, the receiver answers it with an acknowledgement or an error, and the sender reads the
 * answer and clears the block back to idle. A channel must be attached to a block that passes the
 * header checks before it can send or receive.
 */
#include "CommAreaBlock.h"

#include <atomic>
#include <cstring>

#include "StringFormat.h"

namespace commarea {

const char* const kBusyError = "CommArea: busy";
const char* const kNotInitialisedError = "CommArea: function called while comms not initialised, or init failed";
const char* const kTextTooLongError = "CommArea: command string too long";
const char* const kDataTooLongError = "CommArea: command data too long";
const char* const kNoCommandPendingError = "CommArea: command acknowledge called but no command was pending";
const char* const kNoTaskPendingError = "CommArea: error report attempted while task not pending";
const char* const kClearError = "CommArea: command-clear called while no error or ack pending - commands lost?";

namespace {

// The state is a plain integer in the block, so atomic access comes from this wrapper; both sides
// must change it only this way while the block is shared.
std::atomic_ref<std::int32_t> StateOf(Block* block) {
    return std::atomic_ref<std::int32_t>(block->state);
}

std::string SizeMismatch(int found) {
    return base::Format("CommArea struct size mismatch, found %d but expected %d!", found, kBlockSize);
}

// Reads a little-endian 32-bit integer at an offset.
std::int32_t ReadInt(const void* memory, std::size_t offset) {
    // Going byte by byte needs no alignment; the bytes 2C 01 00 00 give 300.
    const unsigned char* p = static_cast<const unsigned char*>(memory) + offset;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<std::string> Channel::Attach(void* memory, std::size_t mappedSize) {
    // Dropped first, so a failed attach leaves the channel unattached even if it had a block
    // before.
    m_block = nullptr;
    if (!memory || mappedSize < offsetof(Block, text)) {
        return SizeMismatch(static_cast<int>(mappedSize));
    }
    std::int32_t version = ReadInt(memory, offsetof(Block, version));
    // Checked ahead of the size, so a block of another version is reported as that and not as a
    // size mismatch.
    if (version != kVersion)
        return base::Format("CommArea version # mismatch, found %d but expected %d!", version, kVersion);
    std::int32_t size = ReadInt(memory, offsetof(Block, size));
    if (size != kBlockSize) return SizeMismatch(size);
    // The header may claim more than was really mapped.
    if (mappedSize < sizeof(Block)) return SizeMismatch(static_cast<int>(mappedSize));
    m_block = static_cast<Block*>(memory);
    return std::nullopt;
}

// Wipes whatever the memory held, so it must not run on a block in use, and the memory must have
// room for a whole Block. It does not attach the channel; that takes a call to Attach.
void Channel::Initialise(void* memory) {
    std::memset(memory, 0, sizeof(Block));
    Block* block = static_cast<Block*>(memory);
    block->version = kVersion;
    block->size = kBlockSize;
    StateOf(block).store(kIdle);
}

std::int32_t Channel::State() const {
    return m_block ? StateOf(m_block).load() : kIdle;
}

// An unattached channel counts as idle too, so true does not mean that a command can be sent.
bool Channel::IsIdle() const {
    return !m_block || State() == kIdle;
}

// Test and change are one atomic step, so of two writers that saw the same state only one gets the
// block. Needs an attached block.
bool Channel::Claim(std::int32_t expected) {
    return StateOf(m_block).compare_exchange_strong(expected, kBusy);
}

// The store comes after the field writes, so a side that loads the new state also sees those
// fields complete.
void Channel::Release(std::int32_t state) {
    StateOf(m_block).store(state);
}

// Sizes are checked before the claim, so a refused message leaves the state as it was. Once
// claimed, the block must reach Release on every path, or it would stay busy for both sides.
std::optional<std::string> Channel::WriteBlock(std::int32_t expected, std::int32_t finalState, const std::string& text,
                                               const void* data, std::int32_t length) {
    // A text of exactly kTextSize is refused too, which leaves room for a closing zero.
    if (text.size() >= kTextSize) return std::string(kTextTooLongError);
    if (data && (length < 0 || static_cast<std::size_t>(length) > kDataSize)) return std::string(kDataTooLongError);
    if (!Claim(expected)) return std::string(kBusyError);
    std::memset(m_block->text, 0, kTextSize);
    std::memcpy(m_block->text, text.data(), text.size());
    // Without data the stored length is 0, whatever length was passed; old data bytes stay in the
    // block but no longer count.
    std::int32_t stored = 0;
    if (data && length > 0) {
        std::memcpy(m_block->data, data, static_cast<std::size_t>(length));
        stored = length;
    }
    m_block->dataLength = stored;
    Release(finalState);
    return std::nullopt;
}

std::optional<std::string> Channel::SendCommand(const std::string& text, const void* data, std::int32_t length) {
    if (!IsIdle()) return std::string(kBusyError);
    if (!m_block) return std::string(kNotInitialisedError);
    return WriteBlock(kIdle, MyCommand(), text, data, length);
}

std::optional<std::string> Channel::Acknowledge(const std::string& text, const void* data, std::int32_t length) {
    if (!m_block) return std::string(kNotInitialisedError);
    // Only picks the clearer error text; the claim in WriteBlock decides, and gives the busy error
    // if the state changed in between.
    if (State() != PendingForMe()) return std::string(kNoCommandPendingError);
    return WriteBlock(PendingForMe(), MyAck(), text, data, length);
}

std::optional<std::string> Channel::ReportError(const std::string& text) {
    if (!m_block) return std::string(kNotInitialisedError);
    if (State() != PendingForMe() || !Claim(PendingForMe())) return std::string(kNoTaskPendingError);
    // A long error text is cut to kErrorSize - 1 characters, not refused as a long command is.
    std::size_t n = text.size() < kErrorSize - 1 ? text.size() : kErrorSize - 1;
    std::memcpy(m_block->error, text.data(), n);
    m_block->error[n] = '\0';
    Release(MyError());
    return std::nullopt;
}

std::optional<std::string> Channel::Clear() {
    if (m_block) {
        std::int32_t expected = PeerError();
        if (StateOf(m_block).compare_exchange_strong(expected, kIdle)) return std::nullopt;
        // A failed exchange overwrites expected with the state it found, so it is set again before
        // the second try.
        expected = PeerAck();
        if (StateOf(m_block).compare_exchange_strong(expected, kIdle)) return std::nullopt;
    }
    return std::string(kClearError);
}

// Reading leaves the state alone, so the same message can be fetched again until it is answered or
// cleared.
Received Channel::Receive(std::int32_t expected) {
    Received r;
    if (!m_block || State() != expected) return r;
    r.present = true;
    // Nothing from the peer is trusted: copy, then terminate and bound.
    std::string text(m_block->text, kTextSize);
    std::string error(m_block->error, kErrorSize);
    std::int32_t length = m_block->dataLength;
    // The copy ends in a zero of its own, so strlen stops at kTextSize at the latest; a field
    // without any zero loses its last character.
    text.resize(std::strlen(text.c_str()) < kTextSize ? std::strlen(text.c_str()) : kTextSize - 1);
    error.resize(std::strlen(error.c_str()) < kErrorSize ? std::strlen(error.c_str()) : kErrorSize - 1);
    if (length < 0 || static_cast<std::size_t>(length) > kDataSize) {
        r.refusal = base::Format("CommArea: received data length %d is out of range", static_cast<int>(length));
        // A bad length does not drop the message: it arrives with its text, no data and the
        // refusal filled in.
        length = 0;
    }
    m_last.text = expected == PeerError() ? error : text;
    m_last.data.assign(reinterpret_cast<const char*>(m_block->data), static_cast<std::size_t>(length));
    m_last.length = length;
    r.message = m_last;
    return r;
}

Received Channel::GetCommand() {
    return Receive(PendingForMe());
}
Received Channel::GetAcknowledge() {
    return Receive(PeerAck());
}
Received Channel::GetError() {
    return Receive(PeerError());
}

}  // namespace commarea
