#include "PictureButtonAccessible.h"

#include "TKvoButton.h"
#include "TKvoImage.h"

namespace lumigraf {

namespace {

QAccessibleInterface* pictureButtonFactory(const QString& className, QObject* object) {
    // The factory is asked once per class up the object's chain: answering for the
    // object's own class alone is enough.
    if (className == QLatin1String(TKvoButton::staticMetaObject.className()) ||
        className == QLatin1String(TKvoImage::staticMetaObject.className())) {
        return new PictureButtonAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

PictureButtonAccessible::PictureButtonAccessible(QWidget* button)
    : QAccessibleWidget(button, QAccessible::Client) {}

bool PictureButtonAccessible::isButton() const {
    const auto* image = qobject_cast<const TKvoImage*>(widget());
    return !image || image->isButton();
}

QAccessible::Role PictureButtonAccessible::role() const {
    // Qt makes the interface as soon as the widget announces a change, often before a
    // window has given a TKvoImage its sheet, so the role is decided when asked.
    return isButton() ? QAccessible::Button : QAccessibleWidget::role();
}

QString PictureButtonAccessible::text(QAccessible::Text t) const {
    QString value = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && value.isEmpty()) {
        value = widget()->toolTip();
    }
    return value;
}

bool PictureButtonAccessible::buttonEnabled() const {
    if (!widget()->isEnabled()) {
        return false;
    }
    // A TKvoImage can be switched off in its picture logic alone, showing its
    // disabled cell while the widget itself stays enabled.
    const auto* image = qobject_cast<const TKvoImage*>(widget());
    return !image || image->logic().enabled();
}

QAccessible::State PictureButtonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.disabled = !buttonEnabled();
    return s;
}

QStringList PictureButtonAccessible::actionNames() const {
    if (!isButton()) {
        return QAccessibleWidget::actionNames();
    }
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void PictureButtonAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction() || !isButton()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!buttonEnabled()) {
        return;
    }
    if (auto* image = qobject_cast<TKvoImage*>(widget())) {
        image->invoke();
    } else if (auto* button = qobject_cast<TKvoButton*>(widget())) {
        emit button->clicked();
    }
}

void installPictureButtonAccessible() {
    // Qt keeps a factory only once, however often it is installed.
    QAccessible::installFactory(pictureButtonFactory);
}

} // namespace lumigraf
