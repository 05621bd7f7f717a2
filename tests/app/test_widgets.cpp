/*
 * Checks the custom-drawn buttons, the borderless window, its draggable background and the
 * application-wide mouse watch by sending them events and reading back pictures, signals and
 * positions. The button tests use sheets in which each cell has its own flat colour, so a single
 * pixel tells which row and column is shown. Mouse events go straight to a widget and are handled
 * before the call returns, but window moves may arrive later, so positions are polled. The program
 * has its own main(), which picks the platform before the application object exists.
 */
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/MouseWatch.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"
#include "app/widgets/WindowShape.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace lumigraf;

namespace {

// A sheet whose cells are flat colours: column c of row r is colour (r, c).
QImage colourSheet(QSize cell, int rows) {
    // Four columns hold the button states: 0 idle, 1 under the pointer, 2 pressed, 3 disabled.
    // Cell (2, 1) gets the colour (80, 60, 10). With steps of 40 per row, more than seven rows
    // would push red past 255.
    QImage sheet(cell.width() * 4, cell.height() * rows, QImage::Format_RGB888);
    QPainter painter(&sheet);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 4; ++c) {
            painter.fillRect(QRect(QPoint(c * cell.width(), r * cell.height()), cell),
                             QColor(40 * r, 60 * c, 10));
        }
    }
    return sheet;
}

// Must use the same formula as colourSheet(), or the picture checks compare against colours no
// cell has.
QColor cellColour(int row, int column) {
    return QColor(40 * row, 60 * column, 10);
}

