/*
 * Turns one source picture into an encoded output file in two steps, prepare and then write.
 * prepare first tries to mark a JPEG in its compressed blocks; failing that, it decodes the pixels
 * and composes the layers over them, frame by frame for an animation going to GIF. The result
 * stays in PreparedPicture as blocks, frames or a single picture, and write chooses the encoder by
 * which of these it finds. writeOptionsFor belongs between the two, because it reads flags and
 * source options that prepare sets.
 */
#include "PictureWork.h"

#include "FormatKeeping.h"
#include "JpegBlockMarking.h"
#include "OutputNaming.h"
#include "SourceSettings.h"
#include "layers/Composition.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileRead.h"
#include "platform/ImageIO.h"
#include "platform/codecs/gif/GifAnimation.h"
#include "platform/codecs/jpeg/JpegTransform.h"
#include "platform/exif/Exif.h"
#include "platform/exif/ExifOrientation.h"

namespace lumigraf {

// Drops the prepared image data only; the paths, flags, warnings and source options stay readable
// afterwards.
void PreparedPicture::release() {
    output = Picture();
    blocks.reset();
    frames.clear();
    frames.shrink_to_fit();
}

void PictureWorker::prepare(PreparedPicture& p) {
    // m_file must keep the raw bytes for the whole call: the block attempt, the decoder and
    // sourceWriteOptions all read them.
    readRegularFileInto(p.sourcePath, m_file);
    if (m_jpegBlocks && prepareBlocks(p)) {
        return;
    }
    Picture source;
    try {
        source = decodePicture(m_file, p.sourcePath);
    } catch (const Error& e) {
        throw fileError(p.sourcePath, e.what());
    } catch (const std::bad_alloc&) {
        throw fileError(p.sourcePath, "not enough memory to load the picture");
    }
    // Set before the checks that can still throw, so that a picture which fails later differs from
    // one that could not be read.
    p.read = true;
    p.damage = source.damage;
    // Checked once the picture is known to read: a picture of the list takes its
    // rename number whatever its output.
    const std::string outputExt = p.outputExtension.empty() ? "" : p.outputExtension.substr(1);
    const Codec* writer = codecForExtension(outputExt);
    if (!writer || !writer->writes()) {
        throw fileError(p.outputPath,
                        p.outputExtension.empty()
                            ? "the name has no extension naming a format to write"
                            : "no writer for the extension \"" + p.outputExtension + "\"");
    }
    p.sourceOptions = sourceWriteOptions(source, m_file);
    const std::string sourceExt = lowerDottedExtension(p.sourcePath);
    const bool ownFormat = p.keepFormat && sameFormat(sourceExt, p.outputExtension);
    const int orientation = displayOrientation(source);

    ComposeSettings settings;
    settings.orientation = orientation;
    settings.picture = pictureFacts(p.sourcePath, source, orientation);
    // EXIF orientations 5 to 8 swap width and height, so the two resolutions swap as well: 300 by
    // 72 with orientation 6 is written as 72 by 300.
    const bool transposed = orientation >= 5;
    if (ownFormat) {
        p.warnings = formatLosses(source);
    }

    Picture& out = p.output;
    // From here on source is taken apart by moves. The options, orientation, facts and loss
    // warnings that need it whole are therefore worked out above.
    out.exif = std::move(source.exif);
    // Composing turns the pixels upright, so a kept orientation tag would make viewers turn them a
    // second time.
    setExifOrientationUpright(out.exif);
    out.icc = std::move(source.icc);
    out.xResolution = transposed ? source.yResolution : source.xResolution;
    out.yResolution = transposed ? source.xResolution : source.yResolution;

    p.gifToGif = sourceExt == ".gif" && p.outputExtension == ".gif";
    // An animated WebP comes with its frames in the GIF reader's form: written as GIF
    // it is marked frame by frame as an animated GIF is.
    const bool animationToGif =
        p.gifToGif || (source.format == "WEBP" && p.outputExtension == ".gif");
    // A single frame falls through to the still path, where gifToGif remains set and later selects
    // the GIF group's options.
    if (animationToGif && source.frameCount() >= 2) {
        p.animated = true;
        if (ownFormat && hasTransparentFrames(source)) {
            p.warnings.push_back("the frames' transparent colour is not kept");
        }
        FrameComposer composer(source);
        while (composer.next()) {
            // A WebP's EXIF may ask for a turn; GIF frames have none to follow.
            FastBitmap frame = composePicture(m_stack, composer.canvas(), settings);
            if (frame.empty()) {
                throw Error("the design leaves no picture (a crop or resize to nothing)");
            }
            p.frames.push_back({std::move(frame), composer.control()});
        }
        return;
    }

    // Pictures without transparency are composed in the decoded bitmap itself.
    const bool keepAlpha = ownFormat && source.hasAlpha() && writerKeepsAlpha(p.outputExtension);
    // With alpha, source must stay complete because KeptTransparency may need it below; without
    // alpha its pixels are simply moved out.
    FastBitmap bitmap =
        source.hasAlpha() ? composingBitmap(source, sourceExt) : std::move(source.color);
    // Transparency is carried over only for an upright source. With any other orientation the
    // picture is still composed, and the loss becomes a warning.
    if (keepAlpha && orientation == 1) {
        KeptTransparency kept(std::move(source), bitmap);
        out.color = composePicture(m_stack, std::move(bitmap), settings);
        if (kept.restore(out)) {
            p.sourceOptions.bits = 32;
        } else {
            p.warnings.push_back(kTransparencyLost);
        }
    } else {
        if (keepAlpha) {
            p.warnings.push_back(kTransparencyLost);
        }
        // Frees what is left of the decoded picture before composing, which lowers the peak memory
        // use.
        source = Picture();
        out.color = composePicture(m_stack, std::move(bitmap), settings);
    }
    if (out.color.empty()) {
        throw Error("the design leaves no picture (a crop or resize to nothing)");
    }
}

// A false return sends prepare on to the pixel path. Up to markBlocks nothing but p.read has been
// changed in p, and a partly marked edit is dropped with its local pointer, so that path starts
// from the untouched bytes in m_file.
bool PictureWorker::prepareBlocks(PreparedPicture& p) {
    if ((p.outputExtension != ".jpg" && p.outputExtension != ".jpeg") || !stackOnlyDraws(m_stack)) {
        return false;
    }
    const bool ownFormat =
        p.keepFormat && sameFormat(lowerDottedExtension(p.sourcePath), p.outputExtension);
    if (!ownFormat && p.jpegEntryQuality == 0) {
        return false;
    }
    // The JPEG entry writes libjpeg's 4:2:0 at its quality: the blocks serve when
    // the source already is that. A grey source is written at 4:2:0 as well, in
    // colour.
    const int quality = estimateJpegQuality(m_file);
    const std::optional<JpegLayout> layout = jpegLayout(m_file);
    if (quality <= 0 || !layout) {
        return false;
    }
    const ChromaSampling sampling =
        layout->sampling == ChromaSampling::Grey ? ChromaSampling::S420 : layout->sampling;
    // Own-format output accepts whatever sampling the source has. For the JPEG entry at quality
    // 90, a 4:2:0 source estimated at 90 passes, while one at 85 or with 4:4:4 goes through the
    // pixels.
    if (!ownFormat && (quality != p.jpegEntryQuality || sampling != ChromaSampling::S420)) {
        return false;
    }
    std::unique_ptr<jpeg::JpegBlockEdit> edit = openForBlockMarking(m_file, quality);
    if (!edit) {
        return false;
    }
    // Read: a picture of the list from here on, whatever the layers do with it.
    p.read = true;
    Picture facts; // the source's metadata, without its pixels
    facts.format = "JPEG";
    facts.exif = edit->exif();
    facts.icc = edit->icc();
    facts.xResolution = edit->xResolution();
    facts.yResolution = edit->yResolution();

    if (!markBlocks(*edit, m_stack,
                    pictureFacts(p.sourcePath, facts, edit->width(), edit->height()))) {
        return false;
    }
    p.sourceOptions = sourceWriteOptions(facts, m_file);
    p.output = Picture();
    p.output.exif = std::move(facts.exif);
    p.output.icc = std::move(facts.icc);
    p.output.xResolution = facts.xResolution;
    p.output.yResolution = facts.yResolution;
    p.blocks = std::move(edit);
    p.blockQuality = quality;
    p.blockSampling = sampling;
    return true;
}

// Default sampling counts as 4:2:0. Blocks of quality 92 in 4:2:0 fit options of 92 with Default,
// but not options of 91, and 4:4:4 blocks need 4:4:4 named explicitly.
bool PictureWorker::blocksFit(const PreparedPicture& p, const WriteOptions& options) const {
    return options.quality == p.blockQuality && (options.jpegSampling == p.blockSampling ||
                                                 (options.jpegSampling == ChromaSampling::Default &&
                                                  p.blockSampling == ChromaSampling::S420));
}

WriteOptions writeOptionsFor(const PreparedPicture& p, const OutputSettings& settings) {
    // The order of the tests matters: an animated GIF source has gifToGif set as well, and must
    // get the animation palette, not the one-frame options.
    if (p.animated) {
        WriteOptions options;
        options.gifPalette = settings.gifAnimation;
        return options;
    }
    if (p.gifToGif) {
        return gifGroupWriteOptions(settings);
    }
    if (std::optional<WriteOptions> options = entryWriteOptions(settings, p.outputExtension)) {
        return *options;
    }
    // Reached for Keep, and for an extension other than the entry's own, such as ".jpeg" under the
    // JPEG entry.
    WriteOptions options = p.sourceOptions;
    options.makerTags = p.outputExtension == ".jpg";
    options.regenerateThumbnail = true;
    return options;
}

PendingFile PictureWorker::write(const PreparedPicture& p, const WriteOptions& options) {
    if (p.blocks && !blocksFit(p, options)) {
        // The settings changed since it was marked: composed anew from the pixels.
        PreparedPicture whole;
        whole.sourcePath = p.sourcePath;
        whole.outputPath = p.outputPath;
        whole.outputExtension = p.outputExtension;
        whole.keepFormat = p.keepFormat;
        // The source is read from disk again, so it must still be there at this point. The
        // temporary worker has its own buffers and leaves m_file alone.
        PictureWorker(m_stack).prepare(whole);
        return write(whole, options);
    }
    m_encoded.clear(); // keeps its capacity for the next picture
    try {
        if (p.blocks) {
            // No decoded pixels exist on this path, so the EXIF step is handed the block means.
            const Bytes app1 =
                jpeg::exifSegment(exifForOutput(p.output.exif, p.blocks->blockMeans(),
                                                options.makerTags, options.regenerateThumbnail));
            p.blocks->write(m_encoded, app1, p.output.icc, p.output.xResolution,
                            p.output.yResolution);
        } else if (p.animated) {
            // The canvas takes the largest width and the largest height separately: frames of 100
            // by 80 and 90 by 120 need 100 by 120.
            int width = 0;
            int height = 0;
            for (const AnimationFrame& frame : p.frames) {
                width = std::max(width, frame.image.width());
                height = std::max(height, frame.image.height());
            }
            encodeAnimatedGif(p.frames, width, height, options.gifPalette, m_encoded);
        } else {
            const Codec* codec = codecForExtension(p.outputExtension.substr(1));
            if (!codec || !codec->writes()) {
                throw Error("no writer for the extension \"" + p.outputExtension + "\"");
            }
            codec->write(p.output, options, m_encoded);
        }
    } catch (const Error& e) {
        throw fileError(p.outputPath, e.what());
    } catch (const std::bad_alloc&) {
        throw fileError(p.outputPath, "not enough memory to write the picture");
    }
    // Opened only once encoding has succeeded, so a failed encode never gets as far as the output
    // file.
    PendingFile file(p.outputPath);
    file.write(m_encoded);
    return file;
}

} // namespace lumigraf
