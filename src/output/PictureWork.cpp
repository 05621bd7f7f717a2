#include "PictureWork.h"

#include "ExifOrientation.h"
#include "FormatKeeping.h"
#include "OutputNaming.h"
#include "SourceSettings.h"
#include "layers/Composition.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/FileRead.h"
#include "platform/ImageIO.h"
#include "platform/codecs/gif/GifAnimation.h"
#include "platform/exif/Exif.h"

namespace lumigraf {

void PreparedPicture::release() {
    output = Picture();
    frames.clear();
    frames.shrink_to_fit();
}

void PictureWorker::prepare(PreparedPicture& p) {
    readRegularFileInto(p.sourcePath, m_file);
    Picture source;
    try {
        source = decodePicture(m_file, p.sourcePath);
    } catch (const Error& e) {
        throw fileError(p.sourcePath, e.what());
    } catch (const std::bad_alloc&) {
        throw fileError(p.sourcePath, "not enough memory to load the picture");
    }
    p.read = true;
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

    RenderContext context;
    context.cropActive = true;
    context.picture.fileName = fileNameOf(p.sourcePath);
    context.picture.exif = ReadExifRecord(p.sourcePath, source);
    const bool transposed = orientation >= 5;
    context.picture.sizeText = std::to_string(transposed ? source.height() : source.width()) +
                               " x " +
                               std::to_string(transposed ? source.width() : source.height());
    if (ownFormat) {
        p.warnings = formatLosses(source);
    }

    Picture& out = p.output;
    out.exif = std::move(source.exif);
    setExifOrientationUpright(out.exif);
    out.icc = std::move(source.icc);
    out.xResolution = transposed ? source.yResolution : source.xResolution;
    out.yResolution = transposed ? source.xResolution : source.yResolution;

    p.gifToGif = sourceExt == ".gif" && p.outputExtension == ".gif";
    // An animated WebP comes with its frames in the GIF reader's form: written as GIF
    // it is marked frame by frame as an animated GIF is.
    const bool animationToGif =
        p.gifToGif || (source.format == "WEBP" && p.outputExtension == ".gif");
    if (animationToGif && source.frameCount() >= 2) {
        p.animated = true;
        if (ownFormat && hasTransparentFrames(source)) {
            p.warnings.push_back("the frames' transparent colour is not kept");
        }
        FrameComposer composer(source);
        while (composer.next()) {
            // A WebP's EXIF may ask for a turn; GIF frames have none to follow.
            FastBitmap frame =
                ApplyStack(m_stack, orientedBitmap(composer.canvas(), orientation), context);
            if (frame.empty()) {
                throw Error("the design leaves no picture (a crop or resize to nothing)");
            }
            p.frames.push_back({std::move(frame), composer.control()});
        }
        return;
    }

    // Pictures without transparency are composed in the decoded bitmap itself.
    const bool keepAlpha = ownFormat && source.hasAlpha() && writerKeepsAlpha(p.outputExtension);
    FastBitmap bitmap =
        source.hasAlpha() ? composingBitmap(source, sourceExt) : std::move(source.color);
    if (keepAlpha && orientation == 1) {
        KeptTransparency kept(std::move(source), bitmap);
        out.color = ApplyStack(m_stack, std::move(bitmap), context);
        if (kept.restore(out)) {
            p.sourceOptions.bits = 32;
        } else {
            p.warnings.push_back(kTransparencyLost);
        }
    } else {
        if (keepAlpha) {
            p.warnings.push_back(kTransparencyLost);
        }
        source = Picture();
        bitmap = orientedBitmap(std::move(bitmap), orientation);
        out.color = ApplyStack(m_stack, std::move(bitmap), context);
    }
    if (out.color.empty()) {
        throw Error("the design leaves no picture (a crop or resize to nothing)");
    }
}

WriteOptions writeOptionsFor(const PreparedPicture& p, const OutputSettings& settings) {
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
    WriteOptions options = p.sourceOptions;
    options.makerTags = p.outputExtension == ".jpg";
    options.regenerateThumbnail = true;
    return options;
}

PendingFile PictureWorker::write(const PreparedPicture& p, const WriteOptions& options) {
    m_encoded.clear(); // keeps its capacity for the next picture
    try {
        if (p.animated) {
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
    PendingFile file(p.outputPath);
    file.write(m_encoded);
    return file;
}

} // namespace lumigraf
