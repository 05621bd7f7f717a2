#pragma once

#include "PanelControls.h"
#include "editor/panels/RenamePanelModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

namespace lumigraf {

namespace editor {
class EditorModel;
}

// The Rename tab's panel (Panel_rename): a view over RenamePanelModel, which it
// registers with the editor as the rename kind's panel.
class RenamePanel : public QWidget {
    Q_OBJECT
public:
    RenamePanel(QWidget& slot, editor::EditorModel& editor);
    ~RenamePanel() override;

    editor::RenamePanelModel& model() { return m_model; }
    // The start value's refusals go here.
    PanelMessage message;

    // The tab was chosen or the reset button pressed: the pattern box takes the keys.
    void focusPattern() { m_pattern.setFocus(); }

    QRadioButton& digitMode() { return m_digits; }
    QRadioButton& letterMode() { return m_letters; }
    QLineEdit& startBox() { return m_start; }
    QToolButton& startUp() { return m_up; }
    QToolButton& startDown() { return m_down; }
    QSpinBox& stepBox() { return m_step; }
    QLineEdit& patternBox() { return m_pattern; }
    QComboBox& caseList() { return m_case; }
    QLineEdit& extensionBox() { return m_extension; }
    QTableWidget& preview() { return m_preview; }
    TKvoImage& resetButton() { return m_reset; }
    TKvoImage& okButton() { return m_ok; }

private:
    void buildControls();
    void connectControls();
    void startChanged(const std::vector<std::string>& messages);
    void refresh();

    editor::EditorModel& m_editor;
    editor::RenamePanelModel m_model;
    QRadioButton m_digits{"Serial number of digit increase.", this};     // RadioButton2
    QRadioButton m_letters{"Serial number of alphabet increase.", this}; // RadioButton9
    QLineEdit m_start{this};                                             // LabeledEdit1
    QWidget m_upDown{this};                                              // UpDown5
    QToolButton m_up{&m_upDown};
    QToolButton m_down{&m_upDown};
    QSpinBox m_step{this};        // LabeledEdit5
    QLineEdit m_pattern{this};    // Edit1
    QComboBox m_case{this};       // ComboBox3
    QLineEdit m_extension{this};  // Edit2, hidden
    QTableWidget m_preview{this}; // ListView1
    TKvoImage m_reset{this};      // reset_button2
    TKvoImage m_ok{this};         // ok_button5
};

} // namespace lumigraf
