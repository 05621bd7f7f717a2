/*
 * Runs a picture through a stack of layers and copies such stacks. Each layer takes over the
 * bitmap the previous one returned, so a change of size carries on to the layers after it. An
 * Error from a layer stops the run and is rethrown with that layer's name in front.
 */
#include "Layer.h"
#include "LayerValidation.h"
#include "RecordLayout.h"
#include "platform/Error.h"

namespace lumigraf {

namespace {

// A render that cannot be done says which layer could not, as the files do.
FastBitmap applyNamed(const TLayer& layer, std::size_t index, FastBitmap picture,
                      const RenderContext& context) {
    try {
        return layer.Apply(std::move(picture), context);
    } catch (const Error& e) {
        // A kind without a layout is still identified, by its position counted from 0.
        const RecordLayout* layout = layoutOfKind(layer.Kind);
        throw Error((layout ? layerName(index, *layout) : "layer " + std::to_string(index)) + ": " +
                    e.what());
    }
}

} // namespace

LayerStack cloneStack(const LayerStack& stack) {
    LayerStack copy;
    copy.reserve(stack.size());
    for (const auto& layer : stack) {
        copy.push_back(layer->clone());
    }
    return copy;
}

FastBitmap ApplyStack(const LayerStack& stack, FastBitmap picture, const RenderContext& context) {
    const TLayer* crop = nullptr;
    std::size_t cropIndex = 0;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const TLayer& layer = *stack[i];
        if (layer.Kind == lkCrop) {
            // Remembered even when disabled, so a disabled crop layer after an enabled one means
            // no cut at all.
            crop = &layer; // cut last, so drawing layers see the whole picture
            cropIndex = i;
            continue;
        }
        if (layer.Enabled) {
            picture = applyNamed(layer, i, std::move(picture), context);
        }
    }
    if (crop && crop->Enabled) {
        picture = applyNamed(*crop, cropIndex, std::move(picture), context);
    }
    return picture;
}

} // namespace lumigraf
