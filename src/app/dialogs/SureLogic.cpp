/*
 * Holds the confirmation dialog's rules apart from its widgets: which buttons a mode shows, which
 * answers a button leaves, and how the message is broken into lines. The answers live in the
 * caller's SureState, which SureLogic changes through a reference. activate() has to run before
 * release(), because release() writes only some of the flags and relies on the rest being clear.
 */
#include "SureLogic.h"

namespace lumigraf {

std::vector<SureButtonPlace> sureButtonLayout(std::int32_t mode) {
    switch (mode) {
    case 0:
        return {{SureButton::Ok, 96}, {SureButton::Cancel, 192}};
    case 2:
        // The buttons are 75 pixels wide and 75 apart, so the four touch: 32 + 75 = 107, then 182
        // and 257.
        return {{SureButton::Ok, 32},
                {SureButton::YesToAll, 107},
                {SureButton::No, 182},
                {SureButton::Cancel, 257}};
    default:
        return {{SureButton::Ok, 142}};
    }
}

void SureLogic::activate() {
    m_state.SureAnswerYes = 0;
    m_state.SureYesToAll = 0;
    m_state.SureCancelled = 0;
}

void SureLogic::release(SureButton button) {
    switch (button) {
    case SureButton::Ok:
        m_state.SureAnswerYes = 1;
        break;
    case SureButton::YesToAll:
        m_state.SureAnswerYes = 1;
        m_state.SureYesToAll = 1;
        break;
    case SureButton::No:
        m_state.SureAnswerYes = 0;
        break;
    case SureButton::Cancel:
        m_state.SureAnswerYes = 0;
        m_state.SureCancelled = 1;
        break;
    // Nothing is written, so the zeros set by activate() stand as the answer.
    case SureButton::Close:
        break;
    }
}

QString sureMessageText(const QString& message) {
    QString text = message;
    // Pairs go first. Were lone carriage returns replaced first, "a\r\nb" would become "a\n\nb"
    // and show an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace lumigraf
