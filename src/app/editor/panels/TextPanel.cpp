/*
 * Builds the text watermark controls and keeps them in step with the panel model and the style
 * chosen in the text dialog. Edits pass through handle(), which runs the model call, absorbs an
 * Error and then calls showValues() to show what the model now holds. showValues() writes only
 * what differs and blocks signals where a handler listens, so a redraw neither starts another edit
 * nor disturbs the box being typed in.
 */
#include "TextPanel.h"

#include "PanelControls.h"
#include "app/widgets/AccessibleRoles.h"
#include "app/widgets/Skin.h"
#include "platform/Error.h"

#include <QSignalBlocker>

namespace lumigraf {

namespace {

constexpr QSize PanelSize(241, 400);
constexpr QSize ButtonCell(84, 28);
constexpr QSize AnchorCell(14, 14);
constexpr QPoint CompassPlace(160, 272);
constexpr int CompassStep = 17;

// The reverse of memoLines(): {"a", "b"} becomes two lines of text. No lines and a single empty
// line both give an empty memo.
QString joined(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list << QString::fromStdString(line);
    }
    return list.join('\n');
}

// Compares the whole text: "-." is a start, while "-.5" and an empty box are not and go to the
// model at once.
bool isNumberStart(const QString& text) {
    return text == "-" || text == "+" || text == "." || text == "-." || text == "+.";
}

// The comparison leaves a control alone while it already shows the value, and the blocker keeps
// setValue() from returning as a valueChanged edit.
template <typename Control, typename Value> void showValue(Control& control, Value value) {
    if (control.value() != value) {
        const QSignalBlocker blocker(control);
        control.setValue(value);
    }
}

// setText() would move the cursor to the end, so a box whose text already matches is not touched.
void showText(QLineEdit& box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (box.text() != shown) {
        const QSignalBlocker blocker(box);
        box.setText(shown);
    }
}

} // namespace

// showValues() comes last because it writes to nearly every control and needs their ranges and
// items in place; the tiling index, for example, means nothing before the list is filled.
TextPanel::TextPanel(QWidget* slot, editor::TextPanelModel& model,
                     const editor::TextSettingsModel& dialog)
    : QWidget(slot), m_model(model), m_dialog(dialog),
      m_buttonSheet(artwork("text_panel_buttons"), ButtonCell),
      m_anchorSheet(artwork("text_anchors"), AnchorCell) {
    setAccessibleRole(*this, QAccessible::Pane);
    placeControl(*this, "Panel_TEXT", "Add Text", QRect(QPoint(0, 0), PanelSize));
    placeControls();
    placeAnchors();
    showValues();
}

// Runs the handler at once, so callers may capture locals by reference. The values are shown again
// after success and after an Error alike, which puts back anything the model did not accept; other
// exceptions pass through and skip that.
void TextPanel::handle(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error&) {
        // The canvas keeps the last picture that could be drawn.
    }
    showValues();
}

// A step of 10 also marks the pair as a percentage: for opacity the bar runs 0 to 255, the box 0
// to 100, and the box's name gains " percent". The other pairs share one range, such as 0 to 360
// for rotation. Another pair given a step of 10 would get a percentage box too. The callers
// connect valueChanged themselves, after the ranges are set here.
void TextPanel::pairBar(QSlider& bar, const char* barName, const QRect& barPlace, QSpinBox& box,
                        const char* boxName, const QRect& boxPlace, int maximum, int step,
                        const QString& name) {
    placeBar(bar, barName, name, barPlace, 0, maximum);
    placeNumberBox(box, boxName, name + (step == 10 ? " percent" : ""), boxPlace,
                   step == 10 ? 100 : maximum, step);
    m_rightClicks.watch(bar);
    m_rightClicks.watch(box);
    // sliderReleased carries no button, so the left one is reported to the model.
    connect(&bar, &QSlider::sliderReleased, this,
            [this] { handle([this] { m_model.barReleased(editor::MouseButton::Left); }); });
}

