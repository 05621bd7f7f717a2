/*
 * Recognises Photoshop documents by their four-byte signature and decodes them in two steps,
 * parsing the sections before converting the composite.
 */
#include "PsdFormat.h"

#include <cstring>

namespace lumigraf {

namespace {

bool matches(ByteView head) {
    return head.size() >= 4 && std::memcmp(head.data(), "8BPS", 4) == 0;
}

Picture read(ByteView data) {
    return psd::decodeComposite(psd::parseDocument(data));
}

} // namespace

extern const Codec psdCodec{"PSD", {"psd"}, matches, read, nullptr};

} // namespace lumigraf
