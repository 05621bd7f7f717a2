// The editor's layer list with its buttons and the image panel, inside the program.
#include "ProgramFixture.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/editor/Tmain2.h"
#include "layers/ImageLayer.h"
#include "layers/TemplateFile.h"
#include "layers/TextLayer.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumigraf;
using apptest::click;
using Axis = editor::ImagePanelModel::Axis;

// Lets the button enum be a column of the table in theButtonsSitUnderTheList_data.
Q_DECLARE_METATYPE(LayerButtons::Button)

namespace {

// Reads the captions as a screen reader would get them, so the tests need no access to the list's
// internals and check its accessibility along the way. Children that are not list items are
// skipped.
QStringList rowNames(QWidget& list) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
    QStringList names;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* row = face->child(i);
        if (row->role() == QAccessible::ListItem) {
            names << row->text(QAccessible::Name);
        }
    }
    return names;
}

// Returns the index of the first selected child, or -1 if none is. Unlike rowNames it counts
// children of every role, so the result is a row number only while the rows come first among the
// children.
int selectedAccessibleRow(QWidget& list) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
    for (int i = 0; i < face->childCount(); ++i) {
        if (face->child(i)->state().selected) {
            return i;
        }
    }
    return -1;
}

} // namespace

// Each test starts a new program and reaches the list, its buttons and the image panel through the
// editor window. The folder is shared, so a test that writes a template removes any old file of
// that name first.
class LayerListWidgetTest : public QObject {
    Q_OBJECT

    Tmain2& editor() { return m_program->editorWindow(); }
    editor::EditorModel& model() { return editor().model(); }
    LayerList& list() { return editor().layerList(); }
    TKvoImage& button(LayerButtons::Button which) { return editor().layerButtons().button(which); }
    ImagePanel& panel() { return editor().imagePanel(); }

