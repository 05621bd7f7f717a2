#pragma once

#include <QAccessibleWidget>

namespace lumigraf {

// What screen readers see of a picture button (TKvoImage with a sheet row,
// TKvoButton): a push button named by its accessible name, or by its tooltip when it
// has none, that is disabled while it ignores the mouse and whose press action runs
// its command.
class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(QWidget* button);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    // A TKvoImage without a sheet row is a plain picture, not a button.
    bool isButton() const;
    bool buttonEnabled() const;
};

// Registers the factory that gives picture buttons the interface above. Each picture
// button calls it as it is made, so no window has to remember to.
void installPictureButtonAccessible();

} // namespace lumigraf
