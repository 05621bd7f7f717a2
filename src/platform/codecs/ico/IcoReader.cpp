#include "../../Error.h"
#include "../../ImageIO.h"
#include "IcoFormat.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace lumigraf::ico {

namespace {

struct Candidate {
    ByteView bytes;
    std::int64_t pixels = 0;
    int bits = 0;
    bool png = false;
};

int pngChannels(int colorType) {
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    default:
        return 4;
    }
}

// Size and depth as the entry's own header states them: directory fields are often
// wrong (0 stands for 256, and writers fill in the colour count loosely).
std::optional<Candidate> probe(ByteView bytes) {
    // No PNG file or bitmap header is shorter.
    if (bytes.size() < kInfoHeaderSize) {
        throw Error("truncated icon entry");
    }
    Candidate candidate{bytes};
    if (std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
        candidate.png = true;
        // PNG sizes stop below 2^31, which keeps the product from overflowing.
        const auto side = [&](std::size_t at) {
            return std::int64_t(std::min<std::uint32_t>(be32(bytes.data() + at), 0x7FFFFFFF));
        };
        candidate.pixels = side(16) * side(20);
        candidate.bits = bytes[24] * pngChannels(bytes[25]);
        return candidate;
    }
    if (le32(bytes.data()) >= kInfoHeaderSize) {
        const auto width = static_cast<std::int32_t>(le32(bytes.data() + 4));
        const auto height = static_cast<std::int32_t>(le32(bytes.data() + 8));
        candidate.pixels = std::int64_t(width) * (height / 2);
        candidate.bits = le16(bytes.data() + 14);
        if (width > 0 && height > 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

Picture readPicture(ByteView data) {
    if (data.size() < kDirectoryHeaderSize) {
        throw Error("truncated ICO header");
    }
    const int type = le16(data.data() + 2);
    const std::size_t count = le16(data.data() + 4);
    if (le16(data.data()) != 0 || (type != kIconType && type != kCursorType)) {
        throw Error("not an icon or cursor file");
    }
    if (count == 0) {
        throw Error("the icon file holds no pictures");
    }
    const std::size_t directoryEnd = kDirectoryHeaderSize + count * kEntrySize;
    if (directoryEnd > data.size()) {
        throw Error("truncated ICO directory");
    }

    // The picture shown is the largest entry, and of those the deepest.
    std::optional<Candidate> best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = data.data() + kDirectoryHeaderSize + i * kEntrySize;
        const std::size_t size = le32(entry + 8);
        const std::size_t offset = le32(entry + 12);
        // Skipping such an entry would quietly show a smaller picture of a cut file.
        if (offset < directoryEnd || offset >= data.size()) {
            throw Error("truncated or damaged icon file: an entry lies outside it");
        }
        // A stated size that runs past the end is cut to the file; the decoders
        // then say whether what is left is enough.
        const ByteView bytes = data.subspan(offset, std::min(size, data.size() - offset));
        const std::optional<Candidate> candidate = probe(bytes);
        if (candidate && (!best || candidate->pixels > best->pixels ||
                          (candidate->pixels == best->pixels && candidate->bits > best->bits))) {
            best = candidate;
        }
    }
    if (!best) {
        throw Error("no picture in the icon file is a bitmap or PNG this reader knows");
    }

    Picture picture =
        best->png ? decodePicture(best->bytes, "entry.png") : decodeBitmapEntry(best->bytes);
    picture.format = type == kCursorType ? "CUR" : "ICO";
    picture.pages = static_cast<int>(count);
    return picture;
}

} // namespace lumigraf::ico
