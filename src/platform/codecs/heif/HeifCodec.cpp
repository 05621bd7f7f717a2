#include "HeifSupport.h"

namespace lumigraf {

namespace {

bool matchesHeif(ByteView head) {
    return heif::familyOf(head) == heif::Family::Hevc;
}

bool matchesAvif(ByteView head) {
    return heif::familyOf(head) == heif::Family::Av1;
}

// AV1 frames are at most 65536 pixels on a side; ours stop one short of that.
constexpr WriterLimits kAvifLimits{kMaxDimension, kMaxDimension, kAnyDepth, true, false};

} // namespace

// HEIC and HEIF pictures are only read: AVIF is the one of the family written.
extern const Codec heifCodec{"HEIF", {"heic", "heif"}, matchesHeif, heif::readPicture, nullptr};
extern const Codec avifCodec{"AVIF",           {"avif"},   matchesAvif, heif::readPicture,
                             heif::encodeAvif, kAvifLimits};

} // namespace lumigraf
