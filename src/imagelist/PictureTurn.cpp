/*
 * Turns or flips one picture file in place, choosing the way of writing by what was decoded. The
 * constructor keeps both the raw bytes and the decoded picture, because the JPEG and general paths
 * read the source's compression settings from the bytes. write refuses damaged input, then sends
 * animations, JPEGs and everything else to their own routine. Each of these builds the complete
 * new file in memory and only then replaces the old one through writeFileAtomically, so an error
 * while encoding leaves the disk untouched.
 */
#include "PictureTurn.h"

#include "output/FormatKeeping.h"
#include "output/SourceSettings.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "platform/codecs/gif/GifAnimation.h"
#include "platform/codecs/jpeg/JpegTransform.h"
#include "platform/exif/Exif.h"
#include "platform/exif/ExifOrientation.h"

#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace lumigraf::imagelist {

namespace {

// The writer of the format the file holds, which may differ from what its extension
// says: a file keeps its format.
const Codec& writerFor(const Picture& picture, const std::string& path) {
    for (const Codec* codec : allCodecs()) {
        if (picture.format == codec->name) {
            // A known format without a writer stops here; going on to the extension could save the
            // file in another format.
            if (!codec->writes()) {
                throw fileError(path, picture.format + " files can be read but not written");
            }
            return *codec;
        }
    }
    // Reached only when no codec carries the decoded format's name.
    const Codec* byName = codecForExtension(extensionOf(path));
    if (!byName || !byName->writes()) {
        throw fileError(path, "no writer for this kind of picture");
    }
    return *byName;
}

// A layout that swaps width and height swaps the resolutions too.
void swapResolutionsFor(Picture& picture, int layout) {
    // Layouts follow the EXIF numbering: 1 to 4 keep the axes, 5 to 8 exchange them. A 300 by 72
    // resolution under layout 6 becomes 72 by 300.
    if (layout >= 5) {
        std::swap(picture.xResolution, picture.yResolution);
    }
}

// The one colour every fully transparent pixel has and no opaque pixel has, when the
// transparency is that simple; a palette writer keeps it as its transparent entry.
std::optional<Rgb> transparentColour(const Picture& picture) {
    std::optional<Rgb> found;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.color.row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t a = picture.alpha[static_cast<std::size_t>(y) * width + x];
            const Rgb colour{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
            if (a == 0) {
                if (found && !(*found == colour)) {
                    return std::nullopt;
                }
                found = colour;
            } else if (a != 255) {
                // Partial transparency cannot be expressed by a single transparent palette entry.
                return std::nullopt;
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    // A second pass is needed because an opaque pixel of that colour may lie before the first
    // transparent one. Keying the colour anyway would punch holes in the opaque parts.
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.color.row(y);
        for (int x = 0; x < width; ++x) {
            const Rgb colour{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
            if (picture.alpha[static_cast<std::size_t>(y) * width + x] == 255 && colour == *found) {
                return std::nullopt;
            }
        }
    }
    return found;
}

} // namespace

PictureTurn::PictureTurn(std::string path) : m_path(std::move(path)) {
    m_file = readFileBytes(m_path);
    try {
        m_picture = decodePicture(m_file, m_path);
    } catch (const Error& e) {
        throw fileError(m_path, e.what());
    } catch (const std::bad_alloc&) {
        throw fileError(m_path, "not enough memory to load the picture");
    }
}

TurnWay PictureTurn::write(Turn turn, PaletteMethod gifMethod) const {
    // A turn replaces the file: a damaged one would lose what a better reader could
    // still recover.
    if (!m_picture.damage.empty()) {
        throw fileError(m_path,
                        "the picture is damaged (" + m_picture.damage + "); it is left as it is");
    }
    try {
        if (m_picture.frames.size() >= 2) {
            // Only GIF animations are written back; turning an animated WebP as a
            // still would drop every frame but the first.
            if (m_picture.format != "GIF") {
                throw fileError(m_path, "an animated WebP cannot be turned in place");
            }
            writeAnimation(turn, gifMethod);
            return TurnWay::Animation;
        }
        if (m_picture.format == "JPEG") {
            return writeJpeg(turn);
        }
        writeOther(turn);
        return TurnWay::Rewritten;
    } catch (const std::bad_alloc&) {
        throw fileError(m_path, "not enough memory to write the picture");
    }
}

TurnWay PictureTurn::writeJpeg(Turn turn) const {
    // The stored orientation comes first and the turn second: Orientation 6 plus a further
    // clockwise quarter turn gives layout 3, a half turn of the stored pixels.
    const int layout = combineLayouts(exifOrientation(m_picture.exif), turnLayout(turn));
    const FastBitmap upright = orientedBitmap(m_picture.color, layout);
    Bytes exif;
    try {
        exif = uprightExif(m_picture.exif, upright);
    } catch (const Error& e) {
        throw fileError(m_path, e.what());
    }
    Bytes turned;
    bool lossless = false;
    try {
        // The cast relies on JpegTurn using the same numbers as the layouts. On a false result the
        // picture is encoded again below, and turned is ignored.
        lossless = turnJpegLosslessly(m_file, static_cast<JpegTurn>(layout), turned);
        // The old record may still carry the former orientation; left in place, viewers would turn
        // the picture a second time.
        if (lossless && !m_picture.exif.empty()) {
            turned = replaceJpegExif(turned, exif);
        }
    } catch (const Error& e) {
        throw fileError(m_path, e.what());
    }
    if (lossless) {
        writeFileAtomically(m_path, turned);
        return TurnWay::Lossless;
    }

    // Blocks cut by the edge cannot be moved whole: one more round of compression,
    // with the file's own quality and sampling.
    Picture out;
    out.color = upright;
    out.icc = m_picture.icc;
    out.exif = std::move(exif);
    out.xResolution = m_picture.xResolution;
    out.yResolution = m_picture.yResolution;
    swapResolutionsFor(out, layout);
    WriteOptions options;
    const int quality = estimateJpegQuality(m_file);
    // An estimate of 0 or less is no usable quality; 100 then keeps the added loss small.
    options.quality = quality > 0 ? quality : 100;
    if (const std::optional<JpegLayout> source = jpegLayout(m_file)) {
        options.jpegSampling = source->sampling;
    }
    Bytes encoded;
    try {
        writerFor(m_picture, m_path).write(out, options, encoded);
    } catch (const Error& e) {
        throw fileError(m_path, e.what());
    }
    writeFileAtomically(m_path, encoded);
    return TurnWay::Reencoded;
}

void PictureTurn::writeAnimation(Turn turn, PaletteMethod gifMethod) const {
    Bytes encoded;
    try {
        // Frames are composed to full pictures before turning, since a stored GIF frame may cover
        // only part of the screen.
        std::vector<AnimationFrame> frames = composeFrames(m_picture);
        for (AnimationFrame& frame : frames) {
            turnBitmap(frame.image, turn);
        }
        const bool swapped = turn.kind == TurnKind::Rotate;
        const int width = swapped ? m_picture.screenHeight : m_picture.screenWidth;
        const int height = swapped ? m_picture.screenWidth : m_picture.screenHeight;
        encodeAnimatedGif(frames, width, height, gifMethod, encoded, m_picture.loopCount);
    } catch (const Error& e) {
        throw fileError(m_path, e.what());
    }
    writeFileAtomically(m_path, encoded);
}

void PictureTurn::writeOther(Turn turn) const {
    const Codec& writer = writerFor(m_picture, m_path);
    // Works on a copy, since m_picture must keep the source state: write is const and
    // sourceWriteOptions below reads the unturned picture.
    Picture out = m_picture;
    const int layout = combineLayouts(displayOrientation(m_picture), turnLayout(turn));
    orientPicture(out, layout);
    swapResolutionsFor(out, layout);
    // The pixels are upright now, so the record must say so or they would be turned again when
    // shown.
    setExifOrientationUpright(out.exif);

    WriteOptions options = sourceWriteOptions(m_picture, m_file);
    // A palette picture keeps its own colours and depth: a turn moves pixels, it adds
    // none.
    if (options.bits <= 8) {
        options.palette = m_picture.palette;
        // Depth 2 is taken only where the writer offers it; otherwise the depth from
        // sourceWriteOptions stands.
        if (m_picture.bitsPerPixel == 2 && takesDepth(writer.limits.depths, 2)) {
            options.bits = 2;
        }
    }
    if (out.hasAlpha()) {
        const std::string dotted = "." + std::string(writer.extensions.front());
        // Keying is tried for palette output only. A palette picture with soft edges yields no
        // colour and goes to 32 bits if the writer keeps alpha; if it does not, the chosen depth
        // stays.
        const std::optional<Rgb> keyed =
            options.bits <= 8 ? transparentColour(out) : std::optional<Rgb>();
        if (keyed) {
            options.transparent = keyed;
        } else if (writerKeepsAlpha(dotted)) {
            options.bits = 32;
        }
    }
    Bytes encoded;
    try {
        writer.write(out, options, encoded);
    } catch (const Error& e) {
        throw fileError(m_path, e.what());
    }
    writeFileAtomically(m_path, encoded);
}

} // namespace lumigraf::imagelist
