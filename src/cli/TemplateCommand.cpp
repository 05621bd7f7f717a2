#include "Command.h"
#include "DesignArg.h"
#include "layers/DesignFile.h"
#include "layers/DesignJson.h"
#include "layers/TemplateFile.h"
#include "platform/Error.h"

#include <iostream>

namespace lumigraf::cli {

namespace {

int dump(const std::vector<std::string>& words) {
    if (words.size() != 1) {
        throw UsageError("template dump takes one template file");
    }
    // Fields only: the dump shows what the file holds, not what its pictures are.
    const LayerStack stack = loadDesignArg(words[0], LayerFiles::Leave);
    std::cout << designJson(stack, DesignPaths::AsStored);
    return kSuccess;
}

int build(const std::vector<std::string>& words) {
    if (words.size() != 2) {
        throw UsageError("template build takes a design file and a template file");
    }
    const std::string& design = words[0];
    const std::string& output = words[1];
    if (!isTemplatePath(output)) {
        throw UsageError("the template file \"" + output + "\" must end in .WTL");
    }
    const LayerStack stack = loadDesignArg(design, LayerFiles::Leave);
    if (stack.empty()) {
        throw fileError(design, "the design has no layers; a template holds at least one");
    }
    try {
        checkTemplateCanHold(stack);
    } catch (const Error& e) {
        throw fileError(design, e.what());
    }
    saveTemplate(stack, output);
    return kSuccess;
}

} // namespace

int runTemplate(const std::vector<std::string>& args) {
    for (const std::string& word : args) {
        if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option \"" + word + "\"");
        }
    }
    if (args.empty()) {
        throw UsageError("template needs \"dump\" or \"build\"");
    }
    const std::vector<std::string> words(args.begin() + 1, args.end());
    if (args[0] == "dump") {
        return dump(words);
    }
    if (args[0] == "build") {
        return build(words);
    }
    throw UsageError("unknown template action \"" + args[0] + "\" (dump or build)");
}

} // namespace lumigraf::cli
