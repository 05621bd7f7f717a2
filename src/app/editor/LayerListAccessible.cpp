/*
 * Answers a screen reader's questions about the rows straight from the LayerList and its model,
 * without keeping a copy that could fall behind.
 */
#include "LayerListAccessible.h"

#include "LayerList.h"

namespace lumigraf {

LayerListAccessible::LayerListAccessible(LayerList* list) : PaintedRowsAccessible(list) {}

const LayerList& LayerListAccessible::list() const {
    // The cast holds because the constructor accepts nothing but a LayerList.
    return *static_cast<const LayerList*>(widget());
}

int LayerListAccessible::rowCount() const {
    return list().model().rowCount();
}

QString LayerListAccessible::rowName(int row) const {
    return list().rowName(row);
}

bool LayerListAccessible::rowSelected(int row) const {
    return list().model().selectedRow() == row;
}

QRect LayerListAccessible::rowPlace(int row) const {
    return list().rowRect(row);
}

int LayerListAccessible::rowAt(int y) const {
    // -1 means no row at that height.
    return list().model().rowAt(y, list().scrollTop()).value_or(-1);
}

void installLayerListAccessible() {
    // Every LayerList constructor calls this; the factory is registered once.
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(imagelist::paintedRowsFactory<LayerList, LayerListAccessible>);
        installed = true;
    }
}

} // namespace lumigraf
