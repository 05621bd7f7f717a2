#pragma once

#include "layers/DesignFile.h"

#include <string>
#include <vector>

namespace lumigraf::cli {

// loadDesignFile for a design named on the command line: every error names the file,
// also the one for a file that is no template.
LayerStack loadDesignArg(const std::string& path, LayerFiles files = LayerFiles::Load);
// The fields a design file holds, as LayerFiles::Leave reads them, except that a
// template's values outside the editor's ranges are kept and each said in `outOfRange`.
LayerStack loadDesignArgAsStored(const std::string& path, std::vector<std::string>& outOfRange);

} // namespace lumigraf::cli
