#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace lumigraf {

// The confirmation dialog's protocol: callers set the mode and the message, show the
// dialog modally and read the answers after it closed. The answers stay valid until
// the dialog is next shown, which clears them.
struct SureState {
    // 0: OK and Cancel; 1: OK only; 2: OK, Yes to all, No and Cancel.
    std::int32_t SureMode = 0;
    // A carriage return starts a new line; leading spaces centre a line by eye.
    QString SureMessage;
    std::uint8_t SureAnswerYes = 0; // after OK or Yes to all
    std::uint8_t SureYesToAll = 0;  // after Yes to all
    std::uint8_t SureCancelled = 0; // after Cancel
};

enum class SureButton { Ok, YesToAll, No, Cancel, Close };

struct SureButtonPlace {
    SureButton button;
    int x;
};
inline constexpr int SureButtonY = 148;

// The buttons a mode shows, left to right, with their x in the dialog. A mode other
// than 0, 1 or 2 shows OK alone, so that the dialog can always be answered.
std::vector<SureButtonPlace> sureButtonLayout(std::int32_t mode);

// Answers per button: OK and Yes to all answer yes, Yes to all also for the rest,
// Cancel cancels; No and the close button leave all three clear.
class SureLogic {
public:
    explicit SureLogic(SureState& state) : m_state(state) {}
    // The dialog became the active window.
    void activate();
    void release(SureButton button);

private:
    SureState& m_state;
};

// The message as the label shows it: carriage returns (alone or before a line feed)
// become line breaks.
QString sureMessageText(const QString& message);

} // namespace lumigraf
