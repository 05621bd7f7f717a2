#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumigraf {

// Writes data to a temporary file in the target's folder, flushes it to disk and
// renames it over the target. On any failure the temporary file is removed, the
// target is left as it was, and Error names the target.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> data);

} // namespace lumigraf
