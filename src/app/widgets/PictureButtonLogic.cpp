/*
 * Answers each event with an Outcome: a cell to show, a command to run, both or neither. A change
 * of cell goes through show(), which records the column in m_shown as it returns it, while an
 * ignored event returns an empty Outcome and leaves m_shown alone. The caller has to draw the cell
 * and run the command.
 */
#include "PictureButtonLogic.h"

namespace lumigraf {

namespace {

bool counts(PointerButton button) {
    return button == PointerButton::Left || button == PointerButton::Middle;
}

} // namespace

PictureButtonLogic::Outcome PictureButtonLogic::show(SheetColumn column, bool command) {
    m_shown = column;
    return {column, command};
}

PictureButtonLogic::Outcome PictureButtonLogic::enter() {
    return m_enabled ? show(SheetColumn::Hover) : Outcome{};
}

PictureButtonLogic::Outcome PictureButtonLogic::leave() {
    return m_enabled ? show(SheetColumn::Normal) : Outcome{};
}

PictureButtonLogic::Outcome PictureButtonLogic::press(PointerButton button) {
    return m_enabled && counts(button) ? show(SheetColumn::Pressed) : Outcome{};
}

PictureButtonLogic::Outcome PictureButtonLogic::release(PointerButton button) {
    return m_enabled && counts(button) ? show(SheetColumn::Hover, true) : Outcome{};
}

PictureButtonLogic::Outcome PictureButtonLogic::invoke() {
    return m_enabled ? show(SheetColumn::Normal, true) : Outcome{};
}

PictureButtonLogic::Outcome PictureButtonLogic::reset() {
    // A button that is off resets to its disabled cell, not the normal one.
    return show(m_enabled ? SheetColumn::Normal : SheetColumn::Disabled);
}

PictureButtonLogic::Outcome PictureButtonLogic::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return {};
    }
    m_enabled = enabled;
    return show(enabled ? SheetColumn::Normal : SheetColumn::Disabled);
}

} // namespace lumigraf
