#pragma once

#include <cstddef>
#include <cstdint>

namespace lumigraf {

// Memory a picture takes while it is composed and encoded, per pixel of its source:
// the decoded bitmap, the composed one where a layer cannot work in place, and the
// encoded file. Measured on 16384 x 16384 pictures, with room to spare.
inline constexpr std::size_t kBytesPerPixel = 8;

// Half of the memory this process can still take: what the system has available,
// within the address-space and control-group limits it runs under.
std::size_t defaultMemoryBudget();

// Thrown from a reader, through its size check, when a picture does not fit in the
// room left: the picture is tried again once other pictures have made room. Not an
// Error, so that no reader's error handling takes it for a bad file.
struct NoRoom {
    std::size_t bytes;
};

} // namespace lumigraf
