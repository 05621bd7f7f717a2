#pragma once

#include "RightClickGuard.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/SpriteSheet.h"
#include "app/widgets/TKvoImage.h"
#include "editor/panels/TextPanelModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <array>
#include <functional>
#include <memory>

namespace lumigraf {

// The "Add Text" panel: a thin view over TextPanelModel. Every control forwards its
// change to the model and then shows the model's values again, with the controls'
// signals blocked, so a written partner never writes back.
class TextPanel : public QWidget {
    Q_OBJECT
public:
    TextPanel(QWidget* slot, editor::TextPanelModel& model,
              const editor::TextSettingsModel& dialog);

    // Shows the model's values where they differ from the controls' (after a render,
    // a layer load, an anchor, a drag on the canvas).
    void showValues();

    QPlainTextEdit& memo() { return m_memo; }
    QSlider& alphaBar() { return m_alphaBar; }
    QSpinBox& alphaBox() { return m_alphaBox; }
    QComboBox& tilingList() { return m_tiling; }
    QLineEdit& xBox() { return m_x; }
    QLineEdit& yBox() { return m_y; }
    QCheckBox& autoResizeBox() { return m_autoResize; }
    TKvoImage& anchorButton(TAnchor anchor) { return *m_anchors.at(std::size_t(anchor)); }
    TKvoImage& okButton() { return m_ok; }
    TKvoImage& setupButton() { return m_setup; }

signals:
    // textsetup_button: the editor shows the text settings dialog.
    void setupRequested();

private:
    // Runs a model handler; a layer that cannot draw leaves the canvas as it was.
    void handle(const std::function<void()>& handler);
    void placeControls();
    void placeAnchors();
    void pairBar(QSlider& bar, const char* barName, const QRect& barPlace, QSpinBox& box,
                 const char* boxName, const QRect& boxPlace, int maximum, int step,
                 const QString& name);
    void watchPosition(QLineEdit& box, const std::function<void(const std::string&)>& edited);
    std::vector<std::string> memoLines() const;

    editor::TextPanelModel& m_model;
    const editor::TextSettingsModel& m_dialog;
    SpriteSheet m_buttonSheet; // text_panel_buttons
    SpriteSheet m_anchorSheet; // text_anchors
    RightClickGuard m_rightClicks{this};

    TKvoImage m_setup{this};
    QLabel m_memoLabel{"Text:", this};
    QPlainTextEdit m_memo{this};
    QLabel m_alphaLabel{"Opacity:", this};
    QSlider m_alphaBar{Qt::Horizontal, this};
    QSpinBox m_alphaBox{this};
    QLabel m_rotateLabel{"Rotation:", this};
    QSlider m_rotateBar{Qt::Horizontal, this};
    QSpinBox m_rotateBox{this};
    QLabel m_tilingLabel{"Tiling:", this};
    QComboBox m_tiling{this};
    QSlider m_spaceBar{Qt::Horizontal, this};
    QSpinBox m_spaceBox{this};
    QLabel m_xLabel{"X offset:", this};
    QLineEdit m_x{this};
    QLabel m_yLabel{"Y offset:", this};
    QLineEdit m_y{this};
    std::array<std::unique_ptr<TKvoImage>, 9> m_anchors; // by TAnchor code
    QCheckBox m_autoResize{this};
    ClickLabel m_autoResizeCaption{" Auto resize text to adapt all of images.", this};
    TKvoImage m_ok{this};
};

} // namespace lumigraf
