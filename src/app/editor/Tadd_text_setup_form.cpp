/*
 * Builds the text settings window and keeps its controls in step with a TextSettingsModel. An edit
 * reaches the model through handle(), which then calls showValues() to write the model's values
 * back into the controls. Those values are written with the control's signals blocked, so that
 * showing one is not taken for a new edit. The place functions create and connect the controls
 * from the constructor, and inserted symbols and chosen colours take the same way through
 * handle().
 */
#include "Tadd_text_setup_form.h"

#include "app/widgets/AccessibleRoles.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"
#include "editor/panels/TextMenuItems.h"
#include "platform/Error.h"

#include <QColorDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QSignalBlocker>
#include <algorithm>
#include <map>

namespace lumigraf {

namespace {

constexpr QSize ButtonCell(84, 28);
// The text box's colour, a pale sky blue the text colour shows well on.
const QColor SampleBack(135, 206, 235);

QColor qColour(TColor colour) {
    // Red is in the lowest byte and blue in the third: 0xEBCE87 gives red 135, green 206, blue
    // 235. The shift binds tighter than the mask, and bits above the third byte are ignored.
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
}

TColor tColour(const QColor& colour) {
    // The reverse of qColour(). The alpha value is dropped and the top byte stays zero.
    return TColor(colour.red()) | TColor(colour.green()) << 8 | TColor(colour.blue()) << 16;
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// setValue() would emit valueChanged, run handle() and end up in showValues() again, hence the
// blocker. The comparison leaves a control that already agrees alone, so a number being typed is
// not rewritten.
template <typename Control, typename Value> void showValue(Control& control, Value value) {
    if (control.value() != value) {
        const QSignalBlocker blocker(control);
        control.setValue(value);
    }
}

// The same for buttons, whose setChecked() would emit toggled and reach the model as a click by
// the user.
void showChecked(QAbstractButton& button, bool checked) {
    if (button.isChecked() != checked) {
        const QSignalBlocker blocker(button);
        button.setChecked(checked);
    }
}

void paintSwatch(QPushButton& button, TColor colour) {
    const QString style =
        QString("background-color: %1; border: 1px solid #3a3f46;").arg(qColour(colour).name());
    // Setting a style sheet makes Qt work out the widget's style anew, so an unchanged colour is
    // skipped; showValues() comes here after each edit. The name is in web order: 0x0000FF becomes
    // #ff0000.
    if (button.styleSheet() != style) {
        button.setStyleSheet(style);
    }
}

} // namespace

std::vector<std::string> Tadd_text_setup_form::installedFonts() {
    QStringList families = QFontDatabase::families();
    // The default sort is case-sensitive, so names with a capital first letter come before those
    // with a small one.
    families.sort();
    std::vector<std::string> fonts;
    for (const QString& family : families) {
        fonts.push_back(family.toStdString());
    }
    return fonts;
}

Tadd_text_setup_form::Tadd_text_setup_form(editor::TextSettingsModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_model(model),
      m_buttonSheet(artwork("text_panel_buttons"), ButtonCell) {
    installAccessibleRoles();
    setObjectName("add_text_setup_form");
    setWindowTitle("Text Settings");
    setAccessibleName("Text Settings");
    makeBorderless(*this, FormSize);
    m_background.setObjectName("image_text_setup");
    m_background.setPicture(artwork("text_setup_background"));
    // Sent to the back so that it does not cover the controls.
    m_background.lower();

    m_close.setObjectName("KvoButton1");
    m_close.setAccessibleName("Close text settings");
    m_close.setPicture(artwork("editor_close"));
    m_close.move(FormSize.width() - m_close.width() - 2, 1);
    // Hides instead of closing: the window and its values remain for the next time, and
    // hideEvent() reports it.
    connect(&m_close, &TKvoButton::clicked, this, &QWidget::hide);

    placeText();
    placeSizes();
    placeStyle();
    placeShadow();

    m_ok.setObjectName("OK_button");
    m_ok.setAccessibleName("OK");
    m_ok.setSheet(m_buttonSheet, 1);
    m_ok.resetPicture();
    m_ok.move(230, 404);
    connect(&m_ok, &TKvoImage::triggered, this, [this] {
        // Hidden first, so hidden() has gone out before okPressed() runs.
        hide();
        handle([this] { m_model.okPressed(); });
    });
    // Comes last because showValues() uses the alignment buttons, which exist only after
    // placeStyle().
    showValues();
}

// Runs one edit and shows the model's values whether it succeeded or threw, so a control goes back
// to what the model holds if the edit was not taken. Only Error is caught; other exceptions pass
// through.
void Tadd_text_setup_form::handle(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error&) {
        // The canvas keeps the last picture that could be drawn.
    }
    showValues();
}

void Tadd_text_setup_form::placeText() {
    m_memo.setObjectName("Memo2");
    m_memo.setAccessibleName("Sample text");
    m_memo.setGeometry(16, 42, 298, 80);
    m_memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(&m_memo, &QPlainTextEdit::textChanged, this,
            [this] { handle([this] { m_model.textChanged(memoLines()); }); });

    const std::array<const char*, 3> names{"SpeedButton1", "SpeedButton2", "SpeedButton3"};
    // names and kSymbolButtons need at least as many entries as m_symbols. The form owns the
    // buttons as their parent, so m_symbols merely points at them.
    for (std::size_t i = 0; i < m_symbols.size(); ++i) {
        auto* button = new QToolButton(this);
        m_symbols[i] = button;
        const QString symbol = fromView(editor::kSymbolButtons[i]);
        button->setObjectName(names[i]);
        button->setText(symbol);
        button->setToolTip("Add Symbol");
        button->setAccessibleName("Add Symbol " + symbol);
        button->setGeometry(16 + int(i) * 28, 128, 26, 24);
        // The symbol is captured by value, as the local ends with this round of the loop.
        connect(button, &QToolButton::clicked, this, [this, symbol] { insertText(symbol); });
    }

    // The menu's sub-menus in the order their first item comes.
    std::map<std::string_view, QMenu*> groups;
    for (const editor::TextMenuItem& item : editor::kTextMenuItems) {
        QMenu* into = &m_menu;
        if (!item.group.empty()) {
            // A group name met for the first time gives a null entry, and the reference stores the
            // new sub-menu in the map. Later items of that group join it even if others come in
            // between; items without a group go into the menu itself.
            QMenu*& group = groups[item.group];
            if (!group) {
                group = m_menu.addMenu(fromView(item.group));
            }
            into = group;
        }
        const QString insert = fromView(item.insert);
        // The caption is what the menu shows, while insert is what goes into the text; the two may
        // differ.
        into->addAction(fromView(item.caption), this, [this, insert] { insertText(insert); });
    }
    m_menu.setObjectName("PopupMenu1");
    m_macroButton.setObjectName("SpeedButton8");
    m_macroButton.setText("Macros");
    m_macroButton.setToolTip("Add Symbol");
    m_macroButton.setAccessibleName("Add Symbol");
    m_macroButton.setGeometry(102, 128, 80, 24);
    // Opens at the button's lower left corner, converted to the screen coordinates popup()
    // expects.
    connect(&m_macroButton, &QToolButton::clicked, this,
            [this] { m_menu.popup(m_macroButton.mapToGlobal(QPoint(0, m_macroButton.height()))); });
}

void Tadd_text_setup_form::placeSizes() {
    m_fonts.setObjectName("font_list1");
    m_fonts.setAccessibleName("Font");
    // The items must keep the order of fonts(), because fontChosen() is given an index.
    for (const std::string& font : m_model.fonts()) {
        m_fonts.addItem(QString::fromStdString(font));
    }
    m_fonts.setGeometry(16, 160, 200, 24);
    // activated comes from the user's choice only, not from setCurrentIndex() in the code.
    connect(&m_fonts, &QComboBox::activated, this,
            [this](int index) { handle([this, index] { m_model.fontChosen(index); }); });

    m_sizes.setObjectName("fontsizeBox");
    m_sizes.setAccessibleName("Size");
    m_sizes.setEditable(true);
    for (std::string_view size : editor::TextSettingsModel::kSizes) {
        m_sizes.addItem(fromView(size));
    }
    m_sizes.setGeometry(222, 160, 92, 24);
    // The box is editable, so the model gets the text and not an index into kSizes.
    connect(&m_sizes, &QComboBox::textActivated, this, [this](const QString& text) {
        handle([this, text] { m_model.sizeChosen(text.toStdString()); });
    });

    // One entry for each number box. The last field is the model method that takes its edits,
    // always as text, so that an empty box can be passed on as well.
    const struct {
        QSpinBox* box;
        const char* name;
        const char* caption;
        QRect place;
        QPoint label;
        void (editor::TextSettingsModel::*edited)(const std::string&);
    } boxes[] = {
        {&m_width,
         "font_size1",
         "Width:",
         {62, 192, 70, 24},
         {16, 196},
         &editor::TextSettingsModel::widthEdited},
        {&m_height,
         "font_size2",
         "Height:",
         {192, 192, 70, 24},
         {142, 196},
         &editor::TextSettingsModel::heightEdited},
        {&m_spacing,
         "LabeledEdit1",
         "Row spacing:",
         {100, 224, 70, 24},
         {16, 228},
         &editor::TextSettingsModel::spacingEdited},
    };
    for (const auto& b : boxes) {
        auto* label = new QLabel(b.caption, this);
        makeOverlayLabel(*label);
        label->move(b.label);
        b.box->setObjectName(b.name);
        b.box->setAccessibleName(b.caption);
        // Set before the signal is connected. A change of value during setup would otherwise run
        // showValues() while the alignment buttons do not exist yet.
        b.box->setRange(0, 10000);
        b.box->setSingleStep(10);
        b.box->setGeometry(b.place);
        m_rightClicks.watch(*b.box);
        // Copied because b refers to the local table, which is gone by the time a signal arrives.
        const auto edited = b.edited;
        connect(b.box, &QSpinBox::valueChanged, this, [this, edited](int value) {
            handle([this, edited, value] { (m_model.*edited)(std::to_string(value)); });
        });
        // A box left empty holds no number: the model refuses it.
        QSpinBox* box = b.box;
        connect(box, &QSpinBox::editingFinished, this, [this, box, edited] {
            if (box->cleanText().isEmpty()) {
                handle([this, edited] { (m_model.*edited)(""); });
            }
        });
    }
    m_lockRatio.setObjectName("CheckBox1");
    m_lockRatio.setAccessibleName("Lock Ratio.");
    m_lockRatio.setGeometry(190, 226, 110, 20);
    makeOverlayLabel(m_lockRatio);
    m_lockRatio.hide();
    connect(&m_lockRatio, &QCheckBox::toggled, this,
            [this](bool on) { handle([this, on] { m_model.setLockRatio(on); }); });
}

void Tadd_text_setup_form::placeStyle() {
    // The actions are function objects because three of the buttons share setStyle() with
    // different styles, while Vertical has a method of its own.
    const struct {
        QToolButton* button;
        const char* name;
        const char* text;
        const char* caption;
        int x;
        int width;
        std::function<void(bool)> toggled;
    } toggles[] = {
        {&m_bold, "checkbox16", "B", "Bold", 16, 28,
         [this](bool on) { m_model.setStyle(editor::TextStyle::Bold, on); }},
        {&m_italic, "CheckBox9", "I", "Italic", 48, 28,
         [this](bool on) { m_model.setStyle(editor::TextStyle::Italic, on); }},
        {&m_underline, "CheckBox8", "U", "Underline", 80, 28,
         [this](bool on) { m_model.setStyle(editor::TextStyle::Underline, on); }},
        {&m_vertical, "CheckBox10", "Vertical", "Vertical", 112, 62,
         [this](bool on) { m_model.setVertical(on); }},
    };
    for (const auto& t : toggles) {
        t.button->setObjectName(t.name);
        t.button->setText(t.text);
        t.button->setAccessibleName(t.caption);
        t.button->setToolTip(t.caption);
        t.button->setCheckable(true);
        t.button->setGeometry(t.x, 256, t.width, 26);
        // A copy for the connection, since the table ends with this method.
        const auto toggled = t.toggled;
        // Toggled rather than clicked: a screen reader's action toggles without a
        // click. Values shown from the model block the signal.
        connect(t.button, &QToolButton::toggled, this,
                [this, toggled](bool on) { handle([toggled, on] { toggled(on); }); });
    }

    const std::array<const char*, 3> names{"SpeedButton5", "SpeedButton6", "SpeedButton7"};
    const std::array<const char*, 3> captions{"Align left", "Align centre", "Align right"};
    const std::array<const char*, 3> texts{"L", "C", "R"};
    for (std::size_t i = 0; i < m_alignments.size(); ++i) {
        auto* button = new QToolButton(this);
        m_alignments[i] = button;
        button->setObjectName(names[i]);
        button->setText(texts[i]);
        button->setAccessibleName(captions[i]);
        button->setToolTip(captions[i]);
        button->setCheckable(true);
        button->setGeometry(188 + int(i) * 32, 256, 30, 26);
        // The index doubles as the alignment, so TextAlignment, the arrays above and the
        // m_alignments lines in showValues() must all keep the order left, centre, right.
        const auto alignment = static_cast<editor::TextAlignment>(i);
        connect(button, &QToolButton::toggled, this, [this, alignment](bool down) {
            if (down) {
                handle([this, alignment] { m_model.alignmentPressed(alignment); });
            } else {
                // Reached when the button that is down is clicked again; it is put back down here.
                // A button raised because another was pressed does not come here, as showValues()
                // raises it with its signal blocked.
                showValues(); // the model keeps one of the three down
            }
        });
    }

    auto* label = new QLabel("Text colour:", this);
    makeOverlayLabel(*label);
    label->move(16, 296);
    swatch(m_textColour, "Shape12", "Text colour", {100, 292});
    connect(&m_textColour, &QPushButton::clicked, this, [this] {
        // The colour is read when the button is clicked, so the dialog opens on the model's
        // present one.
        chooseColour(m_model.values().textColor, "Text colour",
                     [this](TColor c) { m_model.textColourChosen(c); });
    });
}

void Tadd_text_setup_form::placeShadow() {
    m_shadow.setObjectName("CheckBox14");
    m_shadow.setAccessibleName("Shadow");
    m_shadow.setGeometry(16, 324, 80, 22);
    makeOverlayLabel(m_shadow);
    connect(&m_shadow, &QCheckBox::toggled, this,
            [this](bool on) { handle([this, on] { m_model.setShadow(on); }); });
    makeOverlayLabel(m_distanceLabel);
    m_distanceLabel.move(100, 327);
    m_distance.setObjectName("edit2");
    m_distance.setAccessibleName("Distance:");
    m_distance.setRange(-10000, 10000);
    m_distance.setGeometry(170, 322, 60, 24);
    m_rightClicks.watch(m_distance);
    connect(&m_distance, &QSpinBox::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.distanceChanged(value); }); });
    makeOverlayLabel(m_softeningLabel);
    m_softeningLabel.move(100, 357);
    m_softening.setObjectName("edit10");
    m_softening.setAccessibleName("Softening:");
    // setValue() clamps to this range: a softening of 300 in the model would be shown as 256.
    m_softening.setRange(0, 256);
    m_softening.setGeometry(170, 352, 60, 24);
    m_rightClicks.watch(m_softening);
    connect(&m_softening, &QSpinBox::valueChanged, this,
            [this](int value) { handle([this, value] { m_model.softeningChanged(value); }); });
    swatch(m_shadowColour, "Shape43", "Shadow colour", {240, 323});
    connect(&m_shadowColour, &QPushButton::clicked, this, [this] {
        chooseColour(m_model.values().shadowColor, "Shadow colour",
                     [this](TColor c) { m_model.shadowColourChosen(c); });
    });

    m_backgroundBox.setObjectName("CheckBox11");
    m_backgroundBox.setAccessibleName("Background");
    m_backgroundBox.setGeometry(16, 386, 100, 22);
    makeOverlayLabel(m_backgroundBox);
    connect(&m_backgroundBox, &QCheckBox::toggled, this,
            [this](bool on) { handle([this, on] { m_model.setBackground(on); }); });
    swatch(m_backgroundColour, "Shape13", "Background colour", {120, 385});
    connect(&m_backgroundColour, &QPushButton::clicked, this, [this] {
        chooseColour(m_model.values().backgroundColor, "Background colour",
                     [this](TColor c) { m_model.backgroundColourChosen(c); });
    });
}

