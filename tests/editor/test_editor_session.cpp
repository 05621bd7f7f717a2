/*
 * Walks the model through an editor session: opening, choosing tabs, moving through the pictures,
 * pressing Run and closing. The list, the program flags and the fake panels are shared with the
 * model, so each test reads the effect of a call there as well as in the return value. Order
 * matters throughout: activation on an empty stack locks the tabs until tabLockExpired, and only
 * closing makes the next activation load the picture again.
 */
#include "EditorTestSupport.h"

namespace lumigraf::editor::test {
namespace {

using SessionTest = EditorTest;

std::array<bool, kTabCount> onlyOpen(TLayerKind kind) {
    // The braces set every element to false before the one tab is marked.
    std::array<bool, kTabCount> open{};
    open[kind] = true;
    return open;
}

TEST_F(SessionTest, ChoosingATabOpensItsPanelAndRendersExceptForRename) {
    addPicture("a.bmp");
    ASSERT_TRUE(model.LoadCurrentPicture());
    const struct {
        TLayerKind tab;
        CanvasCursor cursor;
        int renders;
    } cases[] = {
        {lkImage, CanvasCursor::Move, 1},   {lkFrame, CanvasCursor::Arrow, 1},
        {lkCrop, CanvasCursor::Arrow, 1},   {lkResize, CanvasCursor::Arrow, 1},
        {lkRename, CanvasCursor::Arrow, 0}, {lkText, CanvasCursor::Move, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kTabCaptions[c.tab]);
        renders = 0;
        // The middle button opens a tab just as the left one does; only the right one is refused.
        EXPECT_TRUE(model.chooseTab(c.tab, MouseButton::Middle));
        EXPECT_EQ(model.CurrentTab(), c.tab);
        EXPECT_EQ(model.PanelActive(), onlyOpen(c.tab));
        EXPECT_EQ(model.canvasCursor(), c.cursor);
        EXPECT_EQ(renders, c.renders);
        // Each tab occurs once in the table, so its panel must have been told exactly once.
        EXPECT_EQ(panel(c.tab).tabsChosen, 1);
    }
    // A panel that renders by itself (the image panel's auto-resize) is not rendered twice.
    panel(lkImage).rendersItself = true;
    renders = 0;
    EXPECT_TRUE(model.chooseTab(lkImage, MouseButton::Left));
    EXPECT_EQ(renders, 0);
}

TEST_F(SessionTest, TabsRefuseTheRightButtonAndClicksWhileLocked) {
    addPicture("a.bmp");
    EXPECT_FALSE(model.chooseTab(lkFrame, MouseButton::Right));
    model.activate(); // the stack is empty: the tabs lock
    ASSERT_TRUE(model.TabsLocked());
    EXPECT_FALSE(model.chooseTab(lkFrame, MouseButton::Left));
    // The refused click leaves the tab that was current before it.
    EXPECT_EQ(model.CurrentTab(), lkText);
    model.tabLockExpired();
    EXPECT_TRUE(model.chooseTab(lkFrame, MouseButton::Left));
    EXPECT_EQ(model.CurrentTab(), lkFrame);
}

TEST_F(SessionTest, PressingATabSelectsTheLastLayerOfItsKind) {
    model.layerStack().push_back(redStamp(5, 5));
    model.layerStack().push_back(whiteText("a"));
    model.layerStack().push_back(redStamp(5, 5));
    model.pressTab(lkImage);
    EXPECT_EQ(model.selectedRow(), 2);
    model.pressTab(lkFrame); // none of that kind: the selection stays
    EXPECT_EQ(model.selectedRow(), 2);
    // Only the first press reports a row; the one without a matching layer does not report the old
    // row again.
    EXPECT_EQ(selectedRows, std::vector<int>{2});
}

TEST_F(SessionTest, ActivationKeepsOneSelectedPictureAndLoadsItTheFirstTime) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        addPicture(name);
    }
    // Pairs of the selection before and after activation. Nothing selected gives the first
    // picture; so does a selection of several, where {2, 1} becomes {0} and not 2 or 1; a single
    // selection stays.
    const std::pair<std::vector<int>, std::vector<int>> selections[] = {
        {{}, {0}}, {{2, 1}, {0}}, {{2}, {2}}};
    for (const auto& [before, after] : selections) {
        list.setSelection(before);
        model.activate();
        EXPECT_EQ(list.Selection(), after);
        EXPECT_TRUE(program.EditorOpen);
        // Closing makes the next round count as a first activation again.
        model.close();
    }

