#pragma once

#include "ImageList.h"

namespace lumigraf::imagelist {

// Geometry of the list: rows of 58 pixels in a paint box 433 wide, seen through a
// 433 x 236 window that scrolls it vertically.
inline constexpr int kRowHeight = 58;
inline constexpr int kListWidth = 433;
inline constexpr int kListHeight = 236;
// The off-screen surface the visible rows are drawn on.
inline constexpr int kBufferHeight = 296;
// Rows drawn from the first visible one.
inline constexpr int kRowsDrawn = 7;

// A row's texts start at x 82 and stay inside its frame, whose inside ends at 429.
inline constexpr int kRowTextLeft = 82;
inline constexpr int kRowTextRight = 427;
inline constexpr int kRowTextGap = 8;

// Where a text meant to start at `wanted` starts when the text before it on the same
// line ends at `previousEnd` (excluded): never over it, kRowTextGap apart at least.
constexpr int rowTextStart(int wanted, int previousEnd) {
    return wanted > previousEnd + kRowTextGap ? wanted : previousEnd + kRowTextGap;
}

enum class MouseButton { Left, Middle, Right };

// The keys and mouse buttons held during a mouse event.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool doubleClick = false; // the press that ends a double-click
    friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

// What a release on the list asks the window to do.
enum class ReleaseAction { None, ShowMenu, LoadPreview };

// The thumbnail list's selection and scrolling rules, without a screen: the view
// hands over its mouse and key events in paint-box coordinates and paints what this
// says. The scroll offset is the distance the paint box is moved up, 0 .. maxScroll.
class BrowserModel {
public:
    explicit BrowserModel(ImageList& list) : m_list(list) {}

    ImageList& list() { return m_list; }
    const ImageList& list() const { return m_list; }

    // --- Geometry -----------------------------------------------------------------
    // EntryCount x 58 + 5, never lower than the window.
    int paintBoxHeight() const;
    int maxScroll() const;
    int scroll() const { return m_scroll; }
    void setScroll(int offset);
    void scrollBy(int delta) { setScroll(m_scroll + delta); }
    int firstVisibleRow() const { return m_scroll / kRowHeight; }
    // The last row drawn: at most kRowsDrawn rows from the first visible one.
    int lastDrawnRow() const;
    // The row under a paint-box y; may be past the last entry.
    static int rowAt(int y) { return y / kRowHeight; }

    // --- Mouse --------------------------------------------------------------------
    // Each returns true when the list must be repainted.
    bool press(int x, int y, MouseButton button, ShiftState state);
    bool move(int x, int y, ShiftState state);
    ReleaseAction release(int x, int y, MouseButton button);
    // True when the double-click asks for the editor.
    bool doubleClick();

    // --- Commands -----------------------------------------------------------------
    // Make the next or previous entry the only selected one and bring it into view.
    // False when there is no current picture or no such entry.
    bool next();
    bool previous();
    // Make the entry at row (clamped to the list) the only selected one and scroll
    // just enough to show it whole. False when the list is empty or that entry is
    // already the only one selected.
    bool goTo(int row);
    // Rows a page key moves: as many as the list shows whole.
    static constexpr int pageRows() { return kListHeight / kRowHeight; }
    // Bring the current row into view after a removal.
    void afterRemove();
    void afterClear() { m_scroll = 0; }

    bool DragSelecting() const { return m_dragSelecting; }
    int DragStartRow() const { return m_dragStartRow; }
    int DragStartY() const { return m_dragStartY; }
    int lastPressX() const { return m_lastPressX; }
    int lastPressY() const { return m_lastPressY; }
    // Releases still to be swallowed (the full-screen view's double-click sets one).
    int IgnorePresses() const { return m_ignorePresses; }
    void setIgnorePresses(int count) { m_ignorePresses = count; }

private:
    bool validRow(int row) const { return row >= 0 && row < m_list.EntryCount(); }
    void stepTo(int row, bool forward);

    ImageList& m_list;
    int m_scroll = 0;
    bool m_dragSelecting = false;
    int m_dragStartRow = 0;
    int m_dragStartY = 0;
    int m_lastPressX = 0;
    int m_lastPressY = 0;
    int m_ignorePresses = 0;
};

} // namespace lumigraf::imagelist
