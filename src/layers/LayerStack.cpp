#include "Layer.h"

namespace lumigraf {

FastBitmap ApplyStack(const LayerStack& stack, FastBitmap picture, const RenderContext& context) {
    const TLayer* crop = nullptr;
    for (const std::unique_ptr<TLayer>& layer : stack) {
        if (layer->Kind == lkCrop) {
            crop = layer.get(); // cut last, so drawing layers see the whole picture
            continue;
        }
        if (layer->Enabled) {
            picture = layer->Apply(std::move(picture), context);
        }
    }
    if (crop && crop->Enabled) {
        picture = crop->Apply(std::move(picture), context);
    }
    return picture;
}

} // namespace lumigraf
