#pragma once

#include "app/widgets/SpriteSheet.h"

#include <QWidget>

namespace lumigraf {

// One of the editor's six tabs, drawn from its row of the tab sheet: normal, hover,
// pressed and current cells. The current tab keeps its current cell whatever the
// mouse does; the others follow the picture buttons. Which tab is current, and
// whether a click counts, is the editor's to decide.
class EditorTab : public QWidget {
    Q_OBJECT
public:
    EditorTab(QWidget* parent, const SpriteSheet& sheet, int row);

    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    // The sheet column shown now.
    int shownCell() const;

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SpriteSheet m_sheet;
    int m_row;
    bool m_current = false;
    bool m_hover = false;
    bool m_pressed = false;
};

} // namespace lumigraf
