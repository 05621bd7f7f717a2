// The editor window inside the program: its shape, tabs, toolbar, canvas, Run button
// and the hand-over with the main window.
#include "ProgramFixture.h"
#include "app/PaneCommands.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/widgets/WindowShape.h"
#include "editor/canvas/CanvasPainter.h"
#include "imagelist/view/ImageListPane.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumigraf;
using apptest::click;
using apptest::mouse;
using editor::canvas::ZoomMode;
using Tool = Tmain2::Tool;

// QTest passes table cells around by metatype, so each enum used as a column in the data-driven
// tests below is registered here.
Q_DECLARE_METATYPE(lumigraf::TLayerKind)
Q_DECLARE_METATYPE(Tool)
Q_DECLARE_METATYPE(ZoomMode)

namespace {

// A bitmap of one solid colour. FastBitmap::fill takes blue first, then green, then red, so the
// QRgb is split by hand; passing the channels in RGB order would turn the red stamp of the canvas
// test blue.
FastBitmap plain(int width, int height, QRgb colour) {
    FastBitmap bitmap(width, height);
    bitmap.fill(static_cast<std::uint8_t>(qBlue(colour)), static_cast<std::uint8_t>(qGreen(colour)),
                static_cast<std::uint8_t>(qRed(colour)));
    return bitmap;
}

} // namespace

// Each test runs against a program of its own, built in init and destroyed in cleanup, while the
// folder with the photos is filled once and shared by them all. A test may therefore change the
// program freely, but it must leave the photos as they are.
class EditorWindowTest : public QObject {
    Q_OBJECT

    QString picture(int i) const { return m_dir.filePath(QString("photo%1.jpg").arg(i)); }

    // Fetched anew through m_program on each call, because the window belongs to a program that is
    // replaced between tests. A reference kept across tests would dangle.
    Tmain2& editor() { return m_program->editorWindow(); }
    editor::EditorModel& model() { return editor().model(); }

    // Opens the editor on `pictures` pictures and waits until the tabs take clicks.
    void openEditor(int pictures) {
        QStringList files;
        for (int i = 0; i < pictures; ++i) {
            files << picture(i);
        }
        apptest::openEditor(*m_program, files);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Writes photo0.jpg to photo2.jpg, each 640 x 360. The expected widths in the zoom test
        // rest on this size, and openEditor can be given at most 3 pictures, since it builds the
        // same names from the index.
        apptest::savePictures([this](int i) { return picture(i); }, 3, {640, 360}, 100);
    }

    void init() { apptest::startProgram(m_program); }

    void cleanup() { m_program.reset(); }