    renders = 0;
    const Activation first = model.activate();
    EXPECT_TRUE(first.startTabLock);
    EXPECT_TRUE(first.pictureLoaded);
    EXPECT_FALSE(model.FirstActivation());
    EXPECT_EQ(renders, 1);
    // Three activations in the loop and this one have opened the panel.
    EXPECT_EQ(panel(lkCrop).opened, 4);
    EXPECT_FALSE(model.activate().pictureLoaded); // shown again without closing: no reload
    EXPECT_EQ(renders, 1);
}

TEST_F(SessionTest, ClosingKeepsTheStackAndReloadsAtTheNextShow) {
    addPicture("a.bmp");
    model.activate();
    model.layerStack().push_back(redStamp(5, 5));
    model.close();
    EXPECT_FALSE(program.EditorOpen);
    EXPECT_TRUE(model.FirstActivation());
    EXPECT_EQ(model.layerStack().size(), 1u);

    // The first activation locked the tabs, as the stack was still empty then; the lock is ended
    // before the editor is shown again.
    model.tabLockExpired();
    const Activation again = model.activate();
    EXPECT_FALSE(again.startTabLock); // the stack is not empty
    EXPECT_TRUE(again.pictureLoaded);

    // After a completed run the editor closes as well; after a cancelled dialog not.
    model.outputDialogClosed(false);
    EXPECT_TRUE(program.EditorOpen);
    model.outputDialogClosed(true);
    EXPECT_FALSE(program.EditorOpen);
    EXPECT_TRUE(model.FirstActivation());
}

TEST_F(SessionTest, TheEndOfABatchRunClosesEveryPanelUntilATabIsChosen) {
    model.batchFinished();
    // The empty braces stand for all tabs closed.
    EXPECT_EQ(model.PanelActive(), (std::array<bool, kTabCount>{}));
    model.chooseTab(lkFrame, MouseButton::Left);
    EXPECT_EQ(model.PanelActive(), onlyOpen(lkFrame));
}

TEST_F(SessionTest, NavigationStopsAtTheEndsOfTheList) {
    addPicture("a.bmp", 10, 10);
    addPicture("b.bmp", 20, 10);
    addPicture("c.bmp", 30, 10);
    list.setSelection({0});
    ASSERT_TRUE(model.LoadCurrentPicture());
    int strips = 0;
    model.repaintStrip = [&strips] { ++strips; };

    EXPECT_FALSE(model.showPreceding());
    EXPECT_TRUE(model.showNext());
    EXPECT_EQ(model.SourcePicture().width(), 20);
    EXPECT_TRUE(model.showNext());
    EXPECT_FALSE(model.showNext());
    EXPECT_EQ(list.Selection(), std::vector<int>{2});
    EXPECT_TRUE(model.showPreceding());
    EXPECT_EQ(list.Selection(), std::vector<int>{1});
    // Three of the five calls moved to another picture and repainted the strip; the two refused at
    // the ends did not.
    EXPECT_EQ(strips, 3);
}

TEST_F(SessionTest, AStripClickSelectsThePictureUnderIt) {
    addPicture("a.bmp", 10, 10);
    addPicture("b.bmp", 20, 10);
    addPicture("c.bmp", 30, 10);
    list.setSelection({0});
    ASSERT_TRUE(model.LoadCurrentPicture());

    EXPECT_TRUE(model.stripReleased(1000)); // right of the last cell: the last picture
    EXPECT_EQ(list.Selection(), std::vector<int>{2});
    EXPECT_EQ(model.SourcePicture().width(), 30);
    // Position 150 falls on the third picture, which the click before has already selected, so
    // nothing is loaded and the call returns false.
    EXPECT_FALSE(model.stripReleased(150)); // already current
    // The pressed position is remembered until the release: 80 lies on the second picture, and the
    // release at -5 falls back to it.
    model.stripPressed(80);
    EXPECT_TRUE(model.stripReleased(-5)); // released off the strip: where it was pressed
    EXPECT_EQ(list.Selection(), std::vector<int>{1});
    EXPECT_EQ(model.SourcePicture().width(), 20);
}

TEST_F(SessionTest, RunNeedsAPictureAndACommittedLayer) {
    // The list is still empty here, which comes before the question of layers.
    EXPECT_EQ(model.runPressed(), RunAction::None);
    addPicture("a.bmp");
    model.activate();
    // Text typed into the panel but never committed is no change.
    panel(lkText).make = [] { return whiteText("typed"); };
    // The preview draws the typed text, but drawing it does not put a layer on the stack.
    model.RenderPreview();
    EXPECT_EQ(model.runPressed(), RunAction::NoChangesMessage);
    ASSERT_TRUE(model.commitPanel(lkText));
    EXPECT_EQ(model.runPressed(), RunAction::OpenOutputDialog);
}

} // namespace
} // namespace lumigraf::editor::test
