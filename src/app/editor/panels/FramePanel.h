#pragma once

#include "ColourSwatch.h"
#include "ThumbnailPicker.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/SpriteSheet.h"
#include "app/widgets/TKvoImage.h"
#include "editor/panels/FramePanelModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace lumigraf {

class Tprogress_form;

// The "Add Frame" panel: the texture band, the pattern and the outer line of a frame,
// over FramePanelModel, which holds the values and writes them into a selected frame
// layer.
class FramePanel : public QWidget {
    Q_OBJECT
public:
    FramePanel(editor::EditorModel& editor, QWidget* parent);
    ~FramePanel() override;

    editor::FramePanelModel& model() { return m_model; }
    // Reads the shipped textures and patterns beside the program once per run, with
    // the progress window over `caller`.
    void loadCollections(Tprogress_form& progress, const QWidget& caller);
    // Where the panel's messages go; the window shows them in its message dialog.
    void setMessageSink(std::function<void(const QString&)> sink);
    // Every colour swatch asks through this chooser (tests answer without a dialog).
    void setColourChooser(const ColourSwatch::Chooser& chooser);

    ThumbnailPicker& texturePicker() { return m_texturePicker; }
    ThumbnailPicker& patternPicker() { return m_patternPicker; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void placeTextureGroup();
    void placePatternGroup();
    void placeOuterLineGroup();
    void connectControls();
    void connectRuleBox(QSpinBox& box, std::string (*rule)(std::string_view));
    // Runs a change of the model unless the panel itself is writing its controls.
    void act(const std::function<void()>& change);
    void fillPickers();
    void showValues();
    void updateEnabled();
    void showThumbnail(QLabel& swatch, const std::vector<editor::CollectionEntry>& entries,
                       int index);

    editor::EditorModel& m_editor;
    editor::FramePanelModel m_model;
    bool m_writing = false;
    SpriteSheet m_buttonSheet;

    QCheckBox m_texture{"Texture", this};      // radio_texture
    QCheckBox m_pattern{"Pattern", this};      // Radio_image
    QCheckBox m_outerLine{"Outer Line", this}; // Radio_color
    ClickLabel m_textureSwatch{this};          // Image_texture
    QToolButton m_textureDrop{this};           // SpeedButton3
    ClickLabel m_patternSwatch{this};          // Image_PATTER
    QToolButton m_patternDrop{this};           // SpeedButton2

    QLabel m_shapeCaption{"Type:", this};
    QComboBox m_shape{this}; // texture_combobox
    QLabel m_sizeCaption{"Size:", this};
    QSpinBox m_size{this}; // texture_size
    QCheckBox m_innerLine{"Inner Line", this};
    QLabel m_innerWidthCaption{"Width:", this};
    QSpinBox m_innerWidth{this}; // texture_width
    QLabel m_innerColourCaption{"Color:", this};
    ColourSwatch m_innerColour{this}; // Shape1
    QLabel m_alphaCaption{"Opacity:", this};
    QSlider m_alpha{Qt::Horizontal, this}; // frame_alpha
    QSpinBox m_alphaPercent{this};         // edit7

    QLabel m_offsetXCaption{"X offset:", this};
    QSpinBox m_offsetX{this}; // LabeledEdit18
    QLabel m_offsetYCaption{"Y offset:", this};
    QSpinBox m_offsetY{this}; // LabeledEdit19
    QLabel m_patternBackCaption{"Back Color:", this};
    ColourSwatch m_patternBack{this}; // Shape48
    QLabel m_opacityCaption{"Opacity:", this};
    QSpinBox m_opacity{this};                  // frame_alpha_edit
    QRadioButton m_high{"High Quality", this}; // RadioButton3
    QRadioButton m_low{"Low Quality", this};   // RadioButton1
    QButtonGroup m_quality{this};

    QLabel m_lineWidthCaption{"Line Width:", this};
    QSpinBox m_lineWidth{this}; // LabeledEdit16
    QLabel m_frameWidthCaption{"Frame Width:", this};
    QSpinBox m_frameWidth{this}; // LabeledEdit17
    std::array<QLabel*, 3> m_lineColourCaptions{};
    ColourSwatch m_lineColour1{this}; // Shape46
    ColourSwatch m_lineColour2{this}; // Shape45
    ColourSwatch m_lineColour3{this}; // Shape44
    QLabel m_backCaption{"Back Color:", this};
    ColourSwatch m_back{this}; // Shape2
    TKvoImage m_ok{this};      // OK_button2

    // Last, so that they lie over the controls they drop down on.
    ThumbnailPicker m_texturePicker{this}; // listbox2
    ThumbnailPicker m_patternPicker{this}; // listbox1
    std::function<void(const QString&)> m_messageSink;
};

} // namespace lumigraf
