#pragma once

#include "layers/Layer.h"

#include <memory>

namespace lumigraf::editor {

// One of the editor's six panels (text, image, frame, crop, resize, rename) as the
// model sees it. The panel keeps its own values; the model asks it for the layer
// those values make and tells it when its defaults are due.
class LayerPanel {
public:
    virtual ~LayerPanel() = default;

    // The layer the panel's OK button adds, made from the panel's values as they
    // stand; none while the panel has nothing to add (an empty text box). The text
    // and image panels' centre is the model's and is filled in by it.
    virtual std::unique_ptr<TLayer> makeLayer() const = 0;

    // The panel's tab was chosen: the panel prepares its defaults. Returns false when
    // the panel has rendered by itself (through its own handlers), so that the model
    // does not render again.
    virtual bool tabChosen() { return true; }
    // The editor is shown for the first time since it was closed: the panel resets
    // its defaults. Returns false when it has rendered by itself.
    virtual bool editorOpened() { return true; }
    // A picture was loaded for editing (the resize panel shows its original size).
    virtual void pictureLoaded() {}
    // The layer list selected a layer of the panel's kind: the panel shows its values,
    // so that its controls edit that layer in place. Renders are suspended meanwhile,
    // so control writes start none.
    virtual void loadLayer(const TLayer& layer) { (void)layer; }
    // A design was opened, holding this layer of the panel's kind (the first): a panel
    // that the layers of its kind follow takes the layer's values. Renders are
    // suspended meanwhile.
    virtual void designOpened(const TLayer& layer) { (void)layer; }
};

} // namespace lumigraf::editor
