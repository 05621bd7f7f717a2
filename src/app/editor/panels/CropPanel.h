#pragma once

#include "PanelControls.h"
#include "editor/panels/CropPanelModel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <array>

namespace lumigraf {

namespace editor {
class EditorModel;
}

// The Crop tab's panel (Panel_crop): a view over CropPanelModel, which it registers
// with the editor as the crop kind's panel.
class CropPanel : public QWidget {
    Q_OBJECT
public:
    CropPanel(QWidget& slot, editor::EditorModel& editor);
    ~CropPanel() override;

    editor::CropPanelModel& model() { return m_model; }
    // "That place can only be digit." goes here.
    PanelMessage message;

    QRadioButton& percentMode() { return m_percentMode; }
    QRadioButton& pixelMode() { return m_pixelMode; }
    QDoubleSpinBox& percentBox(editor::CropPanelModel::Edge edge) { return m_percent[edge]; }
    QSpinBox& pixelBox(editor::CropPanelModel::Edge edge) { return m_pixel[edge]; }
    QCheckBox& constrain() { return m_constrain; }
    QLineEdit& sizeText() { return m_sizeText; }
    QWidget& percentGroup() { return m_percentGroup; }
    QWidget& pixelGroup() { return m_pixelGroup; }
    TKvoImage& resetButton() { return m_reset; }
    TKvoImage& okButton() { return m_ok; }

private:
    void buildPercentGroup();
    void buildPixelGroup();
    void refresh();

    editor::EditorModel& m_editor;
    editor::CropPanelModel m_model;
    QRadioButton m_percentMode{"Crop Mode: Percentage", this}; // RadioButton13
    QWidget m_percentGroup{this};                              // Panel3
    std::array<TrimmedDecimalBox, 4> m_percent;
    QRadioButton m_pixelMode{"Crop Mode: Pixel", this}; // RadioButton14
    QWidget m_pixelGroup{this};                         // Panel2
    std::array<QSpinBox, 4> m_pixel;
    QCheckBox m_constrain{"Constrain Proportion:", this}; // CheckBox25
    QLineEdit m_sizeText{this};                           // Edit9
    TKvoImage m_reset{this};                              // RESET_button
    TKvoImage m_ok{this};                                 // ok_button3
};

} // namespace lumigraf
