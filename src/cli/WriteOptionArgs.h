#pragma once

#include "platform/WriteOptions.h"

#include <string>
#include <vector>

namespace lumigraf::cli {

// Takes the writer options (--quality, --bits, --dither, --compression,
// --transparent, --rle, --icon-size, --lossless) out of args, leaving the other words in order.
// Throws UsageError for a bad value.
WriteOptions takeWriteOptions(std::vector<std::string>& args);

// The help lines describing those options.
extern const char* const kWriteOptionsHelp;

} // namespace lumigraf::cli
