#pragma once

#include "Codec.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace lumigraf {

// Opens a file the user named for reading. A FIFO or a device would block open() or
// read() until some other program writes, which may be never, so the file is opened
// without waiting and anything but a regular file is refused. Returns the descriptor
// (the caller closes it) and its size in `size`. Throws Error naming the file.
int openRegularFile(const std::string& path, std::uint64_t& size);

// Reads a whole regular file. One larger than maxSize bytes is refused with
// `tooLarge` before anything is read. Throws Error naming the file.
Bytes readRegularFile(const std::string& path,
                      std::uint64_t maxSize = std::numeric_limits<std::uint64_t>::max(),
                      std::string_view tooLarge = "the file is too large");

// The same into a buffer kept from file to file (its capacity is reused).
void readRegularFileInto(const std::string& path, Bytes& data,
                         std::uint64_t maxSize = std::numeric_limits<std::uint64_t>::max(),
                         std::string_view tooLarge = "the file is too large");

} // namespace lumigraf
