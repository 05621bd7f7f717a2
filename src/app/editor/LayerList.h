#pragma once

#include "app/widgets/SpriteSheet.h"
#include "app/widgets/TKvoImage.h"
#include "editor/panels/LayerListModel.h"

#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace lumigraf {

class Tsure_Form;

// The layer list (layer_list): one owner-drawn 46-pixel row per layer with its eye
// and kind icons and its caption, over the list's model. The seven buttons under it
// belong to LayerButtons.
class LayerList : public QWidget {
    Q_OBJECT
public:
    LayerList(QWidget* parent, editor::LayerListModel& model);

    editor::LayerListModel& model() { return m_model; }
    const editor::LayerListModel& model() const { return m_model; }
    // What a row is called: its caption, "Image" for an image row.
    QString rowName(int row) const;
    // The first row shown (the scroll position, in rows).
    int scrollTop() const { return m_bar.isVisible() ? m_bar.value() : 0; }
    QRect rowRect(int row) const;
    // Rows and visibility follow the model again.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void drawRow(QPainter& painter, int row, const QRect& r);

    editor::LayerListModel& m_model;
    SpriteSheet m_icons; // layer_image_list: six kinds, open eye, closed eye
    QScrollBar m_bar{Qt::Vertical, this};
};

// The seven picture buttons under the list with their actions; the template files
// are asked for with the standard file dialogs.
class LayerButtons : public QObject {
    Q_OBJECT
public:
    enum Button { Save, Load, Down, Up, AddText, AddImage, Delete, Count };

    LayerButtons(QWidget& window, LayerList& list);
    TKvoImage& button(Button which) { return *m_buttons[std::size_t(which)]; }

    // Asks the user; defaults are the standard dialogs and message boxes.
    std::function<QString(bool save)> askTemplatePath;
    std::function<bool(const QString&)> confirm;
    // Whether to save a template that leaves out what the question names: a list too
    // long for the confirmation dialog, so a message box of its own.
    std::function<bool(const QString&)> confirmLosses;
    std::function<void(const QString&)> showMessage;
    Tsure_Form* sure = nullptr;

    void saveTemplate();
    void openTemplate();

private:
    void run(Button which);

    QWidget& m_window;
    LayerList& m_list;
    SpriteSheet m_sheet;
    std::array<std::unique_ptr<TKvoImage>, Count> m_buttons;
};

} // namespace lumigraf
