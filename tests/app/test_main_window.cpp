/*
 * Drives the main window with simulated mouse, wheel, keyboard and accessibility input and checks
 * what it asks of its image list. A recording list takes the place of the real one and notes each
 * command as text, and a replaced URL opener collects the addresses that would otherwise go to the
 * desktop. Before each test a new window is built on a reset program state, joined to an emptied
 * list and shown; afterwards it is destroyed before the list and state it uses. Many tests are
 * driven by tables whose row name is also the object name of the control. The about box is tested
 * here too, and pictures of the windows can be saved on request.
 */
#include "app/TForm1.h"
#include "app/Tabout_form.h"
#include "app/widgets/Skin.h"
#include "app/widgets/WindowShape.h"
#include "platform/AppFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <array>

using namespace lumigraf;

namespace {

// Records what the main window asks of the image list.
class RecordingList : public ImageListCommands {
public:
    // One entry per call, in order. Tests compare the whole list, so a command that runs twice or
    // an extra one fails as surely as a missing one.
    QStringList calls;
    // What entryCount() answers. Tests set it directly and the window is not told, so the window
    // has to ask again each time it decides whether the editor may open.
    int entries = 0;

    void addFiles() override { calls << "addFiles"; }
    void addFolder() override { calls << "addFolder"; }
    void removeSelected() override { calls << "removeSelected"; }
    void clearList() override { calls << "clearList"; }
    void previousPicture() override { calls << "previous"; }
    void nextPicture() override { calls << "next"; }
    // Recorded by enum value, so the expected texts in the key table depend on the order of
    // ListJump: Home is "jump0", End "jump1", Page Up "jump2" and Page Down "jump3".
    void jump(ListJump where) override {
        calls << "jump" + QString::number(static_cast<int>(where));
    }
    void selectAll() override { calls << "selectAll"; }
    void fullScreen() override { calls << "fullScreen"; }
    // Flips the column's direction as it sorts. The flags start as false, so a first sort is
    // ascending, a second descending and a third ascending again, separately for each column. The
    // column value is used as an index and must stay below 4.
    void sortBy(SortColumn column) override {
        calls << "sort" + QString::number(static_cast<int>(column));
        ascending[static_cast<std::size_t>(column)] = !ascending[static_cast<std::size_t>(column)];
    }
    // Gives the direction after the flip made in sortBy(), so it describes the sort that has just
    // run. The indicator has to show this and not the direction before it.
    bool sortAscending(SortColumn column) const override {
        return ascending[static_cast<std::size_t>(column)];
    }
    std::array<bool, 4> ascending{};
    void addHandedOverPicture(const QString& path) override { calls << "handedOver " + path; }
    void addStartupPicture(const QString& path) override { calls << "startup " + path; }
    int entryCount() const override { return entries; }
    // Positive pixels go down the list: a wheel turned towards the user is expected as "scroll 58"
    // and one turned away as "scroll -58".
    void scrollListBy(int pixels) override { calls << "scroll " + QString::number(pixels); }
    void RotateSelected(int direction) override {
        calls << "RotateSelected " + QString::number(direction);
    }
    void FlipSelected(int direction) override {
        calls << "FlipSelected " + QString::number(direction);
    }
};

// Looks by object name through all levels of children. A control of another type counts as not
// found, and qFatal then ends the whole run, which is why callers can use the reference without a
// check.
template <typename T> T& child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    if (!found) {
        qFatal("no control %s", name);
    }
    return *found;
}

