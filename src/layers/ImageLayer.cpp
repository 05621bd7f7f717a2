#include "ImageLayer.h"

namespace lumigraf {

FastBitmap TImageLayer::Apply(FastBitmap target, const RenderContext&) const {
    return target;
}
bool TImageLayer::Load() {
    return false;
}
void TImageLayer::setPlanes(FastBitmap picture, FastBitmap mask) {
    m_planes = std::make_shared<const WatermarkPlanes>(
        WatermarkPlanes{std::move(picture), std::move(mask)});
}

} // namespace lumigraf
