/*
 * Builds the crop controls over a CropPanelModel and keeps the two in step. An edit goes from a
 * control's signal into the model, and the model's changed callback comes back through refresh(),
 * which rewrites the controls with their signals blocked so that the update does not return as
 * another edit. Percent and pixel edges have a group of four boxes each, and the mode decides
 * which group is enabled. The editor holds a pointer to the model from the constructor until the
 * destructor withdraws it.
 */
#include "CropPanel.h"

#include "app/dialogs/DialogButtons.h"
#include "editor/EditorModel.h"

#include <QLabel>
#include <QSignalBlocker>

namespace lumigraf {

namespace {

using Edge = editor::CropPanelModel::Edge;
// The name tables and the box arrays are indexed by the edge's own value, so their entries have to
// stay in the enumerators' order.
constexpr std::array<Edge, 4> kEdges{Edge::Left, Edge::Top, Edge::Right, Edge::Bottom};
constexpr std::array<const char*, 4> kEdgeNames{"Left", "Top", "Right", "Bottom"};

// The boxes in two columns: left and right above, top and bottom below.
QPoint boxPlace(Edge edge) {
    // Bottom gives column 1 and row 1, so (111, 30), level with its label at (111, 34); the
    // callers add 50 to x to clear the label.
    const int column = edge == Edge::Left || edge == Edge::Top ? 0 : 1;
    const int row = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
    return {column * 111, row * 30};
}

QString decimalText(double value) {
    // Twelve significant digits hold four decimals of a value up to 100 without trailing zeros:
    // 12.5 stays 12.5, and the smallest step, 0.0001, is not yet written with an exponent.
    return QString::number(value, 'g', 12);
}

} // namespace

CropPanel::CropPanel(QWidget& slot, editor::EditorModel& editor)
    : QWidget(&slot), m_editor(editor), m_model(editor) {
    setObjectName("Panel_crop");
    setGeometry(kPanelRect);

    placeControl(m_percentMode, "RadioButton13", "Crop Mode: Percentage", {10, 6, 222, 20});
    buildPercentGroup();
    placeControl(m_pixelMode, "RadioButton14", "Crop Mode: Pixel", {10, 104, 222, 20});
    buildPixelGroup();
    placeControl(m_constrain, "CheckBox25", "Constrain Proportion:", {10, 200, 222, 20});
    placeControl(m_sizeText, "Edit9", "Size and proportion", {10, 226, 222, 22});
    m_sizeText.setReadOnly(true);

    panelButton(m_reset, "RESET_button", "Reset", EditorButtonRow::Reset, {40, 350});
    panelButton(m_ok, "ok_button3", "OK", EditorButtonRow::PanelOk, {127, 350});

    // Switching modes toggles both radio buttons; acting only on the one turned on makes a single
    // model call per switch.
    connect(&m_percentMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            guarded([this] { m_model.setPixelMode(false); });
        }
    });
    connect(&m_pixelMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            guarded([this] { m_model.setPixelMode(true); });
        }
    });
    connect(&m_constrain, &QCheckBox::toggled, this, [this](bool on) { m_model.setConstrain(on); });
    connect(&m_reset, &TKvoImage::triggered, this, [this] {
        guarded([this] { m_model.reset(); });
        m_reset.resetPicture();
    });
    connect(&m_ok, &TKvoImage::triggered, this, [this] {
        guarded([this] { m_model.ok(); });
        m_ok.resetPicture();
    });

    // The callback is in place before the editor gets the model, so a change caused by registering
    // already reaches the controls.
    m_model.changed = [this] { refresh(); };
    m_editor.setPanel(lkCrop, &m_model);
    refresh();
}

CropPanel::~CropPanel() {
    // With the callback cleared first, a change made while unregistering no longer reaches
    // controls that are about to go.
    m_model.changed = nullptr;
    m_editor.setPanel(lkCrop, nullptr);
}

