#pragma once

#include "layers/DesignFile.h"

#include <string>

namespace lumigraf::cli {

// loadDesignFile for a design named on the command line: every error names the file,
// also the one for a file that is no template.
LayerStack loadDesignArg(const std::string& path, LayerFiles files = LayerFiles::Load);

} // namespace lumigraf::cli
