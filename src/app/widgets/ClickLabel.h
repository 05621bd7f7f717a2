#pragma once

#include <QLabel>

namespace lumigraf {

// A caption that acts on a press of the left or middle button (sort headers, the
// about box's link).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace lumigraf
