#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace lumigraf {

class LayerList;

// What screen readers see of the layer list: a list whose items are its rows, each
// named by its caption (an image row by "Image") and marked selected as drawn.
class LayerListAccessible : public QAccessibleWidget {
public:
    explicit LayerListAccessible(LayerList* list);
    ~LayerListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    const LayerList& list() const;

private:
    mutable QHash<int, QAccessible::Id> m_rows;
};

// Registers the factory that gives every LayerList the interface above.
void installLayerListAccessible();

} // namespace lumigraf
