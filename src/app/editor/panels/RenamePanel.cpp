/*
 * Builds the rename controls, hands each edit to the panel model and redraws from the model
 * whenever it calls its `changed` callback. The model holds the values and the widgets only mirror
 * them, so refresh() writes with signals blocked; otherwise a redraw would come back as an edit.
 * The controls are built first and connected second, and the callback and the editor registration
 * come after that, just before the first refresh().
 */
#include "RenamePanel.h"

#include "app/dialogs/DialogButtons.h"
#include "app/widgets/AccessibleRoles.h"
#include "editor/EditorModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>

namespace lumigraf {

// The handlers are connected only once the controls are filled, because setting the step range or
// adding the first letter case can itself emit a change signal. The closing refresh() then shows
// the model's own values in place of the widgets' defaults.
RenamePanel::RenamePanel(QWidget& slot, editor::EditorModel& editor)
    : QWidget(&slot), m_editor(editor), m_model(editor) {
    setObjectName("Panel_rename");
    setGeometry(kPanelRect);
    buildControls();
    connectControls();
    m_model.changed = [this] { refresh(); };
    m_editor.setPanel(lkRename, &m_model);
    refresh();
}

// This body runs while m_model still exists, since members are destroyed after it. The editor was
// given a pointer to m_model and would be left with a dangling one if it were not cleared here;
// the editor itself must outlive the panel.
RenamePanel::~RenamePanel() {
    m_model.changed = nullptr;
    m_editor.setPanel(lkRename, nullptr);
}

void RenamePanel::buildControls() {
    panelLabel(*this, "Label21", " * Represent the original extension.", {6, 4});
    panelLabel(*this, "Label22", "# Represent automatic increasing ", {6, 20});
    panelLabel(*this, "Label45", "digit or alphabet.", {18, 36});
    placeControl(m_digits, "RadioButton2", "Serial number of digit increase.", {6, 56, 236, 20});
    placeControl(m_letters, "RadioButton9", "Serial number of alphabet increase.",
                 {6, 76, 236, 20});

    panelLabel(*this, "Label46", "Beginning point", {6, 104});
    placeControl(m_start, "LabeledEdit1", "Beginning point", {108, 100, 92, 22});
    setAccessibleRole(m_upDown, QAccessible::SpinBox);
    placeControl(m_upDown, "UpDown5", "Step the beginning point", {200, 100, 16, 22});
    // The arrows are children of m_upDown, so their places are relative to it: two halves of 11
    // fill its height of 22.
    placeControl(m_up, "UpDown5Up", "Up", {0, 0, 16, 11});
    placeControl(m_down, "UpDown5Down", "Down", {0, 11, 16, 11});
    m_up.setArrowType(Qt::UpArrow);
    m_down.setArrowType(Qt::DownArrow);

    panelLabel(*this, "Label47", "Increasing", {6, 130});
    placeControl(m_step, "LabeledEdit5", "Increasing", {108, 126, 92, 22});
    m_step.setRange(editor::RenamePanelModel::kStepMin, editor::RenamePanelModel::kStepMax);

    panelLabel(*this, "Label23", "Rename:", {6, 156});
    placeControl(m_pattern, "Edit1", "Rename:", {60, 152, 172, 22});
    placeControl(m_case, "ComboBox3", "Letter case", {6, 178, 226, 24});
    // Editable, so a typed text reaches the model as well as a listed one; that is why the handler
    // listens to the text and not to the index.
    m_case.setEditable(true);
    for (const char* text : kCaseModeTexts) {
        m_case.addItem(text);
    }
    QLabel* extensionLabel = panelLabel(*this, "Label24", "Extension Pattern:", {6, 206});
    extensionLabel->hide();
    placeControl(m_extension, "Edit2", "Extension Pattern:", {110, 204, 120, 22});
    // refresh() still fills this box although it is hidden. It spans y 204 to 226 and the preview
    // starts at 208, so showing it would need a new layout.
    m_extension.setReadOnly(true);
    m_extension.hide();

    placeControl(m_preview, "ListView1", "Old and new names", {6, 208, 230, 136});
    m_preview.setColumnCount(2);
    m_preview.setHorizontalHeaderLabels({"Old Name", "New Name"});
    m_preview.setColumnWidth(0, 100);
    m_preview.setColumnWidth(1, 200);
    m_preview.verticalHeader()->hide();
    m_preview.setShowGrid(true);
    m_preview.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview.setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is output only: refresh() replaces its cells, so anything typed into them would be
    // lost.
    m_preview.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    panelButton(m_reset, "reset_button2", "Reset", EditorButtonRow::Reset, {40, 356});
    panelButton(m_ok, "ok_button5", "OK", EditorButtonRow::PanelOk, {127, 356});
}

void RenamePanel::connectControls() {
    // A switch of mode makes both radio buttons emit toggled, one with false and one with true.
    // Acting on true alone gives the model one call per switch.
    connect(&m_digits, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_model.setLetterMode(false);
        }
    });
    connect(&m_letters, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_model.setLetterMode(true);
        }
    });
    // Changed rather than edited: a screen reader sets the text without typing it.
    // The values the panel shows are written with the signals blocked.
    connect(&m_start, &QLineEdit::textChanged, this, [this](const QString& text) {
        startChanged(m_model.setStartText(text.toStdString()));
    });
    // The arrows change the value in the model and leave the box alone; its text is written in
    // refresh().
    connect(&m_up, &QToolButton::clicked, this, [this] { startChanged(m_model.stepStart(1)); });
    connect(&m_down, &QToolButton::clicked, this, [this] { startChanged(m_model.stepStart(-1)); });
    connect(&m_step, &QSpinBox::valueChanged, this, [this](int step) { m_model.setStep(step); });
    connect(&m_pattern, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.setNamePattern(text.toStdString()); });
    connect(&m_case, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_model.setCaseText(text.toStdString()); });
    connect(&m_reset, &TKvoImage::triggered, this, [this] {
        m_model.reset();
        m_reset.resetPicture();
        focusPattern();
    });
    connect(&m_ok, &TKvoImage::triggered, this, [this] {
        guarded([this] { m_model.ok(); });
        m_ok.resetPicture();
    });
}

