/*
 * Gives access to single channel rows of the image data section, whether stored raw or
 * PackBits-compressed. The constructor reads the compression word, checks the sizes and, for
 * packed data, turns the table of row lengths into offsets. row() then either points straight into
 * the section or unpacks one row into that channel's buffer. Raw pointers are returned in both
 * cases, so the image data must outlive the object.
 */
#include "PsdChannels.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace lumigraf::psd {

namespace {

// PackBits: a signed count n >= 0 copies n + 1 bytes, n in -127..-1 repeats the next byte
// 1 - n times, -128 does nothing. A row that decodes to more than its size is cut.
void unpackBits(ByteView packed, std::uint8_t* out, std::size_t size) {
    std::size_t in = 0;
    std::size_t done = 0;
    while (done < size) {
        if (in >= packed.size()) {
            throw Error("corrupt PSD run-length data");
        }
        // The cast gives the count byte its sign: 0xFD becomes -3, which repeats the next byte
        // four times.
        const int n = static_cast<std::int8_t>(packed[in++]);
        if (n >= 0) {
            const std::size_t count = static_cast<std::size_t>(n) + 1;
            // A literal run must be present in full even when the row has room for only part of
            // it. `in` never exceeds the packed size, so the subtraction cannot wrap.
            if (count > packed.size() - in) {
                throw Error("corrupt PSD run-length data");
            }
            std::memcpy(out + done, packed.data() + in, std::min(count, size - done));
            in += count;
            done += std::min(count, size - done);
        } else if (n != -128) {
            if (in >= packed.size()) {
                throw Error("corrupt PSD run-length data");
            }
            const std::size_t count = std::min<std::size_t>(1 - n, size - done);
            std::memset(out + done, packed[in++], count);
            done += count;
        }
    }
}

} // namespace

ChannelRows::ChannelRows(const Header& header, ByteView imageData, int channels)
    : m_rowBytes(header.rowBytes()), m_height(header.height) {
    Cursor in(imageData);
    const int compression = in.u16();
    // For packed data this still begins with the run-length table; the row offsets are counted
    // from the same point.
    m_pixels = in.rest();
    switch (compression) {
    case kRaw: {
        const std::uint64_t needed = static_cast<std::uint64_t>(m_rowBytes) *
                                     static_cast<std::uint64_t>(m_height) *
                                     static_cast<std::uint64_t>(channels);
        if (m_pixels.size() < needed) {
            throw Error("truncated PSD image data");
        }
        break;
    }
    case kPackBits:
        m_packed = true;
        readRunLengthTable(header, m_pixels, channels);
        // One buffer per channel lets a caller hold the current rows of all channels at once,
        // which interleaving them into pixels requires.
        m_buffers.assign(static_cast<std::size_t>(channels), std::vector<std::uint8_t>(m_rowBytes));
        break;
    case kZip:
    case kZipPredicted:
        throw Error("unsupported PSD compression (ZIP)");
    default:
        throw Error("unsupported PSD compression " + std::to_string(compression));
    }
}

void ChannelRows::readRunLengthTable(const Header& header, ByteView section, int channels) {
    // The table lists the packed size of every row of every channel of the document,
    // two bytes each (four in large documents), before the rows themselves.
    const std::size_t entryBytes = header.large() ? 4 : 2;
    const std::uint64_t entries =
        static_cast<std::uint64_t>(header.channels) * static_cast<std::uint64_t>(header.height);
    Cursor in(section);
    // Covers the table for all the document's channels, even those not requested, because the
    // packed rows start after the whole table. It also comes before the allocation below.
    if (entries * entryBytes > in.remaining()) {
        throw Error("truncated PSD run-length table");
    }
    // PackBits needs at least two bytes for every 128 bytes of row.
    const std::uint64_t smallestRow = (m_rowBytes + 127) / 128 * 2;
    const std::size_t used =
        static_cast<std::size_t>(channels) * static_cast<std::size_t>(m_height);
    std::vector<PackedRow> rows(used);
    std::uint64_t offset = entries * entryBytes;
    for (PackedRow& row : rows) {
        row.size = entryBytes == 4 ? in.u32() : in.u16();
        // A 300-byte row needs three runs, so at least 6 bytes. This ties the claimed picture size
        // to the data actually present.
        if (row.size < smallestRow) {
            throw Error("corrupt PSD run-length table");
        }
        row.offset = offset;
        offset += row.size;
    }
    // Offsets only grow, so this one test places every requested row inside the section, and row()
    // can slice it without checking again.
    if (offset > section.size()) {
        throw Error("truncated PSD image data");
    }
    m_rows = std::move(rows);
}

const std::uint8_t* ChannelRows::row(int channel, int y) {
    // Rows are stored channel by channel: with a height of 100, row 5 of channel 2 has index 205.
    const std::size_t index =
        static_cast<std::size_t>(channel) * static_cast<std::size_t>(m_height) +
        static_cast<std::size_t>(y);
    if (!m_packed) {
        return m_pixels.data() + index * m_rowBytes;
    }
    const PackedRow& packed = m_rows[index];
    std::uint8_t* out = m_buffers[static_cast<std::size_t>(channel)].data();
    unpackBits(m_pixels.subspan(static_cast<std::size_t>(packed.offset), packed.size), out,
               m_rowBytes);
    return out;
}

} // namespace lumigraf::psd