// Sets the name, the hint and the place; the colour itself comes from paintSwatch() in
// showValues().
QPushButton& Tadd_text_setup_form::swatch(QPushButton& button, const char* name,
                                          const QString& caption, QPoint at) {
    button.setObjectName(name);
    button.setAccessibleName(caption);
    button.setToolTip(caption);
    button.setGeometry(QRect(at, QSize(40, 22)));
    return button;
}

void Tadd_text_setup_form::chooseColour(TColor current, const QString& title,
                                        const std::function<void(TColor)>& chosen) {
    QColorDialog dialog(qColour(current), this);
    dialog.setWindowTitle(title);
    // This form stays on top of other windows, so a dialog without the flag could open behind it.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() == QDialog::Accepted) {
        const TColor colour = tColour(dialog.selectedColor());
        // Capturing chosen by reference is enough because handle() runs the function at once.
        // Cancelling the dialog never gets here, so the model keeps its colour.
        handle([&chosen, colour] { chosen(colour); });
    }
}

void Tadd_text_setup_form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event comes both when the window becomes active and when it stops being so;
    // isActiveWindow() picks out the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        emit activated();
    }
}

void Tadd_text_setup_form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Sent from here so that the close button, OK and a hide() called from elsewhere all report
    // it.
    emit hidden();
}

