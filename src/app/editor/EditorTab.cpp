/*
 * Draws one tab as a single cell of a sprite sheet and reports mouse presses and releases to its
 * owner. The event handlers set flags and ask for a repaint; shownCell() then turns the flags into
 * a sheet column, current ahead of pressed and pressed ahead of hover.
 */
#include "EditorTab.h"

#include "app/widgets/AccessibleRoles.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumigraf {

namespace {

enum Cell { Normal = 0, Hover = 1, Pressed = 2, Current = 3 };

} // namespace

EditorTab::EditorTab(QWidget* parent, const SpriteSheet& sheet, int row)
    : QWidget(parent), m_sheet(sheet), m_row(row) {
    resize(sheet.cellSize());
    setAccessibleRole(*this, QAccessible::PageTab);
}

void EditorTab::setCurrent(bool current) {
    m_current = current;
    // A press still showing is dropped too, so a tab that stops being current falls back to hover
    // or normal.
    m_pressed = false;
    update();
}

int EditorTab::shownCell() const {
    if (m_current) {
        return Current;
    }
    if (m_pressed) {
        return Pressed;
    }
    return m_hover ? Hover : Normal;
}

void EditorTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_sheet.cell(shownCell(), m_row));
}

void EditorTab::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void EditorTab::leaveEvent(QEvent*) {
    m_hover = false;
    m_pressed = false;
    update();
}

void EditorTab::mousePressEvent(QMouseEvent* event) {
    // The right button never presses a picture control of the editor.
    if (event->button() != Qt::RightButton) {
        m_pressed = true;
        update();
    }
    // Emitted for the right button as well, which leaves the tab's look unchanged.
    emit pressed(event->button());
}

void EditorTab::mouseReleaseEvent(QMouseEvent* event) {
    m_pressed = false;
    update();
    emit released(event->button());
}

} // namespace lumigraf
