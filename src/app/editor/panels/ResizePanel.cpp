/*
 * Builds two groups of size controls, one in pixels and one in percentages, and ties them to the
 * panel model. Edits go to the model, and its `changed` callback runs refresh(), which writes the
 * values back with signals blocked and enables only the group of the current mode. Both build
 * methods must run before the first refresh(), as they fill the lists of controls it enables and
 * disables.
 */
#include "ResizePanel.h"

#include "app/dialogs/DialogButtons.h"
#include "app/widgets/Skin.h"
#include "editor/EditorModel.h"

#include <QSignalBlocker>

namespace lumigraf {

namespace {

// Turns the model's size text into a number for a spin box. Text that is not a whole number, or is
// too large for an int, gives 0: "640" becomes 640, while "12.5" becomes 0.
int boxValue(const std::string& text) {
    bool number = false;
    const int value = QString::fromStdString(text).toInt(&number);
    return number ? value : 0;
}

} // namespace

// connectControls() comes after all ranges and lists are set, so values that Qt adjusts during the
// setup never reach the model as edits.
ResizePanel::ResizePanel(QWidget& slot, editor::EditorModel& editor)
    : QWidget(&slot), m_editor(editor), m_model(editor) {
    setObjectName("Panel_resize");
    setGeometry(kPanelRect);
    buildPixelPart();
    buildPercentPart();

    placeControl(m_constrain, "CheckBox5", "Constrain Proportion", {10, 300, 222, 20});
    m_constrain.hide(); // ticked only by a layer that links the sizes
    panelLabel(*this, "Label18", "Interpolation Methods:", {10, 312});
    placeControl(m_filter, "ComboBox1", "Interpolation Methods:", {150, 308, 82, 24});
    // The list position is what setFilter() receives and filter() returns, so the items must keep
    // the order of kResizeFilters.
    for (const char* name : editor::kResizeFilters) {
        m_filter.addItem(name);
    }
    panelButton(m_reset, "reset_button1", "Reset", EditorButtonRow::Reset, {40, 350});
    panelButton(m_ok, "ok_button4", "OK", EditorButtonRow::PanelOk, {127, 350});

    connectControls();
    m_model.changed = [this] { refresh(); };
    m_editor.setPanel(lkResize, &m_model);
    refresh();
}

// Clears the callback and the editor's pointer before m_model is destroyed, as neither may be used
// after that.
ResizePanel::~ResizePanel() {
    m_model.changed = nullptr;
    m_editor.setPanel(lkResize, nullptr);
}

void ResizePanel::buildPixelPart() {
    placeControl(m_pixelMode, "RadioButton4", "Pixel", {10, 6, 222, 20});
    QLabel* original = panelLabel(*this, "Label43", "Original Image Size:", {10, 30}, true);
    QLabel* originalW = panelLabel(*this, "LabeledEdit7Label", "Width:", {20, 54});
    QLabel* originalH = panelLabel(*this, "LabeledEdit8Label", "Height:", {128, 54});
    placeControl(m_originalWidth, "LabeledEdit7", "Original width", {64, 50, 56, 22});
    placeControl(m_originalHeight, "LabeledEdit8", "Original height", {176, 50, 56, 22});
    m_originalWidth.setReadOnly(true);
    m_originalHeight.setReadOnly(true);
    QLabel* output = panelLabel(*this, "Label44", "Output Image Size:", {10, 80}, true);
    QLabel* outputW = panelLabel(*this, "Label14", "Width:", {20, 104});
    QLabel* outputH = panelLabel(*this, "Label15", "Height:", {128, 104});
    placeControl(m_width, "pic_width", "Output width", {64, 100, 58, 24});
    placeControl(m_height, "pic_height", "Output height", {176, 100, 58, 24});
    // The ranges start at 0 so that the result of boxValue() for unreadable text can be shown as
    // it is.
    m_width.setRange(0, 10000);
    m_height.setRange(0, 10000);
    placeControl(m_presets, "bsSkinComboBox1", "Size presets", {10, 130, 222, 24});
    // choosePreset() is given the list position, so the items must stay in the order of
    // kSizePresets.
    for (const editor::SizePreset& preset : editor::kSizePresets) {
        m_presets.addItem(preset.text);
    }
    // m_pixelMode is left out on purpose: refresh() disables this list in percentage mode, and a
    // disabled radio button would leave no way back. m_percentMode is missing from the other list
    // for the same reason.
    m_pixelPart = {original, originalW, originalH, &m_originalWidth, &m_originalHeight, output,
                   outputW,  outputH,   &m_width,  &m_height,        &m_presets};
}

void ResizePanel::buildPercentPart() {
    placeControl(m_percentMode, "RadioButton5", "Percentage", {10, 166, 222, 20});
    QLabel* heading = panelLabel(*this, "Label50", "Output Image Percentage", {10, 190}, true);
    QLabel* widthLabel = panelLabel(*this, "Label51", "Width:", {20, 216});
    QLabel* heightLabel = panelLabel(*this, "Label52", "Height:", {20, 246});
    placeControl(m_widthPercent, "bsSkinSpinEdit1", "Width percentage", {70, 212, 60, 24});
    placeControl(m_heightPercent, "bsSkinSpinEdit2", "Height percentage", {70, 242, 60, 24});
    QLabel* widthSign = panelLabel(*this, "PercentSign1", "%", {134, 216});
    QLabel* heightSign = panelLabel(*this, "PercentSign2", "%", {134, 246});
    // Whole percentages show as they always did; a decimal typed ("51.2") is taken as
    // typed, not read as 512.
    for (QDoubleSpinBox* box : {&m_widthPercent, &m_heightPercent}) {
        box->setDecimals(2);
        box->setRange(editor::ResizePanelModel::kPercentMin, editor::ResizePanelModel::kPercentMax);
        box->setSingleStep(10);
    }
    placeControl(m_lock, "CheckBox3", "Lock", {170, 228, 60, 20});
    // Both pictures take the same place, and refresh() picks the visible one. They are not in
    // m_percentPart, so they follow the lock and not the mode.
    for (TKvoImage* chain : {&m_chainClosed, &m_chainOpen}) {
        const bool closed = chain == &m_chainClosed;
        chain->setObjectName(closed ? "Image6" : "Image7");
        chain->setAccessibleName(closed ? "Sizes locked" : "Sizes not locked");
        chain->setPicture(artwork(closed ? "resize_chain_closed" : "resize_chain_open"));
        chain->setGeometry(150, 212, 12, 48);
    }
    m_percentPart = {heading,          widthLabel, heightLabel, &m_widthPercent,
                     &m_heightPercent, widthSign,  heightSign,  &m_lock};
}

void ResizePanel::connectControls() {
    // Only the button that becomes checked reports the mode; the other one emits toggled(false) in
    // the same switch and is ignored.
    connect(&m_pixelMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            guarded([this] { m_model.setPixelMode(true); });
        }
    });
    connect(&m_percentMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            guarded([this] { m_model.setPixelMode(false); });
        }
    });
    // The model takes sizes as text, so 640 is sent as "640"; refresh() turns the text back into a
    // number with boxValue().
    connect(&m_width, &QSpinBox::valueChanged, this,
            [this](int value) { guarded([&] { m_model.setWidthText(std::to_string(value)); }); });
    connect(&m_height, &QSpinBox::valueChanged, this,
            [this](int value) { guarded([&] { m_model.setHeightText(std::to_string(value)); }); });
    // `activated` fires only on a choice by the user, even when the item is already the current
    // one. The same preset can therefore be applied again after the sizes were edited by hand.
    connect(&m_presets, &QComboBox::activated, this,
            [this](int index) { guarded([&] { m_model.choosePreset(index); }); });
    connect(&m_widthPercent, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { guarded([&] { m_model.setWidthPercent(value); }); });
    connect(&m_heightPercent, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { guarded([&] { m_model.setHeightPercent(value); }); });
    connect(&m_lock, &QCheckBox::toggled, this,
            [this](bool on) { guarded([&] { m_model.setLock(on); }); });
    connect(&m_constrain, &QCheckBox::toggled, this, [this](bool on) { m_model.setConstrain(on); });
    connect(&m_filter, &QComboBox::activated, this,
            [this](int index) { guarded([&] { m_model.setFilter(index); }); });
    connect(&m_reset, &TKvoImage::triggered, this, [this] {
        guarded([this] { m_model.reset(); });
        m_reset.resetPicture();
    });
    connect(&m_ok, &TKvoImage::triggered, this, [this] {
        // Declared outside the guarded call so that the refusal is still there after it. It stays
        // empty when ok() returns nothing, and then no message is shown.
        std::optional<std::string> refused;
        guarded([&] { refused = m_model.ok(); });
        m_ok.resetPicture();
        // The button's picture is already reset at this point, so a handler that waits for the
        // user does not hold that up. Without a handler the refusal is dropped.
        if (refused && message) {
            message(QString::fromStdString(*refused));
        }
    });
}

