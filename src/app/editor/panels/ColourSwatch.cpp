/*
 * Draws a box filled with a stored record colour and lets a click replace it. A release inside the
 * box hands that colour to the chooser; a confirmed answer is converted back, stored and
 * announced, while a cancelled one changes nothing.
 */
#include "ColourSwatch.h"

#include "app/widgets/AccessibleRoles.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace lumigraf {

// 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF; bits above the low 24 are dropped.
QColor qtColour(TColor colour) {
    return QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
}

TColor recordColour(const QColor& colour) {
    return TColor(colour.red()) | (TColor(colour.green()) << 8) | (TColor(colour.blue()) << 16);
}

ColourSwatch::ColourSwatch(QWidget* parent) : QWidget(parent) {
    setAccessibleRole(*this, QAccessible::Button);
    setCursor(Qt::PointingHandCursor);
}

void ColourSwatch::setColour(TColor colour) {
    m_colour = colour;
    update();
}

std::optional<QColor> ColourSwatch::askColour(const QColor& current) {
    const QColor chosen = QColorDialog::getColor(current);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qtColour(m_colour));
    painter.setPen(isEnabled() ? Qt::black : Qt::gray);
    // A one-pixel pen reaches one pixel past the given size, so a 20 by 20 box needs 19 by 19 to
    // keep its right and bottom border visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    if (const std::optional<QColor> chosen = m_chooser(qtColour(m_colour))) {
        setColour(recordColour(*chosen));
        emit colourChosen(m_colour);
    }
}

} // namespace lumigraf
