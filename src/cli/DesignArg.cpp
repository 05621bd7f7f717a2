#include "DesignArg.h"

#include "layers/TemplateFile.h"
#include "platform/Error.h"

namespace lumigraf::cli {

namespace {

// A file that is no template is refused with the file named, as every other error is.
template <typename Load> LayerStack namingTheFile(const std::string& path, Load load) {
    try {
        return load();
    } catch (const Error& e) {
        if (e.what() == kNotATemplate) {
            throw fileError(path, std::string(kNotATemplate));
        }
        throw;
    }
}

} // namespace

LayerStack loadDesignArg(const std::string& path, LayerFiles files) {
    return namingTheFile(path, [&] { return loadDesignFile(path, files); });
}

LayerStack loadDesignArgAsStored(const std::string& path, std::vector<std::string>& outOfRange) {
    if (!isTemplatePath(path)) {
        return loadDesignArg(path, LayerFiles::Leave);
    }
    return namingTheFile(path, [&] { return readTemplateFile(path, std::nullopt, &outOfRange); });
}

} // namespace lumigraf::cli
