#include "IcoFormat.h"

namespace lumigraf::ico {

namespace {

bool matches(ByteView head) {
    if (head.size() < kDirectoryHeaderSize || le16(head.data()) != 0) {
        return false;
    }
    const int type = le16(head.data() + 2);
    const std::size_t count = le16(head.data() + 4);
    if ((type != kIconType && type != kCursorType) || count == 0) {
        return false;
    }
    // The first entry must point past the directory; a zero reserved byte and the
    // colour planes of an icon (0 or 1) make the match firmer.
    const std::size_t directoryEnd = kDirectoryHeaderSize + count * kEntrySize;
    if (head.size() >= kDirectoryHeaderSize + kEntrySize) {
        const std::uint8_t* entry = head.data() + kDirectoryHeaderSize;
        if (le32(entry + 12) < directoryEnd || le32(entry + 8) == 0) {
            return false;
        }
        if (type == kIconType && le16(entry + 4) > 1) {
            return false;
        }
    }
    return true;
}

Picture read(ByteView data) {
    return readPicture(data);
}

void write(const Picture& picture, const WriteOptions& options, Bytes& out) {
    writePicture(picture, options, out);
}

} // namespace

} // namespace lumigraf::ico

namespace lumigraf {

extern const Codec icoCodec{"ICO",     {"ico", "cur"}, ico::matches,
                            ico::read, ico::write,     ico::kWriterLimits};

} // namespace lumigraf