void CropPanel::buildPercentGroup() {
    placeControl(m_percentGroup, "Panel3", "Percentage edges", {10, 30, 222, 64});
    panelLabel(m_percentGroup, "Label39", "Left:", {0, 4});
    panelLabel(m_percentGroup, "Label40", "Right:", {111, 4});
    panelLabel(m_percentGroup, "Label41", "Top:", {0, 34});
    panelLabel(m_percentGroup, "Label42", "Bottom:", {111, 34});
    constexpr std::array<const char*, 4> names{"LabeledEdit6", "LabeledEdit4", "LabeledEdit3",
                                               "LabeledEdit2"};
    for (const Edge edge : kEdges) {
        TrimmedDecimalBox& box = m_percent[edge];
        // The array's boxes start without a parent. Being declared after the group, they are
        // destroyed before it, so the group never deletes them itself.
        box.setParent(&m_percentGroup);
        placeControl(box, names[edge], QString(kEdgeNames[edge]) + " percent",
                     QRect(boxPlace(edge) + QPoint(50, 0), QSize(58, 24)));
        box.setRange(0, 100);
        box.setDecimals(4);
        box.setSingleStep(1);
        connect(&box, &QDoubleSpinBox::valueChanged, this, [this, edge](double value) {
            std::vector<std::string> messages;
            guarded(
                [&] { messages = m_model.setPercentText(edge, decimalText(value).toStdString()); });
            showMessages(message, messages);
        });
    }
}

void CropPanel::buildPixelGroup() {
    placeControl(m_pixelGroup, "Panel2", "Pixel edges", {10, 128, 222, 64});
    panelLabel(m_pixelGroup, "labeltop", "Left:", {0, 4});
    panelLabel(m_pixelGroup, "Label38", "Right:", {111, 4});
    panelLabel(m_pixelGroup, "Label19", "Top:", {0, 34});
    panelLabel(m_pixelGroup, "Label17", "Bottom:", {111, 34});
    constexpr std::array<const char*, 4> names{"LabeledEdit12", "LabeledEdit13", "LabeledEdit14",
                                               "LabeledEdit15"};
    for (const Edge edge : kEdges) {
        QSpinBox& box = m_pixel[edge];
        box.setParent(&m_pixelGroup);
        placeControl(box, names[edge], QString(kEdgeNames[edge]) + " pixel",
                     QRect(boxPlace(edge) + QPoint(50, 0), QSize(58, 24)));
        // Only a starting limit; refresh() replaces the maximum with the model's limit for the
        // edge.
        box.setRange(0, 10000);
        connect(&box, &QSpinBox::valueChanged, this, [this, edge](int value) {
            std::vector<std::string> messages;
            guarded([&] { messages = m_model.setPixelText(edge, std::to_string(value)); });
            showMessages(message, messages);
        });
    }
}

void CropPanel::refresh() {
    const bool pixel = m_model.pixelMode();
    {
        // Qt does not uncheck the checked button of an exclusive pair, so the setChecked(true)
        // call makes the switch and unchecks the other. Both blockers have to be alive for that.
        const QSignalBlocker percentBlock(m_percentMode);
        const QSignalBlocker pixelBlock(m_pixelMode);
        m_percentMode.setChecked(!pixel);
        m_pixelMode.setChecked(pixel);
    }
    for (const Edge edge : kEdges) {
        const QSignalBlocker percentBlock(m_percent[edge]);
        m_percent[edge].setValue(m_model.percent(edge));
        const QSignalBlocker pixelBlock(m_pixel[edge]);
        // The maximum goes first because setValue() clamps: with an old limit of 100, a new value
        // of 300 would end as 100. The blocker also covers the change that a lower limit can
        // cause.
        m_pixel[edge].setMaximum(m_model.pixelMaximum(edge));
        bool number = false;
        const int value = QString::fromStdString(m_model.pixelText(edge)).toInt(&number);
        m_pixel[edge].setValue(number ? value : 0);
    }
    {
        const QSignalBlocker block(m_constrain);
        m_constrain.setChecked(m_model.constrain());
    }
    m_sizeText.setText(QString::fromStdString(m_model.sizeText()));
    m_percentGroup.setEnabled(!pixel);
    m_pixelGroup.setEnabled(pixel);
    m_constrain.setEnabled(pixel);
    m_sizeText.setEnabled(pixel);
}

} // namespace lumigraf
