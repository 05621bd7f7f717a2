#include "DesignFile.h"

#include "DesignJson.h"
#include "FrameLayer.h"
#include "ImageLayer.h"
#include "RecordLayout.h"
#include "TemplateFile.h"
#include "platform/AppFolder.h"
#include "platform/Error.h"
#include "platform/FileRead.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lumigraf {

namespace {

// A design is a short text; anything near this size is not one.
constexpr std::uintmax_t kMaxDesignSize = 64u << 20;

std::string readText(const std::string& path) {
    const Bytes data = readRegularFile(path, kMaxDesignSize, "too large to be a design");
    return std::string(data.begin(), data.end());
}

} // namespace

bool isTemplatePath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wtl";
}

LayerStack loadDesignFile(const std::string& path, LayerFiles files) {
    LayerStack stack;
    if (isTemplatePath(path)) {
        // Paths are moved into this copy's folder for a stack that will be drawn, so a
        // template made by a copy installed elsewhere finds this copy's own files.
        stack = readTemplateFile(path, files != LayerFiles::Leave
                                           ? std::optional<std::string>(appFolder())
                                           : std::nullopt);
    } else {
        const std::string text = readText(path);
        const std::string folder =
            std::filesystem::absolute(std::filesystem::path(path)).parent_path().string();
        try {
            stack = parseDesignJson(text, folder);
        } catch (const Error& e) {
            throw fileError(path, e.what());
        }
    }
    loadLayerFiles(stack, files);
    return stack;
}

void loadLayerFiles(LayerStack& stack, LayerFiles files) {
    if (files == LayerFiles::Leave) {
        return;
    }
    for (std::size_t i = 0; i < stack.size(); ++i) {
        TLayer* layer = stack[i].get();
        // A layer that is switched off draws nothing, so its files may be missing.
        const bool require = files == LayerFiles::Require && layer->Enabled;
        try {
            if (auto* image = dynamic_cast<TImageLayer*>(layer)) {
                if (require) {
                    image->LoadChecked();
                } else {
                    image->Load();
                }
            } else if (auto* frame = dynamic_cast<TFrameLayer*>(layer)) {
                // The identifiers a stored layer carries describe planes it no longer
                // has: these values make LoadPattern read the pattern file again.
                frame->Settings.LoadedPattern = -1;
                frame->Settings.RequestedPattern = 0;
                if (require) {
                    frame->LoadTextureChecked();
                    frame->LoadPatternChecked();
                } else {
                    frame->LoadTexture();
                    frame->LoadPattern();
                }
            }
        } catch (const Error& e) {
            const RecordLayout* layout = layoutOfKind(layer->Kind);
            throw LayerFileError("layer " + std::to_string(i) + " (" +
                                 (layout ? layout->name : "?") + "): " + e.what());
        }
    }
}

} // namespace lumigraf
