/*
 * Drives a BrowserModel with presses, moves, releases and row steps, and checks the effect on the
 * selection of an ImageList and on the scroll position. The fixture's fill adds fake pictures and
 * click sends a press with its release; drag tests call press and move themselves. Mouse positions
 * are given in the paint box, not the window, so they include the scroll offset. Rows are 58
 * pixels high and the window 236, and the expected scroll values follow from these two numbers.
 * Selections are compared with their order, since the last row selected is the current picture.
 */
#include "ListTestSupport.h"
#include "imagelist/BrowserModel.h"

#include <gtest/gtest.h>
#include <tuple>

namespace lumigraf::imagelist {
namespace {

using lumigraf::test::TempDir;
using test::MemorySettings;

constexpr ShiftState kLeft{.left = true};
constexpr ShiftState kShiftLeft{.shift = true, .left = true};
constexpr ShiftState kCtrlLeft{.ctrl = true, .left = true};

// The members are initialised in the order they are declared, not in that of the constructor's
// list. The list needs dir and settings, and the model needs the list, so moving a declaration
// would hand an unbuilt object to a constructor.
class BrowserModelTest : public ::testing::Test {
protected:
    BrowserModelTest() : list(settings, dir.path().string(), test::fakeSummary), model(list) {}

    void fill(int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(dir.file(std::to_string(i) + ".jpg"));
            test::writeFakePicture(paths.back(), 10, 10);
        }
        NoProgress progress;
        list.AddFiles(paths, progress);
        // The first add to an empty list selects row 0. Clearing that lets each test start with
        // rows but no selection.
        list.clearSelection();
    }

    // A press and release of the left button on the middle of a row.
    void click(int row, ShiftState state = kLeft) {
        // For row 3 this gives 3 * 58 + 20 = 194, well inside the row, which spans 174 to 231.
        const int y = row * kRowHeight + 20;
        model.press(100, y, MouseButton::Left, state);
        // Without the release the model would still be drag selecting when the next click arrives.
        model.release(100, y, MouseButton::Left);
    }

    TempDir dir;
    MemorySettings settings;
    ImageList list;
    BrowserModel model;
};

// Ten rows need 10 * 58 + 5 = 585 pixels, and 585 - 236 leaves 349 to scroll. At 349 the first
// visible row is 349 / 58, truncated to 6, and the last drawn row is held at 9, the end of the
// list.
TEST_F(BrowserModelTest, PaintBoxGrowsWithTheListButNeverBelowTheWindow) {
    EXPECT_EQ(model.paintBoxHeight(), 236);
    EXPECT_EQ(model.maxScroll(), 0);
    fill(10);
    EXPECT_EQ(model.paintBoxHeight(), 585);
    EXPECT_EQ(model.maxScroll(), 349);
    model.setScroll(1000);
    EXPECT_EQ(model.scroll(), 349);
    EXPECT_EQ(model.firstVisibleRow(), 6);
    EXPECT_EQ(model.lastDrawnRow(), 9);
    model.setScroll(60);
    EXPECT_EQ(model.lastDrawnRow(), 7);
}

TEST_F(BrowserModelTest, PlainClickSelectsOnlyTheRowAndMovesTheAnchor) {
    fill(5);
    click(1);
    click(3);
    EXPECT_EQ(list.Selection(), (std::vector<int>{3}));
    EXPECT_EQ(list.SelectionAnchor(), 3);
}

// The range is stored from the anchor outwards, so going up gives 3, 2, 1 and row 1 becomes
// current. The anchor stays at 3 through both shift clicks, which is why the second range starts
// there and not at row 6.
TEST_F(BrowserModelTest, ShiftClickSelectsFromTheAnchorInEitherDirection) {
    fill(8);
    click(3);
    click(6, kShiftLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{3, 4, 5, 6}));
    click(1, kShiftLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.SelectionAnchor(), 3);
}

// The range code has a special case when both ends coincide: the row is deselected rather than
// kept as a range of one.
TEST_F(BrowserModelTest, ShiftClickOnTheAnchorRowLeavesNothingSelected) {
    fill(4);
    click(2);
    click(2, kShiftLeft);
    EXPECT_TRUE(list.Selection().empty());
}

// A newly toggled row goes to the end, and a removed one leaves the order of the rest alone. The
// anchor moves even when the click deselects: after row 4 is switched off, the shift click on 5
// starts at 4, selects it again and drops 1 and 2.
TEST_F(BrowserModelTest, CtrlClickTogglesTheRowAndMovesTheAnchor) {
    fill(6);
    click(1);
    click(4, kCtrlLeft);
    click(2, kCtrlLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{1, 4, 2}));
    click(4, kCtrlLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.SelectionAnchor(), 4);
    click(5, kShiftLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{4, 5}));
}

