/*
 * Shows a list of small icons that opens and closes like a popup without being a popup window.
 * toggle() opens it and takes the focus; while it is visible, a filter on the whole application
 * watches mouse presses, added in showEvent and removed in hideEvent. Both that filter and the
 * focus check ask belongsHere() whether a widget is part of the list or one of its openers.
 */
#include "ThumbnailPicker.h"

#include <QApplication>
#include <QMouseEvent>

namespace lumigraf {

ThumbnailPicker::ThumbnailPicker(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setIconSize(QSize(40, 40));
    setGridSize(QSize(50, 50));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFixedWidth(kWidth);
    hide();
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { hide(); });
}

void ThumbnailPicker::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    show();
    raise();
    // Without the focus the list would get no focus-out event to close it later.
    setFocus(Qt::PopupFocusReason);
}

void ThumbnailPicker::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    // A focus that only went to the window system (another window) keeps it open.
    if (QApplication::focusWidget() != nullptr && !belongsHere(QApplication::focusWidget())) {
        hide();
    }
}

void ThumbnailPicker::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        hide();
    }
}

void ThumbnailPicker::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    qApp->installEventFilter(this);
}

void ThumbnailPicker::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QListWidget::hideEvent(event);
}

bool ThumbnailPicker::eventFilter(QObject* watched, QEvent* event) {
    // If a press on an opener hid the list here, the click that follows would find it hidden and
    // toggle() would open it again.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !belongsHere(watched)) {
        hide();
    }
    // The press is passed on, so the widget under it still reacts.
    return false;
}

bool ThumbnailPicker::belongsHere(const QObject* object) const {
    for (; object != nullptr; object = object->parent()) {
        if (object == this) {
            return true;
        }
        for (const QWidget* opener : m_openers) {
            if (object == opener) {
                return true;
            }
        }
    }
    return false;
}

} // namespace lumigraf