// Presses and releases at the centre of the control, so a 98 by 44 button is hit at (49, 22).
void click(QWidget& target, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&target, button, {}, QPoint(target.width() / 2, target.height() / 2));
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The state is reset while no window exists, as cleanup() has dropped the previous one,
        // and before the new window is built on it.
        m_state = editor::ProgramState();
        m_form = std::make_unique<TForm1>(m_state);
        m_list = RecordingList();
        // The window gets the address of the member. Assigning a new RecordingList above empties
        // the object in place, so the address stays the same from test to test.
        m_form->attachImageList(&m_list);
        m_opened.clear();
        // Without this, clicking Help or Home would open a real browser on the machine that runs
        // the tests.
        m_form->setUrlOpener([this](const QUrl& url) { m_opened << url; });
        m_form->show();
        // Mouse and wheel events need a shown window with a window handle, so the tests start only
        // once it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void cleanup() { m_form.reset(); }

    void windowIsBorderlessRoundedAndCaptioned() {
        QCOMPARE(m_form->size(), QSize(842, 528));
        QCOMPARE(m_form->windowTitle(), QString("Lumigraf"));
        QVERIFY(m_form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_form->mask(), roundedWindowRegion({842, 528}));
    }

    void controlsSitWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QRect>("rect");
        // The name serves as row tag and as object name, so the test finds its control with
        // currentDataTag(). Neighbours can be checked from the numbers: sys_min covers 757 + 27 =
        // 784, which is where sys_max begins.
        const std::pair<const char*, QRect> places[] = {
            {"image_main", {0, 0, 842, 528}},       {"addfilesbutton", {29, 49, 98, 44}},
            {"addfolderbutton", {139, 49, 98, 44}}, {"removebutton", {249, 49, 98, 44}},
            {"clearbutton", {359, 49, 98, 44}},     {"parameterbutton", {468, 49, 98, 44}},
            {"pre_button", {38, 370, 36, 36}},      {"next_button", {78, 370, 36, 36}},
            {"cw_button2", {119, 370, 36, 36}},     {"ccw_button", {159, 370, 36, 36}},
            {"sx_button", {200, 370, 36, 36}},      {"zy_button", {240, 370, 36, 36}},
            {"Fullbutton", {281, 370, 36, 36}},     {"helpbutton", {7, 495, 67, 21}},
            {"aboutbutton", {77, 495, 67, 21}},     {"homebutton", {150, 495, 67, 21}},
            {"emailbutton", {225, 495, 67, 21}},    {"NEXT_IMAGE", {691, 451, 109, 46}},
            {"sys_min", {757, 1, 27, 21}},          {"sys_max", {784, 1, 45, 21}},
            {"ScrollBox1", {366, 148, 433, 236}},   {"s_scroll", {800, 126, 16, 261}},
            {"h_Scroll", {363, 384, 438, 16}},      {"Image1", {29, 128, 297, 234}},
        };
        for (const auto& [name, rect] : places) {
            QTest::newRow(name) << rect;
        }
    }

    void controlsSitWhereTheLayoutPutsThem() {
        QFETCH(QRect, rect);
        // The geometry is relative to the control's parent, so moving a control into another
        // container can fail this even if it looks the same on the screen.
        QCOMPARE(child<QWidget>(*m_form, QTest::currentDataTag()).geometry(), rect);
    }

    void sortHeadersAndLabels() {
        for (const char* name : {"sort_filename", "sort_type", "sort_size", "sort_date"}) {
            QCOMPARE(child<QWidget>(*m_form, name).size(), QSize(14, 14));
            QCOMPARE(child<QWidget>(*m_form, name).y(), 130);
        }
        // Label10 is the caption in front of the row; Label9, Label11, Label12 and Label13 head
        // the four columns.
        QCOMPARE(child<QLabel>(*m_form, "Label10").text(), QString("Sequence:"));
        QVERIFY(child<QLabel>(*m_form, "Label10").font().bold());
        QCOMPARE(child<QLabel>(*m_form, "Label10").pos(), QPoint(368, 129));
        QCOMPARE(child<QLabel>(*m_form, "Label9").text(), QString("File Name"));
        QCOMPARE(child<QLabel>(*m_form, "Label11").text(), QString("Type"));
        QCOMPARE(child<QLabel>(*m_form, "Label12").text(), QString("Size"));
        QCOMPARE(child<QLabel>(*m_form, "Label13").text(), QString("DateTime"));
        QCOMPARE(child<QWidget>(*m_form, "helpbutton").toolTip(), QString("Help"));
        QCOMPARE(child<QWidget>(*m_form, "emailbutton").toolTip(), QString("Email"));
    }

    void buttonsRunTheListsCommands_data() {
        QTest::addColumn<QString>("call");
        const std::pair<const char*, const char*> buttons[] = {
            {"addfilesbutton", "addFiles"},
            {"addfolderbutton", "addFolder"},
            {"removebutton", "removeSelected"},
            {"clearbutton", "clearList"},
            {"pre_button", "previous"},
            {"next_button", "next"},
            {"Fullbutton", "fullScreen"},
            // The arrow curving left turns counter-clockwise (direction 0), the one
            // curving right clockwise; up and down arrows turn the picture upside down.
            {"cw_button2", "RotateSelected 0"},
            {"ccw_button", "RotateSelected 1"},
            {"sx_button", "FlipSelected 0"},
            {"zy_button", "FlipSelected 1"},
        };
        for (const auto& [name, call] : buttons) {
            QTest::newRow(name) << QString(call);
        }
    }

    void buttonsRunTheListsCommands() {
        QFETCH(QString, call);
        const char* name = QTest::currentDataTag();
        // Drops whatever the window asked of the list while it was being set up, so that only the
        // clicks below count.
        m_list.calls.clear();
        // The right button is tried first and must do nothing. If it did run the command, the
        // check straight after it would fail before the left click could hide it.
        click(child<QWidget>(*m_form, name), Qt::RightButton);
        QVERIFY(m_list.calls.isEmpty());
        click(child<QWidget>(*m_form, name));
        QCOMPARE(m_list.calls, QStringList{call});
    }

    // The turn buttons are live: enabled, lit under the mouse, each with its own
    // picture. The upside-down flip shows up and down arrows, the mirror left and
    // right ones.
    void turnAndFlipButtonsAreEnabledWithTheirOwnPictures_data() {
        QTest::addColumn<QString>("name");
        // The row of the artwork sheet that belongs to the button. The two flips are crossed:
        // sx_button uses row 5 and zy_button row 4.
        QTest::addColumn<int>("sheetRow");
        QTest::newRow("rotate cw") << "cw_button2" << 2;
        QTest::newRow("rotate ccw") << "ccw_button" << 3;
        QTest::newRow("upside down") << "sx_button" << 5;
        QTest::newRow("mirror") << "zy_button" << 4;
    }
    void turnAndFlipButtonsAreEnabledWithTheirOwnPictures() {
        QFETCH(QString, name);
        QFETCH(int, sheetRow);
        auto& button = child<TKvoImage>(*m_form, name.toLatin1().constData());
        const SpriteSheet sheet(artwork("main_button4"), {36, 36});
        QVERIFY(button.isEnabled());
        QVERIFY(button.logic().enabled());
        // Puts the mouse at the centre of the 36 by 36 button, so that it shows its lit picture,
        // taken from the Hover column of the sheet.
        QTest::mouseMove(&button, QPoint(18, 18));
        QCOMPARE(button.picture(), sheet.cell(static_cast<int>(SheetColumn::Hover), sheetRow));
        // 7 less the row pairs 2 with 5 and 3 with 4, so each turn button is compared with a flip
        // button's picture. This shows that the sheet really holds different pictures in those
        // rows and that the match above means something.
        QVERIFY(button.picture() != sheet.cell(static_cast<int>(SheetColumn::Hover), 7 - sheetRow));
    }

    // Screen readers and desktop tests find the painted buttons as named push buttons
    // among the window's controls.
    void pictureButtonsArePushButtonsWithNames_data() {
        QTest::addColumn<QString>("accessibleName");
        // The spoken names say what the buttons do, which the object names do not always:
        // cw_button2 turns counterclockwise, and sys_max closes the window.
        const std::pair<const char*, const char*> buttons[] = {
            {"addfilesbutton", "Add Files"},
            {"addfolderbutton", "Add Folder"},
            {"removebutton", "Remove"},
            {"clearbutton", "Clear"},
            {"parameterbutton", "Settings"},
            {"pre_button", "Preceding"},
            {"next_button", "Next"},
            {"cw_button2", "Rotate counterclockwise"},
            {"ccw_button", "Rotate clockwise"},
            {"sx_button", "Flip vertical"},
            {"zy_button", "Flip horizontal"},
            {"Fullbutton", "Full Screen"},
            {"helpbutton", "Help"},
            {"aboutbutton", "About"},
            {"homebutton", "Home"},
            {"emailbutton", "Email"},
            {"NEXT_IMAGE", "Next step"},
            {"sys_min", "Minimise"},
            {"sys_max", "Close"},
        };
        for (const auto& [name, accessibleName] : buttons) {
            QTest::newRow(name) << QString(accessibleName);
        }
    }
    void pictureButtonsArePushButtonsWithNames() {
        QFETCH(QString, accessibleName);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(
            &child<QWidget>(*m_form, QTest::currentDataTag()));
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), accessibleName);
        QVERIFY(button->actionInterface());
        // A button without a press action would be announced by a screen reader but could not be
        // used through it.
        QVERIFY(button->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_form.get());
        // The pointers can be compared because Qt keeps one accessible interface per object. The
        // link is checked in both directions, from button to window and from window to button,
        // since a reader may walk the tree either way.
        QCOMPARE(button->parent(), window);
        QVERIFY(window->indexOfChild(button) >= 0);
    }

    void sortIndicatorsAreNotButtons() {
        QAccessibleInterface* picture =
            QAccessible::queryAccessibleInterface(&child<QWidget>(*m_form, "sort_filename"));
        QVERIFY(picture);
        // The indicator is a TKvoImage like the buttons, so the role cannot follow from the class
        // alone.
        QVERIFY(picture->role() != QAccessible::Button);
    }

    void pressingThroughAccessibilityRunsTheCommand_data() {
        QTest::addColumn<QString>("call");
        QTest::newRow("addfilesbutton") << "addFiles";
        QTest::newRow("removebutton") << "removeSelected";
        QTest::newRow("next_button") << "next";
        QTest::newRow("Fullbutton") << "fullScreen";
    }
    void pressingThroughAccessibilityRunsTheCommand() {
        QFETCH(QString, call);
        auto& button = child<TKvoImage>(*m_form, QTest::currentDataTag());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(!accessible->state().disabled);
        m_list.calls.clear();
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_list.calls, QStringList{call});
        // No mouse was involved in this press, so nothing would later put out a lit button; it has
        // to be back to normal by itself.
        QCOMPARE(button.logic().shown(), std::optional(SheetColumn::Normal));
    }

    void disabledButtonsSayDisabledAndIgnoreAPress() {
        auto& button = child<TKvoImage>(*m_form, "cw_button2");
        // Every button of the window is live; one is disabled here as a command that
        // cannot run would be.
        button.setButtonEnabled(false);
        // Both switches are turned off, the button's own and that of the widget. The turn and flip
        // test checks the same pair for being on.
        button.setEnabled(false);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(accessible->state().disabled);
        // The signal is watched as well as the list, so a press that got through is noticed even
        // if it did not reach a command.
        QSignalSpy triggered(&button, &TKvoImage::triggered);
        m_list.calls.clear();
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(triggered.count(), 0);
        QVERIFY(m_list.calls.isEmpty());
    }

    void pressingCloseThroughAccessibilityClosesTheWindow() {
        QAccessibleInterface* close =
            QAccessible::queryAccessibleInterface(&child<QWidget>(*m_form, "sys_max"));
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Waits with the event loop running, so the test passes whether the window closes during
        // the action or shortly after it.
        QTRY_VERIFY(!m_form->isVisible());
    }

    // The dialogs these buttons open take the mouse away without a leave: the button
    // is shown normal when the dialog has closed.
    void buttonsThatOpenDialogsAreNotLeftLit_data() {
        // Here the object name is a column and the row name just a label, unlike the tables that
        // look the control up by its row name.
        QTest::addColumn<QString>("name");
        QTest::newRow("Add Files") << "addfilesbutton";
        QTest::newRow("Add Folder") << "addfolderbutton";
        QTest::newRow("Options") << "parameterbutton";
        QTest::newRow("About") << "aboutbutton";
    }
    void buttonsThatOpenDialogsAreNotLeftLit() {
        QFETCH(QString, name);
        auto& button = child<TKvoImage>(*m_form, name.toLatin1().constData());
        click(button);
        QCOMPARE(button.logic().shown(), std::optional(SheetColumn::Normal));
    }

    void arrowKeysMoveThroughTheList() {
        QTest::keyClick(m_form.get(), Qt::Key_Up);
        QTest::keyClick(m_form.get(), Qt::Key_Down);
        QTest::keyClick(m_form.get(), Qt::Key_Left);
        // Three keys give two calls: Left is pressed as well and must not move through the list.
        QCOMPARE(m_list.calls, (QStringList{"previous", "next"}));
        const auto& pre = child<TKvoImage>(*m_form, "pre_button");
        // The Up key does the same as pre_button, and the button must not stay lit or pressed
        // after it.
        QCOMPARE(pre.logic().shown(), std::optional(SheetColumn::Normal));
    }

    void keysRunTheListsCommands_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // An empty text in this column means that no call is expected, as for A without Ctrl.
        QTest::addColumn<QString>("call");
        QTest::newRow("Delete removes") << int(Qt::Key_Delete) << 0 << "removeSelected";
        QTest::newRow("Ctrl+A selects all")
            << int(Qt::Key_A) << int(Qt::ControlModifier) << "selectAll";
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "jump0";
        QTest::newRow("End") << int(Qt::Key_End) << 0 << "jump1";
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << "jump2";
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << "jump3";
        QTest::newRow("A alone does nothing") << int(Qt::Key_A) << 0 << "";
    }
    void keysRunTheListsCommands() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        QTest::keyClick(m_form.get(), static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(m_list.calls, call.isEmpty() ? QStringList() : QStringList{call});
    }

    void enterOpensTheEditorAsNextDoes_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void enterOpensTheEditorAsNextDoes() {
        QFETCH(int, key);
        QSignalSpy editor(m_form.get(), &TForm1::editorRequested);
        QTest::keyClick(m_form.get(), static_cast<Qt::Key>(key));
        // With no entries the key must do nothing. The same key is then sent again with one entry,
        // so the entry count alone makes the difference.
        QCOMPARE(editor.count(), 0);
        m_list.entries = 1;
        QTest::keyClick(m_form.get(), static_cast<Qt::Key>(key));
        QCOMPARE(editor.count(), 1);
    }

    void pictureCountSitsBelowTheList() {
        auto& count = child<QLabel>(*m_form, "picture_count");
        QCOMPARE(count.text(), QString("No pictures"));
        QCOMPARE(count.accessibleName(), QString("Pictures in the list"));
        // The label has to fit between the horizontal scroll bar, which ends at 384 + 16 = 400,
        // and the NEXT_IMAGE button, which starts at 451.
        QVERIFY(count.geometry().top() >= 400);
        QVERIFY(count.geometry().bottom() < 451);
        m_form->showPictureCount(41, 3);
        QCOMPARE(count.text(), QString("41 pictures, 3 selected"));
        // The longer text must not make the fixed window grow.
        QCOMPARE(m_form->size(), QSize(842, 528));
    }

    void sortHeadersLightTheirIndicatorThenSort() {
        auto& typePicture = child<TKvoImage>(*m_form, "sort_type");
        auto& namePicture = child<TKvoImage>(*m_form, "sort_filename");
        // The unlit picture, kept as the reference: an indicator counts as lit when its picture
        // differs from this one.
        const QImage off = namePicture.picture();
        QCOMPARE(typePicture.picture(), off);

        click(child<QWidget>(*m_form, "Label11"));
        QCOMPARE(m_list.calls, QStringList{"sort1"});
        QVERIFY(typePicture.picture() != off);
        QCOMPARE(namePicture.picture(), off);

        click(namePicture, Qt::MiddleButton);
        click(child<QWidget>(*m_form, "Label13"), Qt::RightButton);
        // The middle button on the file name indicator sorts and adds "sort0", while the right
        // button on Label13 adds nothing. Only one indicator is lit at a time, so sorting by name
        // puts out the one for the type.
        QCOMPARE(m_list.calls, (QStringList{"sort1", "sort0"}));
        QVERIFY(namePicture.picture() != off);
        QCOMPARE(typePicture.picture(), off);

        // An empty column stands for a list that is in no sorted order, and puts out the indicator
        // that was lit.
        m_form->showSortIndicator(std::nullopt);
        QCOMPARE(namePicture.picture(), off);
    }

    // The lit indicator points up after an ascending sort and down after a
    // descending one; each column alternates on its own.
    void sortIndicatorShowsTheDirection_data() {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<bool>("ascending");
        QTest::newRow("first sort") << QStringList{"Label9"} << "sort_filename" << true;
        QTest::newRow("second sort") << QStringList{"Label9", "Label9"} << "sort_filename" << false;
        QTest::newRow("third sort")
            << QStringList{"Label9", "Label9", "Label9"} << "sort_filename" << true;
        // Two clicks leave the file name column descending, yet the size column starts with its
        // own ascending sort. One direction shared by all columns would give false here.
        QTest::newRow("other column after two")
            << QStringList{"Label9", "Label9", "Label12"} << "sort_size" << true;
    }
    void sortIndicatorShowsTheDirection() {
        QFETCH(QStringList, headers);
        QFETCH(QString, lit);
        QFETCH(bool, ascending);
        for (const QString& header : headers) {
            click(child<QWidget>(*m_form, header.toLatin1().constData()));
        }
        const QImage down = artwork("sort_true");
        // Flipped top to bottom. The artwork is the downward arrow, so the upward one is derived
        // from it and not loaded.
        const QImage up = down.mirrored(false, true);
        // If the artwork looked the same both ways, the comparison below could not tell the
        // directions apart.
        QVERIFY(up != down);
        auto& picture = child<TKvoImage>(*m_form, lit.toLatin1().constData());
        QCOMPARE(picture.picture(), ascending ? up : down);
        // The direction is also given in words, for users who cannot see the arrow.
        QCOMPARE(picture.accessibleDescription(),
                 ascending ? QString("ascending") : QString("descending"));
    }

    void wholeWheelNotchesOverTheListScrollByARow() {
        QWindow* window = m_form->windowHandle();
        const QPoint inside = m_form->listPlace().mapToGlobal(QPoint(100, 100));
        const QPoint edge = m_form->listPlace().mapToGlobal(QPoint(0, 100));
        // This point lies over the preview, Image1, which covers x 29 to 325 and y 128 to 361 of
        // the window.
        const QPoint outside = m_form->mapToGlobal(QPoint(100, 200));
        const auto wheel = [&](QPoint global, int delta) {
            QWheelEvent event(QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            // Sent to the QWindow and not to a widget, so the event takes the path of a real one
            // from the window system, and the main window has to work out what lies under the
            // cursor.
            QApplication::sendEvent(window, &event);
        };
        wheel(inside, 120);
        wheel(inside, -120);
        wheel(inside, 60);
        wheel(edge, 120);
        wheel(outside, -120);
        // Five turns give two calls. The first two are whole notches inside the list and move it
        // by 58 pixels each way; the half notch of 60, the turn on the left edge and the one over
        // the preview give nothing.
        QCOMPARE(m_list.calls, (QStringList{"scroll -58", "scroll 58"}));
    }

    // A window manager may have placed the window where its cached origin does not
    // say: only the cursor's place in the window decides.
    void theWheelGoesByTheCursorsPlaceInTheWindow_data() {
        QTest::addColumn<QPoint>("realTopLeft");
        QTest::addColumn<QPoint>("inWindow");
        QTest::addColumn<QStringList>("calls");
        const QStringList scrolled{"scroll 58"};
        QTest::newRow("list, window placed by the manager")
            << QPoint(219, 136) << QPoint(466, 248) << scrolled;
        QTest::newRow("list, window centred") << QPoint(219, 186) << QPoint(700, 380) << scrolled;
        QTest::newRow("list, window at the origin") << QPoint(0, 0) << QPoint(400, 200) << scrolled;
        QTest::newRow("preview, where the list would be at the origin")
            << QPoint(366, 148) << QPoint(100, 100) << QStringList();
        QTest::newRow("below the list") << QPoint(219, 136) << QPoint(466, 450) << QStringList();
    }
    void theWheelGoesByTheCursorsPlaceInTheWindow() {
        QFETCH(QPoint, realTopLeft);
        QFETCH(QPoint, inWindow);
        QFETCH(QStringList, calls);
        // The local and the screen position are set separately, so the event can claim a window
        // place that differs from the one Qt has stored.
        QWheelEvent event(QPointF(inWindow), QPointF(realTopLeft + inWindow), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_form->windowHandle(), &event);
        QCOMPARE(m_list.calls, calls);
    }

    // Built without a home page or support address (the tests' build): Home opens the
    // shipped help page, Email says where help is and opens nothing.
    void helpHomeAndEmailGoToTheDesktop() {
        QStringList messages;
        m_form->setMessageShower([&](const QString& message) { messages << message; });
        click(child<QWidget>(*m_form, "helpbutton"));
        click(child<QWidget>(*m_form, "homebutton"));
        click(child<QWidget>(*m_form, "emailbutton"));
        const QUrl help =
            QUrl::fromLocalFile(QString::fromStdString(appFolder()) + "help/index.html");
        QVERIFY(QFile::exists(help.toLocalFile()));
        // The page is expected twice, once for Help and once for Home. Email adds no address and
        // shows its message instead.
        QCOMPARE(m_opened, (QList<QUrl>{help, help}));
        QCOMPARE(messages, QStringList{NoSupportAddressMessage});
        QVERIFY(!messages.front().contains("invalid"));
    }

    void nextOpensTheEditorOnlyWithPictures() {
        QSignalSpy editor(m_form.get(), &TForm1::editorRequested);
        click(child<QWidget>(*m_form, "NEXT_IMAGE"));
        QCOMPARE(editor.count(), 0);
        m_list.entries = 2;
        click(child<QWidget>(*m_form, "NEXT_IMAGE"));
        QCOMPARE(editor.count(), 1);
    }

    void picturesFromStartAndHandOverReachTheList() {
        m_form->addStartupPicture("/photos/a.jpg");
        m_form->addHandedOverPicture("/photos/b.JPG");
        // The two ways in must stay separate calls, and each path has to arrive unchanged,
        // including the upper-case suffix.
        QCOMPARE(m_list.calls, (QStringList{"startup /photos/a.jpg", "handedOver /photos/b.JPG"}));
    }

    void closingWaitsWhileTheEditorIsOpen() {
        QSignalSpy closed(m_form.get(), &TForm1::closed);
        // The window was built on this same state object, so the change made here is seen without
        // telling it.
        m_state.EditorOpen = true;
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        m_state.EditorOpen = false;
        click(child<QWidget>(*m_form, "sys_max"));
        QVERIFY(!m_form->isVisible());
        // The spy was there during the refused attempt too, so a count of 1 also shows that the
        // refused close sent no signal.
        QCOMPARE(closed.count(), 1);
    }

    void aboutBoxShowsTheVersionAndLinksHome() {
        Tabout_form about;
        QList<QUrl> opened;
        // The about box has an opener of its own, separate from the main window's, and it too must
        // be replaced to keep the desktop out of the test.
        about.setUrlOpener([&](const QUrl& url) { opened << url; });
        QCOMPARE(about.size(), QSize(400, 234));
        QCOMPARE(about.mask(), roundedWindowRegion({400, 234}));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const auto& version = child<QLabel>(about, "version");
        // The version is written out here, so it has to be changed together with the one the about
        // box shows.
        QCOMPARE(version.text(), QString("4.1"));
        QVERIFY(version.font().bold());
        auto& link = child<QLabel>(about, "link");
        QCOMPARE(link.text(), QString("the help page"));
        QVERIFY(link.font().underline());
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        click(link);
        QCOMPARE(opened, QList<QUrl>{helpPage()});
        auto& close = child<QWidget>(about, "KvoButton2");
        QCOMPARE(close.geometry(), QRect(343, 1, 45, 19));
        click(close);
        QVERIFY(!about.isVisible());
    }

    void screenshot() {
        const QByteArray folder = qgetenv("LUMIGRAF_GRAB_DIR");
        // Skipped in a normal run. The folder must already exist, because saving does not create
        // it and the QVERIFY would fail.
        if (folder.isEmpty()) {
            QSKIP("set LUMIGRAF_GRAB_DIR to keep a picture of the window");
        }
        QVERIFY(m_form->grab().save(QString::fromLocal8Bit(folder) + "/main_window.png"));
        // The enter event is sent by hand, so the button lights up for the second picture without
        // any real mouse.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&child<QWidget>(*m_form, "addfolderbutton"), &enter);
        QVERIFY(m_form->grab().save(QString::fromLocal8Bit(folder) + "/main_window_hover.png"));
        Tabout_form about;
        about.show();
        QVERIFY(about.grab().save(QString::fromLocal8Bit(folder) + "/about.png"));
    }

private:
    editor::ProgramState m_state;
    // The window holds the address of m_list, which is declared after it and so destroyed before
    // it. cleanup() therefore resets the window while the list still exists.
    std::unique_ptr<TForm1> m_form;
    RecordingList m_list;
    QList<QUrl> m_opened;
};

int main(int argc, char* argv[]) {
    // Must come before the QApplication, which reads the platform as it is constructed. This is
    // why the file has its own main instead of QTEST_MAIN; the tests then need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The skin is applied to the application before any window is made, so the windows under test
    // are built with it.
    applySkin(app);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
