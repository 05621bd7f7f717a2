/*
 * Builds a text with the selected span replaced by an insertion, or the insertion placed at the
 * caret, and returns it with the caret position just behind the insertion.
 */
#include "TextMenuItems.h"

#include <algorithm>

namespace lumigraf::editor {

TextInsertion insertAtCaret(const QString& text, int anchor, int caret, const QString& insert) {
    const int length = static_cast<int>(text.size());
    const int from = std::clamp(std::min(anchor, caret), 0, length);
    const int to = std::clamp(std::max(anchor, caret), 0, length);
    QString result = text;
    result.replace(from, to - from, insert);
    return {result, from + static_cast<int>(insert.size())};
}

} // namespace lumigraf::editor
