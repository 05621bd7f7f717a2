// The crop, resize and rename panels in the editor window: their controls, the
// models behind them, the messages they show and the crop handles on the canvas.
#include "ProgramFixture.h"
#include "app/dialogs/Tsure_Form.h"
#include "editor/canvas/CropOverlay.h"
#include "layers/SimpleLayers.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumigraf;
using apptest::click;
using apptest::mouse;
using Edge = editor::CropPanelModel::Edge;

// Lets QTest::addColumn and QFETCH carry a TLayerKind. The macro has to stay at global scope and
// ahead of its first use in the data rows.
Q_DECLARE_METATYPE(lumigraf::TLayerKind)

namespace {

// Radio buttons and check boxes take clicks on their mark and caption only.
void tick(QWidget& button) {
    // Aims 7 pixels from the left edge at half height, on the mark. QTest's default, the centre of
    // the widget, could fall beyond a short caption and change nothing.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(7, button.height() / 2));
}

} // namespace

// Each test opens the editor on one tab through openOn, works the panel's controls and compares
// what they show with the panel's model or the editor's model. init builds a new Program for each
// test, so layers, modes and typed values do not carry over; the saved pictures are shared.
class OutputPanelsTest : public QObject {
    Q_OBJECT

    QString picture(int i) const { return m_dir.filePath(QString("photo%1.jpg").arg(i)); }
    Tmain2& editor() { return m_program->editorWindow(); }
    editor::EditorModel& model() { return editor().model(); }

    // Opens picture(0) onwards and switches to the tab. initTestCase saves three files, so 3 is
    // the highest usable count.
    void openOn(TLayerKind tab, int pictures = 1) {
        QStringList files;
        for (int i = 0; i < pictures; ++i) {
            files << picture(i);
        }
        apptest::openEditor(*m_program, files);
        if (QTest::currentTestFailed()) {
            return;
        }
        click(editor().tab(tab));
        QCOMPARE(model().CurrentTab(), tab);
    }

