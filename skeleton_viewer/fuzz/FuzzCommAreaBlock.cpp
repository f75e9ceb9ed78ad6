// A block written by a hostile peer: header checks, then every receive.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "CommAreaBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto block = std::make_unique<commarea::Block>();
    std::memset(block.get(), 0, sizeof(commarea::Block));
    if (size) std::memcpy(block.get(), data, size < sizeof(commarea::Block) ? size : sizeof(commarea::Block));
    // An input under 8 bytes claims a full block. A longer one claims its own length up to the
    // block size, so 100 bytes present a mapping too small for the struct.
    std::size_t mapped = size < 8 ? sizeof(commarea::Block) : size;
    if (mapped > sizeof(commarea::Block)) mapped = sizeof(commarea::Block);
    for (int side = 0; side < 2; ++side) {
        commarea::Channel ch(side);
        // Attach returns an error text on refusal, so a true value skips this side. Side 1 works
        // on whatever side 0 left in the block.
        if (ch.Attach(block.get(), mapped)) continue;
        ch.GetCommand();
        ch.GetAcknowledge();
        ch.GetError();
        ch.Acknowledge("ok");
        ch.ReportError("bad");
        ch.Clear();
        ch.SendCommand("x");
    }
    return 0;
}
