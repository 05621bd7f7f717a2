#pragma once

#include "app/library/Twatermark_Form.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/SpriteSheet.h"
#include "app/widgets/TKvoImage.h"
#include "editor/panels/ImagePanelModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

namespace lumigraf {

// PaintBox2: the panel's watermark fitted into 124 x 81 on white, with its context
// menu; a double click asks for another picture.
class WatermarkPreview : public QWidget {
    Q_OBJECT
public:
    WatermarkPreview(QWidget* parent, editor::EditorModel& editor);

signals:
    void loadRequested();
    void invertRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    editor::EditorModel& m_editor;
};

// The "Add Image" panel (Panel_IMAGE): the controls of the image watermark over
// ImagePanelModel. It sits at (0, 0) of the editor's image panel place.
class ImagePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchorCount = 9;

    ImagePanel(QWidget& slot, editor::EditorModel& editor);

    editor::ImagePanelModel& model() { return m_model; }
    // Asks for the watermark picture; the watermark library by default.
    std::function<QString()> askPicture;
    // The watermark library, made on first use over the "Example" folder of
    // libraryFolder (the program's folder when empty).
    Twatermark_Form& libraryDialog();
    std::string libraryFolder;

    QSlider& alphaBar() { return m_alpha; }
    QSpinBox& alphaBox() { return m_alphaBox; }
    QSlider& widthBar() { return m_widthBar; }
    QSlider& heightBar() { return m_heightBar; }
    QLineEdit& factorBox(editor::ImagePanelModel::Axis axis) {
        return axis == editor::ImagePanelModel::Axis::X ? m_widthFactor : m_heightFactor;
    }
    QLineEdit& positionBox(editor::ImagePanelModel::Axis axis) {
        return axis == editor::ImagePanelModel::Axis::X ? m_x : m_y;
    }
    QComboBox& tileList() { return m_tile; }
    QCheckBox& lockCheck() { return m_lock; }
    QCheckBox& autoResizeCheck() { return m_autoResize; }
    TKvoImage& anchorButton(TAnchor anchor) { return *m_anchors[std::size_t(anchor)]; }
    TKvoImage& okButton() { return m_ok; }

    // Shows the model's values in the controls.
    void refresh();
    // open_button: asks for a picture and makes it the watermark.
    void choosePicture();

private:
    void placeControls();
    void connectControls();
    void placeAnchors();

    editor::EditorModel& m_editor;
    editor::ImagePanelModel m_model;
    SpriteSheet m_openSheet;
    SpriteSheet m_okSheet;
    SpriteSheet m_anchorSheet;

    TKvoImage m_open{this};
    WatermarkPreview m_preview;
    QCheckBox m_lock{"Lock ratio.", this};
    QLabel m_widthLabel{"W:", this};
    QLineEdit m_widthFactor{this};
    QLabel m_heightLabel{"H:", this};
    QLineEdit m_heightFactor{this};
    QLabel m_widthCaption{"Width:", this};
    QSlider m_widthBar{Qt::Horizontal, this};
    QLabel m_heightCaption{"Height:", this};
    QSlider m_heightBar{Qt::Horizontal, this};
    QLabel m_alphaCaption{"Opacity:", this};
    QSlider m_alpha{Qt::Horizontal, this};
    QSpinBox m_alphaBox{this};
    QLabel m_rotateCaption{"Rotate:", this};
    QSlider m_rotate{Qt::Horizontal, this};
    QSpinBox m_rotateBox{this};
    QLabel m_tileCaption{"Tiling:", this};
    QComboBox m_tile{this};
    QLabel m_spaceCaption{"Spacing:", this};
    QSlider m_space{Qt::Horizontal, this};
    QSpinBox m_spaceBox{this};
    QLabel m_xCaption{"X offset:", this};
    QLineEdit m_x{this};
    QLabel m_yCaption{"Y offset:", this};
    QLineEdit m_y{this};
    std::array<std::unique_ptr<TKvoImage>, kAnchorCount> m_anchors;
    QCheckBox m_autoResize{this};
    ClickLabel m_autoResizeCaption{this};
    TKvoImage m_ok{this};
    std::unique_ptr<Twatermark_Form> m_library;
};

// The image panel's built-in watermark, used until another picture is chosen.
void setDefaultWatermark(editor::EditorModel& editor);

} // namespace lumigraf