// With nothing selected there is no row to step from or remove, so next, previous and
// RemoveSelected report false and the three entries stay.
TEST_F(BrowserModelTest, CtrlClickOnTheOnlySelectedRowLeavesNoCurrentPicture) {
    fill(3);
    click(1);
    click(1, kCtrlLeft);
    EXPECT_TRUE(list.Selection().empty());
    EXPECT_FALSE(model.next());
    EXPECT_FALSE(model.previous());
    EXPECT_FALSE(list.RemoveSelected());
    EXPECT_EQ(list.EntryCount(), 3);
}

TEST_F(BrowserModelTest, OtherCombinationsActAsAPlainClick) {
    fill(6);
    const ShiftState others[] = {
        {.shift = true, .ctrl = true, .left = true},
        {.shift = true, .alt = true, .left = true},
        {.shift = true, .left = true, .right = true},
        {.ctrl = true, .left = true, .doubleClick = true},
    };
    for (const ShiftState& state : others) {
        click(0);
        // Rows 0 and 2 are both selected at this point, so a result of just 4 shows that the click
        // replaced the selection instead of extending or toggling it.
        click(2, kCtrlLeft);
        click(4, state);
        EXPECT_EQ(list.Selection(), (std::vector<int>{4}));
    }
    // The middle button selects as a plain click whatever the keys.
    click(0);
    model.press(10, 3 * kRowHeight, MouseButton::Middle, {.shift = true, .middle = true});
    EXPECT_EQ(list.Selection(), (std::vector<int>{3}));
}

TEST_F(BrowserModelTest, RightButtonNeverSelectsAndOpensTheMenuOnlyOverARow) {
    fill(2);
    click(0);
    EXPECT_FALSE(model.press(10, kRowHeight + 5, MouseButton::Right, {.right = true}));
    EXPECT_EQ(list.Selection(), (std::vector<int>{0}));
    EXPECT_EQ(model.release(10, kRowHeight + 5, MouseButton::Right), ReleaseAction::ShowMenu);
    // Two rows end at 2 * 58 = 116, so y = 121 lies below the last one and no menu opens.
    EXPECT_EQ(model.release(10, 2 * kRowHeight + 5, MouseButton::Right), ReleaseAction::None);
    list.ClearList();
    EXPECT_EQ(model.release(10, 5, MouseButton::Right), ReleaseAction::None);
}

TEST_F(BrowserModelTest, ReleaseEndsTheDragAndLoadsThePreview) {
    fill(2);
    // The counter starts at 1 to show that a release takes it down to 0 and that a second release
    // leaves it at 0 instead of going negative.
    model.setIgnorePresses(1);
    model.press(10, 10, MouseButton::Left, kLeft);
    EXPECT_TRUE(model.DragSelecting());
    EXPECT_EQ(model.release(10, 10, MouseButton::Left), ReleaseAction::LoadPreview);
    EXPECT_FALSE(model.DragSelecting());
    EXPECT_EQ(model.IgnorePresses(), 0);
    EXPECT_EQ(model.release(10, 10, MouseButton::Left), ReleaseAction::LoadPreview);
    EXPECT_EQ(model.IgnorePresses(), 0);
}

TEST_F(BrowserModelTest, PressOnAnEmptyListDoesNothing) {
    EXPECT_FALSE(model.press(10, 10, MouseButton::Left, kLeft));
    EXPECT_FALSE(model.DragSelecting());
}

