/*
 * Drives the picture list pane as a user would, with clicks, drags, wheel turns and menu commands,
 * and checks the selection, scrolling, preview, painted pixels and accessibility that result. Each
 * test gets a fresh window, pane, settings and temporary folder from init(), usually fills the
 * list with generated pictures, then sends events to the browser widget and reads the state back
 * through the pane. Hooks replace the dialogs and the editor, so messages and openings are
 * recorded instead of shown. The Exif viewer and the full screen view are tested here as well.
 */
#include "ListTestSupport.h"
#include "app/widgets/WindowShape.h"
#include "imagelist/view/FullScreenView.h"
#include "imagelist/view/ImageListPane.h"
#include "imagelist/view/PicturePreview.h"
#include "imagelist/view/TForm8.h"
#include "imagelist/view/ThumbnailBrowser.h"
#include "platform/ImageIO.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <filesystem>

using namespace lumigraf;
using namespace lumigraf::imagelist;

namespace {

// Gives a point 20 pixels below the row's top edge, in widget coordinates, which is why scrolling
// is subtracted. Rows are 58 pixels high, so row 2 is hit at y = 136. A row number past the last
// entry gives a point below the list's rows, which some tests use on purpose.
QPoint onRow(int row, int scroll = 0) {
    return QPoint(100, row * kRowHeight + 20 - scroll);
}

QColor pixel(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

} // namespace

class ThumbnailBrowserTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<lumigraf::test::TempDir> m_dir;
    std::unique_ptr<imagelist::test::MemorySettings> m_settings;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as a child widget, so it must not be deleted here and dangles once the
    // window is reset.
    ImageListPane* m_pane = nullptr;
    std::vector<std::string> m_messages;
    int m_editorOpened = 0;

    ImageList& list() { return m_pane->list(); }
    ThumbnailBrowser* browser() { return m_pane->browser(); }