void TextPanel::placeControls() {
    sheetButton(m_setup, "textsetup_button", "Text Setup", "Text Setup", m_buttonSheet, 0,
                {148, 8});
    // The panel only passes the request on as its own signal; what opens is up to whoever listens.
    connect(&m_setup, &TKvoImage::triggered, this, &TextPanel::setupRequested);

    for (QLabel* label :
         {&m_memoLabel, &m_alphaLabel, &m_rotateLabel, &m_tilingLabel, &m_xLabel, &m_yLabel}) {
        makeOverlayLabel(*label);
    }
    m_memoLabel.move(9, 22);
    placeControl(m_memo, "Memo2", "Watermark text", QRect(9, 44, 222, 75));
    m_memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(&m_memo, &QPlainTextEdit::textChanged, this,
            [this] { handle([this] { m_model.memoChanged(memoLines()); }); });

    m_alphaLabel.move(9, 126);
    pairBar(m_alphaBar, "text_alpha", QRect(9, 144, 160, 22), m_alphaBox, "Edit3",
            QRect(175, 143, 56, 24), 255, 10, "Opacity");
    // Opacity needs one model call for the bar and another for the box because their scales
    // differ. Rotation and spacing use the same scale in both and share a single call.
    connect(&m_alphaBar, &QSlider::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.alphaBarChanged(value); }); });
    connect(&m_alphaBox, &QSpinBox::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.alphaBoxChanged(value); }); });

    m_rotateLabel.move(9, 170);
    pairBar(m_rotateBar, "text_rotate", QRect(9, 188, 160, 22), m_rotateBox, "edit4",
            QRect(175, 187, 56, 24), 360, 5, "Rotation");
    connect(&m_rotateBar, &QSlider::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.rotationChanged(value); }); });
    connect(&m_rotateBox, &QSpinBox::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.rotationChanged(value); }); });

    m_tilingLabel.move(9, 218);
    placeControl(m_tiling, "can_tile", "Tiling", QRect(60, 215, 100, 24));
    // Filled before the connection is made, since adding the first item changes the current index
    // and would count as a choice. The order matters: showValues() takes 0 as General and 1 as
    // Tile.
    m_tiling.addItems({"General", "Tile"});
    connect(&m_tiling, &QComboBox::currentIndexChanged, this,
            [this](int item) { handle([this, item] { m_model.tilingChosen(item); }); });

    pairBar(m_spaceBar, "text_space", QRect(9, 246, 160, 22), m_spaceBox, "TILE_VALUE",
            QRect(175, 245, 56, 24), 500, 1, "Tile spacing");
    connect(&m_spaceBar, &QSlider::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.spacingChanged(value); }); });
    connect(&m_spaceBox, &QSpinBox::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.spacingChanged(value); }); });

    m_xLabel.move(9, 277);
    placeControl(m_x, "edit_x1", "X offset:", QRect(70, 274, 70, 24));
    watchPosition(m_x, [this](const std::string& text) { m_model.xEdited(text); });
    m_yLabel.move(9, 307);
    placeControl(m_y, "edit_y1", "Y offset:", QRect(70, 304, 70, 24));
    watchPosition(m_y, [this](const std::string& text) { m_model.yEdited(text); });

    placeControl(m_autoResize, "CheckBox4", "Auto resize text to adapt all of images.",
                 QRect(9, 332, 18, 18));
    connect(&m_autoResize, &QCheckBox::toggled, this, [this](bool checked) {
        handle([this, checked] { m_model.autoResizeClicked(checked); });
    });
    m_autoResizeCaption.setObjectName("Label9");
    makeOverlayLabel(m_autoResizeCaption);
    m_autoResizeCaption.setWordWrap(true);
    m_autoResizeCaption.setGeometry(27, 330, 206, 30);
    // The caption does not tick the box itself. It asks the model for the opposite of what is
    // shown, and showValues() then sets the tick to the model's answer.
    connect(&m_autoResizeCaption, &ClickLabel::pressed, this, [this] {
        const bool checked = !m_autoResize.isChecked();
        handle([this, checked] { m_model.autoResizeClicked(checked); });
    });

    sheetButton(m_ok, "OK_button", "OK", "Add the text to the picture", m_buttonSheet, 1,
                {142, 361});
    connect(&m_ok, &TKvoImage::triggered, this,
            [this] { handle([this] { m_model.okPressed(); }); });
}

