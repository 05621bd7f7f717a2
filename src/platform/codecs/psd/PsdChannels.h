#pragma once

#include "PsdFormat.h"

#include <cstdint>
#include <vector>

namespace lumigraf::psd {

// Row access to the first few channels of the image data section, which stores every
// row of channel 0, then every row of channel 1, and so on.
class ChannelRows {
public:
    // Checks the section's size and run-length table for `channels` channels before
    // anything the size of the picture is allocated.
    ChannelRows(const Header& header, ByteView imageData, int channels);

    // Row y of a channel as stored, header.rowBytes() long; valid until the next call
    // for the same channel.
    const std::uint8_t* row(int channel, int y);

private:
    struct PackedRow {
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
    };

    void readRunLengthTable(const Header& header, ByteView imageData, int channels);

    std::size_t m_rowBytes = 0;
    int m_height = 0;
    bool m_packed = false;
    ByteView m_pixels; // the section after the compression word (and the run-length table)
    std::vector<PackedRow> m_rows;
    std::vector<std::vector<std::uint8_t>> m_buffers;
};

} // namespace lumigraf::psd
