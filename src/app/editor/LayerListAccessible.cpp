#include "LayerListAccessible.h"

#include "LayerList.h"

namespace lumigraf {

namespace {

// One painted row, reading the list afresh on every question.
class LayerRowAccessible : public QAccessibleInterface {
public:
    LayerRowAccessible(LayerListAccessible* list, int row) : m_list(list), m_row(row) {}

    int row() const { return m_row; }

    bool isValid() const override {
        return m_list->isValid() && m_row < m_list->list().model().rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list->window(); }
    QAccessibleInterface* parent() const override { return m_list; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        return m_list->list().rowName(m_row);
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = m_list->list().model().selectedRow() == m_row;
        s.invisible = !m_list->list().rowRect(m_row).intersects(m_list->list().rect());
        s.offscreen = s.invisible;
        return s;
    }

    QRect rect() const override {
        const LayerList& list = m_list->list();
        const QRect local = list.rowRect(m_row);
        return QRect(list.mapToGlobal(local.topLeft()), local.size());
    }

private:
    LayerListAccessible* m_list;
    int m_row;
};

QAccessibleInterface* layerListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(LayerList::staticMetaObject.className())) {
        return new LayerListAccessible(static_cast<LayerList*>(object));
    }
    return nullptr;
}

} // namespace

LayerListAccessible::LayerListAccessible(LayerList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

LayerListAccessible::~LayerListAccessible() {
    for (const QAccessible::Id id : std::as_const(m_rows)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

const LayerList& LayerListAccessible::list() const {
    return *static_cast<const LayerList*>(widget());
}

int LayerListAccessible::childCount() const {
    return list().model().rowCount();
}

QAccessibleInterface* LayerListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Screen readers hold on to ids, so one row keeps one interface.
    if (const auto found = m_rows.constFind(index); found != m_rows.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    auto* row = new LayerRowAccessible(const_cast<LayerListAccessible*>(this), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int LayerListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->parent() != this || child->role() != QAccessible::ListItem) {
        return -1;
    }
    return static_cast<const LayerRowAccessible*>(child)->row();
}

QAccessibleInterface* LayerListAccessible::childAt(int x, int y) const {
    const QPoint local = list().mapFromGlobal(QPoint(x, y));
    if (!list().rect().contains(local)) {
        return nullptr;
    }
    const std::optional<int> row = list().model().rowAt(local.y(), list().scrollTop());
    return row ? child(*row) : nullptr;
}

void installLayerListAccessible() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(layerListFactory);
        installed = true;
    }
}

} // namespace lumigraf
