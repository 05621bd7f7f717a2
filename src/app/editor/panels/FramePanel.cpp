/*
 * Lays out the frame controls and passes their edits to a FramePanelModel. An edit's signal goes
 * through act(), which calls the model, absorbs an Error and then updates which controls are
 * enabled. In the other direction the model calls valuesReloaded, and showValues() writes the
 * settings into the controls with m_writing set, so that the signals this causes stop at act().
 * loadCollections() has the model read patterns and textures, whose thumbnails fillPickers() puts
 * into the two drop-down lists. The controls are built before they are connected, so their
 * starting values never reach the model.
 */
#include "FramePanel.h"

#include "app/dialogs/DialogButtons.h"
#include "app/dialogs/Tprogress_form.h"
#include "app/widgets/AccessibleRoles.h"
#include "editor/EditorModel.h"
#include "platform/AppFolder.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace lumigraf {

namespace {

using editor::FramePanelModel;

constexpr QSize PanelSize{242, 400};
constexpr QSize SwatchSize{43, 43};
constexpr QPoint TextureSwatchAt{20, 39};
constexpr QPoint PatternSwatchAt{96, 39};
constexpr QPoint TexturePickerAt{19, 82};
constexpr QPoint PatternPickerAt{63, 82};
constexpr QPoint OkAt{158, 361};
constexpr int DropWidth = 12;
constexpr int RowHeight = 22;

// The collections' loading in the progress window, with the loading's own texts.
class CollectionProgress : public imagelist::ProgressSink {
public:
    CollectionProgress(Tprogress_form& form, const QWidget& caller)
        : m_form(form), m_caller(caller) {}

    void start(const std::string& label, int maximum) override {
        // A new start ends the run before it, so loading can go through several labelled stages
        // without a finish() between them. The maximum is kept for the clamp in step().
        m_run.reset();
        m_maximum = maximum;
        m_run.emplace(m_form, m_caller, QString::fromStdString(label), maximum);
    }
    void step(int value) override {
        m_form.gauge().setValue(std::min(value, m_maximum));
        // Loading keeps the event loop waiting, so events are handled here; otherwise the window
        // would not repaint and a cancel click would go unnoticed by cancelled().
        QCoreApplication::processEvents();
    }
    bool cancelled() const override { return m_form.cancelRequested(); }
    void finish() override { m_run.reset(); }

private:
    Tprogress_form& m_form;
    const QWidget& m_caller;
    std::optional<ProgressRun> m_run;
    int m_maximum = 0;
};

// Copies a bitmap of three bytes per pixel into a Qt image with the outer bytes swapped, from
// blue, green, red to red, green, blue: 10, 20, 30 becomes 30, 20, 10.
QImage thumbnailImage(const FastBitmap& bitmap) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB888);
    for (int y = 0; y < bitmap.height(); ++y) {
        // Both pointers are fetched anew for each row, since rows can end in padding: Qt aligns
        // them to 4 bytes, so 43 pixels take 129 bytes in a 132-byte row.
        const std::uint8_t* in = bitmap.row(y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return image;
}

void name(QWidget& widget, const QString& objectName, const QString& accessibleName) {
    widget.setObjectName(objectName);
    widget.setAccessibleName(accessibleName);
}

// The control starts where its caption ends: the shape box has its caption at x 10 with width 40,
// so it begins at 50. The buddy link ties the caption to the control for keyboard and
// accessibility use.
void placeCaption(QLabel& caption, QWidget& control, int x, int y, int captionWidth,
                  int controlWidth) {
    caption.setGeometry(x, y, captionWidth, RowHeight);
    caption.setBuddy(&control);
    control.setGeometry(x + captionWidth, y, controlWidth, RowHeight);
}

void setUpBox(QSpinBox& box, int minimum, int maximum, int step, int value) {
    // The range comes before the value because a fresh spin box stops at 99; an opacity of 100
    // would otherwise be cut to 99.
    box.setRange(minimum, maximum);
    box.setSingleStep(step);
    box.setValue(value);
}

} // namespace

