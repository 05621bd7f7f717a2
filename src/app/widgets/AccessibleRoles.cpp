#include "AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace lumigraf {

namespace {

constexpr const char* RoleProperty = "lumigrafAccessibleRole";

// Presents a widget with its own role; its name falls back on the tooltip, which is
// where the picture buttons keep their hints.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        QString value = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && value.isEmpty()) {
            value = widget()->toolTip();
        }
        return value;
    }
};

QAccessibleInterface* roleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    const QVariant role = widget->property(RoleProperty);
    if (role.isValid()) {
        return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    installAccessibleRoles();
    widget.setProperty(RoleProperty, static_cast<int>(role));
}

void installAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace lumigraf