    // Answers the confirmation dialog the next action opens; returns its message.
    void answerSure(QString& message) {
        // Call this just before the action: the zero timer fires once events are processed, which
        // happens while the dialog is up and the triggering click has yet to return. `message` is
        // captured by reference and must live until then.
        QTimer::singleShot(0, [this, &message] {
            Tsure_Form& sure = m_program->sureDialog();
            message = sure.state().SureMessage;
            sure.button(SureButton::Ok).invoke();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        apptest::savePictures([this](int i) { return picture(i); }, 3, {640, 360}, 100);
    }

    void init() { apptest::startProgram(m_program); }

    void cleanup() { m_program.reset(); }

    void panelsFillTheirSlots_data() {
        QTest::addColumn<TLayerKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("crop") << lkCrop << "Panel_crop";
        QTest::newRow("resize") << lkResize << "Panel_resize";
        QTest::newRow("rename") << lkRename << "Panel_rename";
    }

    void panelsFillTheirSlots() {
        QFETCH(TLayerKind, kind);
        QFETCH(QString, name);
        openOn(kind);
        auto* panel = editor().panelSlot(kind).findChild<QWidget*>(name);
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(0, 0, 242, 400));
        QVERIFY(panel->isVisible());
        // Every control is named for scripts and for assistive technology.
        for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!control->objectName().isEmpty(),
                     qPrintable(control->metaObject()->className()));
            // Labels need an object name but no accessible name. The search stops at direct
            // children, so inner parts such as the line edit of a spin box are not asked for
            // names.
            if (!qobject_cast<QLabel*>(control)) {
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            }
        }
    }

    // The pixel figures follow from the 640 x 360 picture: 90 % of 640 is 576 and 90 % of 360 is
    // 324. Percent mode is on at first, so the pixel group and the constrain box start disabled.
    void cropStartsAtTenAndNinetyPercent() {
        openOn(lkCrop);
        CropPanel& crop = editor().cropPanel();
        QCOMPARE(crop.percentBox(Edge::Left).value(), 10.0);
        QCOMPARE(crop.percentBox(Edge::Bottom).value(), 90.0);
        QCOMPARE(crop.pixelBox(Edge::Right).value(), 576);
        QCOMPARE(crop.pixelBox(Edge::Bottom).value(), 324);
        QCOMPARE(crop.pixelBox(Edge::Right).maximum(), 640);
        QVERIFY(crop.percentMode().isChecked());
        QVERIFY(crop.percentGroup().isEnabled());
        QVERIFY(!crop.pixelGroup().isEnabled());
        QVERIFY(!crop.constrain().isEnabled());

        tick(crop.pixelMode());
        QVERIFY(crop.model().pixelMode());
        QVERIFY(!crop.percentGroup().isEnabled());
        QVERIFY(crop.pixelGroup().isEnabled());
        QVERIFY(crop.constrain().isEnabled());
        QVERIFY(crop.sizeText().isEnabled());
    }

    // An edge typed past its opposite stops there: left 95 % becomes the right edge's 90 %, and
    // bottom pixel 20 becomes the top edge's 36, which is 10 % of 360. A left edge of 0 % is
    // raised to 0.0001. The edge travels as an int and is cast back in the test.
    void cropBoxesFollowTheirRules_data() {
        QTest::addColumn<bool>("pixel");
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("shown");
        QTest::newRow("left percent past right") << false << int(Edge::Left) << 95.0 << 90.0;
        QTest::newRow("left percent zero") << false << int(Edge::Left) << 0.0 << 0.0001;
        QTest::newRow("bottom percent above top") << false << int(Edge::Bottom) << 5.0 << 10.0;
        QTest::newRow("left pixel past right") << true << int(Edge::Left) << 600.0 << 576.0;
        QTest::newRow("bottom pixel above top") << true << int(Edge::Bottom) << 20.0 << 36.0;
    }

    void cropBoxesFollowTheirRules() {
        QFETCH(bool, pixel);
        QFETCH(int, edge);
        QFETCH(double, typed);
        QFETCH(double, shown);
        openOn(lkCrop);
        CropPanel& crop = editor().cropPanel();
        const auto e = static_cast<Edge>(edge);
        if (pixel) {
            // The switch comes first, because the panel starts in percent mode with its pixel
            // group disabled.
            tick(crop.pixelMode());
            crop.pixelBox(e).setValue(int(typed));
            QCOMPARE(double(crop.pixelBox(e).value()), shown);
            QCOMPARE(crop.model().pixelText(e), std::to_string(int(shown)));
            QCOMPARE(crop.sizeText().text(), QString::fromStdString(crop.model().sizeText()));
        } else {
            crop.percentBox(e).setValue(typed);
            QCOMPARE(crop.percentBox(e).value(), shown);
            QCOMPARE(crop.model().percent(e), shown);
        }
    }

    void cropHandleOnTheCanvasWritesThePanel() {
        openOn(lkCrop);
        CropPanel& crop = editor().cropPanel();
        EditorCanvas& canvas = editor().canvas();
        const editor::canvas::CanvasMapping mapping = canvas.view().mapping();
        const editor::canvas::RectEdges onCanvas =
            editor::canvas::cropRectOnCanvas(model().CropRect(), mapping);
        // Halfway down the right edge, away from the corners, so that the drag concerns one edge.
        const QPoint grip(onCanvas.right, (onCanvas.top + onCanvas.bottom) / 2);

        mouse(canvas, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        mouse(canvas, QEvent::MouseMove, grip + QPoint(-20, 0), Qt::LeftButton);
        mouse(canvas, QEvent::MouseButtonRelease, grip + QPoint(-20, 0), Qt::NoButton);

        // Dividing by the zoom turns canvas pixels into picture pixels, which then become a share
        // of the 640 width. At a zoom of 0.5, for example, 20 canvas pixels are 40 picture pixels
        // or 6.25 %, leaving 83.75 %, and the last check would expect 536.
        const double expected = 90 - 20 / mapping.DisplayZoomX / 640 * 100;
        QVERIFY2(qAbs(crop.model().percent(Edge::Right) - expected) < 1e-6,
                 qPrintable(QString::number(crop.model().percent(Edge::Right))));
        // The box shows the edge to its four decimals.
        QVERIFY(qAbs(crop.percentBox(Edge::Right).value() - crop.model().percent(Edge::Right)) <
                1e-4);
        // The overlay follows the panel.
        QCOMPARE(model().CropRect().right, int(std::lrint(expected / 100 * 640)));
    }

    void cropOkAddsTheLayerOnce() {
        openOn(lkCrop);
        click(editor().cropPanel().okButton());
        click(editor().cropPanel().okButton());
        QCOMPARE(model().layerStack().size(), std::size_t(1));
        QCOMPARE(model().layerStack().front()->Kind, lkCrop);
        // The buttons show the normal cells of their rows of the editor's sheet.
        QVERIFY(!editor().cropPanel().okButton().picture().isNull());
        QCOMPARE(editor().cropPanel().okButton().size(), QSize(75, 29));
        QCOMPARE(model().selectedRow(), 0);
    }

    void resizePresetSetsBothBoxes() {
        openOn(lkResize);
        ResizePanel& resize = editor().resizePanel();
        QCOMPARE(resize.originalWidth().text(), QString("640"));
        QCOMPARE(resize.originalHeight().text(), QString("360"));
        QCOMPARE(resize.presets().count(), 17);
        QCOMPARE(resize.presets().itemText(10), QString("HDTV, 1280 x 720"));
        // Emitted by hand, because setCurrentIndex does not send activated, which Qt keeps for a
        // choice by the user. Once the boxes are filled the list reads Custom, not the chosen
        // preset.
        emit resize.presets().activated(10);
        QCOMPARE(resize.widthBox().value(), 1280);
        QCOMPARE(resize.heightBox().value(), 720);
        QCOMPARE(resize.presets().currentText(), QString("Custom"));
        QCOMPARE(model().ResultBitmap(), (editor::BitmapSize{1280, 720}));
        resize.widthBox().setValue(9000);
        QCOMPARE(resize.widthBox().value(), 8888);
    }

    void resizeOkWithAZeroSizeIsRefused() {
        openOn(lkResize);
        ResizePanel& resize = editor().resizePanel();
        resize.widthBox().setValue(800);
        QString message;
        // Only the width has been set so far. The reply is queued before the click, since the
        // dialog holds the click up until it is answered.
        answerSure(message);
        click(resize.okButton());
        QCOMPARE(message, QString("      The size have no changes, please resize."));
        QVERIFY(model().layerStack().empty());
        resize.heightBox().setValue(600);
        // No reply is queued this time: with both sizes set, the click has to add the layer
        // without asking.
        click(resize.okButton());
        QCOMPARE(model().layerStack().size(), std::size_t(1));
    }

    void resizeModesEnableTheirControls() {
        openOn(lkResize);
        ResizePanel& resize = editor().resizePanel();
        QVERIFY(resize.widthBox().isEnabled());
        QVERIFY(!resize.widthPercent().isEnabled());
        QVERIFY(!resize.lock().isEnabled());
        tick(resize.percentMode());
        QVERIFY(!resize.widthBox().isEnabled());
        QVERIFY(!resize.presets().isEnabled());
        QVERIFY(resize.heightPercent().isEnabled());
        QVERIFY(!resize.openChain().isHidden());
        tick(resize.lock());
        QVERIFY(!resize.heightPercent().isEnabled());
        QVERIFY(resize.openChain().isHidden());
        // With the lock on, the disabled height box takes over the width's value: 50 % of 640 x
        // 360 gives 320 x 180.
        resize.widthPercent().setValue(50);
        QCOMPARE(resize.heightPercent().value(), 50.0);
        QCOMPARE(resize.widthPercent().text(), QString("50"));
        QCOMPARE(model().ResultBitmap(), (editor::BitmapSize{320, 180}));
        // A decimal is taken as typed, not read as 512 %.
        resize.widthPercent().selectAll();
        // Typed key by key, so the box passes through 5 and 51 on the way. The result is rounded
        // to whole pixels: 640 x 0.512 is 327.68, so 328, and 360 x 0.512 is 184.32, so 184.
        QTest::keyClicks(&resize.widthPercent(), "51.2");
        QCOMPARE(resize.widthPercent().text(), QString("51.2"));
        QCOMPARE(resize.heightPercent().value(), 51.2);
        QCOMPARE(model().ResultBitmap(), (editor::BitmapSize{328, 184}));
        QVERIFY(resize.constrain().isHidden());
        QCOMPARE(resize.filter().count(), 3);
        QCOMPARE(resize.filter().itemText(2), QString("Sawtooth"));
    }

    void renamePreviewListsEveryPicture() {
        openOn(lkRename, 3);
        RenamePanel& rename = editor().renamePanel();
        QTableWidget& list = rename.preview();
        QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), QString("Old Name"));
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), QString("New Name"));
        QCOMPARE(list.columnWidth(0), 100);
        QCOMPARE(list.columnWidth(1), 200);
        // The default pattern is the first picture's name, photo0, followed by three # signs for
        // the counter. Row 2 has counter 2, padded to 002, which makes photo0002.
        QCOMPARE(rename.patternBox().text(), QString("photo0###"));
        // Focus can arrive with later window events, so the check polls for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(rename.patternBox().hasFocus(), 5000);
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(list.item(2, 0)->text(), QString("photo2.jpg"));
        QCOMPARE(list.item(2, 1)->text(), QString("photo0002.jpg"));

        rename.patternBox().selectAll();
        QTest::keyClicks(&rename.patternBox(), "x#");
        QCOMPARE(list.item(0, 1)->text(), QString("x0.jpg"));
        QCOMPARE(list.item(1, 1)->text(), QString("x1.jpg"));
        // A step of 0 leaves each row at the start number, so the third picture gets x0 like the
        // first.
        rename.stepBox().setValue(0);
        QCOMPARE(list.item(2, 1)->text(), QString("x0.jpg"));
        rename.caseList().setCurrentIndex(5);
        QCOMPARE(list.item(2, 1)->text(), QString("X0.JPG"));
    }

    void renameStartValueMessages() {
        openOn(lkRename);
        RenamePanel& rename = editor().renamePanel();
        QStringList messages;
        rename.message = [&messages](const QString& text) { messages << text; };
        click(rename.startDown());
        QCOMPARE(messages, QStringList{"         Please import a valid digit."});
        QCOMPARE(rename.startBox().text(), QString("0"));

        tick(rename.letterMode());
        QCOMPARE(rename.startBox().text(), QString("A"));
        messages.clear();
        rename.startBox().selectAll();
        // Two keys give exactly one message, and the box ends at A, not at the b typed before the
        // refused digit.
        QTest::keyClicks(&rename.startBox(), "b1");
        QCOMPARE(messages, QStringList{"         Please import an alphabet."});
        QCOMPARE(rename.startBox().text(), QString("A"));
        click(rename.startUp());
        QCOMPARE(rename.startBox().text(), QString("B"));
    }

    void renameOkAddsTheLayer() {
        openOn(lkRename);
        click(editor().renamePanel().okButton());
        QCOMPARE(model().layerStack().size(), std::size_t(1));
        // The size check above returns on failure, so front() is not called on an empty stack. The
        // cast is unchecked and relies on the rename panel's OK button adding a TNameLayer.
        const auto& layer = static_cast<const TNameLayer&>(*model().layerStack().front());
        QCOMPARE(layer.NamePattern, std::string("photo0###"));
    }

private:
    // Declared before m_program and so destroyed after it: the pictures outlast a program that may
    // still have them open.
    QTemporaryDir m_dir;
    std::unique_ptr<Program> m_program;
};

QTEST_MAIN(OutputPanelsTest)
#include "test_output_panel_widgets.moc"