// Shared by typing and both arrows, so whatever the model has to say about a start value reaches
// the same `message` handler.
void RenamePanel::startChanged(const std::vector<std::string>& messages) {
    showMessages(message, messages);
}

void RenamePanel::refresh() {
    const editor::RenamePanelModel& model = m_model;
    const RenameRules& rules = model.rules();
    // The blocks must cover all the setters below. Without them, showing a step of 5 would call
    // setStep(5) from inside the redraw.
    for (QObject* control :
         std::initializer_list<QObject*>{&m_digits, &m_letters, &m_step, &m_case}) {
        control->blockSignals(true);
    }
    // Both buttons are written because Qt does not let the checked button of an exclusive group be
    // unchecked directly. Going from digits to letters, the first call has no effect and checking
    // m_letters is what clears m_digits.
    m_digits.setChecked(!rules.letterMode());
    m_letters.setChecked(rules.letterMode());
    m_step.setValue(model.step());
    m_case.setCurrentText(QString::fromStdString(rules.caseText()));
    for (QObject* control :
         std::initializer_list<QObject*>{&m_digits, &m_letters, &m_step, &m_case}) {
        control->blockSignals(false);
    }
    // Only the user's edits run the handlers of the text boxes.
    if (m_start.text().toStdString() != rules.startText()) {
        const QSignalBlocker blocker(m_start);
        m_start.setText(QString::fromStdString(rules.startText()));
    }
    if (m_pattern.text().toStdString() != rules.namePattern()) {
        const QSignalBlocker blocker(m_pattern);
        m_pattern.setText(QString::fromStdString(rules.namePattern()));
    }
    m_extension.setText(QString::fromStdString(rules.extensionPattern()));

    const std::vector<RenameRow>& rows = model.rows();
    m_preview.setUpdatesEnabled(false);
    // Sets the exact row count first, which drops rows left from a longer list; with no rows the
    // table ends up empty.
    m_preview.setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const RenameRow& row = rows[static_cast<std::size_t>(i)];
        // The table takes ownership of each new item and deletes the one it replaces, so refilling
        // leaks nothing.
        m_preview.setItem(i, 0, new QTableWidgetItem(QString::fromStdString(row.oldName)));
        m_preview.setItem(i, 1, new QTableWidgetItem(QString::fromStdString(row.newName)));
    }
    m_preview.setUpdatesEnabled(true);
}

} // namespace lumigraf