void TextPanel::placeAnchors() {
    placeCompass(
        *this, m_anchors, m_anchorSheet, CompassPlace, CompassStep, "", CompassOrder::Reading,
        [this](TAnchor anchor) {
            handle([this, anchor] { m_model.anchorPressed(anchor, editor::MouseButton::Left); });
        });
}

void TextPanel::watchPosition(QLineEdit& box,
                              const std::function<void(const std::string&)>& edited) {
    // The start of a number ("-", ".") is not refused while it is being typed; it is
    // read when the box is left.
    // Changed rather than edited: a screen reader sets the text without typing it.
    // The values the panel shows are written with the signal blocked.
    connect(&box, &QLineEdit::textChanged, this, [this, edited](const QString& text) {
        // Typing "-5" sends nothing at "-" and then "-5" as a whole. Without this check,
        // showValues() could replace the lone "-" before the digit is typed.
        if (!isNumberStart(text)) {
            handle([&edited, text] { edited(text.toStdString()); });
        }
    });
    connect(&box, &QLineEdit::editingFinished, this, [this, &box, edited] {
        // Only a text held back above still has to be sent here; a complete number has already
        // gone to the model. A lone "-" is passed on now, and showValues() then shows what the
        // model made of it.
        if (isNumberStart(box.text())) {
            handle([&edited, &box] { edited(box.text().toStdString()); });
        }
    });
}

// split() keeps empty parts, so blank lines between texts survive, and an empty memo gives one
// empty line, not an empty list.
std::vector<std::string> TextPanel::memoLines() const {
    std::vector<std::string> lines;
    for (const QString& line : m_memo.toPlainText().split('\n')) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

void TextPanel::showValues() {
    const QString text = joined(m_model.lines());
    // setPlainText() would reset the cursor and the undo history, so the memo is rewritten only
    // when its text really differs.
    if (m_memo.toPlainText() != text) {
        const QSignalBlocker blocker(m_memo);
        m_memo.setPlainText(text);
    }
    const editor::TextDialogValues& style = m_dialog.values();
    // Starts from the memo's current font so that its size stays; only the family, bold, italic
    // and underline follow the dialog.
    QFont font = m_memo.font();
    font.setFamily(QString::fromStdString(style.fontName));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    if (m_memo.font() != font) {
        m_memo.setFont(font);
    }
    // The bar has 256 positions and the box 101, so several alphas share one percentage. If
    // setting the box were heard as an edit, dragging the bar could shift the alpha to the one
    // that percentage stands for.
    showValue(m_alphaBar, m_model.alpha());
    showValue(m_alphaBox, m_model.alphaPercent());
    showValue(m_rotateBar, m_model.rotation());
    showValue(m_rotateBox, m_model.rotation());
    if (m_tiling.currentIndex() != (m_model.tiling() ? 1 : 0)) {
        const QSignalBlocker blocker(m_tiling);
        m_tiling.setCurrentIndex(m_model.tiling() ? 1 : 0);
    }
    showValue(m_spaceBar, m_model.spacing());
    showValue(m_spaceBox, m_model.spacing());
    // Spacing can be changed only while tiling is on, but its value is still shown when the
    // controls are disabled.
    m_spaceBar.setEnabled(m_model.tiling());
    m_spaceBox.setEnabled(m_model.tiling());
    showText(m_x, m_model.xText());
    showText(m_y, m_model.yText());
    if (m_autoResize.isChecked() != m_model.autoResize()) {
        const QSignalBlocker blocker(m_autoResize);
        m_autoResize.setChecked(m_model.autoResize());
    }
}

} // namespace lumigraf