FramePanel::FramePanel(editor::EditorModel& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_model(editor), m_buttonSheet(editorButtonSheet()) {
    setObjectName("Panel_FRAME");
    setAccessibleName("Add Frame");
    setGeometry(QRect(QPoint(0, 0), PanelSize));
    build();
    connectControls();
    editor.setPanel(lkFrame, &m_model);
    m_model.valuesReloaded = [this] {
        // The lists are filled first, as showValues() selects rows that have to exist by then.
        fillPickers();
        showValues();
    };
    // The text is copied into the timer, which drops the call if the panel is gone by then.
    // Without a sink the message is discarded.
    m_model.showMessage = [this](const std::string& text) {
        // Shown once the render that found the fault is over.
        QTimer::singleShot(0, this, [this, message = QString::fromStdString(text)] {
            if (m_messageSink) {
                m_messageSink(message);
            }
        });
    };
    showValues();
}

FramePanel::~FramePanel() {
    m_editor.setPanel(lkFrame, nullptr);
}

void FramePanel::build() {
    m_texture.move(10, 10);
    name(m_texture, "radio_texture", "Texture");
    m_pattern.move(96, 10);
    name(m_pattern, "Radio_image", "Pattern");

    // One pass sets up the swatch and drop button for texture, the next for pattern. The button
    // touches the right edge of its swatch: 20 + 43 puts the first at x 63, 96 + 43 the second at
    // 139.
    for (auto [swatch, drop, at, what] :
         {std::tuple{&m_textureSwatch, &m_textureDrop, TextureSwatchAt, QString("Texture")},
          std::tuple{&m_patternSwatch, &m_patternDrop, PatternSwatchAt, QString("Pattern")}}) {
        setAccessibleRole(*swatch, QAccessible::Button);
        swatch->setGeometry(QRect(at, SwatchSize));
        swatch->setFrameShape(QFrame::Box);
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setAccessibleName(what + " swatch");
        drop->setGeometry(at.x() + SwatchSize.width(), at.y(), DropWidth, SwatchSize.height());
        drop->setArrowType(Qt::DownArrow);
        drop->setFocusPolicy(Qt::NoFocus);
        drop->setAccessibleName("Choose " + what.toLower());
    }
    m_textureSwatch.setObjectName("Image_texture");
    m_textureDrop.setObjectName("SpeedButton3");
    m_patternSwatch.setObjectName("Image_PATTER");
    m_patternDrop.setObjectName("SpeedButton2");

    placeTextureGroup();
    placePatternGroup();
    placeOuterLineGroup();

    m_ok.setSheet(m_buttonSheet, EditorButtonRow::PanelOk);
    m_ok.resetPicture();
    m_ok.move(OkAt);
    name(m_ok, "OK_button2", "OK");

    for (auto [picker, at, objectName, what] :
         {std::tuple{&m_texturePicker, TexturePickerAt, "listbox2", "Textures"},
          std::tuple{&m_patternPicker, PatternPickerAt, "listbox1", "Frame patterns"}}) {
        picker->move(at);
        // The lists have no height until fillPickers() sets one from the number of entries.
        picker->setFixedHeight(0);
        name(*picker, objectName, what);
    }
    m_texturePicker.setOpeners({&m_textureSwatch, &m_textureDrop});
    m_patternPicker.setOpeners({&m_patternSwatch, &m_patternDrop});
}

void FramePanel::placeTextureGroup() {
    for (std::string_view shape : FramePanelModel::kShapeNames) {
        // The name is a view that need not end in a zero byte, so its length is passed along. The
        // item's position is the shape number that setShape() receives and showValues() selects.
        m_shape.addItem(QString::fromUtf8(shape.data(), qsizetype(shape.size())));
    }
    placeCaption(m_shapeCaption, m_shape, 10, 88, 40, 100);
    name(m_shape, "texture_combobox", "Type:");
    placeCaption(m_sizeCaption, m_size, 150, 88, 30, 60);
    setUpBox(m_size, 0, FramePanelModel::kFrameSizeMax, FramePanelModel::kFrameSizeStep, 30);
    name(m_size, "texture_size", "Size:");

    m_innerLine.setGeometry(10, 114, 90, RowHeight);
    name(m_innerLine, "innerline", "Inner Line");
    placeCaption(m_innerWidthCaption, m_innerWidth, 100, 114, 45, 60);
    setUpBox(m_innerWidth, FramePanelModel::kInnerWidthMin, FramePanelModel::kInnerWidthMax, 1, 3);
    name(m_innerWidth, "texture_width", "Width:");
    m_innerColourCaption.setGeometry(10, 140, 40, RowHeight);
    m_innerColour.setGeometry(50, 141, 20, 20);
    name(m_innerColour, "Shape1", "Color:");

    placeCaption(m_alphaCaption, m_alpha, 80, 140, 50, 60);
    // The bar covers 0 to 255 and the box beside it 0 to 100; both start at their full value, and
    // the model converts between them.
    m_alpha.setRange(0, 255);
    m_alpha.setValue(255);
    name(m_alpha, "frame_alpha", "Texture opacity");
    m_alphaPercent.setGeometry(192, 140, 45, RowHeight);
    setUpBox(m_alphaPercent, 0, 100, 10, 100);
    name(m_alphaPercent, "edit7", "Texture opacity percent");
}

void FramePanel::placePatternGroup() {
    placeCaption(m_offsetXCaption, m_offsetX, 10, 172, 55, 60);
    setUpBox(m_offsetX, -FramePanelModel::kOffsetLimit, FramePanelModel::kOffsetLimit, 1, 0);
    name(m_offsetX, "LabeledEdit18", "X offset:");
    placeCaption(m_offsetYCaption, m_offsetY, 125, 172, 55, 60);
    setUpBox(m_offsetY, -FramePanelModel::kOffsetLimit, FramePanelModel::kOffsetLimit, 1, 0);
    name(m_offsetY, "LabeledEdit19", "Y offset:");

    m_patternBackCaption.setGeometry(10, 198, 70, RowHeight);
    m_patternBack.setGeometry(80, 199, 20, 20);
    name(m_patternBack, "Shape48", "Pattern Back Color:");
    placeCaption(m_opacityCaption, m_opacity, 125, 198, 55, 60);
    setUpBox(m_opacity, 0, 100, FramePanelModel::kOpacityStep, 100);
    name(m_opacity, "frame_alpha_edit", "Opacity:");

    m_high.setGeometry(10, 224, 110, RowHeight);
    name(m_high, "RadioButton3", "High Quality");
    m_low.setGeometry(125, 224, 110, RowHeight);
    name(m_low, "RadioButton1", "Low Quality");
    // The group makes the two exclusive, so connectControls() needs only the high button's toggled
    // signal: off means low.
    m_quality.addButton(&m_high);
    m_quality.addButton(&m_low);
    m_low.setChecked(true);
}

void FramePanel::placeOuterLineGroup() {
    m_outerLine.setGeometry(10, 256, 100, RowHeight);
    name(m_outerLine, "Radio_color", "Outer Line");
    placeCaption(m_lineWidthCaption, m_lineWidth, 10, 282, 80, 60);
    setUpBox(m_lineWidth, FramePanelModel::kLineWidthMin, FramePanelModel::kLineWidthMax, 1, 3);
    name(m_lineWidth, "LabeledEdit16", "Line Width:");
    placeCaption(m_frameWidthCaption, m_frameWidth, 10, 306, 80, 60);
    setUpBox(m_frameWidth, 0, FramePanelModel::kFrameWidthMax, FramePanelModel::kFrameWidthStep, 0);
    name(m_frameWidth, "LabeledEdit17", "Frame Width:");

    const std::array<ColourSwatch*, 3> lines{&m_lineColour1, &m_lineColour2, &m_lineColour3};
    const char* objectNames[] = {"Shape46", "Shape45", "Shape44"};
    // Three caption and swatch pairs, 60 pixels apart: captions at x 10, 70 and 130, swatches 18
    // further right at 28, 88 and 148. The panel owns the labels; the array keeps pointers so that
    // updateEnabled() can reach them.
    for (int i = 0; i < 3; ++i) {
        const QString caption = QString::number(i + 1) + ":";
        auto* label = new QLabel(caption, this);
        label->setGeometry(10 + 60 * i, 332, 18, RowHeight);
        m_lineColourCaptions[std::size_t(i)] = label;
        lines[std::size_t(i)]->setGeometry(28 + 60 * i, 333, 20, 20);
        name(*lines[std::size_t(i)], objectNames[i], "Line color " + caption);
    }
    m_backCaption.setGeometry(10, 362, 70, RowHeight);
    m_back.setGeometry(80, 363, 20, 20);
    name(m_back, "Shape2", "Back Color:");
}

void FramePanel::connectControls() {
    // Hiding the other list first keeps the two from being open together. The slots below copy
    // this lambda, as it is gone once connectControls() returns.
    const auto toggle = [this](ThumbnailPicker& own, ThumbnailPicker& other) {
        other.hide();
        own.toggle();
    };
    connect(&m_textureSwatch, &ClickLabel::pressed, this,
            [=, this] { toggle(m_texturePicker, m_patternPicker); });
    connect(&m_textureDrop, &QToolButton::clicked, this,
            [=, this] { toggle(m_texturePicker, m_patternPicker); });
    connect(&m_patternSwatch, &ClickLabel::pressed, this,
            [=, this] { toggle(m_patternPicker, m_texturePicker); });
    connect(&m_patternDrop, &QToolButton::clicked, this,
            [=, this] { toggle(m_patternPicker, m_texturePicker); });
    connect(&m_texturePicker, &QListWidget::currentRowChanged, this, [this](int row) {
        act([&] { m_model.chooseTexture(row); });
        // Drawn from the model's choice and not from the row, so the swatch shows what the model
        // settled on. This also runs while m_writing makes act() do nothing.
        showThumbnail(m_textureSwatch, m_model.collections().textures(), m_model.textureChoice());
    });
    connect(&m_patternPicker, &QListWidget::currentRowChanged, this, [this](int row) {
        act([&] { m_model.choosePattern(row); });
        showThumbnail(m_patternSwatch, m_model.collections().patterns(), m_model.SelectedPattern());
    });

    connect(&m_texture, &QCheckBox::toggled, this,
            [this](bool on) { act([&] { m_model.setTextureOn(on); }); });
    connect(&m_pattern, &QCheckBox::toggled, this,
            [this](bool on) { act([&] { m_model.setPatternOn(on); }); });
    connect(&m_outerLine, &QCheckBox::toggled, this,
            [this](bool on) { act([&] { m_model.setOuterLineOn(on); }); });
    connect(&m_innerLine, &QCheckBox::toggled, this,
            [this](bool on) { act([&] { m_model.setInnerLine(on); }); });
    connect(&m_shape, &QComboBox::currentIndexChanged, this,
            [this](int index) { act([&] { m_model.setShape(index); }); });

    const auto box = [this](QSpinBox& control, void (FramePanelModel::*setter)(int)) {
        connect(&control, &QSpinBox::valueChanged, this,
                [this, setter](int value) { act([&] { (m_model.*setter)(value); }); });
    };
    box(m_size, &FramePanelModel::setFrameSize);
    box(m_innerWidth, &FramePanelModel::setInnerLineWidth);
    box(m_offsetX, &FramePanelModel::setPatternOffsetX);
    box(m_offsetY, &FramePanelModel::setPatternOffsetY);
    box(m_opacity, &FramePanelModel::setPatternOpacity);
    box(m_lineWidth, &FramePanelModel::setLineWidth);
    box(m_frameWidth, &FramePanelModel::setFrameWidth);
    connectRuleBox(m_lineWidth, &FramePanelModel::lineWidthText);
    connectRuleBox(m_frameWidth, &FramePanelModel::frameWidthText);
    connectRuleBox(m_offsetX, &FramePanelModel::offsetText);
    connectRuleBox(m_offsetY, &FramePanelModel::offsetText);

    // The track bar and its percent box write each other without writing back.
    connect(&m_alpha, &QSlider::valueChanged, this, [this](int value) {
        act([&] { m_model.setTextureAlpha(value); });
        // The bar's 256 positions share 101 percents, so without the blocker the percent box would
        // answer with an alpha of its own and could move the bar away from where it was dragged.
        const QSignalBlocker blocker(m_alphaPercent);
        m_alphaPercent.setValue(m_model.textureAlphaPercent());
    });
    connect(&m_alphaPercent, &QSpinBox::valueChanged, this, [this](int percent) {
        act([&] { m_model.setTextureAlphaPercent(percent); });
        // The box keeps the percent as entered, while the bar moves to the alpha the model derived
        // from it.
        const QSignalBlocker blocker(m_alpha);
        m_alpha.setValue(m_model.values().TextureAlpha);
    });
    // The drag rendered in draft quality; the released bar renders once more in full.
    connect(&m_alpha, &QSlider::sliderReleased, this,
            [this] { act([&] { m_editor.RenderPreview(); }); });
    connect(&m_high, &QRadioButton::toggled, this,
            [this](bool high) { act([&] { m_model.setHighQuality(high); }); });

    // The setter takes just a colour, so the three line swatches can bind their index: 0 to 2 for
    // LineColor1 to LineColor3.
    const auto swatch = [this](ColourSwatch& control, std::function<void(TColor)> setter) {
        connect(&control, &ColourSwatch::colourChosen, this,
                [this, setter](TColor colour) { act([&] { setter(colour); }); });
    };
    swatch(m_innerColour, [this](TColor c) { m_model.setInnerLineColor(c); });
    swatch(m_patternBack, [this](TColor c) { m_model.setPatternBackColor(c); });
    swatch(m_lineColour1, [this](TColor c) { m_model.setLineColor(0, c); });
    swatch(m_lineColour2, [this](TColor c) { m_model.setLineColor(1, c); });
    swatch(m_lineColour3, [this](TColor c) { m_model.setLineColor(2, c); });
    swatch(m_back, [this](TColor c) { m_model.setBackColor(c); });

    connect(&m_ok, &TKvoImage::triggered, this, [this] {
        try {
            m_editor.commitPanel(lkFrame);
        } catch (const Error&) {
            // A layer that cannot draw leaves the canvas as it was.
        }
    });
}

void FramePanel::connectRuleBox(QSpinBox& box, std::string (*rule)(std::string_view)) {
    // The box's own signal stays silent while its text is not a number; its editor
    // sees every keystroke.
    auto* editor = box.findChild<QLineEdit*>();
    // The rule returns the text it would keep, and the box is corrected only when that differs
    // from what was typed: with a rule that turned 150 into 100, the box would be set to 100.
    // std::stoi() runs at once, not in the timer, so the kept text has to begin with a number. The
    // box as context cancels the timer if the box goes first.
    connect(editor, &QLineEdit::textChanged, this, [&box, rule](const QString& text) {
        const std::string typed = text.toStdString();
        const std::string kept = rule(typed);
        if (kept != typed) {
            // After the box has finished handling the keystroke.
            QTimer::singleShot(0, &box, [&box, value = std::stoi(kept)] { box.setValue(value); });
        }
    });
}

void FramePanel::act(const std::function<void()>& change) {
    // Set while code writes the controls; returning here keeps those writes from coming back as
    // edits. updateEnabled() is skipped too, so the writer has to call it, as showValues() does.
    if (m_writing) {
        return;
    }
    try {
        change();
    } catch (const Error&) {
        // A layer that cannot draw leaves the canvas as it was; the value is kept.
    }
    // Runs after a caught Error too, since the model can have changed before it threw.
    updateEnabled();
}

void FramePanel::loadCollections(Tprogress_form& progress, const QWidget& caller) {
    CollectionProgress sink(progress, caller);
    // The subfolder names are appended without a separator, so the folder text has to end with
    // one.
    const std::string folder = appFolder();
    m_model.loadCollections(folder + "pattern", folder + "Texture", sink);
}

void FramePanel::setMessageSink(std::function<void(const QString&)> sink) {
    m_messageSink = std::move(sink);
}

void FramePanel::setColourChooser(const ColourSwatch::Chooser& chooser) {
    // A colour swatch added to the panel has to be listed here, or it keeps its default dialog.
    for (ColourSwatch* swatch : {&m_innerColour, &m_patternBack, &m_lineColour1, &m_lineColour2,
                                 &m_lineColour3, &m_back}) {
        swatch->setChooser(chooser);
    }
}

void FramePanel::mousePressEvent(QMouseEvent* event) {
    // A press on the panel outside its controls closes an open list; presses that a child accepts
    // do not arrive here.
    m_texturePicker.hide();
    m_patternPicker.hide();
    QWidget::mousePressEvent(event);
}

// A list left open would drop down again when the frame tab comes back.
void FramePanel::hideEvent(QHideEvent* event) {
    m_texturePicker.hide();
    m_patternPicker.hide();
    QWidget::hideEvent(event);
}

void FramePanel::fillPickers() {
    // The old flag is saved and put back at the end, so a call made inside another write does not
    // unmute the signals early.
    const bool writing = std::exchange(m_writing, true);
    for (auto [picker, entries] :
         {std::pair{&m_texturePicker, &m_model.collections().textures()},
          std::pair{&m_patternPicker, &m_model.collections().patterns()}}) {
        // A list is filled once; later reloads keep its items, so nothing is added twice.
        if (picker->count() == 0) {
            for (const editor::CollectionEntry& entry : *entries) {
                // Stops at the first entry without a thumbnail instead of skipping it, because a
                // row number doubles as the entry index: with entry 2 skipped, row 2 would show
                // entry 3 but choose entry 2.
                if (!entry.hasThumbnail()) {
                    break;
                }
                // Drops the folder and the last suffix: a/oak.dark.bmp gives oak.dark. The item
                // has no visible text, so the name goes into its tooltip and accessible text.
                const QString baseName =
                    QFileInfo(QString::fromStdString(entry.path)).completeBaseName();
                auto* item = new QListWidgetItem(
                    QIcon(QPixmap::fromImage(thumbnailImage(entry.thumbnail))), QString(), picker);
                item->setData(Qt::AccessibleTextRole, baseName);
                item->setToolTip(baseName);
            }
        }
        picker->setFixedHeight(editor::pickerHeight(int(entries->size())));
    }
    m_writing = writing;
}

void FramePanel::showValues() {
    const bool writing = std::exchange(m_writing, true);
    const TFrameSettings& v = m_model.values();
    m_texture.setChecked(v.Texture);
    m_pattern.setChecked(v.Pattern);
    m_outerLine.setChecked(v.OuterLine);
    m_texturePicker.setCurrentRow(m_model.textureChoice());
    m_patternPicker.setCurrentRow(m_model.SelectedPattern());
    // The swatches are drawn directly, because selecting a row that is already current emits no
    // signal.
    showThumbnail(m_textureSwatch, m_model.collections().textures(), m_model.textureChoice());
    showThumbnail(m_patternSwatch, m_model.collections().patterns(), m_model.SelectedPattern());
    m_shape.setCurrentIndex(v.Shape);
    m_size.setValue(v.FrameSize);
    m_innerLine.setChecked(v.InnerLine);
    m_innerWidth.setValue(v.InnerLineWidth);
    m_innerColour.setColour(v.InnerLineColor);
    m_alpha.setValue(v.TextureAlpha);
    m_alphaPercent.setValue(m_model.textureAlphaPercent());
    m_offsetX.setValue(v.PatternOffsetX);
    m_offsetY.setValue(v.PatternOffsetY);
    m_patternBack.setColour(v.PatternBackColor);
    m_opacity.setValue(v.PatternOpacity);
    (v.HighQuality ? m_high : m_low).setChecked(true);
    m_lineWidth.setValue(v.LineWidth);
    m_frameWidth.setValue(v.FrameWidth);
    m_lineColour1.setColour(v.LineColor1);
    m_lineColour2.setColour(v.LineColor2);
    m_lineColour3.setColour(v.LineColor3);
    m_back.setColour(v.BackColor);
    m_writing = writing;
    // act() was muted during the writes, so the enabled states are brought up to date here.
    updateEnabled();
}

// Asks the model afresh which groups can be used, so it can run after any change. The outer line
// check box and the back colour swatch are not touched here and keep their state whatever the
// model answers.
void FramePanel::updateEnabled() {
    m_texture.setEnabled(m_model.textureAvailable());
    m_pattern.setEnabled(m_model.patternAvailable());
    const bool texture = m_model.textureGroupEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{
             &m_textureSwatch, &m_textureDrop, &m_shapeCaption, &m_shape, &m_sizeCaption, &m_size,
             &m_innerLine, &m_alphaCaption, &m_alpha, &m_alphaPercent}) {
        control->setEnabled(texture);
    }
    // The inner line's width and colour have a condition of their own, while its check box follows
    // the texture group above.
    const bool inner = m_model.innerLineControlsEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{
             &m_innerWidthCaption, &m_innerWidth, &m_innerColourCaption, &m_innerColour}) {
        control->setEnabled(inner);
    }
    const bool pattern = m_model.patternGroupEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{
             &m_patternSwatch, &m_patternDrop, &m_offsetXCaption, &m_offsetX, &m_offsetYCaption,
             &m_offsetY, &m_patternBackCaption, &m_patternBack, &m_opacityCaption, &m_opacity,
             &m_high, &m_low}) {
        control->setEnabled(pattern);
    }
    const bool outer = m_model.outerLineGroupEnabled();
    for (QWidget* control : std::initializer_list<QWidget*>{
             &m_lineWidthCaption, &m_lineWidth, &m_frameWidthCaption, &m_frameWidth, &m_lineColour1,
             &m_lineColour2, &m_lineColour3}) {
        control->setEnabled(outer);
    }
    for (QLabel* caption : m_lineColourCaptions) {
        caption->setEnabled(outer);
    }
}

void FramePanel::showThumbnail(QLabel& swatch, const std::vector<editor::CollectionEntry>& entries,
                               int index) {
    // The range tests come before the element access, so a negative index and an empty collection
    // both clear the swatch: with no entries, index 0 already meets 0 >= 0.
    if (index < 0 || index >= int(entries.size()) || !entries[std::size_t(index)].hasThumbnail()) {
        swatch.clear();
        return;
    }
    swatch.setPixmap(QPixmap::fromImage(thumbnailImage(entries[std::size_t(index)].thumbnail)));
}

} // namespace lumigraf
