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
    const std::string& path = words[0];
    // Fields only: the dump shows what the file holds, not what its pictures are. A
    // template holding values the editor's controls do not allow is shown whole, each
    // such value named, since the dump is how a person finds out what it holds.
    std::vector<std::string> outOfRange;
    const LayerStack stack = loadDesignArgAsStored(path, outOfRange);
    std::cout << designJson(stack, DesignPaths::AsStored);
    for (const std::string& value : outOfRange) {
        std::cerr << "lumigraf-cli: " << path << ": " << value << " (outside the editor's range)\n";
    }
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
    // What the template would leave out would change the pixels a run of it makes.
    if (const std::vector<std::string> losses = templateLosses(stack); !losses.empty()) {
        throw fileError(design, losses.front());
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
