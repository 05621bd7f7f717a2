#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace lumigraf::imagelist {

// What screen readers see of a widget that paints a list of rows: a list whose items
// are its rows. The rows are painted, not widgets, so each row's interface is made
// here on demand and kept until the list's interface goes. A row reads the widget
// afresh on every question, so it stays right as rows are added, removed and selected;
// a row past the end reports itself gone.
class PaintedRowsAccessible : public QAccessibleWidget {
public:
    explicit PaintedRowsAccessible(QWidget* widget);
    ~PaintedRowsAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The widget that paints the rows.
    const QWidget& rowsWidget() const { return *widget(); }

    // What the rows are asked, answered by the widget.
    virtual int rowCount() const = 0;
    virtual QString rowName(int row) const = 0;
    virtual bool rowSelected(int row) const = 0;
    // Whether more than one row can be selected at once.
    virtual bool multiSelectable() const { return false; }
    // The row's place in the widget; rows scrolled away lie outside it.
    virtual QRect rowPlace(int row) const = 0;
    // The row at a height in the widget; -1 or a row past the end for none.
    virtual int rowAt(int y) const = 0;

private:
    mutable QHash<int, QAccessible::Id> m_rows;
};

// The factory, for QAccessible::installFactory, that gives every Widget the interface
// Accessible.
template <typename Widget, typename Accessible>
QAccessibleInterface* paintedRowsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(Widget::staticMetaObject.className())) {
        return new Accessible(static_cast<Widget*>(object));
    }
    return nullptr;
}

} // namespace lumigraf::imagelist
