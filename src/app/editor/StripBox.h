#pragma once

#include "editor/EditorModel.h"
#include "imagelist/ImageList.h"

#include <QWidget>
#include <functional>

class QScrollBar;

namespace lumigraf {

// The thumbnail strip under the canvas (file_samll_bmp in its scroll box): one cell
// per picture of the list, the current one on blue. A click picks the picture under
// it, a double click asks for the full-screen view; the bar below scrolls it.
class StripBox : public QWidget {
    Q_OBJECT
public:
    StripBox(QWidget* parent, editor::EditorModel& model, const imagelist::ImageList& list,
             QScrollBar& bar);

    // Sizes the strip to the list and repaints it.
    void refresh();
    // A wheel message seen by the window, with the cursor in screen coordinates.
    void wheel(QPoint cursor, int delta);
    // The canvas's count of presses to ignore (EditorCanvas::shareIgnorePresses).
    void shareIgnorePresses(int& count) { m_ignorePresses = &count; }
    std::function<bool()> settingsDialogShowing;

signals:
    // A click made another picture current.
    void pictureChosen();
    void fullScreenRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Strip coordinates of a point in the box.
    int stripX(int boxX) const;

    editor::EditorModel& m_model;
    const imagelist::ImageList& m_list;
    QScrollBar& m_bar;
    int m_ownIgnorePresses = 0;
    int* m_ignorePresses = &m_ownIgnorePresses;
    // The press was swallowed: its release picks nothing either.
    bool m_pressIgnored = false;
};

} // namespace lumigraf
