#pragma once

#include <QObject>

namespace lumigraf {

// Swallows right clicks on the track bars and number boxes it watches, so that a
// right click never steps or drags a value.
class RightClickGuard : public QObject {
public:
    using QObject::QObject;
    // Watches `control` and, for a number box, its inner text box too.
    void watch(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace lumigraf
