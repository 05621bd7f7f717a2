// libFuzzer target for marking a JPEG block by block: the file is opened (grey ones
// in colour), an area in its middle decoded, drawn on, encoded again and the whole
// written. Any outcome but success, a null open or lumigraf::Error is a finding.
#include "platform/Error.h"
#include "platform/Limits.h"
#include "platform/codecs/jpeg/JpegBlockEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const lumigraf::DataPixelBudget budget(size);
        const auto edit = lumigraf::jpeg::JpegBlockEdit::open(lumigraf::ByteView(data, size), 75);
        if (!edit) {
            return 0;
        }
        lumigraf::FastBitmap canvas(edit->width(), edit->height(),
                                    lumigraf::FastBitmap::Uninitialized{});
        const lumigraf::PixelRect area{edit->width() / 3, edit->height() / 3, edit->width() / 3 + 1,
                                       edit->height() / 3 + 1};
        edit->decode(canvas, area);
        const lumigraf::PixelRect drawn = area.clippedTo(canvas.width(), canvas.height());
        for (int y = drawn.y; y < drawn.y + drawn.height; ++y) {
            canvas.row(y)[3 * drawn.x] ^= 0xFF;
        }
        edit->encodeDecoded(canvas);
        edit->blockMeans();
        lumigraf::Bytes out;
        edit->write(out, {}, {}, 0, 0);
    } catch (const lumigraf::Error&) {
    }
    return 0;
}
