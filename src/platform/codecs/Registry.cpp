/*
 * Keeps the list of codecs and finds one by file extension or by leading content. Both lookups
 * walk the same list in order and return the first codec that fits, or null. Codec::write is the
 * guarded way to a codec's encoder: it checks the picture against the codec's limits before
 * encoding.
 */
#include "../Codec.h"
#include "../Error.h"

#include <algorithm>
#include <cctype>

namespace lumigraf {

// A const object at namespace scope is local to its source file by default, so each codec's
// definition must say extern too, or these names would not link.
extern const Codec jpegCodec;
extern const Codec pngCodec;
extern const Codec webpCodec;
extern const Codec bmpCodec;
extern const Codec gifCodec;
extern const Codec tiffCodec;
extern const Codec tgaCodec;
extern const Codec pcxCodec;
extern const Codec icoCodec;
extern const Codec psdCodec;
extern const Codec pnmCodec;
extern const Codec wbmpCodec;
extern const Codec jp2Codec;
extern const Codec rawCodec;
extern const Codec heifCodec;
extern const Codec avifCodec;

void Codec::write(const Picture& picture, const WriteOptions& options, Bytes& out) const {
    if (!encode) {
        throw Error(std::string("this program does not write ") + name + " pictures");
    }
    checkWritable(limits, name, picture, options);
    encode(picture, options, out);
}

const std::vector<const Codec*>& allCodecs() {
    // Only addresses are stored, so the list can be built before the codecs themselves are
    // initialised.
    static const std::vector<const Codec*> codecs = {
        &jpegCodec, &pngCodec, &webpCodec, &bmpCodec,  &gifCodec, &tiffCodec,
        &tgaCodec,  &pcxCodec, &icoCodec,  &psdCodec,  &pnmCodec, &wbmpCodec,
        &jp2Codec,  &rawCodec, &heifCodec, &avifCodec,
    };
    return codecs;
}

const Codec* codecForExtension(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    // Only the argument is lowered, so a codec must list its extensions in lower case and without
    // a dot: ".JPG" is looked up as "jpg".
    std::string ext(extension);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Codec* codec : allCodecs()) {
        if (std::find(codec->extensions.begin(), codec->extensions.end(), ext) !=
            codec->extensions.end()) {
            return codec;
        }
    }
    return nullptr;
}

const Codec* codecForContent(ByteView data) {
    for (const Codec* codec : allCodecs()) {
        // A codec without a matches function is passed over and can be found by extension only.
        if (codec->matches && codec->matches(data)) {
            return codec;
        }
    }
    return nullptr;
}

bool isPictureFileName(std::string_view name) {
    // The directory part goes first, so that a dot in "photos.bmp/readme" is not taken for the
    // start of an extension.
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 == name.size()) {
        return false;
    }
    const Codec* codec = codecForExtension(name.substr(dot + 1));
    // A known extension is not enough: the codec must also be able to read.
    return codec && codec->read;
}

} // namespace lumigraf
