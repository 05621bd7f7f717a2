#pragma once

#include <QString>
#include <array>
#include <string_view>

namespace lumigraf::editor {

// One entry of the text settings dialog's "Add Symbol" menu: items with a group
// stand in that group's sub-menu, in the order given.
struct TextMenuItem {
    std::string_view group;   // empty for the top level
    std::string_view caption; // what the menu shows
    std::string_view insert;  // UTF-8 text put at the caret
};

inline constexpr std::array<TextMenuItem, 13> kTextMenuItems{{
    {"", "File Name", "</%NAME*\\>"},
    {"", "File Size", "</%SIZE*\\>"},
    {"Date and Time", "Current System DateTime", "</%STIME*\\>"},
    {"Date and Time", "Last Modified DateTime", "</%PTIME*\\>"},
    {"Date and Time", "Original DateTime", "</%OTIME*\\>"},
    {"Exif Info", "Manufacturer of the Recording Equipment", "</%MRE*\\>"},
    {"Exif Info", "Model Number of Digicam", "</%MND*\\>"},
    {"Exif Info", "CopyRight", "</%CR*\\>"},
    {"Exif Info", "SoftWare", "</%SW*\\>"},
    {"Exif Info", "Artist", "</%A*\\>"},
    {"Copyright Symbols", "Symbol C", "\u00A9"},
    {"Copyright Symbols", "Symbol R", "\u00AE"},
    {"Copyright Symbols", "Symbol TM", "\u2122"},
}};

// The three symbol buttons beside the text box insert these, in button order.
inline constexpr std::array<std::string_view, 3> kSymbolButtons{"\u00A9", "\u00AE", "\u2122"};

// A text box's contents after an insertion, with the caret after the inserted text.
struct TextInsertion {
    QString text;
    int caret = 0;
};

// Puts `insert` at the caret of `text`, replacing the selection between `anchor` and
// `caret` (either order; equal when nothing is selected). Positions are UTF-16 units,
// as text boxes count them, and are clamped to the text.
TextInsertion insertAtCaret(const QString& text, int anchor, int caret, const QString& insert);

} // namespace lumigraf::editor
