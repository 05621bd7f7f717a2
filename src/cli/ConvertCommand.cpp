#include "Command.h"
#include "WriteOptionArgs.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <algorithm>
#include <iostream>

namespace lumigraf::cli {

int runConvert(const std::vector<std::string>& args) {
    std::vector<std::string> words = args;
    const bool qualityGiven = std::find(words.begin(), words.end(), "--quality") != words.end();
    WriteOptions options = takeWriteOptions(words);
    for (const std::string& word : words) {
        if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option \"" + word + "\"");
        }
    }
    if (words.size() != 2) {
        throw UsageError("convert takes one input and one output file");
    }
    const std::string& input = words[0];
    const std::string& output = words[1];
    const Codec* codec = codecForExtension(extensionOf(output));
    if (!codec || !codec->writes()) {
        throw UsageError("cannot write \"" + output + "\": its extension names no format " +
                         "this program writes");
    }
    // Lossless where the format allows it: a WebP is lossy only at a quality asked for.
    if (codec == codecForExtension("webp") && !qualityGiven) {
        options.lossless = true;
    }
    // A JPEG written here is treated as the batch run treats it: the source's EXIF
    // block is carried, a picture naming no maker gets ours, the thumbnail is new.
    options.makerTags = true;
    options.regenerateThumbnail = true;
    try {
        const Picture picture = loadPicture(input);
        savePicture(picture, output, options);
    } catch (const Error& e) {
        std::cerr << "lumigraf-cli: " << e.what() << '\n';
        return kWorkFailed;
    }
    return kSuccess;
}

} // namespace lumigraf::cli
