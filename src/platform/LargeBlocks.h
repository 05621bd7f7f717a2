#pragma once

#include <cstddef>

namespace lumigraf {

// Memory for big pixel and block buffers, as bitmaps get it: blocks of 2 MB and more
// are offered to the kernel as huge pages, and a few freed lately are kept for the
// next buffer of about their size, so that a batch's pictures reuse memory already
// touched instead of taking a page fault for every 4 KB of a fresh one. Smaller
// blocks come from malloc. Null when there is no memory.
void* takeLargeBlock(std::size_t bytes) noexcept;
// Gives back a block from takeLargeBlock (null is ignored).
void giveLargeBlock(void* block) noexcept;

} // namespace lumigraf