// Copies the model into the widgets. Nothing here may reach the model, because a value written
// back halfway through the redraw could change what the later lines read.
void ResizePanel::refresh() {
    const bool pixel = m_model.pixelMode();
    // The blockers live until the method ends and then restore each control, also when an
    // exception leaves early. The vector has to be a named variable: as a temporary it would
    // unblock everything before the first setter. Moving a blocker, as the growing vector does,
    // keeps its control blocked.
    const std::vector<QSignalBlocker> blocks = [this] {
        std::vector<QSignalBlocker> all;
        for (QObject* control : std::initializer_list<QObject*>{
                 &m_pixelMode, &m_percentMode, &m_width, &m_height, &m_presets, &m_widthPercent,
                 &m_heightPercent, &m_lock, &m_constrain, &m_filter}) {
            all.emplace_back(control);
        }
        return all;
    }();
    m_pixelMode.setChecked(pixel);
    m_percentMode.setChecked(!pixel);
    m_originalWidth.setText(QString::fromStdString(m_model.originalWidth()));
    m_originalHeight.setText(QString::fromStdString(m_model.originalHeight()));
    m_width.setValue(boxValue(m_model.widthText()));
    m_height.setValue(boxValue(m_model.heightText()));
    m_presets.setCurrentIndex(m_model.presetIndex());
    m_widthPercent.setValue(m_model.widthPercent());
    m_heightPercent.setValue(m_model.heightPercent());
    m_lock.setChecked(m_model.lock());
    m_constrain.setChecked(m_model.constrainTicked());
    m_constrain.setText(QString::fromStdString(m_model.constrainCaption()));
    m_filter.setCurrentIndex(m_model.filter());
    // In pixel mode this enables the 11 controls of the pixel list, and the next loop disables the
    // 8 of the percentage list; in percentage mode it is the other way round.
    for (QWidget* control : m_pixelPart) {
        control->setEnabled(pixel);
    }
    for (QWidget* control : m_percentPart) {
        control->setEnabled(!pixel);
    }
    // Must follow the loop above, which has just enabled the height box with its group. In
    // percentage mode with the lock on, the loop turns it on and this line turns it off again.
    m_heightPercent.setEnabled(!pixel && !m_model.lock());
    // One of the two chains shows: closed while the height follows the width.
    m_chainClosed.setVisible(m_model.lock());
    m_chainOpen.setVisible(!m_model.lock());
}

} // namespace lumigraf
