#pragma once

#include "OutputSettings.h"
#include "layers/Layer.h"
#include "platform/AtomicFile.h"
#include "platform/Codec.h"
#include "platform/codecs/jpeg/JpegBlockEdit.h"

#include <memory>
#include <string>
#include <vector>

namespace lumigraf {

// One picture of a batch between its loading and its writing.
struct PreparedPicture {
    std::string sourcePath;
    std::string outputPath;
    std::string outputExtension; // lower case, with the dot
    // The composed picture with the source's EXIF block (Orientation set upright),
    // colour profile and resolution.
    Picture output;
    // An animated GIF written as GIF: every frame composed.
    bool animated = false;
    std::vector<AnimationFrame> frames;
    // "Keep Original Format": what the source's own format holds is kept.
    bool keepFormat = false;
    // A one-frame GIF written as GIF, which takes the GIF group's settings.
    bool gifToGif = false;
    // The writer settings the source file carries, for the general branch.
    WriteOptions sourceOptions;
    // The source was read and decoded: it is a picture of the list, whatever
    // happens to it afterwards.
    bool read = false;
    // What the output, written in the source's own format, cannot keep of it.
    std::vector<std::string> warnings;
    // What the reader decoded around in a damaged source (Picture::damage).
    std::string damage;
    // Set by the run: the quality of the JPEG entry when the run writes it, else 0.
    int jpegEntryQuality = 0;
    // A JPEG marked block by block in place of `output`'s pixels, good for the
    // write options of its quality and chroma sampling.
    std::unique_ptr<jpeg::JpegBlockEdit> blocks;
    int blockQuality = 0;
    ChromaSampling blockSampling = ChromaSampling::Default;

    void release(); // frees the pixels, keeps the names
};

// The writer settings for a prepared picture: the one-frame GIF path, the animated
// path, the chosen entry's branch, or the general branch.
WriteOptions writeOptionsFor(const PreparedPicture& picture, const OutputSettings& settings);

// Loads, composes and writes pictures, keeping its file and encoder buffers from
// one picture to the next. One per thread; the stack is shared and read only.
class PictureWorker {
public:
    // With jpegBlocks, a JPEG written as JPEG at its own quality is marked block by
    // block where it can be (see JpegBlockEdit).
    explicit PictureWorker(const LayerStack& stack, bool jpegBlocks = false)
        : m_stack(stack), m_jpegBlocks(jpegBlocks) {}

    // Loads sourcePath (already set, with outputPath) and composes it. Throws.
    void prepare(PreparedPicture& picture);
    // Encodes into a file beside outputPath, not yet put in its place. Throws Error
    // naming the file.
    PendingFile write(const PreparedPicture& picture, const WriteOptions& options);

private:
    // Marks the file read into m_file block by block; false when it cannot be.
    bool prepareBlocks(PreparedPicture& picture);
    bool blocksFit(const PreparedPicture& picture, const WriteOptions& options) const;

    const LayerStack& m_stack;
    bool m_jpegBlocks = false;
    Bytes m_file;
    Bytes m_encoded;
};

} // namespace lumigraf
