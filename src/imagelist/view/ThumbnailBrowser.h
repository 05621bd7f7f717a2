#pragma once

#include "../BrowserModel.h"
#include "BrowserCommand.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QMenu;
class QScrollBar;

namespace lumigraf::imagelist {

// The list of pictures as rows of thumbnail and texts (`ScrollBox1` with its paint
// box `file_list_show`). It paints what the model holds and hands the mouse to the
// model; the commands it cannot run itself it asks for with signals.
class ThumbnailBrowser : public QWidget {
    Q_OBJECT

public:
    explicit ThumbnailBrowser(BrowserModel& model, QWidget* parent = nullptr);

    // The vertical bar that scrolls the list (`s_scroll`); it may sit anywhere.
    void attachScrollBar(QScrollBar* bar);
    // Call after the list, the selection or the scroll offset changed.
    void refresh();
    // Moves the list by pixels (negative: up), within its range. The list takes no
    // wheel messages itself: the main window turns notches into rows for it.
    void scrollBy(int pixels);
    // `PopupMenu1`, in its order.
    QMenu* PopupMenu1() const { return m_menu; }
    BrowserModel& model() { return m_model; }
    const BrowserModel& model() const { return m_model; }

signals:
    // A release on the list: the current picture may have changed (`LoadPreview`(-1)).
    void previewRequested();
    // A double-click on a row.
    void editorRequested();
    void commandRequested(BrowserCommand command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildMenu();
    void paintRows();
    void syncScrollBar();
    int paintBoxY(const QMouseEvent* event) const;

    BrowserModel& m_model;
    QImage m_listBuffer; // `ListBuffer`
    QMenu* m_menu = nullptr;
    QPointer<QScrollBar> m_bar;
    bool m_syncing = false;
};

} // namespace lumigraf::imagelist
