#pragma once

#include "layers/Layer.h"
#include "platform/codecs/jpeg/JpegBlockEdit.h"

#include <memory>
#include <string>

namespace lumigraf {

// Whether every enabled layer only draws on the picture (text, pictures, renaming),
// so that a JPEG can be marked block by block: no frame, crop or resize.
bool stackOnlyDraws(const LayerStack& stack);

// Marks a JPEG block by block (see JpegBlockEdit): the stack renders over a picture
// whose pixels are decoded only where a layer composites, and those MCUs are encoded
// again. openForBlockMarking is null when the file cannot be marked this way (a
// layout JpegBlockEdit does not edit, an EXIF orientation, data libjpeg refuses):
// the caller then decodes the whole picture, which reports any fault of the file.
// A grey file is opened in colour, its chroma at `quality`. markBlocks composes the
// upright picture for output as composePicture does, its placeholders showing
// `picture`; false when the blocks failed. Errors of the layers are thrown.
std::unique_ptr<jpeg::JpegBlockEdit> openForBlockMarking(ByteView file, int quality);
bool markBlocks(jpeg::JpegBlockEdit& edit, const LayerStack& stack, const PictureFacts& picture);

} // namespace lumigraf
