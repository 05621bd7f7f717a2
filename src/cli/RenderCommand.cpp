/*
 * Applies one design to one picture and writes the result in the format the output's extension
 * names. Bad arguments throw UsageError before a file is loaded and leave this function for its
 * caller. An Error from loading, composing or saving is printed here and becomes kWorkFailed. The
 * preview and full-size routes differ only in how the bitmap and the ComposeSettings are prepared,
 * then share the composing, the empty check and the save.
 */
#include "Command.h"
#include "DesignArg.h"
#include "layers/Composition.h"
#include "layers/DesignFile.h"
#include "layers/Layer.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/exif/ExifOrientation.h"
#include "platform/text/FontEngine.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace lumigraf::cli {

namespace {

// The dot stays in the result: "Photo.JPG" gives ".jpg", and a name without an extension gives an
// empty string.
std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 must arrive
    // as unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

int runRender(const std::vector<std::string>& args) {
    bool preview = false;
    bool draft = false;
    std::vector<std::string> words;
    for (const std::string& arg : args) {
        if (arg == "--preview") {
            preview = true;
        } else if (arg == "--draft") {
            draft = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option \"" + arg + "\"");
        } else {
            words.push_back(arg);
        }
    }
    if (words.size() != 3) {
        throw UsageError("render takes a design, an input and an output file");
    }
    const std::string& designPath = words[0];
    const std::string& input = words[1];
    const std::string& output = words[2];
    // Checked before the design and picture are loaded, so a bad output name costs no work.
    const Codec* codec = codecForExtension(extensionOf(output));
    if (!codec || !codec->writes()) {
        throw UsageError("cannot write \"" + output + "\": its extension names no format " +
                         "this program writes");
    }

    FontEngineSession fonts;
    try {
        const LayerStack stack = loadDesignArg(designPath, LayerFiles::Require);
        const Picture picture = loadPicture(input);
        const int orientation = displayOrientation(picture);
        const std::string extension = lowerExtension(input);

        // The picture as a batch run marks it, or as the editor shows it.
        ComposeSettings settings;
        settings.draft = draft;
        settings.picture = pictureFacts(input, picture, orientation);
        FastBitmap bitmap;
        if (preview) {
            EditingPicture editing = editingPicture(picture, extension, true);
            bitmap = std::move(editing.bitmap);
            settings.purpose = ComposeFor::Preview;
            // The preview's bitmap may be reduced, so lengths need the same scales as the picture.
            // Orientation is set only on the full-size route.
            settings.scaleX = editing.size.scaleX;
            settings.scaleY = editing.size.scaleY;
        } else {
            bitmap = composingBitmap(picture, extension);
            settings.orientation = orientation;
        }
        Picture result;
        result.color = composePicture(stack, std::move(bitmap), settings);
        // An empty bitmap is refused before savePicture, so the output path is not touched.
        if (result.color.empty()) {
            throw Error("the design leaves no picture (a crop or resize to nothing)");
        }
        WriteOptions options;
        options.quality = 100; // as close to lossless as the format allows
        savePicture(result, output, options);
    } catch (const Error& e) {
        std::cerr << "lumigraf-cli: " << e.what() << '\n';
        return kWorkFailed;
    }
    return kSuccess;
}

} // namespace lumigraf::cli
