#include "DesignArg.h"

#include "layers/TemplateFile.h"
#include "platform/Error.h"

namespace lumigraf::cli {

LayerStack loadDesignArg(const std::string& path, LayerFiles files) {
    try {
        return loadDesignFile(path, files);
    } catch (const Error& e) {
        if (e.what() == kNotATemplate) {
            throw fileError(path, std::string(kNotATemplate));
        }
        throw;
    }
}

} // namespace lumigraf::cli
