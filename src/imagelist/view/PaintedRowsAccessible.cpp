/*
 * Presents painted rows to screen readers as the items of a list. A question about a child goes to
 * child(), which makes the row's interface on first use, registers it with Qt and stores its id in
 * m_rows. The row holds only its number and a pointer to the list, and passes questions about
 * name, selection and place to the list's virtual methods. The list's destructor deletes the
 * registered rows, so a row does not outlive the list it points to.
 */
#include "PaintedRowsAccessible.h"

#include <QWidget>

namespace lumigraf::imagelist {

namespace {

// One painted row, asking the list's interface afresh on every question.
class PaintedRowAccessible : public QAccessibleInterface {
public:
    PaintedRowAccessible(PaintedRowsAccessible* list, int row) : m_list(list), m_row(row) {}

    int row() const { return m_row; }

    // With five rows left, an interface made for row 7 is invalid; it becomes valid again if the
    // list grows back to eight.
    bool isValid() const override { return m_list->isValid() && m_row < m_list->rowCount(); }
    // A painted row has no QObject behind it, so Qt can reach it only through its parent and its
    // registered id.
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
        return m_list->rowName(m_row);
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.multiSelectable = m_list->multiSelectable();
        s.selected = m_list->rowSelected(m_row);
        // A row counts as visible as soon as part of it lies inside the widget; a row scrolled
        // wholly out is both invisible and offscreen.
        s.invisible = !m_list->rowPlace(m_row).intersects(m_list->rowsWidget().rect());
        s.offscreen = s.invisible;
        return s;
    }

    QRect rect() const override {
        const QRect local = m_list->rowPlace(m_row);
        return QRect(m_list->rowsWidget().mapToGlobal(local.topLeft()), local.size());
    }

private:
    PaintedRowsAccessible* m_list;
    int m_row;
};

} // namespace

PaintedRowsAccessible::PaintedRowsAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::List) {}

PaintedRowsAccessible::~PaintedRowsAccessible() {
    // Registered interfaces belong to Qt's cache and are deleted through their ids, not with
    // delete.
    for (const QAccessible::Id id : std::as_const(m_rows)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

int PaintedRowsAccessible::childCount() const {
    return rowCount();
}

QAccessibleInterface* PaintedRowsAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Qt hands out ids that screen readers hold on to, so one row keeps one interface.
    if (const auto found = m_rows.constFind(index); found != m_rows.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    // Qt asks for children through a const method, while the row needs a non-const parent to
    // return from parent().
    auto* row = new PaintedRowAccessible(const_cast<PaintedRowsAccessible*>(this), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int PaintedRowsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The parent and role tests come before the cast, which does no check of its own.
    if (!child || child->parent() != this || child->role() != QAccessible::ListItem) {
        return -1;
    }
    return static_cast<const PaintedRowAccessible*>(child)->row();
}

QAccessibleInterface* PaintedRowsAccessible::childAt(int x, int y) const {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    if (!widget()->rect().contains(local)) {
        return nullptr;
    }
    // Only the height decides the row. Below the last row rowAt() may give -1 or a row past the
    // end, and child() turns both into null.
    return child(rowAt(local.y()));
}

} // namespace lumigraf::imagelist
