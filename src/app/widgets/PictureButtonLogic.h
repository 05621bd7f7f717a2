#pragma once

#include <optional>

namespace lumigraf {

// Columns of a sprite sheet row: the states of one picture button.
enum class SheetColumn { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

enum class PointerButton { Left, Middle, Right, Other };

// The picture-button convention every TKvoImage button follows: which cell it shows
// after each mouse event and whether its command runs. Only the left and middle
// buttons count; the right one changes nothing.
class PictureButtonLogic {
public:
    struct Outcome {
        std::optional<SheetColumn> show; // nothing: the picture stays as it is
        bool command = false;
    };

    Outcome enter();
    Outcome leave();
    Outcome press(PointerButton button);
    Outcome release(PointerButton button);
    // A menu entry or a key ran the command: the release action, then the normal cell.
    Outcome invoke();
    // The normal cell, as a window shows its buttons when it opens.
    Outcome reset();

    // A disabled button shows its disabled cell and ignores the mouse.
    Outcome setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    // Nothing until the mouse first reaches the button: the window's background
    // already shows it in its normal state.
    std::optional<SheetColumn> shown() const { return m_shown; }

private:
    Outcome show(SheetColumn column, bool command = false);

    bool m_enabled = true;
    std::optional<SheetColumn> m_shown;
};

} // namespace lumigraf
