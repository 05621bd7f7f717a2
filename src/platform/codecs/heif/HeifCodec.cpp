#include "HeifSupport.h"

namespace lumigraf {

namespace {

bool matchesHeif(ByteView head) {
    return heif::familyOf(head) == heif::Family::Hevc;
}

bool matchesAvif(ByteView head) {
    return heif::familyOf(head) == heif::Family::Av1;
}

// What libheif reads back: every side below its item limit (AV1 itself would take
// 65536).
constexpr WriterLimits kAvifLimits{heif::kItemSideLimit - 1, heif::kItemSideLimit - 1, kAnyDepth,
                                   true, false};

} // namespace

// HEIC and HEIF pictures are only read: AVIF is the one of the family written.
extern const Codec heifCodec{"HEIF", {"heic", "heif"}, matchesHeif, heif::readPicture, nullptr};
extern const Codec avifCodec{"AVIF",           {"avif"},   matchesAvif, heif::readPicture,
                             heif::encodeAvif, kAvifLimits};

} // namespace lumigraf
