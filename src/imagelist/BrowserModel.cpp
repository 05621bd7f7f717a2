/*
 * Turns mouse presses, drags and step commands into selection changes on the ImageList and a
 * scroll offset for the view. A press records the start row and y from which later moves measure,
 * and a release other than the right button's, or a double-click, ends the drag. Offsets computed
 * from a row go through setScroll, which clamps them, so callers may ask for positions past either
 * end.
 */
#include "BrowserModel.h"

#include <algorithm>

namespace lumigraf::imagelist {

namespace {

// A row comes into view when it lies above the window or this far down in it.
constexpr int kLowRowLimit = 174;
constexpr int kHighRowLimit = 28;
// After a removal the rows are measured with this pitch.
constexpr int kRemovePitch = 54;
constexpr int kRemoveLowLimit = 108;
constexpr int kRemoveWindow = 243;

// The whole state must match, so an extra key such as Alt with Ctrl makes a left press count as a
// plain one.
bool exactly(const ShiftState& state, const ShiftState& wanted) {
    return state == wanted;
}

} // namespace

int BrowserModel::paintBoxHeight() const {
    // Four rows need 4 * 58 + 5 = 237 and can scroll by 1; three need 179, are raised to 236 and
    // cannot scroll. The minimum also keeps maxScroll from going negative, which the clamp in
    // setScroll relies on.
    return std::max(kListHeight, m_list.EntryCount() * kRowHeight + 5);
}

int BrowserModel::maxScroll() const {
    return paintBoxHeight() - kListHeight;
}

void BrowserModel::setScroll(int offset) {
    m_scroll = std::clamp(offset, 0, maxScroll());
}

int BrowserModel::lastDrawnRow() const {
    // Gives -1 for an empty list, so a loop from the first visible row up to this one draws
    // nothing.
    return std::min(firstVisibleRow() + kRowsDrawn, m_list.EntryCount()) - 1;
}

bool BrowserModel::press(int x, int y, MouseButton button, ShiftState state) {
    if (button == MouseButton::Right || m_list.EntryCount() == 0) {
        return false; // the right button never changes the selection
    }
    m_lastPressX = x;
    m_lastPressY = y;
    if (button == MouseButton::Left) {
        m_dragSelecting = true;
    }
    m_dragStartY = y;
    m_dragStartRow = rowAt(y);
    const int row = m_dragStartRow;
    if (!validRow(row)) {
        return false;
    }
    const bool left = button == MouseButton::Left;
    if (left && exactly(state, {.shift = true, .left = true})) {
        const int anchor = m_list.SelectionAnchor();
        m_list.clearSelection();
        const int direction = anchor < row ? 1 : -1;
        if (anchor != row) {
            // Walks from the anchor to the pressed row in either direction, so the pressed row is
            // selected last: anchor 5 and row 2 give 5, 4, 3, 2.
            for (int r = anchor;; r += direction) {
                m_list.select(r);
                if (r == row) {
                    break;
                }
            }
        }
    } else if (left && exactly(state, {.ctrl = true, .left = true})) {
        m_list.setSelectionAnchor(row);
        if (m_list.isSelected(row)) {
            m_list.deselect(row);
        } else {
            m_list.select(row);
        }
    } else {
        m_list.clearSelection();
        m_list.setSelectionAnchor(row);
        m_list.select(row);
    }
    return true;
}

bool BrowserModel::move(int, int y, ShiftState state) {
    if (m_list.Selection().empty() || !m_dragSelecting) {
        return false;
    }
    // A plain drag rebuilds the selection on each move, so rows drop out when the pointer turns
    // back. With Ctrl the earlier selection stays and rows are only added.
    if (!exactly(state, {.ctrl = true, .left = true})) {
        m_list.clearSelection();
    }
    // The division truncates toward zero, so moving less than 58 pixels either way stays on the
    // start row. From row 1 at y 100 to y 220 is 120 / 58 = 2 rows, giving row 3.
    int current =
        std::clamp(m_dragStartRow + (y - m_dragStartY) / kRowHeight, 0, m_list.EntryCount() - 1);
    if (current >= m_dragStartRow) {
        for (int r = m_dragStartRow; r <= current; ++r) {
            m_list.select(r);
        }
    } else {
        for (int r = m_dragStartRow; r >= current; --r) {
            m_list.select(r);
        }
        // Upward, the scroll tests below use the row under the reached one, so scrolling starts
        // once the reached row's top is more than 30 pixels above the window.
        current += 1;
    }
    const int p = kRowHeight * current;
    const int top = -m_scroll;
    if (p + top > kLowRowLimit) {
        scrollBy(kRowHeight);
    }
    if (p + top < kHighRowLimit) {
        scrollBy(-kRowHeight);
    }
    return true;
}

ReleaseAction BrowserModel::release(int, int y, MouseButton button) {
    if (button == MouseButton::Right) {
        return m_list.EntryCount() > 0 && validRow(rowAt(y)) ? ReleaseAction::ShowMenu
                                                             : ReleaseAction::None;
    }
    m_dragSelecting = false;
    if (m_ignorePresses > 0) {
        --m_ignorePresses;
    }
    return ReleaseAction::LoadPreview;
}

bool BrowserModel::doubleClick() {
    const bool open = m_list.EntryCount() > 0 && validRow(rowAt(m_lastPressY));
    m_dragSelecting = false;
    return open;
}

void BrowserModel::stepTo(int row, bool forward) {
    m_list.setSelection({row});
    const int p = kRowHeight * row;
    const int t = m_scroll;
    // With ample rows and scroll 0, row 4 (p 232) is inside but low and scrolls by 58, while row 5
    // (p 290) is outside and sets the scroll to 290 - 116 = 174.
    const bool outside = p < t || p > t + kListHeight;
    if (p - t > kLowRowLimit || outside) {
        if (outside) {
            setScroll(forward ? p - 2 * kRowHeight : p);
        } else {
            scrollBy(kRowHeight);
        }
    }
}

bool BrowserModel::next() {
    const int current = m_list.currentPicture();
    if (current < 0 || current + 1 >= m_list.EntryCount()) {
        return false;
    }
    stepTo(current + 1, true);
    return true;
}

bool BrowserModel::previous() {
    const int current = m_list.currentPicture();
    if (current < 1) {
        return false;
    }
    stepTo(current - 1, false);
    return true;
}

bool BrowserModel::goTo(int row) {
    if (m_list.EntryCount() == 0) {
        return false;
    }
    row = std::clamp(row, 0, m_list.EntryCount() - 1);
    if (m_list.Selection() == std::vector<int>{row}) {
        return false;
    }
    m_list.setSelection({row});
    // A later Shift press extends from this row.
    m_list.setSelectionAnchor(row);
    const int top = kRowHeight * row;
    if (top < m_scroll) {
        setScroll(top);
    } else if (top + kRowHeight > m_scroll + kListHeight) {
        setScroll(top + kRowHeight - kListHeight);
    }
    return true;
}

void BrowserModel::afterRemove() {
    setScroll(m_scroll); // the paint box has shrunk
    const int row = m_list.currentPicture();
    if (row < 0) {
        m_scroll = 0;
        return;
    }
    // At scroll 0, row 3 gives 162, past 108 but within 243, so the list moves by 54; row 5 gives
    // 270 and asks for 216.
    const int d = kRemovePitch * row;
    const int t = m_scroll;
    const bool outside = d < t || d > t + kRemoveWindow;
    if (d - t > kRemoveLowLimit || outside) {
        if (outside) {
            setScroll(d - kRemovePitch);
        } else {
            scrollBy(kRemovePitch);
        }
    }
}

} // namespace lumigraf::imagelist
