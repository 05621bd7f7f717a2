#include "TextLayer.h"

namespace lumigraf {

FastBitmap TTextLayer::Apply(FastBitmap target, const RenderContext&) const {
    return target;
}

} // namespace lumigraf