    // Adds count jpegs of 80 x 60, each with a different blue value so that no two look alike; 20
    // * i fits a byte up to i = 12. The list is empty before, so the first row ends up selected
    // and its preview loaded, which the tests take as their starting point.
    void fill(int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            Picture picture;
            picture.color = FastBitmap(80, 60);
            picture.color.fill(static_cast<std::uint8_t>(20 * i), 120, 200);
            paths.push_back(m_dir->file("picture" + std::to_string(i) + ".jpg"));
            savePicture(picture, paths.back(), {});
        }
        NoProgress progress;
        const AddResult result = list().AddFiles(paths, progress);
        // A failing QVERIFY returns from fill() only; the test that called it is marked as failed
        // but goes on running.
        QVERIFY(result.selectionStarted);
        // The list does not refresh the pane by itself when it is changed directly, so the preview
        // and the rows are brought up to date by hand. Tests that call list() themselves do the
        // same before they grab pixels.
        m_pane->LoadPreview(-1);
        m_pane->repaintList();
    }

    // A drag is a move with the left button held: the changed button is NoButton, as for every
    // move event, and the held buttons carry LeftButton.
    void sendMove(const QPoint& at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QMouseEvent move(QEvent::MouseMove, at, browser()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, keys);
        QApplication::sendEvent(browser(), &move);
    }

    // The delta is in eighths of a degree, so 120 is one notch of an ordinary wheel, and a
    // negative value turns it towards the user.
    void sendWheel(int delta) {
        const QPointF at(50, 50);
        QWheelEvent wheel(at, browser()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(browser(), &wheel);
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and once per row for
    // tests with a _data function. Whatever one test does to the list therefore cannot reach the
    // next.
    void init() {
        m_dir = std::make_unique<lumigraf::test::TempDir>();
        m_settings = std::make_unique<imagelist::test::MemorySettings>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(842, 528);
        m_messages.clear();
        m_editorOpened = 0;
        ImageListHooks hooks;
        // With these hooks nothing waits for the user: progress is silent, and messages go into a
        // vector that tests can count.
        hooks.progress = [] { return std::make_unique<NoProgress>(); };
        hooks.showMessage = [this](const std::string& message) { m_messages.push_back(message); };
        hooks.openEditor = [this] { ++m_editorOpened; };
        m_pane = new ImageListPane(m_window.get(), *m_settings, m_dir->path().string(), hooks);
        // Shown because isVisible() is true only when the parent window is visible too.
        m_window->show();
    }

    void cleanup() {
        // The order matters: the pane was given a reference to the settings and works with files
        // in the folder, so it has to go before either of them.
        m_window.reset(); // owns the pane
        m_pane = nullptr;
        m_settings.reset();
        m_dir.reset();
    }

    void placesItsWidgetsWhereTheMainWindowHasThem() {
        QCOMPARE(browser()->geometry(), QRect(366, 148, 433, 236));
        QCOMPARE(m_pane->Image1()->geometry(), QRect(29, 128, 297, 234));
        QCOMPARE(m_pane->s_scroll()->geometry(), QRect(800, 126, 16, 261));
        QCOMPARE(m_pane->h_Scroll()->geometry(), QRect(363, 384, 438, 16));
        // With nothing loaded the preview is hidden. isHidden() reads the widget's own flag, so
        // the state of the window does not affect the answer.
        QVERIFY(m_pane->Image1()->isHidden());
    }

    // The rows are painted, so the list hands screen readers one item per picture.
    void rowsAreListItemsNamedByTheirFilesAndSelection() {
        fill(3);
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(1));
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(browser());
        QVERIFY(rows);
        QCOMPARE(rows->role(), QAccessible::List);
        QCOMPARE(rows->childCount(), 3);
        for (int r = 0; r < 3; ++r) {
            QAccessibleInterface* row = rows->child(r);
            QVERIFY(row);
            QCOMPARE(row->role(), QAccessible::ListItem);
            QCOMPARE(row->text(QAccessible::Name), QStringLiteral("picture%1.jpg").arg(r));
            QCOMPARE(bool(row->state().selected), r == 1);
            // The tree must agree in both directions: each row names the list as its parent, the
            // list finds the row at its index, and asking for the same child twice gives the same
            // object. Assistive tools compare these objects to tell where they are.
            QCOMPARE(row->parent(), rows);
            QCOMPARE(rows->indexOfChild(row), r);
            QCOMPARE(rows->child(r), row);
        }
        // childAt() takes screen coordinates, unlike the mouse helpers.
        const QPoint middleOfRow2 = browser()->mapToGlobal(onRow(2));
        QCOMPARE(rows->childAt(middleOfRow2.x(), middleOfRow2.y()), rows->child(2));

        QTest::mouseClick(browser(), Qt::LeftButton, Qt::ControlModifier, onRow(2));
        QVERIFY(rows->child(2)->state().selected);
        list().ClearList();
        m_pane->repaintList();
        // The interface obtained at the start is still used here, so the count has to be read from
        // the list at each call. The row objects are not touched after the clear, as their rows
        // are gone.
        QCOMPARE(rows->childCount(), 0);
    }

    void listPreviewAndBarsHaveNames_data() {
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("ScrollBox1") << "Pictures";
        QTest::newRow("Image1") << "Preview";
        QTest::newRow("s_scroll") << "Scroll the pictures";
        QTest::newRow("h_Scroll") << "Scroll the pictures sideways";
    }
    void listPreviewAndBarsHaveNames() {
        QFETCH(QString, accessibleName);
        // The row's tag is also the widget's object name, so renaming a row in the _data function
        // makes the lookup fail.
        auto* control = m_window->findChild<QWidget*>(QTest::currentDataTag());
        QVERIFY(control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }

    // After fill() row 0 is selected. A plain click replaces that selection with the clicked row
    // and makes it the anchor for a later shift click.
    void clickSelectsTheRowAndLoadsItsPreview() {
        fill(4);
        QVERIFY(m_pane->Image1()->isVisible());
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(2));
        QCOMPARE(list().Selection(), std::vector<int>{2});
        QCOMPARE(m_pane->preview().path(), list().file_list_path(2));
        QCOMPARE(list().SelectionAnchor(), 2);
    }

    void shiftClickSelectsFromTheAnchor() {
        fill(6);
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(1));
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::ShiftModifier, onRow(3));
        QCOMPARE(list().Selection(), (std::vector<int>{1, 2, 3}));
        // The preview follows the row just clicked, not the anchor at row 1.
        QCOMPARE(m_pane->preview().path(), list().file_list_path(3));
    }

    void ctrlClickTogglesRows() {
        fill(6);
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(0));
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::ControlModifier, onRow(4));
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::ControlModifier, onRow(2));
        // The selection keeps the order of the clicks and is not sorted by row. Toggling row 4 off
        // takes it out of the middle and leaves 0 before 2.
        QCOMPARE(list().Selection(), (std::vector<int>{0, 4, 2}));
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::ControlModifier, onRow(4));
        QCOMPARE(list().Selection(), (std::vector<int>{0, 2}));
    }

    void dragSelectsAndScrollsTheList() {
        fill(10);
        QTest::mousePress(browser(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        // From y = 10 the pointer moves 4 * 58 = 232 pixels to y = 242. That is in row 4 and just
        // below the 236 pixel high widget, so the list also scrolls down by one row.
        sendMove(QPoint(100, 10 + 4 * kRowHeight));
        QCOMPARE(list().Selection(), (std::vector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(m_pane->s_scroll()->value(), kRowHeight);
        // The button is released back at the starting point, yet the preview shows row 4: the last
        // move decides, not the place of the release.
        QTest::mouseRelease(browser(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        QCOMPARE(m_pane->preview().path(), list().file_list_path(4));
    }

    // Long names and paths stop at the row's frame: outside it, between rows' frames
    // and the list's edge, only the list's background shows.
    void rowTextsStayInsideTheRowFrame_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("plain row") << false;
        QTest::newRow("selected row") << true;
    }
    void rowTextsStayInsideTheRowFrame() {
        QFETCH(bool, selected);
        const std::string folder = m_dir->file(std::string(40, 'f'));
        std::filesystem::create_directories(folder);
        Picture picture;
        picture.color = FastBitmap(80, 60);
        picture.color.fill(10, 120, 200);
        // Both the folder name and the file name are far wider than a row, so each line of text
        // has to be cut.
        const std::string path = folder + "/" + std::string(55, 'W') + ".jpg";
        savePicture(picture, path, {});
        NoProgress progress;
        list().AddFiles({path}, progress);
        // Set explicitly because adding the file has already selected it, and the plain case needs
        // an empty selection.
        list().setSelection(selected ? std::vector<int>{0} : std::vector<int>{});
        m_pane->repaintList();
        const QImage shot = browser()->grab().toImage();
        // The widget is 433 pixels wide, so x = 432 is its last column, outside the row's frame in
        // both cases.
        const QRgb background = shot.pixel(432, 30);
        for (int y = 6; y < 56; ++y) {
            // A selected row's outline reaches two pixels further out than a plain one's, so the
            // strip that must stay empty starts at 431 instead of 429.
            for (int x = selected ? 431 : 429; x < 433; ++x) {
                QVERIFY2(shot.pixel(x, y) == background,
                         qPrintable(QString("text at %1, %2").arg(x).arg(y)));
            }
        }
    }

    void contextMenuItemsInOrder() {
        // The captions are compared letter by letter, and other tests find menu items by the same
        // text. A changed caption has to be changed in those lookups as well.
        QStringList captions;
        for (const QAction* action : browser()->PopupMenu1()->actions()) {
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        const QStringList expected = {
            "Exif info...",  "-",          "Select All",
            "Add Folder",    "Add Files",  "Remove",
            "Clear",         "Refresh",    "-",
            "Rotate CW",     "Rotate CCW", "Filp Hpeizontal",
            "Flip Vertical", "-",          "Full Screen",
        };
        QCOMPARE(captions, expected);
    }

    void rightReleaseOverARowOpensTheMenuWithoutSelecting() {
        fill(3);
        QTest::mouseClick(browser(), Qt::RightButton, Qt::NoModifier, onRow(2));
        // Row 0 is still the selection from fill(), so the right click on row 2 has left it alone.
        QCOMPARE(list().Selection(), std::vector<int>{0});
        // The menu may open only after the click has been handled, so the check is retried. It is
        // hidden again before the next click, or the last check would see the menu from the first
        // one.
        QTRY_VERIFY(browser()->PopupMenu1()->isVisible());
        browser()->PopupMenu1()->hide();
        QTest::mouseClick(browser(), Qt::RightButton, Qt::NoModifier, onRow(4));
        QVERIFY(!browser()->PopupMenu1()->isVisible());
    }

    void menuCommandsReachTheList() {
        fill(4);
        QSignalSpy done(m_pane, &ImageListPane::menuCommandDone);
        QMenu* menu = browser()->PopupMenu1();
        // An unknown caption triggers nothing and reports nothing; the count of three finished
        // commands at the end would reveal it.
        auto trigger = [menu](const QString& caption) {
            for (QAction* action : menu->actions()) {
                if (action->text() == caption) {
                    action->trigger();
                }
            }
        };
        trigger("Select All");
        QCOMPARE(list().Selection(), (std::vector<int>{0, 1, 2, 3}));
        list().setSelection({1, 3});
        trigger("Remove");
        QCOMPARE(list().EntryCount(), 2);
        // Removing rows 1 and 3 leaves the former rows 0 and 2. The selection is then row 1, the
        // last one left, rather than empty.
        QCOMPARE(list().Selection(), std::vector<int>{1});
        trigger("Clear");
        // Clearing also resets what depended on the entries: the preview is hidden and the scroll
        // bar returns to 0.
        QCOMPARE(list().EntryCount(), 0);
        QVERIFY(m_pane->Image1()->isHidden());
        QCOMPARE(m_pane->s_scroll()->value(), 0);
        QCOMPARE(done.count(), 3);
    }

    // Each turn item runs the command of the control in its row, as the control's
    // picture shows it: "Rotate CW" turns counter-clockwise, "Filp Hpeizontal" turns
    // the picture upside down. The file is written and its entry re-read.
    void turnAndFlipItemsTurnTheSelectedFile_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        // The two top corners are enough to tell the turns and flips apart. For "Rotate CW" the
        // source's right column becomes the top row, so the corners come from (2, 0) and (2, 1),
        // which is a counter-clockwise turn.
        QTest::addColumn<QPoint>("topLeftFrom"); // the source pixel now at (0, 0)
        QTest::addColumn<QPoint>("topRightFrom");
        QTest::newRow("rotate cw") << "Rotate CW" << QSize(2, 3) << QPoint(2, 0) << QPoint(2, 1);
        QTest::newRow("rotate ccw") << "Rotate CCW" << QSize(2, 3) << QPoint(0, 1) << QPoint(0, 0);
        QTest::newRow("upside down")
            << "Filp Hpeizontal" << QSize(3, 2) << QPoint(0, 1) << QPoint(2, 1);
        QTest::newRow("mirror") << "Flip Vertical" << QSize(3, 2) << QPoint(2, 0) << QPoint(0, 0);
    }
    void turnAndFlipItemsTurnTheSelectedFile() {
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(QPoint, topLeftFrom);
        QFETCH(QPoint, topRightFrom);
        // Gives each of the six pixels its own colour: red is 40, 120 or 200 by column and green
        // 60 or 180 by row. A pixel found after the turn thus identifies where it came from.
        const auto colour = [](QPoint at) {
            return Rgb{static_cast<std::uint8_t>(40 + 80 * at.x()),
                       static_cast<std::uint8_t>(60 + 120 * at.y()), 90};
        };
        Picture picture;
        // Width and height differ so that a quarter turn shows in the size.
        picture.color = FastBitmap(3, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                lumigraf::test::setPixel(picture.color, x, y, colour({x, y}));
            }
        }
        // A png is lossless, so the colours can be compared exactly after the file has been
        // written and read again.
        const std::string path = m_dir->file("small.png");
        savePicture(picture, path, {});
        NoProgress progress;
        list().AddFiles({path}, progress);
        QSignalSpy done(m_pane, &ImageListPane::menuCommandDone);
        QAction* found = nullptr;
        for (QAction* action : browser()->PopupMenu1()->actions()) {
            if (action->text() == caption) {
                found = action;
            }
        }
        QVERIFY(found);
        // Triggering a disabled action does nothing, so this is checked first to tell a disabled
        // item from a command that failed.
        QVERIFY(found->isEnabled());
        found->trigger();
        QCOMPARE(done.count(), 1);
        const Picture turned = loadPicture(path);
        QCOMPARE(QSize(turned.width(), turned.height()), size);
        QVERIFY(lumigraf::test::pixelAt(turned.color, 0, 0) == colour(topLeftFrom));
        QVERIFY(lumigraf::test::pixelAt(turned.color, size.width() - 1, 0) == colour(topRightFrom));
        const std::string sizeText =
            std::to_string(size.width()) + " x " + std::to_string(size.height());
        // The file was read back above; this shows that the list entry was refreshed too, for
        // example from "3 x 2" to "2 x 3".
        QCOMPARE(list().file_list_size(0), sizeText);
        QVERIFY(m_messages.empty());
    }

    void nextAndPreviousScrollTheList() {
        fill(10);
        list().setSelection({3});
        m_pane->next();
        QCOMPARE(list().Selection(), std::vector<int>{4});
        // Row 4 spans 232 to 290, past the bottom of the 236 pixel high view, so moving to it
        // scrolls the list by one row.
        QCOMPARE(m_pane->s_scroll()->value(), 58);
        QCOMPARE(m_pane->preview().path(), list().file_list_path(4));
        for (int i = 0; i < 5; ++i) {
            m_pane->next();
        }
        QCOMPARE(list().Selection(), std::vector<int>{9});
        m_pane->next();
        // On the last row next() changes nothing; it does not wrap round to the first.
        QCOMPARE(list().Selection(), std::vector<int>{9});
        // Moving the bar scrolls the model but leaves the selection, so previous() still starts
        // from row 9, now out of view, and has to scroll back to reach row 8.
        m_pane->s_scroll()->setValue(0);
        QCOMPARE(browser()->model().scroll(), 0);
        m_pane->previous();
        QCOMPARE(list().Selection(), std::vector<int>{8});
        QCOMPARE(m_pane->s_scroll()->value(), 349); // 464 - 116, clamped
    }

    // The main window turns wheel notches into rows; the list itself must not scroll
    // a second time for the same message.
    void wheelIsLeftToTheMainWindow() {
        fill(10);
        sendWheel(-120);
        QCOMPARE(m_pane->s_scroll()->value(), 0);
        m_pane->scrollListBy(58);
        QCOMPARE(m_pane->s_scroll()->value(), 58);
        QCOMPARE(browser()->model().scroll(), 58);
        // Both ends are clamped: a step far too large stops at maxScroll(), and one far too
        // negative stops at 0.
        m_pane->scrollListBy(10000);
        QCOMPARE(m_pane->s_scroll()->value(), browser()->model().maxScroll());
        m_pane->scrollListBy(-10000);
        QCOMPARE(m_pane->s_scroll()->value(), 0);
    }

    void doubleClickOnARowOpensTheEditor() {
        fill(2);
        // A double-click arrives as a press, a release, then the double-click itself.
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(1));
        QTest::mouseDClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(1));
        QCOMPARE(m_editorOpened, 1);
        // Row 3 does not exist in a list of two, so this double-click falls on empty background
        // and the count must stay at 1.
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(3));
        QTest::mouseDClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(3));
        QCOMPARE(m_editorOpened, 1);
    }

    void rowsArePaintedWithTheirColours() {
        fill(3);
        // Selecting the middle row lets one shot show both styles: row 0 is plain and row 1, which
        // starts at y = 58, is selected.
        list().setSelection({1});
        m_pane->repaintList();
        const QImage shot = browser()->grab().toImage();
        QCOMPARE(pixel(shot, 2, 30), QColor(215, 215, 215));      // outside the rows
        QCOMPARE(pixel(shot, 5, 30), QColor(180, 180, 180));      // row outline
        QCOMPARE(pixel(shot, 420, 30), QColor(Qt::white));        // plain row
        QCOMPARE(pixel(shot, 3, 58 + 30), QColor(180, 180, 180)); // selected, outer outline
        QCOMPARE(pixel(shot, 4, 58 + 30), QColor(50, 50, 250));
        QCOMPARE(pixel(shot, 420, 58 + 30), QColor(50, 50, 250));
        // The thumbnail at (9, 6): its dark frame, then the picture.
        QCOMPARE(pixel(shot, 9, 58 + 6), QColor(100, 100, 100));
        QCOMPARE(pixel(shot, 9 + 65, 58 + 30), QColor(180, 180, 180));
        // grab() returns device pixels. The coordinates above match the widget's only at a scale
        // factor of 1, which this size confirms.
        QVERIFY(shot.size() == QSize(433, 236));
    }

    void emptyListIsPlainGrey() {
        const QImage shot = browser()->grab().toImage();
        // The same grey as the margin around the rows, so an empty list looks like background
        // only.
        QCOMPARE(pixel(shot, 200, 100), QColor(215, 215, 215));
    }

    void openErrorIsReportedOnce() {
        fill(2);
        // The file is deleted after it was added, so the entry still exists but its picture can no
        // longer be read.
        std::filesystem::remove(list().file_list_path(1));
        const FastBitmap before = m_pane->preview().PreviewBitmap();
        QTest::mouseClick(browser(), Qt::LeftButton, Qt::NoModifier, onRow(1));
        // A click is both a press and a release, and the failed load must be reported for only one
        // of them. The old picture stays in the preview.
        QCOMPARE(m_messages.size(), std::size_t(1));
        QCOMPARE(m_messages.front(),
                 std::string("Open error! Distinguished form, or the\rfile is using by other "
                             "program!"));
        QVERIFY(m_pane->preview().PreviewBitmap() == before);
    }

    void exifViewerFillsItsGrid() {
        TForm8 viewer;
        TMyExif record;
        record.Make = "Canon";
        record.Flash = 25;
        viewer.setRecord(&record);
        QCOMPARE(viewer.size(), QSize(400, 455));
        QCOMPARE(viewer.Grid()->rowCount(), 27);
        QCOMPARE(viewer.Grid()->item(0, 0)->text(), QStringLiteral("Make"));
        // A space always follows the value, even when nothing comes after it. Without a record
        // only that space is left, so the cells are never empty text. Flash adds its meaning in
        // brackets after the number.
        QCOMPARE(viewer.Grid()->item(0, 1)->text(), QStringLiteral("Canon "));
        QCOMPARE(viewer.Grid()->item(26, 1)->text(), QStringLiteral("25 (Flash (Auto))"));
        // A null record is allowed and blanks the values of the earlier one, while the grid keeps
        // its rows.
        viewer.setRecord(nullptr);
        QCOMPARE(viewer.Grid()->item(0, 1)->text(), QStringLiteral(" "));
        QCOMPARE(viewer.Grid()->item(26, 1)->text(), QStringLiteral(" "));
    }

    void exifViewerHasTheDialogsTitleAndCloseButton() {
        TForm8 viewer;
        QVERIFY(viewer.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(viewer.mask(), roundedWindowRegion({400, 455}));
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Exif info"));
        QCOMPARE(viewer.KvoButton2().geometry(), QRect(343, 1, 45, 19));
        QCOMPARE(viewer.OK_button().geometry(), QRect(301, 412, 75, 29));
        for (QWidget* button : {static_cast<QWidget*>(&viewer.KvoButton2()),
                                static_cast<QWidget*>(&viewer.OK_button())}) {
            // Shown again on each pass because the click on the previous button has closed it. The
            // viewer is a local object, so closing may hide it but must not delete it.
            viewer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&viewer));
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            QVERIFY2(!viewer.isVisible(), qPrintable(button->objectName()));
        }
    }

    void exifViewerButtonsAreNamedPushButtons() {
        TForm8 viewer;
        const std::pair<QWidget*, QString> buttons[] = {{&viewer.OK_button(), "OK"},
                                                        {&viewer.KvoButton2(), "Close"}};
        for (const auto& [button, name] : buttons) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            // Checks the role as well as the name, so that a screen reader announces these as
            // buttons and not as plain widgets.
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), name);
        }
    }

    void fullScreenClosesOnEscape() {
        fill(1);
        bool shown = false;
        // ShowFullScreen() does not return until the view is closed, so the key press has to be
        // queued beforehand; the timer fires inside the view's own event loop. Escape goes to
        // whatever modal widget is active, so if a different one opens the test fails instead of
        // hanging.
        QTimer::singleShot(0, this, [&shown] {
            QWidget* view = QApplication::activeModalWidget();
            shown = qobject_cast<FullScreenView*>(view) != nullptr;
            if (view) {
                QTest::keyClick(view, Qt::Key_Escape);
            }
        });
        m_pane->ShowFullScreen();
        QVERIFY(shown);
    }

    void animatedGifPreviewSteps() {
        const std::string path = std::string(LUMIGRAF_FIXTURES) +
                                 "/gif/animation-3-frames-disposals-transparent-loop.gif";
        m_pane->addHandedOver(path);
        QVERIFY(m_pane->Image1()->animating());
        // Timers run only while the event loop does, so no frame can pass between adding the
        // picture and creating this spy.
        QSignalSpy frames(m_pane->Image1(), &PicturePreview::frameShown);
        // Returns at the first frame shown, so the index is 1. The first frame lasts 100 ms; the
        // five seconds only allow for a slow machine.
        QVERIFY(frames.wait(5000));
        QCOMPARE(m_pane->preview().GifFrameIndex(), 1);
    }
};

// Creates the QApplication that widgets need and runs the private slots as tests. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(ThumbnailBrowserTest)
#include "test_thumbnail_browser.moc"
