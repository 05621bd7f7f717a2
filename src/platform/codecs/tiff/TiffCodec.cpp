/*
 * Ties TIFF's name, extensions, signature test, reader, writer and limits into one Codec object.
 */
#include "../../Codec.h"
#include "TiffReader.h"
#include "TiffWriter.h"

#include <cstring>

namespace lumigraf {

namespace {

// Little- and big-endian classic TIFF (42) and BigTIFF (43).
bool matches(ByteView head) {
    static constexpr std::uint8_t kSignatures[][4] = {
        {'I', 'I', 42, 0}, {'M', 'M', 0, 42}, {'I', 'I', 43, 0}, {'M', 'M', 0, 43}};
    // The comparison below reads four bytes, so shorter input has to leave here.
    if (head.size() < 4) {
        return false;
    }
    for (const auto& signature : kSignatures) {
        if (std::memcmp(head.data(), signature, 4) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Without extern, a const at namespace scope would have internal linkage.
extern const Codec tiffCodec{"TIFF",         {"tif", "tiff"}, matches,
                             tiff::readTiff, tiff::writeTiff, tiff::kWriterLimits};

} // namespace lumigraf
