#pragma once

#include "PanelControls.h"
#include "editor/panels/ResizePanelModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <vector>

namespace lumigraf {

namespace editor {
class EditorModel;
}

// The Resize tab's panel (Panel_resize): a view over ResizePanelModel, which it
// registers with the editor as the resize kind's panel.
class ResizePanel : public QWidget {
    Q_OBJECT
public:
    ResizePanel(QWidget& slot, editor::EditorModel& editor);
    ~ResizePanel() override;

    editor::ResizePanelModel& model() { return m_model; }
    // "      The size have no changes, please resize." and the like go here.
    PanelMessage message;

    QRadioButton& pixelMode() { return m_pixelMode; }
    QRadioButton& percentMode() { return m_percentMode; }
    QLineEdit& originalWidth() { return m_originalWidth; }
    QLineEdit& originalHeight() { return m_originalHeight; }
    QSpinBox& widthBox() { return m_width; }
    QSpinBox& heightBox() { return m_height; }
    QComboBox& presets() { return m_presets; }
    QDoubleSpinBox& widthPercent() { return m_widthPercent; }
    QDoubleSpinBox& heightPercent() { return m_heightPercent; }
    QCheckBox& lock() { return m_lock; }
    TKvoImage& openChain() { return m_chainOpen; }
    QCheckBox& constrain() { return m_constrain; }
    QComboBox& filter() { return m_filter; }
    TKvoImage& resetButton() { return m_reset; }
    TKvoImage& okButton() { return m_ok; }

private:
    void buildPixelPart();
    void buildPercentPart();
    void connectControls();
    void refresh();

    editor::EditorModel& m_editor;
    editor::ResizePanelModel m_model;
    QRadioButton m_pixelMode{"Pixel", this};        // RadioButton4
    QLineEdit m_originalWidth{this};                // LabeledEdit7
    QLineEdit m_originalHeight{this};               // LabeledEdit8
    QSpinBox m_width{this};                         // pic_width
    QSpinBox m_height{this};                        // pic_height
    QComboBox m_presets{this};                      // bsSkinComboBox1
    QRadioButton m_percentMode{"Percentage", this}; // RadioButton5
    TrimmedDecimalBox m_widthPercent{this};         // bsSkinSpinEdit1
    TrimmedDecimalBox m_heightPercent{this};        // bsSkinSpinEdit2
    QCheckBox m_lock{"Lock", this};                 // CheckBox3
    TKvoImage m_chainClosed{this};                  // Image6
    TKvoImage m_chainOpen{this};                    // Image7
    QCheckBox m_constrain{this};                    // CheckBox5, hidden
    QComboBox m_filter{this};                       // ComboBox1
    TKvoImage m_reset{this};                        // reset_button1
    TKvoImage m_ok{this};                           // ok_button4
    // The labels each mode enables, with the boxes.
    std::vector<QWidget*> m_pixelPart;
    std::vector<QWidget*> m_percentPart;
};

} // namespace lumigraf