void Tadd_text_setup_form::insertText(const QString& text) {
    QTextCursor cursor = m_memo.textCursor();
    // Both ends of the selection are passed with the whole text, and the result holds the new text
    // and the place for the caret.
    const editor::TextInsertion inserted =
        editor::insertAtCaret(m_memo.toPlainText(), cursor.anchor(), cursor.position(), text);
    // One edit of the box, so its change handler runs once.
    cursor.select(QTextCursor::Document);
    cursor.insertText(inserted.text);
    // insertText() leaves this cursor at the end of the text, so it is moved to the computed
    // place. It is also a copy: the box's own caret moves only with setTextCursor().
    cursor.setPosition(inserted.caret);
    m_memo.setTextCursor(cursor);
}

std::vector<std::string> Tadd_text_setup_form::memoLines() const {
    std::vector<std::string> lines;
    // Empty lines are kept, so splitting undoes the join in showValues(): "a" followed by a line
    // break gives "a" and "", and an empty box gives one empty line.
    for (const QString& line : m_memo.toPlainText().split('\n')) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

// Runs after each edit, often while the user is still typing, so most steps compare first and
// touch only what differs.
void Tadd_text_setup_form::showValues() {
    const editor::TextDialogValues& v = m_model.values();
    QStringList lines;
    for (const std::string& line : v.lines) {
        lines << QString::fromStdString(line);
    }
    // setPlainText() would send the caret to the start and clear the undo history, so it is used
    // only when the model's text is really another one.
    if (m_memo.toPlainText() != lines.join('\n')) {
        const QSignalBlocker blocker(m_memo);
        m_memo.setPlainText(lines.join('\n'));
    }
    // The box doubles as a sample: it takes on the face, style, colour and alignment, but keeps
    // its own font size.
    QFont font = m_memo.font();
    font.setFamily(QString::fromStdString(v.fontName));
    font.setBold(v.bold);
    font.setItalic(v.italic);
    font.setUnderline(v.underline);
    if (m_memo.font() != font) {
        m_memo.setFont(font);
    }
    QPalette palette = m_memo.palette();
    palette.setColor(QPalette::Base, SampleBack);
    palette.setColor(QPalette::Text, qColour(v.textColor));
    m_memo.setPalette(palette);
    // Centre is tested before right, and with neither set the text goes left.
    const Qt::Alignment alignment = v.alignCenter  ? Qt::AlignHCenter
                                    : v.alignRight ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    QTextOption option = m_memo.document()->defaultTextOption();
    if (option.alignment() != alignment) {
        option.setAlignment(alignment);
        m_memo.document()->setDefaultTextOption(option);
    }

    {
        const QSignalBlocker blocker(m_fonts);
        // findText() gives -1 for a face not in the list. Index -1 selects nothing, and the box
        // then shows the placeholder text.
        const int index = m_fonts.findText(QString::fromStdString(v.fontName));
        // A face this machine lacks (from a template) is shown by name; the text is
        // drawn with the closest installed one.
        m_fonts.setPlaceholderText(QString::fromStdString(v.fontName));
        m_fonts.setCurrentIndex(index);
    }
    if (m_sizes.currentText() != QString::fromStdString(v.sizeText)) {
        const QSignalBlocker blocker(m_sizes);
        m_sizes.setCurrentText(QString::fromStdString(v.sizeText));
    }
    for (const auto& [box, text] :
         {std::pair{&m_width, &v.widthText}, std::pair{&m_height, &v.heightText},
          std::pair{&m_spacing, &v.spacingText}}) {
        const QString shown = QString::fromStdString(*text);
        // Compared as text, so a box the user has emptied stays empty while the model's text is
        // empty too. Going by numbers would put a 0 there, which is what toInt() gives for text
        // that holds no number.
        if (box->cleanText() != shown) {
            const QSignalBlocker blocker(box);
            box->setValue(shown.toInt());
        }
    }
    showChecked(m_lockRatio, v.lockRatio);
    showChecked(m_bold, v.bold);
    showChecked(m_italic, v.italic);
    showChecked(m_underline, v.underline);
    showChecked(m_vertical, v.vertical);
    showChecked(*m_alignments[0], v.alignLeft);
    showChecked(*m_alignments[1], v.alignCenter);
    showChecked(*m_alignments[2], v.alignRight);
    showChecked(m_shadow, v.shadow);
    showValue(m_distance, v.shadowDistance);
    showValue(m_softening, v.shadowSoftening);
    // Without a shadow these are greyed out, but they still show the model's values.
    for (QWidget* control : std::initializer_list<QWidget*>{&m_distance, &m_distanceLabel,
                                                            &m_softening, &m_softeningLabel}) {
        control->setEnabled(v.shadow);
    }
    showChecked(m_backgroundBox, v.background);
    paintSwatch(m_textColour, v.textColor);
    paintSwatch(m_shadowColour, v.shadowColor);
    paintSwatch(m_backgroundColour, v.backgroundColor);
}

} // namespace lumigraf
