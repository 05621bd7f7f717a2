/*
 * Recognises JPEG 2000 data by its leading bytes and reads it in two steps, decoding to an
 * OpenJPEG image and converting that to a picture; the codec entry has a null writer.
 */
#include "../../Error.h"
#include "Jp2Support.h"

namespace lumigraf {

namespace jp2 {

Picture readPicture(ByteView data) {
    const Container container = containerOf(data);
    if (container == Container::None) {
        throw Error("not a JPEG 2000 file");
    }
    const ImagePtr image = decodeImage(data, container);
    Picture picture = toPicture(*image);
    picture.format = "JPEG2000";
    return picture;
}

} // namespace jp2

namespace {

bool matches(ByteView head) {
    return jp2::containerOf(head) != jp2::Container::None;
}

} // namespace

extern const Codec jp2Codec{
    "JPEG2000", {"jp2", "j2k", "jpc", "j2c"}, matches, jp2::readPicture, nullptr};

} // namespace lumigraf