    // The program has started but the editor has not been opened, so size, flags and mask are
    // checked as they stand while the window is still hidden.
    void theWindowIsBorderlessAndRounded() {
        QVERIFY(!editor().isVisible());
        QCOMPARE(editor().size(), QSize(903, 605));
        QVERIFY(editor().windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(editor().mask(), roundedWindowRegion({903, 605}));
    }

    void aTabShowsItsPanel_data() {
        QTest::addColumn<TLayerKind>("kind");
        QTest::newRow("Add Image") << lkImage;
        QTest::newRow("Add Frame") << lkFrame;
        QTest::newRow("Crop") << lkCrop;
        QTest::newRow("Resize") << lkResize;
        QTest::newRow("Rename") << lkRename;
    }

    void aTabShowsItsPanel() {
        QFETCH(TLayerKind, kind);
        openEditor(1);
        click(editor().tab(kind));
        QCOMPARE(model().CurrentTab(), kind);
        // The loop covers every tab, not just the clicked one, so it also proves that the panel
        // shown before has gone and that no second tab still counts as current. The index doubles
        // as the layer kind.
        for (int i = 0; i < editor::kTabCount; ++i) {
            const auto other = static_cast<TLayerKind>(i);
            QCOMPARE(editor().panelSlot(other).isVisible(), other == kind);
            QCOMPARE(editor().tab(other).isCurrent(), other == kind);
        }
        QCOMPARE(editor().panelSlot(kind).pos(), QPoint(467, 74));
        // The current tab shows its current cell even under the mouse.
        QCOMPARE(editor().tab(kind).shownCell(), 3);
    }

    void tabsRefuseTheRightButtonAndTheFirstMomentsAfterOpening() {
        // Goes through the main window directly, since the openEditor helper waits until the tabs
        // take clicks, and the time before that is what this test needs to see.
        m_program->mainWindow().addHandedOverPicture(picture(0));
        m_program->mainWindow().openEditor();
        QVERIFY(model().TabsLocked());
        click(editor().tab(lkCrop));
        QCOMPARE(model().CurrentTab(), lkText);
        QVERIFY(editor().panelSlot(lkText).isVisible());
        // The lock ends by itself, so the test waits up to five seconds for it. Only then does the
        // right click say anything: before this point it would be refused because of the lock,
        // whatever the button.
        QTRY_VERIFY_WITH_TIMEOUT(!model().TabsLocked(), 5000);
        click(editor().tab(lkCrop), Qt::RightButton);
        QCOMPARE(model().CurrentTab(), lkText);
        click(editor().tab(lkCrop));
        QCOMPARE(model().CurrentTab(), lkCrop);
    }

    void theToolbarZooms_data() {
        QTest::addColumn<QList<Tool>>("tools");
        QTest::addColumn<ZoomMode>("mode");
        QTest::addColumn<int>("displayedWidth");
        // The 640 x 360 picture fits the 433-pixel canvas at 433 x 244.
        QTest::newRow("canvas size")
            << QList<Tool>{Tool::TrueSize, Tool::CanvasSize} << ZoomMode::Fit << 433;
        QTest::newRow("true size") << QList<Tool>{Tool::TrueSize} << ZoomMode::TrueSize << 640;
        // One step from true size changes the width by 32 pixels, 5 % of 640: zooming in gives
        // 672, zooming out 608.
        QTest::newRow("zoom in from true size")
            << QList<Tool>{Tool::TrueSize, Tool::ZoomIn} << ZoomMode::Stepped << 672;
        QTest::newRow("zoom out from true size")
            << QList<Tool>{Tool::TrueSize, Tool::ZoomOut} << ZoomMode::Stepped << 608;
    }

    void theToolbarZooms() {
        QFETCH(QList<Tool>, tools);
        QFETCH(ZoomMode, mode);
        QFETCH(int, displayedWidth);
        openEditor(1);
        // The editor opens in Fit, which is why the "canvas size" row goes to true size first.
        // With CanvasSize alone that row would pass even if the button did nothing.
        QCOMPARE(editor().canvas().view().zoomMode(), ZoomMode::Fit);
        for (Tool tool : tools) {
            click(editor().toolButton(tool));
        }
        QCOMPARE(editor().canvas().view().zoomMode(), mode);
        QCOMPARE(editor().canvas().view().DisplayBitmap().width(), displayedWidth);
    }

    void precedingAndNextWalkTheList() {
        openEditor(3);
        QCOMPARE(model().currentPicture(), 0);
        // Each pair holds the button to click and the index expected after it. The walk stops at
        // both ends instead of wrapping round: Preceding at 0 stays at 0, and the third Next stays
        // at 2.
        const QList<std::pair<Tool, int>> steps{{Tool::Preceding, 0},
                                                {Tool::Next, 1},
                                                {Tool::Next, 2},
                                                {Tool::Next, 2},
                                                {Tool::Preceding, 1}};
        for (const auto& [tool, expected] : steps) {
            click(editor().toolButton(tool));
            QCOMPARE(model().currentPicture(), expected);
        }
    }

    void aClickOnTheStripShowsThePictureUnderIt() {
        openEditor(3);
        // A cell of the strip is 74 pixels wide, so x = 2 * 74 + 30 = 178 falls 30 pixels into the
        // third cell, index 2. The x of 600 used further down lies far beyond the end of the three
        // cells at 222.
        QTest::mouseClick(&editor().strip(), Qt::LeftButton, {}, QPoint(2 * 74 + 30, 30));
        QCOMPARE(model().currentPicture(), 2);
        // Right of the last cell still means the last picture.
        QTest::mouseClick(&editor().strip(), Qt::LeftButton, {}, QPoint(600, 30));
        QCOMPARE(model().currentPicture(), 2);
        QTest::mouseClick(&editor().strip(), Qt::LeftButton, {}, QPoint(10, 30));
        QCOMPARE(model().currentPicture(), 0);
    }

    // The clicks that bring the editor back from the text settings dialog start
    // nothing, on the strip and the canvas alike; closing the dialog ends that.
    void theTwoPressesAfterTheTextSettingsDialogAreIgnored() {
        openEditor(3);
        Tadd_text_setup_form& dialog = editor().textEditing().dialog();
        EditorCanvas& canvas = editor().canvas();
        // Presses and releases on the canvas and tells whether the press started an interaction.
        // The state is read between the two events, because after the release it would no longer
        // show what the press did.
        const auto pressCanvas = [&] {
            mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
            const bool started = canvas.interaction().PointerPressed();
            mouse(canvas, QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
            return started;
        };
        dialog.show();
        // The signal is emitted by hand, so the test does not depend on the window system really
        // activating the dialog. It arms the editor to ignore the next two presses.
        emit dialog.activated();
        QTest::mouseClick(&editor().strip(), Qt::LeftButton, {}, QPoint(2 * 74 + 30, 30));
        QCOMPARE(model().currentPicture(), 0); // swallowed, press and release
        // The strip and the canvas draw on the same allowance of two: the strip click used the
        // first, this press uses the second, and the third press, on the next line, works again.
        QVERIFY(!pressCanvas());
        QVERIFY(pressCanvas());
        QTest::mouseClick(&editor().strip(), Qt::LeftButton, {}, QPoint(2 * 74 + 30, 30));
        QCOMPARE(model().currentPicture(), 2);

        // Arms the allowance once more and then hides the dialog before any press is made. The
        // very first press must now count, which shows that closing clears what was left.
        emit dialog.activated();
        dialog.hide();
        QVERIFY(pressCanvas());
    }

    // What the canvas shows is the composed picture as the canvas painter lays it out.
    void theCanvasShowsTheComposedPicture() {
        openEditor(1);
        auto stamp = std::make_unique<TImageLayer>();
        stamp->setPlanes(plain(200, 100, qRgb(255, 0, 0)), plain(200, 100, qRgb(255, 255, 255)));
        // The layer goes straight into the stack, past the editor's own commands, so the preview
        // has to be rendered by hand. Without RenderPreview the work bitmap would not contain the
        // stamp.
        model().layerStack().push_back(std::move(stamp));
        model().RenderPreview();

        const FastBitmap& work = model().WorkBitmap();
        const QSize size(work.width(), work.height());
        // The expected image comes from the painter itself, with the Fit layout the editor opens
        // in, so this test checks the path from model to widget and not the painter's arithmetic.
        const QImage expected = editor::canvas::paintCanvasImage(
            work, editor::canvas::layoutCanvas(ZoomMode::Fit, size, size, {}), {});
        const QImage shown =
            editor().canvas().grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The sizes are compared first for a clearer failure. Both images are brought to
        // Format_RGB32 because QImage treats images of different formats as unequal even when they
        // look the same.
        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown, expected.convertToFormat(QImage::Format_RGB32));
        // The stamp sits in the middle of the picture.
        const QRgb middle = shown.pixel(216, 165);
        QVERIFY(qRed(middle) > 240 && qGreen(middle) < 16 && qBlue(middle) < 16);
    }

    void aDragOnTheCanvasMovesTheSelectedTextLayer() {
        openEditor(1);
        auto text = std::make_unique<TTextLayer>();
        text->Lines = {"Lumigraf"};
        model().layerStack().push_back(std::move(text));
        // The drag acts on the selected layer, so the row must be selected before the press.
        model().selectRow(0);
        EditorCanvas& canvas = editor().canvas();
        const double zoom = canvas.view().DisplayZoomX();
        const int width = model().ResultBitmap().width;

        mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
        mouse(canvas, QEvent::MouseMove, {150, 100}, Qt::LeftButton);
        mouse(canvas, QEvent::MouseButtonRelease, {150, 100}, Qt::NoButton);

        const auto& layer = static_cast<const TTextLayer&>(*model().layerStack().front());
        // The centre is kept as a fraction of the picture. Dividing by the zoom turns canvas
        // pixels into picture pixels, and dividing by the width makes them a fraction: with the
        // picture shown 433 pixels wide, a drag of 50 adds 50 / 433, about 0.115, to the starting
        // 0.5. The drag is level, so CenterY keeps its 0.5.
        QCOMPARE(layer.Settings.CenterX, 0.5 + 50 / zoom / width);
        QCOMPARE(layer.Settings.CenterY, 0.5);
    }

    void runWithNothingCommittedSaysSo() {
        openEditor(1);
        QString message;
        int mode = -1;
        // The answer is arranged before the click that raises the question. Mode starts at -1, so
        // the 1 checked below can only come from a dialog that really appeared.
        apptest::answerNextSure(*m_program, mode, message);
        click(editor().runButton());
        QCOMPARE(mode, 1);
        QCOMPARE(message, QString(editor::kNoChangesMessage));
        // Lines in the message are separated by carriage returns; five parts mean four of them.
        QCOMPARE(message.split('\r').size(), 5);
    }

    void nextOpensTheEditorInPlaceAndCloseGivesTheMainWindowBack() {
        TForm1& form = m_program->mainWindow();
        form.addHandedOverPicture(picture(0));
        const QPoint place = form.pos();
        click(*form.findChild<QWidget*>("NEXT_IMAGE"));
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        QVERIFY(!form.isVisible());
        QCOMPARE(editor().pos(), place);
        QVERIFY(m_program->state().EditorOpen);

        // The editor is moved while it is open, so the main window can only come back at the
        // shifted place if it takes over the editor's position and not its own old one.
        editor().move(place + QPoint(30, 20));
        click(editor().closeButton());
        QVERIFY(!editor().isVisible());
        QVERIFY(form.isVisible());
        QCOMPARE(form.pos(), place + QPoint(30, 20));
        QVERIFY(!m_program->state().EditorOpen);
    }

    void controlsAreNamedForAssistiveTechnology_data() {
        QTest::addColumn<QString>("name");
        // The role travels as an int, which spares a metatype for QAccessible::Role; the test
        // converts the real role in the same way before comparing.
        QTest::addColumn<int>("role");
        QTest::newRow("tool") << "Zoom-In" << int(QAccessible::Button);
        QTest::newRow("tab") << "Crop" << int(QAccessible::PageTab);
        QTest::newRow("panel") << "Resize panel" << int(QAccessible::Pane);
        QTest::newRow("run") << "Run" << int(QAccessible::Button);
        QTest::newRow("close") << "Close" << int(QAccessible::Button);
        QTest::newRow("canvas") << "Preview" << int(QAccessible::Canvas);
        QTest::newRow("strip") << "Pictures" << int(QAccessible::List);
        QTest::newRow("bar") << "Scroll the pictures" << int(QAccessible::ScrollBar);
    }

    void controlsAreNamedForAssistiveTechnology() {
        QFETCH(QString, name);
        QFETCH(int, role);
        QWidget* found = nullptr;
        // The search runs on after a match, so a name given to two controls fails the test instead
        // of passing on whichever comes first.
        for (QWidget* widget : editor().findChildren<QWidget*>()) {
            if (widget->accessibleName() == name) {
                QVERIFY2(!found, qPrintable("two controls named " + name));
                found = widget;
            }
        }
        QVERIFY2(found, qPrintable("no control named " + name));
        // Qt's accessibility cache owns the interface, so it must not be deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(found);
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

private:
    // Declared before the program, and so destroyed after it: the photos stay on disk for as long
    // as a program could use them.
    QTemporaryDir m_dir;
    std::unique_ptr<Program> m_program;
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included at the end, after the class is complete.
QTEST_MAIN(EditorWindowTest)
#include "test_editor_window.moc"