// The held buttons are the state after the event: a press includes its own button, a release does
// not, and a move names its button only there. The screen position comes from where the widget
// believes it is, which is why the stale-position test builds its events itself.
void send(QWidget& target, QEvent::Type type, Qt::MouseButton button, QPoint local,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(local), QPointF(target.mapToGlobal(local)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void pictureButtonFollowsTheConvention() {
        QWidget window;
        TKvoImage button(&window);
        // Row 2 of three is chosen, so the expected colours have red 80. A button that ignored the
        // row would show red 0.
        button.setSheet(SpriteSheet(colourSheet({20, 10}, 3), {20, 10}), 2);
        QCOMPARE(button.size(), QSize(20, 10));
        // Before the pointer first enters there is no picture at all, whereas after a leave the
        // idle cell is shown.
        QVERIFY(button.picture().isNull());
        QSignalSpy triggered(&button, &TKvoImage::triggered);

        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&button, &enter);
        QCOMPARE(button.picture().pixelColor(0, 0), cellColour(2, 1));

        // A right press and release change neither the cell nor the count.
        send(button, QEvent::MouseButtonPress, Qt::RightButton, {5, 5}, Qt::RightButton);
        send(button, QEvent::MouseButtonRelease, Qt::RightButton, {5, 5}, Qt::NoButton);
        QCOMPARE(button.picture().pixelColor(0, 0), cellColour(2, 1));
        QCOMPARE(triggered.count(), 0);

        send(button, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5}, Qt::LeftButton);
        QCOMPARE(button.picture().pixelColor(0, 0), cellColour(2, 2));
        send(button, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5}, Qt::NoButton);
        QCOMPARE(button.picture().pixelColor(0, 0), cellColour(2, 1));
        QCOMPARE(triggered.count(), 1);

        // The middle button triggers this widget just as the left one does; TKvoButton ignores it.
        send(button, QEvent::MouseButtonPress, Qt::MiddleButton, {5, 5}, Qt::MiddleButton);
        send(button, QEvent::MouseButtonRelease, Qt::MiddleButton, {5, 5}, Qt::NoButton);
        QCOMPARE(triggered.count(), 2);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(button.picture().pixelColor(0, 0), cellColour(2, 0));

        // invoke() triggers without any mouse event and leaves the idle cell in place.
        button.invoke();
        QCOMPARE(triggered.count(), 3);
        QCOMPARE(button.picture().pixelColor(0, 0), cellColour(2, 0));
    }

    // A TKvoImage is a button only once it has a sheet row, whenever Qt first made its
    // interface; its tooltip names it when nothing else does; switched off in its
    // picture logic alone it is disabled for screen readers too.
    void pictureButtonsAreAccessibleAsButtonsOnceTheyHaveASheet() {
        QWidget window;
        TKvoImage button(&window);
        // The interface is fetched before the sheet is set and used throughout, since Qt keeps one
        // per object. Role and actions must therefore be worked out on each query and not fixed
        // when the interface is made.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(accessible->role() != QAccessible::Button);
        QVERIFY(!accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));

        button.setSheet(SpriteSheet(colourSheet({20, 10}, 3), {20, 10}), 2);
        button.setToolTip("Rename");
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Rename"));
        QSignalSpy triggered(&button, &TKvoImage::triggered);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(triggered.count(), 1);

        button.setButtonEnabled(false);
        // The widget itself stays enabled, so the state reported to screen readers cannot come
        // from isEnabled() alone. The press action must do nothing as well, and the count stays at
        // 1.
        QVERIFY(button.isEnabled());
        QVERIFY(accessible->state().disabled);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(triggered.count(), 1);
    }

    void windowButtonsPressThroughAccessibility() {
        QWidget window;
        TKvoButton button(&window);
        button.setAccessibleName("Close");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
        // Unlike TKvoImage, this widget is a button from the start, with no picture set.
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Close"));
        QSignalSpy clicked(&button, &TKvoButton::clicked);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
        button.setEnabled(false);
        QVERIFY(accessible->state().disabled);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
    }

    void windowButtonFadesAndIgnoresOtherButtons() {
        QWidget window;
        TKvoButton button(&window);
        QCOMPARE(button.size(), QSize(105, 105));
        // The sheet is 48 x 8 and holds four cells side by side, so the button shrinks from its
        // initial 105 x 105 to one cell of 12 x 8.
        button.setPicture(colourSheet({12, 8}, 1));
        QCOMPARE(button.size(), QSize(12, 8));
        QVERIFY(button.logic().ani());
        QSignalSpy clicked(&button, &TKvoButton::clicked);

        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&button, &enter);
        QVERIFY(button.logic().timerRunning());
        // The fade is stepped by hand, so the test does not wait for the timer. After 26 steps it
        // must have stopped the timer and show the hover cell exactly, with no blend left.
        for (int tick = 0; tick < 26; ++tick) {
            button.fadeStep();
        }
        QVERIFY(!button.logic().timerRunning());
        QCOMPARE(button.shownPicture().pixelColor(0, 0), cellColour(0, 1));

        // Right and middle clicks leave both the picture and the count alone.
        send(button, QEvent::MouseButtonPress, Qt::RightButton, {2, 2}, Qt::RightButton);
        send(button, QEvent::MouseButtonRelease, Qt::RightButton, {2, 2}, Qt::NoButton);
        send(button, QEvent::MouseButtonPress, Qt::MiddleButton, {2, 2}, Qt::MiddleButton);
        send(button, QEvent::MouseButtonRelease, Qt::MiddleButton, {2, 2}, Qt::NoButton);
        QCOMPARE(button.shownPicture().pixelColor(0, 0), cellColour(0, 1));
        QCOMPARE(clicked.count(), 0);

        // The pressed cell appears at once, without any fade step.
        send(button, QEvent::MouseButtonPress, Qt::LeftButton, {2, 2}, Qt::LeftButton);
        QCOMPARE(button.shownPicture().pixelColor(0, 0), cellColour(0, 2));
        send(button, QEvent::MouseButtonRelease, Qt::LeftButton, {2, 2}, Qt::NoButton);
        QCOMPARE(clicked.count(), 1);
        // A release away from the button is no click.
        send(button, QEvent::MouseButtonPress, Qt::LeftButton, {2, 2}, Qt::LeftButton);
        // x = 40 lies outside the 12-pixel-wide button, so this release ends the press without a
        // click.
        send(button, QEvent::MouseButtonRelease, Qt::LeftButton, {40, 2}, Qt::NoButton);
        QCOMPARE(clicked.count(), 1);

        // Disabling shows column 3 directly, again without a fade step.
        button.setEnabled(false);
        QCOMPARE(button.shownPicture().pixelColor(0, 0), cellColour(0, 3));
    }

    void borderlessWindowsHaveTheRoundedRegion() {
        QWidget window;
        makeBorderless(window, {400, 234});
        QCOMPARE(window.size(), QSize(400, 234));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.mask(), roundedWindowRegion({400, 234}));
    }

    void theBackgroundDragsItsWindowWithAnyButtonButTheRight() {
        QWidget window;
        makeBorderless(window, {200, 100});
        BackgroundPicture background(&window);
        QImage picture(200, 100, QImage::Format_RGB888);
        picture.fill(Qt::darkGray);
        background.setPicture(picture);
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
            // Taken anew in each round, because the earlier buttons have already moved the window.
            // From (10, 10) to (40, 30) the cursor travels (30, 20), and the window must travel
            // the same.
            const QPoint start = window.pos();
            send(background, QEvent::MouseButtonPress, button, {10, 10}, button);
            send(background, QEvent::MouseMove, Qt::NoButton, {40, 30}, button);
            send(background, QEvent::MouseButtonRelease, button, {40, 30}, Qt::NoButton);
            // The window system reports the move back on its own time.
            QTRY_COMPARE(window.pos() - start,
                         button == Qt::RightButton ? QPoint(0, 0) : QPoint(30, 20));
        }
    }

    // The window's own position can be stale after a window manager placed it (here
    // it thinks it is at (100, 100) while the screen has it elsewhere): the drag goes
    // by where the press fell in the window and where the cursor is on screen.
    void theDragFollowsTheCursorWhateverTheWindowThinksItsPositionIs_data() {
        QTest::addColumn<QPoint>("realTopLeft");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("cursorAfter");
        // The window must end at (300, 200) - (10, 10) = (290, 190). Adding the cursor's travel of
        // (71, 54) to the believed (100, 100) would give (171, 154) instead. In the last row both
        // ways give (130, 120), so that one covers the ordinary case.
        QTest::newRow("placed by the manager")
            << QPoint(219, 136) << QPoint(10, 10) << QPoint(300, 200);
        QTest::newRow("centred") << QPoint(219, 186) << QPoint(150, 60) << QPoint(400, 300);
        QTest::newRow("where it thinks it is")
            << QPoint(100, 100) << QPoint(10, 10) << QPoint(140, 130);
    }
    void theDragFollowsTheCursorWhateverTheWindowThinksItsPositionIs() {
        QFETCH(QPoint, realTopLeft);
        QFETCH(QPoint, press);
        QFETCH(QPoint, cursorAfter);
        QWidget window;
        makeBorderless(window, {200, 100});
        BackgroundPicture background(&window);
        background.setPicture(QImage(200, 100, QImage::Format_RGB888));
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The screen position is built from the real corner and not with send(), whose
        // mapToGlobal() would use the believed one and hide the difference.
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(press), QPointF(realTopLeft + press),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&background, &down);
        QMouseEvent move(QEvent::MouseMove, QPointF(cursorAfter - realTopLeft),
                         QPointF(cursorAfter), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&background, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(cursorAfter - realTopLeft),
                       QPointF(cursorAfter), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&background, &up);
        QTRY_COMPARE(window.pos(), cursorAfter - press);
    }

    void theMouseWatchKeepsTheLeftButtonAndThePointer() {
        QWidget window;
        window.resize(100, 100);
        bool leftButtonDown = false;
        // The watch writes to the caller's flag, so the flag has to outlive it. The pointer lets
        // the test destroy the watch halfway through.
        auto watch = std::make_unique<MouseWatch>(leftButtonDown);
        QSignalSpy leftPressed(watch.get(), &MouseWatch::leftPressed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The watch was never told about this window. It sees the press all the same and names the
        // window in its signal.
        QTest::mousePress(&window, Qt::LeftButton, {}, {30, 40});
        QVERIFY(watch->LeftButtonDown());
        QVERIFY(leftButtonDown); // the flag the watch was given
        QCOMPARE(watch->HookCursorPos(), window.mapToGlobal(QPoint(30, 40)));
        QCOMPARE(leftPressed.count(), 1);
        QCOMPARE(leftPressed.at(0).at(0).value<QObject*>(), &window);
        QTest::mouseMove(&window, {50, 60});
        QCOMPARE(watch->HookCursorPos(), window.mapToGlobal(QPoint(50, 60)));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, {50, 60});
        QVERIFY(!watch->LeftButtonDown());

        // Other buttons neither set the flag nor emit the signal, so the count below stays at 1.
        QTest::mousePress(&window, Qt::RightButton, {}, {10, 10});
        QVERIFY(!watch->LeftButtonDown());
        QTest::mouseRelease(&window, Qt::RightButton, {}, {10, 10});
        QCOMPARE(leftPressed.count(), 1);

        // Once the watch is gone, a press must no longer reach the flag, which would otherwise
        // turn true.
        watch.reset();
        QTest::mousePress(&window, Qt::LeftButton, {}, {30, 40});
        QVERIFY(!leftButtonDown); // the watch went with its owner
        QTest::mouseRelease(&window, Qt::LeftButton, {}, {30, 40});
    }
};

int main(int argc, char* argv[]) {
    // Has to come before QApplication, which chooses its platform plugin while it is being built.
    // It replaces any value already set, so the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WidgetsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_widgets.moc"
