/*
 * Asks the user to confirm something and hands the answers back through a SureState. ask() stores
 * the mode and message and runs the dialog; showEvent() then clears the old answers and lays out
 * the buttons and text; a click goes through answer(), which records it in SureLogic and closes
 * the dialog. One dialog object serves many questions, so whatever depends on the question is set
 * up at each showing, not in the constructor.
 */
#include "Tsure_Form.h"

#include "DialogButtons.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"

#include <array>
#include <tuple>

namespace lumigraf {

namespace {
constexpr QSize SureSize(363, 197);
} // namespace

Tsure_Form::Tsure_Form(QWidget* parent) : QDialog(parent), m_logic(m_state) {
    setObjectName("sure_Form");
    setWindowTitle("Lumigraf");
    makeBorderless(*this, SureSize);
    m_background.setPicture(artwork("sure_background"));

    m_message.setObjectName("Label1");
    QFont font = m_message.font();
    font.setPixelSize(12);
    m_message.setFont(font);
    makeOverlayLabel(m_message);
    m_message.move(56, 70);

    const SpriteSheet sheet = editorButtonSheet();
    const std::array<std::tuple<TKvoImage*, const char*, const char*, int, SureButton>, 4> buttons{{
        {&m_ok, "OK_button", "OK", EditorButtonRow::Ok, SureButton::Ok},
        {&m_yesToAll, "YESALL_button", "Yes to All", EditorButtonRow::YesToAll,
         SureButton::YesToAll},
        {&m_no, "NO_button", "No", EditorButtonRow::No, SureButton::No},
        {&m_cancel, "cancel_button", "Cancel", EditorButtonRow::Cancel, SureButton::Cancel},
    }};
    for (const auto& [button, name, label, row, which] : buttons) {
        button->setObjectName(name);
        button->setAccessibleName(label);
        button->setSheet(sheet, row);
        // The handler outlives the local array, so it needs its own copy of which. The init
        // capture also works in C++17, where a structured binding cannot be captured by name.
        connect(button, &TKvoImage::triggered, this, [this, which = which] { answer(which); });
    }

    m_close.setObjectName("KvoButton2");
    m_close.setAccessibleName("Close");
    m_close.setPicture(artwork("close_small"));
    m_close.move(SureSize.width() - 57, 1);
    connect(&m_close, &TKvoButton::clicked, this, [this] { answer(SureButton::Close); });
    m_logic.activate();
    m_state.SureMode = 0;
}

// Close has no image button among these four, so it falls to the default and yields OK.
TKvoImage& Tsure_Form::button(SureButton which) {
    switch (which) {
    case SureButton::YesToAll:
        return m_yesToAll;
    case SureButton::No:
        return m_no;
    case SureButton::Cancel:
        return m_cancel;
    default:
        return m_ok;
    }
}

void Tsure_Form::setMessageHint(const QString& hint) {
    m_message.setToolTip(hint);
}

QString Tsure_Form::messageHint() const {
    return m_message.toolTip();
}

// Reads the mode and message from the state, so both must be set before the dialog is shown.
// Changing them while it is visible has no effect until the next showing.
void Tsure_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_logic.activate();
    // All four are hidden first, because the previous question may have shown more of them: after
    // mode 2, mode 1 must leave OK alone.
    for (TKvoImage* each : {&m_ok, &m_yesToAll, &m_no, &m_cancel}) {
        each->resetPicture();
        each->hide();
    }
    for (const SureButtonPlace& place : sureButtonLayout(m_state.SureMode)) {
        TKvoImage& shown = button(place.button);
        shown.move(place.x, SureButtonY);
        shown.show();
    }
    m_message.setText(sureMessageText(m_state.SureMessage));
    m_message.adjustSize();
}

// Records the answer before closing, so the state is complete when exec() returns. No, Cancel and
// Close all reject, so the dialog's result code cannot tell them apart; the flags can. Escape
// rejects through QDialog without coming here and leaves the flags cleared, as Close does.
void Tsure_Form::answer(SureButton which) {
    m_logic.release(which);
    if (which == SureButton::Ok || which == SureButton::YesToAll) {
        accept();
    } else {
        reject();
    }
}

SureState Tsure_Form::ask(const QWidget& caller, std::int32_t mode, const QString& message) {
    centreOver(*this, caller);
    m_state.SureMode = mode;
    m_state.SureMessage = message;
    // If the dialog were still visible, exec() would cause no new show event, and the old buttons,
    // text and answers would remain.
    hide();
    exec();
    // Returned as a copy, so a later question does not alter the answers this caller holds.
    return m_state;
}

} // namespace lumigraf
