#include "FrameLayer.h"

namespace lumigraf {

// Drawing comes with the frame work; until then a frame layer leaves the picture alone.
FastBitmap TFrameLayer::Apply(FastBitmap target, const RenderContext&) const {
    return target;
}

bool TFrameLayer::LoadTexture() {
    return false;
}
bool TFrameLayer::LoadPattern() {
    return false;
}

} // namespace lumigraf
