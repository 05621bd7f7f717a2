/*
 * Checks a batch before it starts and then hands it to the pipeline. run() goes from the stack to
 * the destination folder, the new names and the clashes with other slices; the first check that
 * fails is shown through the host and returned as a refused result, before a worker starts. The
 * name and slice checks both take the rules' row as firstRow plus the picture's position, so a
 * slice is judged by its place in the whole list. Once the checks pass, a BatchPipeline is given
 * the inputs and the host, and its result is the one returned.
 */
#include "BatchRun.h"

#include "BatchPipeline.h"
#include "platform/FileIdentity.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace lumigraf {

namespace {

namespace fs = std::filesystem;

// Goes by the kind of the layer alone. The caller must have ruled out a null stack, as run() does
// before it dereferences the pointer.
bool hasRenameLayer(const LayerStack& stack) {
    for (const auto& layer : stack) {
        if (layer->Kind == lkRename) {
            return true;
        }
    }
    return false;
}

// The first new name that cannot be a file name, with its reason; empty when every
// one can. Every picture is checked at its own row: a number never adds a "/".
std::string unusableNewName(const BatchInputs& inputs) {
    const auto check = [](const std::string& source, const std::string& name) {
        const std::string reason = unusableNameReason(name);
        return reason.empty() ? reason
                              : "The rename pattern gives \"" + name + "\" for " +
                                    fileNameOf(source) + ": a new name " + reason + ".";
    };
    // The rules win over the list of names when both are given. With firstRow 40, picture 2 is
    // checked as row 42. A picture past the end of newNames has no name to check and passes.
    for (std::size_t i = 0; i < inputs.pictures.size(); ++i) {
        std::string reason;
        if (inputs.rename) {
            reason = check(
                inputs.pictures[i],
                inputs.rename->row(inputs.firstRow + i, fileNameOf(inputs.pictures[i])).newName);
        } else if (i < inputs.newNames.size()) {
            reason = check(inputs.pictures[i], inputs.newNames[i]);
        }
        if (!reason.empty()) {
            return reason;
        }
    }
    return {};
}

// The first output of a slice that would replace a picture of another slice, which
// another machine may not have read yet, as a refusal; empty when there is none.
// Every picture is taken to read, as the rename numbers then fall.
std::string sliceClash(const BatchInputs& inputs, bool renaming, const std::string& target) {
    // Keyed by fileIdentity, so outputs are matched by identity and not by the spelling of a path;
    // the path is kept for the message.
    std::unordered_map<std::string, std::string> others;
    for (const std::string& path : inputs.otherSlices) {
        others.emplace(fileIdentity(path), path);
    }
    for (std::size_t i = 0; i < inputs.pictures.size(); ++i) {
        const std::string& source = inputs.pictures[i];
        std::optional<std::string> newName;
        if (renaming && inputs.rename) {
            newName = inputs.rename->row(inputs.firstRow + i, fileNameOf(source)).newName;
        } else if (renaming && i < inputs.newNames.size()) {
            newName = inputs.newNames[i];
        }
        const std::string output =
            outputPathFor(source, inputs.destination, inputs.folder, newName, target);
        const auto other = others.find(fileIdentity(output));
        if (other != others.end()) {
            return sliceClashMessage(output, source, other->second);
        }
    }
    return {};
}

} // namespace

std::string sliceClashMessage(const std::string& output, const std::string& source,
                              const std::string& other) {
    return output + " (the output of " + source + ") would replace " + other +
           ", a picture of another slice of this batch, which that slice may not have read "
           "yet: run the batch as one run, or write it with --to another folder";
}

// Each reason is the end of a sentence: unusableNewName puts it after "a new name", as in "a new
// name is empty".
std::string unusableNameReason(const std::string& name) {
    if (name.empty()) {
        return "is empty";
    }
    if (name.find('/') != std::string::npos) {
        return "must not contain \"/\"";
    }
    // A std::string can hold a NUL, but a path passed to the system as a C string would end there.
    if (name.find('\0') != std::string::npos) {
        return "must not contain a NUL character";
    }
    if (name == "." || name == "..") {
        return "must not be \".\" or \"..\"";
    }
    return {};
}

// The stack that inputs.stack points to and the host are not owned: both must outlive run().
BatchRun::BatchRun(BatchInputs inputs, BatchHost& host)
    : m_inputs(std::move(inputs)), m_host(host) {}

BatchResult BatchRun::run() {
    BatchResult refused;
    refused.refused = true;
    refused.total = static_cast<int>(m_inputs.pictures.size());
    // Returns a copy of the result prepared above, so a refusal also carries the total. The
    // composed messages further down fill in the same fields themselves.
    const auto refuse = [&](const char* message) {
        refused.refusal = message;
        m_host.showMessage(message);
        return refused;
    };
    if (!m_inputs.stack || m_inputs.stack->empty()) {
        return refuse(kNoChangeMessage);
    }
    if (m_inputs.destination == Destination::ToFolder) {
        if (m_inputs.folder.empty()) {
            return refuse(kSelectFolderMessage);
        }
        std::error_code error;
        if (!fs::is_directory(m_inputs.folder, error)) {
            // One level only: a folder whose parent is missing is refused.
            fs::create_directory(m_inputs.folder, error);
            // The folder is looked up again because create_directory also returns false when the
            // folder has appeared in the meantime.
            if (!fs::is_directory(m_inputs.folder, error)) {
                return refuse(kPathDisabledMessage);
            }
        }
    }
    const bool renaming = hasRenameLayer(*m_inputs.stack);
    if (renaming) {
        const std::string unusable = unusableNewName(m_inputs);
        if (!unusable.empty()) {
            refused.refusal = unusable;
            m_host.showMessage(unusable);
            return refused;
        }
    }
    const std::string target = targetExtension(m_host.outputSettings().format);
    if (!m_inputs.otherSlices.empty()) {
        const std::string clash = sliceClash(m_inputs, renaming, target);
        if (!clash.empty()) {
            refused.refusal = clash;
            m_host.showMessage(clash);
            return refused;
        }
    }
    BatchPipeline pipeline(m_inputs, m_host, target, renaming);
    pipeline.startWorkers();
    return pipeline.loop();
}

} // namespace lumigraf