    void openEditor() { apptest::openEditor(*m_program, {m_dir.filePath("photo.jpg")}); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(90, 120, 150));
        QVERIFY(image.save(m_dir.filePath("photo.jpg"), "JPEG"));
    }

    void init() { apptest::startProgram(m_program); }

    void cleanup() { m_program.reset(); }

    void theListSitsBesideThePanelsAndHidesUntilALayerExists() {
        QCOMPARE(list().objectName(), QString("layer_list"));
        QCOMPARE(list().parentWidget(), &editor());
        QCOMPARE(list().geometry(), QRect(717, 78, 169, 360));
        openEditor();
        // The editor is open here, so the list is hidden because it has no layers and not because
        // its window is hidden.
        QVERIFY(!list().isVisible());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list());
        QCOMPARE(face->role(), QAccessible::List);
        QCOMPARE(face->childCount(), 0);
    }

    void theButtonsSitUnderTheList_data() {
        QTest::addColumn<LayerButtons::Button>("which");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("x");
        // The buttons are 22 pixels wide and placed 23 apart, from 722 to 860, which leaves one
        // pixel between neighbours. Their y of 447 is 9 pixels below the list, which ends at 78 +
        // 360 = 438.
        QTest::newRow("save") << LayerButtons::Save << "LAYER_SAVE"
                              << "Save a template(*.WTL)" << 722;
        QTest::newRow("open") << LayerButtons::Load << "Layer_load"
                              << "Open a template(*.WTL)" << 745;
        QTest::newRow("down") << LayerButtons::Down << "layer_down"
                              << "Move Down" << 768;
        QTest::newRow("up") << LayerButtons::Up << "layer_up"
                            << "Move Up" << 791;
        QTest::newRow("text") << LayerButtons::AddText << "layer_addtext"
                              << "Add New Text Layer" << 814;
        QTest::newRow("image") << LayerButtons::AddImage << "layer_addimage"
                               << "Add New Image Layer" << 837;
        QTest::newRow("delete") << LayerButtons::Delete << "layer_delete"
                                << "Delete Current Layer" << 860;
    }

    void theButtonsSitUnderTheList() {
        QFETCH(LayerButtons::Button, which);
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(int, x);
        TKvoImage& shown = button(which);
        QCOMPARE(shown.objectName(), name);
        QCOMPARE(shown.geometry(), QRect(x, 447, 22, 22));
        // The window's background has no picture of them: they show their own.
        QVERIFY(!shown.picture().isNull());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&shown);
        // The hint also serves as the accessible name, since the buttons show only a picture.
        QCOMPARE(face->text(QAccessible::Name), hint);
        QCOMPARE(face->role(), QAccessible::Button);
    }

    void thePanelsOkShowsTheListWithItsRow() {
        openEditor();
        click(editor().tab(lkImage));
        click(panel().okButton());
        QVERIFY(list().isVisible());
        QCOMPARE(rowNames(list()), QStringList{"Image"});
        QCOMPARE(selectedAccessibleRow(list()), 0);
    }

    void addingATextLayerNamesItsRowAndShowsTheTextTab() {
        openEditor();
        // Starting from the image tab makes the later switch to the text tab visible; the editor
        // opens on the text tab, where the check would prove nothing.
        click(editor().tab(lkImage));
        click(button(LayerButtons::AddText));
        QVERIFY(list().isVisible());
        QCOMPARE(rowNames(list()), QStringList{"New Text Layer"});
        QCOMPARE(model().CurrentTab(), lkText);
        // A new layer goes to the end of the list and becomes the selected row, so the Up click
        // that follows moves the image from row 1 to row 0. The selection moves with the layer and
        // does not stay on the row number.
        click(button(LayerButtons::AddImage));
        QCOMPARE(rowNames(list()), (QStringList{"New Text Layer", "Image"}));
        QCOMPARE(selectedAccessibleRow(list()), 1);
        QCOMPARE(model().CurrentTab(), lkImage);
        click(button(LayerButtons::Up));
        QCOMPARE(rowNames(list()), (QStringList{"Image", "New Text Layer"}));
        QCOMPARE(selectedAccessibleRow(list()), 0);
    }

    void theEyeBoxSwitchesTheLayerOnAndOff() {
        openEditor();
        click(button(LayerButtons::AddText));
        click(button(LayerButtons::AddImage));
        // Rows are 46 pixels high, so y = 46 + 20 lies in the second row, and x = 20 is in its eye
        // box. The click switches the layer off and selects its row too.
        QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(20, 46 + 20));
        QVERIFY(!model().layerStack()[1]->Enabled);
        QCOMPARE(model().selectedRow(), 1);
        // A click on the list must not leave the model believing that the mouse button is still
        // held down.
        QVERIFY(!model().PointerPressed());
        // Elsewhere on a row only selects it, and opens its tab.
        QTest::mouseClick(&list(), Qt::LeftButton, {}, QPoint(100, 20));
        QVERIFY(model().layerStack()[0]->Enabled);
        QCOMPARE(model().selectedRow(), 0);
        QCOMPARE(model().CurrentTab(), lkText);
        // The right button does nothing.
        QTest::mouseClick(&list(), Qt::RightButton, {}, QPoint(20, 46 + 20));
        // The right click lands on the eye box of a layer that is already off. Had it counted, the
        // layer would be on again and row 1 selected.
        QVERIFY(!model().layerStack()[1]->Enabled);
        QCOMPARE(model().selectedRow(), 0);
    }

    void aDoubleClickTogglesTheLayerOnce_data() {
        QTest::addColumn<int>("x");
        // A single click on the caption only selects the row, but a double click there toggles the
        // layer just as one on the eye box does.
        QTest::newRow("eye box") << 20;
        QTest::newRow("caption") << 100;
    }

    void aDoubleClickTogglesTheLayerOnce() {
        QFETCH(int, x);
        openEditor();
        click(button(LayerButtons::AddText));
        QTest::mouseDClick(&list(), Qt::LeftButton, {}, QPoint(x, 20));
        // Off after the double click means one toggle. If both halves of the double click counted,
        // the layer would be switched off and on again and would end up enabled.
        QVERIFY(!model().layerStack()[0]->Enabled);
        QVERIFY(!model().PointerPressed());
    }

    void pressingATabSelectsItsLastLayerAndLoadsIt() {
        openEditor();
        click(editor().tab(lkImage));
        panel().alphaBar().setValue(40);
        click(panel().okButton());
        click(button(LayerButtons::AddText));
        QCOMPARE(model().selectedRow(), 1);
        // Changes the layer behind the panel's back. The bar was last set to 40, so the 200 found
        // after the tab is pressed can only have been loaded from the layer.
        static_cast<TImageLayer&>(*model().layerStack()[0]).Settings.Alpha = 200;
        click(editor().tab(lkImage));
        QCOMPARE(model().selectedRow(), 0);
        QCOMPARE(selectedAccessibleRow(list()), 0);
        QCOMPARE(panel().alphaBar().value(), 200);
    }

    void aRowShowsItsIconsOnTheListsGrey() {
        openEditor();
        click(button(LayerButtons::AddText));
        // A second layer takes the selection away from the first row, which is the one whose
        // pixels are examined; a selected row may have another background.
        click(button(LayerButtons::AddText));
        const QImage shown = list().grab().toImage();
        // The first row, not selected: its eye and kind icons' corners are the list's grey.
        QCOMPARE(QColor(shown.pixel(10, 11)), QColor(235, 235, 235));
        QCOMPARE(QColor(shown.pixel(36, 11)), QColor(235, 235, 235));
        QCOMPARE(QColor(shown.pixel(3, 3)), QColor(235, 235, 235));
    }

    // The list is hidden only until the first layer exists. Once shown it stays, even when it is
    // empty again, and the selected row becomes -1.
    void deletingTheLastLayerKeepsTheListVisible() {
        openEditor();
        click(button(LayerButtons::AddText));
        click(button(LayerButtons::Delete));
        QVERIFY(list().isVisible());
        QCOMPARE(rowNames(list()), QStringList{});
        QCOMPARE(model().selectedRow(), -1);
    }

    void templatesSaveAndOpenThroughTheButtons() {
        openEditor();
        const QString path = m_dir.filePath("layers.WTL");
        // The folder is shared by the tests, and a file left under this name would make the first
        // save ask about overwriting, where none is expected.
        QFile::remove(path);
        LayerButtons& buttons = editor().layerButtons();
        // The three callbacks take the place of the file dialog and the message boxes, which would
        // otherwise block the test. They capture local variables, so they may be called only while
        // this function is running.
        buttons.askTemplatePath = [&](bool) { return path; };
        QStringList asked;
        bool answer = false;
        buttons.confirm = [&](const QString& message) {
            asked << message;
            return answer;
        };
        QStringList messages;
        buttons.showMessage = [&](const QString& message) { messages << message; };

        click(button(LayerButtons::Save)); // nothing to save yet
        QVERIFY(!QFile::exists(path));
        click(button(LayerButtons::AddText));
        click(button(LayerButtons::Save));
        QVERIFY(QFile::exists(path));
        QVERIFY(asked.isEmpty());

        click(button(LayerButtons::AddImage));
        click(button(LayerButtons::Save)); // refused: the file stays with one layer
        QCOMPARE(asked, QStringList{"Current watermark template already exist, overwritten it?"});
        // Loading replaces the current layers and does not add to them. Getting back the single
        // text row also proves that the refused save left the file untouched, since the stack held
        // two layers at that time.
        click(button(LayerButtons::Load));
        QCOMPARE(rowNames(list()), QStringList{"New Text Layer"});

        QFile bad(m_dir.filePath("bad.WTL"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a template at all, not at all, not at all, not at all");
        bad.close();
        buttons.askTemplatePath = [&](bool) { return bad.fileName(); };
        click(button(LayerButtons::Load));
        // The message constant is passed with its explicit size, so the conversion does not rely
        // on a terminating zero.
        QCOMPARE(messages, QStringList{QString::fromUtf8(kNotATemplate.data(),
                                                         qsizetype(kNotATemplate.size()))});
        // A failed load must leave the layers as they were, so the file has to be recognised as
        // bad before the stack is changed.
        QCOMPARE(rowNames(list()), QStringList{"New Text Layer"});
    }

    // The save dialog offers a JSON design beside the template; a template that would
    // leave the panel's anchor out says so and asks first.
    void aJsonDesignKeepsWhatATemplateWouldLeaveOut() {
        openEditor();
        LayerButtons& buttons = editor().layerButtons();
        QStringList filters;
        QString jsonSuffix;
        // askTemplatePath blocks in the dialog's own event loop, so the work on the dialog has to
        // be queued beforehand. The timer fires once that loop runs, when the dialog is the active
        // modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            dialog->selectNameFilter("Lumigraf design (*.json)");
            // The signal is emitted by hand, as a choice in the open dialog would do, so that the
            // handler that sets the default suffix is sure to run.
            emit dialog->filterSelected("Lumigraf design (*.json)");
            jsonSuffix = dialog->defaultSuffix();
            dialog->reject();
        });
        // Must come before askTemplatePath is replaced further down, because here the real dialog
        // is under test. The timer rejects it, and a rejected dialog gives an empty path.
        QCOMPARE(buttons.askTemplatePath(true), QString());
        QCOMPARE(filters, (QStringList{"*.WTL", "Lumigraf design (*.json)"}));
        QCOMPARE(jsonSuffix, QString("json"));

        click(button(LayerButtons::AddText));
        model().chooseAnchor(lkText, anRightDown);
        QString path = m_dir.filePath("anchored.WTL");
        QFile::remove(path);
        buttons.askTemplatePath = [&](bool) { return path; };
        QStringList asked;
        bool answer = false;
        // A loss question separate from the overwrite question. With `answer` false the save is
        // dropped before a file appears, so the second save, after the answer changes to true,
        // again finds no file to overwrite.
        buttons.confirmLosses = [&](const QString& message) {
            asked << message;
            return answer;
        };
        click(button(LayerButtons::Save));
        QCOMPARE(asked.size(), 1);
        // Only the beginning is compared, so more text may follow the first loss reported.
        QVERIFY(
            asked[0].startsWith("A template (*.WTL) cannot hold all of this design:\n"
                                "layer 0 (text): a template cannot hold \"Anchor\" (RightDown)"));
        QVERIFY(!QFile::exists(path));
        answer = true;
        click(button(LayerButtons::Save));
        QVERIFY(QFile::exists(path));

        // The path callback captured this variable by reference, so the next save goes to a JSON
        // file. That format can hold the anchor, which is why no question is asked.
        path = m_dir.filePath("anchored.json");
        asked.clear();
        click(button(LayerButtons::Save));
        QVERIFY(asked.isEmpty());
        QFile json(path);
        QVERIFY(json.open(QIODevice::ReadOnly));
        QVERIFY(json.readAll().contains(R"("Anchor": "RightDown")"));
        // Adds a layer that is not in the file, so that the load has a visible effect: back to one
        // row, with the anchor restored.
        click(button(LayerButtons::AddImage));
        click(button(LayerButtons::Load));
        QCOMPARE(rowNames(list()), QStringList{"New Text Layer"});
        QCOMPARE(static_cast<const TTextLayer&>(*model().layerStack()[0]).Anchor, anRightDown);
    }

    void theImagePanelSitsInItsPlace() {
        QCOMPARE(panel().objectName(), QString("Panel_IMAGE"));
        QCOMPARE(panel().parentWidget(), &editor().panelSlot(lkImage));
        QCOMPARE(panel().pos(), QPoint(0, 0));
        QVERIFY(!model().PanelOriginalPicture().empty()); // the built-in watermark
        // Object names of the image panel's controls, each of which must exist and carry an
        // accessible name.
        for (const char* name : {"open_button",      "PaintBox2",   "lock_check",
                                 "width_bar",        "height_bar",  "Edit8",
                                 "Edit10",           "image_alpha", "edit5",
                                 "image_rotate",     "edit6",       "can_tile1",
                                 "image_space",      "tile_value1", "EDIT_X2",
                                 "EDIT_Y2",          "up_button1",  "center_button1",
                                 "leftdown_button1", "CheckBox1",   "Label10",
                                 "ok_button1"}) {
            QWidget* control = panel().findChild<QWidget*>(name);
            QVERIFY2(control, name);
            QVERIFY2(!control->accessibleName().isEmpty(), name);
        }
        for (TKvoImage* shown : {&panel().okButton(), &panel().anchorButton(anLeftUp),
                                 &panel().anchorButton(anCenter)}) {
            QVERIFY(!shown->picture().isNull());
        }
    }

    void theImagePanelsControlsFollowEachOther() {
        openEditor();
        click(editor().tab(lkImage));
        QLineEdit& x = panel().positionBox(Axis::X);
        // The old text is selected so that the typed digits replace it and are not added to it.
        x.selectAll();
        QTest::keyClicks(&x, "200");
        // The box corrects the typed 200 to its upper limit of 110. The model keeps the position
        // as a fraction, so 110 % arrives as 1.1.
        QCOMPARE(x.text(), QString("110"));
        QCOMPARE(model().ImagePanelCenter().x, 1.1);

        QLineEdit& w = panel().factorBox(Axis::X);
        // The factor is orange at first and turns black once the width bar has been moved.
        QCOMPARE(w.palette().color(QPalette::Text), QColor(255, 150, 0));
        panel().widthBar().setValue(150);
        // Width and height are locked together by default, so the height bar follows to 150, and
        // both factors read 150 / 100 = 1.5.
        QCOMPARE(panel().heightBar().value(), 150);
        QCOMPARE(w.text(), QString("1.5"));
        QCOMPARE(panel().factorBox(Axis::Y).text(), QString("1.5"));
        QCOMPARE(w.palette().color(QPalette::Text), QColor(Qt::black));

        panel().alphaBox().setValue(50);
        // Half of 255 is 127.5, which the bar takes as 128.
        QCOMPARE(panel().alphaBar().value(), 128);

        // Choosing the second tiling entry puts -10 into both position boxes; returning to the
        // first one sets 0 and does not bring back the 110 from before.
        panel().tileList().setCurrentIndex(1);
        QCOMPARE(x.text(), QString("-10"));
        QCOMPARE(panel().positionBox(Axis::Y).text(), QString("-10"));
        panel().tileList().setCurrentIndex(0);
        QCOMPARE(x.text(), QString("0"));
    }

    void theImagePanelsCaptionAndAnchorsAct() {
        openEditor();
        click(editor().tab(lkImage));
        QCheckBox& autoResize = panel().autoResizeCheck();
        QVERIFY(autoResize.isChecked());
        QWidget* caption = panel().findChild<QWidget*>("Label10");
        QVERIFY(caption);
        // The caption is a widget apart from the check box, yet a click on it has to toggle the
        // box, and the change has to reach the panel's model as well.
        click(*caption);
        QVERIFY(!autoResize.isChecked());
        QVERIFY(!panel().model().autoResize());

        click(panel().anchorButton(anCenter));
        QCOMPARE(model().ImageAnchor(), anCenter);
        QCOMPARE(panel().positionBox(Axis::X).text(), QString("50"));
        click(panel().anchorButton(anLeftUp));
        QCOMPARE(model().ImageAnchor(), anLeftUp);
        // Only an upper bound is checked for the left-up anchor. The centre anchor just gave
        // exactly 50, so any smaller value shows that the position has moved left.
        QVERIFY(panel().positionBox(Axis::X).text().toDouble() < 50);

        // With the lock off, the height bar and its factor stay at 100 and 1 while the width goes
        // to 300.
        panel().lockCheck().setChecked(false);
        panel().widthBar().setValue(300);
        QCOMPARE(panel().heightBar().value(), 100);
        QCOMPARE(panel().factorBox(Axis::Y).text(), QString("1"));
    }

private:
    // One folder serves all the tests of the class. It is declared before the program, so it is
    // removed only after the program has gone.
    QTemporaryDir m_dir;
    std::unique_ptr<Program> m_program;
};

QTEST_MAIN(LayerListWidgetTest)
#include "test_layer_list_widget.moc"
