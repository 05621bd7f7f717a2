#pragma once

#include "Picture.h"
#include "WriteOptions.h"
#include "WriterLimits.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumigraf {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// One picture format. Readers and writers work on memory so that round trips need
// no files; the loaders in ImageIO add the file handling. Both throw Error with a
// message that does not yet name the file (the caller adds it).
struct Codec {
    const char* name;                    // "JPEG"
    std::vector<std::string> extensions; // lower case, without the dot; first is canonical
    bool (*matches)(ByteView head);      // recognises the format by its first bytes
    Picture (*read)(ByteView data);
    // Null for a format that is only read. Called by write() only, with a picture
    // within `limits`.
    void (*encode)(const Picture& picture, const WriteOptions& options, Bytes& out);
    WriterLimits limits; // of encode

    bool writes() const { return encode != nullptr; }
    // Encodes after checking the picture and options against `limits`, so that no
    // writer starts on a picture its format cannot hold.
    void write(const Picture& picture, const WriteOptions& options, Bytes& out) const;
};

// Every registered format, common ones first.
const std::vector<const Codec*>& allCodecs();
// The codec for an extension given with or without the dot, any case; null when none.
const Codec* codecForExtension(std::string_view extension);
// The codec whose signature the data carries; null when none.
const Codec* codecForContent(ByteView data);

// Whether a file is taken as a picture by its name: the whole extension after the last
// dot of its last path component is one some codec reads, in any letter case.
// "main.c", "file." and "noextension" are not; "scan.TIF" and "raw.dng" are.
bool isPictureFileName(std::string_view name);

} // namespace lumigraf