// The number of rows comes from the distance dragged: 116 pixels make two rows. Scrolling moves by
// one row height per move, so a long drag needs repeated moves to follow the mouse.
TEST_F(BrowserModelTest, DraggingDownSelectsTheRangeAndScrollsNearTheBottom) {
    fill(10);
    model.press(50, 10, MouseButton::Left, kLeft);
    EXPECT_TRUE(model.move(50, 10 + 2 * kRowHeight, kLeft));
    EXPECT_EQ(list.Selection(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(model.scroll(), 0);
    // Row 4 starts 232 pixels down the window, past 174: one row of scrolling a move.
    model.move(50, 10 + 4 * kRowHeight, kLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(model.scroll(), 58);
    // The mouse stays put on the screen while the paint box moves up under it.
    model.move(50, 10 + 5 * kRowHeight, kLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(model.scroll(), 116);
}

TEST_F(BrowserModelTest, DraggingUpSelectsFromTheStartRowUpwardsAndScrollsUp) {
    fill(10);
    model.setScroll(200);
    const int start = 6 * kRowHeight + 30;
    model.press(50, start, MouseButton::Left, kLeft);
    // The mouse is now at 378 - 156 = 222, which lies inside row 3, yet the selection ends at row
    // 4 because the distance counts and not the row under the mouse.
    model.move(50, start - 2 * kRowHeight - 40, kLeft); // -156: three rows up, truncated to 2
    EXPECT_EQ(list.Selection(), (std::vector<int>{6, 5, 4}));
    // The row below the last one selected, 5, lies 90 pixels down the window: no scroll.
    EXPECT_EQ(model.scroll(), 200);
    model.move(50, start - 5 * kRowHeight, kLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(model.scroll(), 142); // row 2 at 116 - 200 < 28
}

// The ctrl press appends row 0 to the existing 5, and the drag then appends row 1 without dropping
// what was selected before the press.
TEST_F(BrowserModelTest, CtrlDragAddsToTheSelection) {
    fill(6);
    click(5);
    model.press(50, 10, MouseButton::Left, kCtrlLeft);
    model.move(50, 10 + kRowHeight, kCtrlLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{5, 0, 1}));
}

// Three rows end at 174, so the press at 242 hits none and keeps row 0 selected. The moves go to
// 164, inside row 2, and to 58, the top of row 1. The first of them replaces the old selection,
// which then begins at the last row.
TEST_F(BrowserModelTest, PressBelowTheLastRowChangesNothingButDraggingSelectsFromTheLastRowUp) {
    fill(3);
    click(0);
    EXPECT_FALSE(model.press(50, 4 * kRowHeight + 10, MouseButton::Left, kLeft));
    EXPECT_EQ(list.Selection(), (std::vector<int>{0}));
    model.move(50, 3 * kRowHeight - 10, kLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{2}));
    model.move(50, 1 * kRowHeight, kLeft);
    EXPECT_EQ(list.Selection(), (std::vector<int>{2, 1}));
}

TEST_F(BrowserModelTest, DragWithoutSelectionOrWithoutLeftPressDoesNothing) {
    fill(3);
    EXPECT_FALSE(model.move(50, 100, kLeft));
    // A middle press selects row 0 but starts no drag, so the following move changes nothing.
    model.press(10, 10, MouseButton::Middle, {.middle = true});
    EXPECT_FALSE(model.move(50, 100, {.middle = true}));
    EXPECT_EQ(list.Selection(), (std::vector<int>{0}));
}

TEST_F(BrowserModelTest, DoubleClickOpensTheEditorOnlyOverARow) {
    fill(2);
    model.press(10, kRowHeight + 3, MouseButton::Left, kLeft);
    EXPECT_TRUE(model.doubleClick());
    // The double click ends the drag that its press began, so later mouse moves do not select
    // rows.
    EXPECT_FALSE(model.DragSelecting());
    model.press(10, 3 * kRowHeight, MouseButton::Left, kLeft);
    EXPECT_FALSE(model.doubleClick());
}

TEST_F(BrowserModelTest, ScrollStaysWithinTheList) {
    fill(10);
    model.scrollBy(58);
    EXPECT_EQ(model.scroll(), 58);
    model.scrollBy(-100);
    EXPECT_EQ(model.scroll(), 0);
    model.scrollBy(100000);
    EXPECT_EQ(model.scroll(), model.maxScroll());
}

// A step from one selected row, with the scroll position before and after it.
struct StepCase {
    bool forward;
    int current;
    int scrollBefore;
    int selected; // -1: nothing happens
    int scrollAfter;
};

// The two directions scroll differently on a long jump. Going forward leaves two row heights above
// the new row, as in 522 - 116 = 406, clamped to 349; going back to a row above the window puts
// that row at the very top. A row starting at exactly 174 still counts as in view.
TEST_F(BrowserModelTest, NextAndPreviousBringTheRowIntoView) {
    fill(10); // scroll 0 .. 349
    const StepCase cases[] = {
        {true, 2, 0, 3, 0},       // row 3 at 174: still in view
        {true, 3, 0, 4, 58},      // row 4 at 232 > 174: one row down
        {true, 8, 0, 9, 349},     // row 9 far below: to 522 - 116, clamped
        {true, 0, 300, 1, 0},     // row 1 above the window: to 58 - 116, clamped
        {true, 9, 0, -1, 0},      // nothing after the last row
        {false, 5, 290, 4, 232},  // row 4 above the window: to its top
        {false, 5, 0, 4, 58},     // row 4 at 232 > 174: one row down
        {false, 2, 0, 1, 0},      // in view
        {false, 0, 100, -1, 100}, // nothing before the first row
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.forward ? "next" : "previous") + " from " +
                     std::to_string(c.current) + " at " + std::to_string(c.scrollBefore));
        list.setSelection({c.current});
        model.setScroll(c.scrollBefore);
        EXPECT_EQ(c.forward ? model.next() : model.previous(), c.selected >= 0);
        // When no step is possible the old row has to remain selected, so the expected value falls
        // back to it.
        EXPECT_EQ(list.Selection(), (std::vector<int>{c.selected >= 0 ? c.selected : c.current}));
        EXPECT_EQ(model.scroll(), c.scrollAfter);
    }
}

// The row that is current after a removal, with the scroll position before and after it is brought
// into view.
struct RemoveCase {
    int current;
    int scrollBefore;
    int scrollAfter;
};

// Home, End and the page keys: the row becomes the only selected one and the list
// scrolls just enough to show it whole. Ten rows, four shown.
TEST_F(BrowserModelTest, GoToSelectsTheRowAndShowsItWhole) {
    struct Case {
        const char* what;
        int scrollBefore;
        int current;
        int target;
        bool changed;
        int selected;
        int scrollAfter;
    };
    // A row below the view is scrolled until its lower edge meets the window's: row 6 ends at 7 *
    // 58 = 406, and 406 - 236 = 170. Row 9 gives 580 - 236 = 344, five short of the maximum,
    // because the box has five pixels beneath the last row.
    const Case cases[] = {
        {"first row from the middle", 174, 5, 0, true, 0, 0},
        {"last row from the top", 0, 0, 9, true, 9, 344},
        {"a page down inside the view", 0, 0, 3, true, 3, 0},
        {"a page down past the view", 0, 2, 6, true, 6, 170},
        {"past the end clamps", 0, 8, 12, true, 9, 344},
        {"before the start clamps", 58, 1, -3, true, 0, 0},
        {"the same row again", 0, 0, 0, false, 0, 0},
    };
    fill(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.setSelection({c.current});
        model.setScroll(c.scrollBefore);
        EXPECT_EQ(model.goTo(c.target), c.changed);
        EXPECT_EQ(list.Selection(), std::vector<int>{c.selected});
        EXPECT_EQ(list.SelectionAnchor(), c.selected);
        EXPECT_EQ(model.scroll(), c.scrollAfter);
    }
    // Whole rows only: 236 / 58 truncates to 4.
    EXPECT_EQ(BrowserModel::pageRows(), 4);
}

// At least 8 pixels separate two texts. An end at 174 just allows 182, while an end at 175 pushes
// the start to 183.
TEST(RowText, StartsWhereItBelongsButNeverOverTheTextBefore) {
    const std::tuple<int, int, int> cases[] = {
        // wanted, end of the text before, start
        {182, 120, 182}, {182, 174, 182}, {182, 175, 183}, {182, 230, 238}, {250, 250, 258},
    };
    for (const auto& [wanted, previousEnd, start] : cases) {
        EXPECT_EQ(rowTextStart(wanted, previousEnd), start) << wanted << " after " << previousEnd;
    }
}

TEST_F(BrowserModelTest, GoToOnAnEmptyListDoesNothing) {
    EXPECT_FALSE(model.goTo(0));
    EXPECT_TRUE(list.Selection().empty());
}

// Distances here are counted in steps of 54, not the row height of 58, while the limit of 929
// still comes from 20 * 58 + 5 - 236. A row moderately below the view moves the list by one step;
// a far one is placed one step below the top.
TEST_F(BrowserModelTest, AfterARemovalTheCurrentRowIsBroughtIntoViewWithItsOwnPitch) {
    fill(20); // scroll 0 .. 929
    const RemoveCase cases[] = {
        {2, 0, 0},     // 108 down: in view
        {3, 0, 54},    // 162 down: one pitch of 54 down
        {10, 0, 486},  // 540 down, past 243: to 540 - 54
        {1, 400, 0},   // above the window: to 54 - 54
        {9, 300, 354}, // 486 is 186 down: one pitch down
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " at " + std::to_string(c.scrollBefore));
        list.setSelection({c.current});
        model.setScroll(c.scrollBefore);
        model.afterRemove();
        EXPECT_EQ(model.scroll(), c.scrollAfter);
    }
}

} // namespace
} // namespace lumigraf::imagelist
