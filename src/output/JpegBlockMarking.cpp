#include "JpegBlockMarking.h"

#include "layers/Composition.h"
#include "platform/Error.h"
#include "platform/exif/ExifOrientation.h"

namespace lumigraf {

namespace {

// Thrown through the layers when the file's blocks cannot be decoded after all; the
// picture is then composed from a whole decode.
struct BlocksFailed {};

class BlockArea : public AreaSource {
public:
    explicit BlockArea(jpeg::JpegBlockEdit& edit) : m_edit(edit) {}
    void prepare(FastBitmap& target, PixelRect area) override {
        try {
            m_edit.decode(target, area);
        } catch (const Error&) {
            throw BlocksFailed{};
        }
    }

private:
    jpeg::JpegBlockEdit& m_edit;
};

} // namespace

bool stackOnlyDraws(const LayerStack& stack) {
    for (const auto& layer : stack) {
        if (layer && layer->Enabled && layer->Kind != lkText && layer->Kind != lkImage &&
            layer->Kind != lkRename) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<jpeg::JpegBlockEdit> openForBlockMarking(ByteView file, int quality) {
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8) {
        return nullptr;
    }
    std::unique_ptr<jpeg::JpegBlockEdit> edit;
    try {
        // A grey picture is written in colour: the design may draw in colour.
        edit = jpeg::JpegBlockEdit::open(file, quality);
    } catch (const Error&) {
        return nullptr;
    }
    // A turned picture is turned upright, which changes every block.
    if (!edit || exifOrientation(edit->exif()) != 1) {
        return nullptr;
    }
    return edit;
}

bool markBlocks(jpeg::JpegBlockEdit& edit, const LayerStack& stack, const PictureFacts& picture) {
    BlockArea area(edit);
    ComposeSettings settings;
    settings.picture = picture;
    settings.areaSource = &area;
    try {
        // Only the pixels the area source is asked for are ever made or read.
        FastBitmap canvas(edit.width(), edit.height(), FastBitmap::Uninitialized{});
        const FastBitmap marked = composePicture(stack, std::move(canvas), settings);
        if (marked.width() != edit.width() || marked.height() != edit.height()) {
            return false;
        }
        try {
            edit.encodeDecoded(marked);
        } catch (const Error&) {
            return false;
        }
    } catch (const BlocksFailed&) {
        return false;
    }
    return true;
}

} // namespace lumigraf
