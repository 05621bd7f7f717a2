#pragma once

#include "imagelist/view/PaintedRowsAccessible.h"

namespace lumigraf {

class LayerList;

// What screen readers see of the layer list: a list whose items are its rows, each
// named by its caption (an image row by "Image") and marked selected as drawn.
class LayerListAccessible : public imagelist::PaintedRowsAccessible {
public:
    explicit LayerListAccessible(LayerList* list);

    int rowCount() const override;
    QString rowName(int row) const override;
    bool rowSelected(int row) const override;
    QRect rowPlace(int row) const override;
    int rowAt(int y) const override;

    const LayerList& list() const;
};

// Registers the factory that gives every LayerList the interface above.
void installLayerListAccessible();

} // namespace lumigraf
