// The watermark library dialog over a temporary program folder, and the image panel's
// "Load Vudizivod Image" button that opens it.
#include "ProgramFixture.h"
#include "app/library/Twatermark_Form.h"
#include "app/widgets/Skin.h"
#include "app/widgets/WindowShape.h"
#include "editor/library/StripGeometry.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumigraf;
namespace geo = editor::StripGeometry;

namespace {

// The position is the category number: entry 0 must match categoryButton(0) and entry 9
// categoryButton(9). The words are also the folder names under Example, as "Protection",
// "Business", "Love" and "User" in the tests show.
const char* const kCategoryNames[] = {"Protection", "Business", "Love", "Festival", "Icon",
                                      "Feature",    "Digital",  "Cute", "Life",     "User"};

// Makes the parent folders first, since QImage::save does not create them, and the suffix of the
// path picks the file format. A QVERIFY that fails here marks the test as failed but returns only
// from this helper, so the calling test runs on.
void savePicture(const QString& path, QSize size, QColor colour) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// Reads the pictures through accessibility, as a screen reader would. The names are sorted, so
// comparisons say which files are listed and nothing about their order in the strip.
QStringList itemNames(QWidget& strip) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&strip);
    QStringList names;
    for (int i = 0; i < face->childCount(); ++i) {
        names << face->child(i)->text(QAccessible::Name);
    }
    names.sort();
    return names;
}

// Lets the worker finish the strip and hands its pictures to the window.
void drawAll(Twatermark_Form& form) {
    form.library().finishDrawing();
    form.strip().refresh();
}

// The x is in the strip's own coordinates, so it does not depend on scrolling; y stays at 30,
// within the row of pictures. With two pictures, 30 and 85 hit index 0 and 95 hits index 1.
void pressStrip(Twatermark_Form& form, int x, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&form.strip(), button, {}, QPoint(x, 30));
}

} // namespace

class LibraryDialogTest : public QObject {
    Q_OBJECT

    QString example(const QString& category, const QString& name) const {
        // The path is built as text and nothing is created, so a test can also name a file that it
        // expects the dialog to make, such as "User" and "04.PNG".
        return m_dir->filePath("Example/" + category + "/" + name);
    }
    // The folder that holds Example, not Example itself; the dialog looks for its categories below
    // it.
    std::string program() const { return m_dir->path().toStdString(); }

private slots:
    void init() {
        // A fresh folder for each test, so that files deleted or added by one test cannot change
        // what the next one lists.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        savePicture(example("Protection", "a.png"), {40, 40}, Qt::red);
        savePicture(example("Protection", "b.png"), {80, 40}, Qt::blue);
        // A file that is no picture lies beside the two pictures. The tests expect a count of 2
        // for Protection, so listing must leave it out, and deleting a picture must leave it on
        // the disk.
        QFile text(example("Protection", "notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        savePicture(example("Business", "c.jpg"), {30, 60}, Qt::green);
    }

    // Destroying the QTemporaryDir removes the folder from the disk. The forms are locals of the
    // test functions, so they are gone by then.
    void cleanup() { m_dir.reset(); }

    void theWindowIsBorderlessAndNamed() {
        Twatermark_Form form(nullptr, program());
        QCOMPARE(form.objectName(), QString("vudizivod_Form"));
        QCOMPARE(form.size(), QSize(600, 204));
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.mask(), roundedWindowRegion({600, 204}));
        QCOMPARE(form.scrollBox().objectName(), QString("SCROLLBOX1"));
        QCOMPARE(form.scrollBox().horizontalScrollBar()->objectName(), QString("bsSkinScrollBar1"));
        QCOMPARE(form.strip().objectName(), QString("paintbox4"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // This is the visible width of the strip inside the 600 pixel window. The same 591 returns
        // as the width of a strip with few pictures and in the scroll range of a long one.
        QCOMPARE(form.scrollBox().viewport()->width(), 591);
        // The whole height of the strip must fit, or the pictures would be cut off at the bottom.
        QVERIFY(form.scrollBox().viewport()->height() >= geo::Height);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 &form.addButton(), &form.deleteButton(), &form.okButton(), &form.cancelButton(),
                 &form.closeButton()}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            QCOMPARE(face->role(), QAccessible::Button);
            QVERIFY(!face->text(QAccessible::Name).isEmpty());
        }
        QCOMPARE(form.addButton().objectName(), QString("KvoButton11"));
        QCOMPARE(form.deleteButton().objectName(), QString("KvoButton12"));
        QCOMPARE(form.okButton().objectName(), QString("OK_button"));
        QCOMPARE(form.cancelButton().objectName(), QString("cancel_button"));
        QCOMPARE(form.closeButton().objectName(), QString("KvoButton0"));
    }

    void theCategoryButtonsAreNamedByTheirCategory() {
        Twatermark_Form form(nullptr, program());
        for (int i = 0; i < 10; ++i) {
            TKvoButton& button = form.categoryButton(i);
            QCOMPARE(button.objectName(), QString("KvoButton%1").arg(i + 1));
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
            QCOMPARE(face->text(QAccessible::Name), QString(kCategoryNames[i]));
            QCOMPARE(face->role(), QAccessible::Button);
        }
    }

    void openingShowsProtectionWithItsPicturesByName() {
        Twatermark_Form form(nullptr, program());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The button of the category on show is disabled and the other nine stay enabled, so the
        // disabled button tells which folder is listed.
        QVERIFY(!form.categoryButton(0).isEnabled());
        for (int i = 1; i < 10; ++i) {
            QVERIFY(form.categoryButton(i).isEnabled());
        }
        drawAll(form);
        QCOMPARE(form.library().count(), 2);
        QCOMPARE(itemNames(form.strip()), QStringList({"a.png", "b.png"}));
        // Two pictures need less than the viewport, and the strip is then widened to fill it. With
        // many pictures it takes geo::stripWidth() instead, as the wheel test checks.
        QCOMPARE(form.strip().width(), 591);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&form.strip());
        QCOMPARE(face->role(), QAccessible::List);
        // The first picture is selected before anything has been pressed, so OK has something to
        // choose from the start.
        QVERIFY(face->child(0)->state().selected);
        QVERIFY(!face->child(1)->state().selected);
    }

    // Does without drawAll(), which would finish the drawing by force. The pictures have to arrive
    // while the event loop runs, within ten seconds.
    void theStripFillsInWithoutBeingAsked() {
        Twatermark_Form form(nullptr, program());
        form.show();
        // The worker's hand-over arrives through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(form.library().count() == 2 && form.library().isDrawn(0) &&
                                     form.library().isDrawn(1),
                                 10000);
    }

    void aPressSelectsAndOkChooses() {
        Twatermark_Form form(nullptr, program());
        form.show();
        drawAll(form);
        pressStrip(form, 95);
        QCOMPARE(form.library().SelectedIndex(), 1);
        // The right button selects nothing.
        pressStrip(form, 30, Qt::RightButton);
        QCOMPARE(form.library().SelectedIndex(), 1);
        // 85 and 95 lie on either side of the border between the two pictures, so this pair of
        // presses pins down where the first one ends.
        pressStrip(form, 85);
        QCOMPARE(form.library().SelectedIndex(), 0);
        pressStrip(form, 95);
        // The path is asked of the library, not spelled out, so the test holds whichever of a.png
        // and b.png is listed second.
        const std::string expected = form.library().path(1);
        form.okButton().invoke();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.ChosenVudizivod(), expected);
    }

    void theSelectionMarkIsPaintedOverTheSelectedPicture() {
        Twatermark_Form form(nullptr, program());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        drawAll(form);
        // Selecting the second picture leaves the first one unmarked, which gives the test a
        // marked and a plain box to compare.
        pressStrip(form, 95);
        const QImage shown = form.strip().grab().toImage();
        const QImage mark = artwork("library_mark");
        // Row 33 of the box corresponds to row 33 of the mark, so the pixel one to the right of
        // the box's left edge must equal the mark's pixel (1, 33).
        const int y = geo::BoxTop + 33;
        // The mask is white at the edge of the box: the mark shows there as it is.
        QCOMPARE(QColor(shown.pixel(geo::boxLeft(1) + 1, y)), QColor(mark.pixel(1, 33)));
        // Inside, and over the picture not selected, the pictures show unmarked.
        const QColor first(shown.pixel(geo::boxLeft(0) + 1, y));
        // Either colour will do, because the order of the two files is left open. Exact colours
        // can be compared since PNG keeps them without loss.
        QVERIFY(first == QColor(Qt::red) || first == QColor(Qt::blue));
        QCOMPARE(QColor(shown.pixel(geo::boxLeft(0) + 33, y)), first);
        // Right of the last picture the strip is white.
        QCOMPARE(QColor(shown.pixel(geo::stripWidth(2) + 5, y)), QColor(Qt::white));
    }

    void aDoubleClickChooses() {
        Twatermark_Form form(nullptr, program());
        form.show();
        drawAll(form);
        QTest::mouseDClick(&form.strip(), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.ChosenVudizivod(), form.library().path(0));
    }

    void cancelAndCloseChooseNothing() {
        Twatermark_Form form(nullptr, program());
        for (int round = 0; round < 2; ++round) {
            form.show();
            drawAll(form);
            // OK first leaves a choice behind, so the check after cancelling shows that the old
            // choice is cleared and not merely that none was made. The second round does the same
            // with the close button on the same form.
            form.okButton().invoke();
            QVERIFY(!form.ChosenVudizivod().empty());
            form.show();
            if (round == 0) {
                form.cancelButton().invoke();
            } else {
                apptest::click(form.closeButton());
            }
            QVERIFY(!form.isVisible());
            QVERIFY(form.ChosenVudizivod().empty());
            // Leaving the dialog must also end the drawing, so that the worker is not busy for a
            // hidden window.
            QVERIFY(!form.library().DrawingActive());
        }
    }

    void aCategoryButtonListsItsFolder() {
        Twatermark_Form form(nullptr, program());
        form.show();
        apptest::click(form.categoryButton(1));
        QVERIFY(!form.categoryButton(1).isEnabled());
        QVERIFY(form.categoryButton(0).isEnabled());
        drawAll(form);
        QCOMPARE(itemNames(form.strip()), QStringList({"c.jpg"}));
        // A missing folder lists nothing and the strip takes no presses.
        apptest::click(form.categoryButton(2));
        drawAll(form);
        QCOMPARE(form.library().count(), 0);
        // With an empty list the press must neither select nor crash, and OK then closes with an
        // empty choice.
        pressStrip(form, 30);
        form.okButton().invoke();
        QVERIFY(form.ChosenVudizivod().empty());
    }

    void deleteAsksThenRemovesOnlyTheSelectedFile() {
        Twatermark_Form form(nullptr, program());
        QStringList asked;
        bool answer = false;
        // Stands in for the question box and captures the answer by reference, so the test can
        // turn a no into a yes without setting a new function.
        form.askYesNo = [&](const QString& caption, const QString& text) {
            asked << caption + "|" + text;
            return answer;
        };
        form.show();
        drawAll(form);
        pressStrip(form, 95);
        // Both paths are copied before anything is deleted, because index 1 no longer names the
        // same file once the list has shrunk.
        const QString doomed = QString::fromStdString(form.library().path(1));
        const QString kept = QString::fromStdString(form.library().path(0));
        apptest::click(form.deleteButton());
        QCOMPARE(asked, QStringList({"Tips|Are you sure delete the image watermark?"}));
        QVERIFY(QFile::exists(doomed));
        answer = true;
        apptest::click(form.deleteButton());
        // The second press has to ask again: an earlier answer is not remembered.
        QCOMPARE(asked.size(), 2);
        QVERIFY(!QFile::exists(doomed));
        QVERIFY(QFile::exists(kept));
        QVERIFY(QFile::exists(example("Protection", "notes.txt")));
        drawAll(form);
        QCOMPARE(itemNames(form.strip()), QStringList({QFileInfo(kept).fileName()}));
    }

    void addCopiesIntoUserUnderTheNextNumber() {
        savePicture(example("User", "01.png"), {20, 20}, Qt::red);
        savePicture(example("User", "02.png"), {20, 20}, Qt::red);
        savePicture(example("User", "03.png"), {20, 20}, Qt::red);
        // The upper-case suffix is deliberate input: the copy takes its number from the folder, 04
        // after 01 to 03, but keeps the suffix of the source, giving 04.PNG.
        const QString source = m_dir->filePath("elsewhere/logo.PNG");
        savePicture(source, {50, 50}, Qt::blue);
        Twatermark_Form form(nullptr, program());
        int asked = 0;
        form.askPicture = [&] {
            ++asked;
            return source;
        };
        form.show();
        apptest::click(form.addButton());
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(example("User", "04.PNG")));
        QVERIFY(!form.categoryButton(9).isEnabled());
        // Checked before drawAll(), so the new picture must be listed and selected, here at index
        // 3 of four, before the strip has been drawn.
        QCOMPARE(form.library().SelectedIndex(), 3);
        QCOMPARE(form.library().path(3), example("User", "04.PNG").toStdString());
        QCOMPARE(form.scrollBox().horizontalScrollBar()->value(),
                 form.scrollBox().horizontalScrollBar()->maximum());
        drawAll(form);
        QCOMPARE(itemNames(form.strip()), QStringList({"01.png", "02.png", "03.png", "04.PNG"}));
        form.okButton().invoke();
        QCOMPARE(form.ChosenVudizivod(), example("User", "04.PNG").toStdString());
    }

    void addCancelledDoesNothing() {
        Twatermark_Form form(nullptr, program());
        // An empty path is how the picture question reports that it was cancelled. The category
        // must then stay at 0 and the User folder must not be created.
        form.askPicture = [] { return QString(); };
        form.show();
        apptest::click(form.addButton());
        QCOMPARE(form.library().category(), 0);
        QVERIFY(!QDir(m_dir->filePath("Example/User")).exists());
    }

    void theWheelScrollsOnePictureAtATime() {
        for (int i = 0; i < 20; ++i) {
            // The number is padded to two digits, so 7 becomes "07.png" and sorting by name equals
            // sorting by number.
            savePicture(example("Love", QString("%1.png").arg(i, 2, 10, QChar('0'))), {10, 10},
                        Qt::magenta);
        }
        Twatermark_Form form(nullptr, program());
        form.show();
        apptest::click(form.categoryButton(2));
        drawAll(form);
        QScrollBar& bar = *form.scrollBox().horizontalScrollBar();
        QCOMPARE(form.strip().width(), geo::stripWidth(20));
        // The bar runs over the part of the strip that does not fit, which is its width less the
        // 591 visible pixels.
        QCOMPARE(bar.maximum(), geo::stripWidth(20) - 591);
        // One notch moves by the scroll range divided by the number of pictures, rounded down. Two
        // notches down and one up must therefore end at exactly one step.
        const int step = bar.maximum() / 20;
        QWheelEvent down(QPointF(30, 30), form.strip().mapToGlobal(QPointF(30, 30)), {},
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form.strip(), &down);
        QCOMPARE(bar.value(), step);
        QApplication::sendEvent(&form.strip(), &down);
        QCOMPARE(bar.value(), 2 * step);
        QWheelEvent up(QPointF(30, 30), form.strip().mapToGlobal(QPointF(30, 30)), {},
                       QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form.strip(), &up);
        QCOMPARE(bar.value(), step);
    }

    void theImagePanelLoadsThePictureChosenInTheLibrary() {
        std::unique_ptr<Program> running;
        apptest::startProgram(running);
        const QString photo = m_dir->filePath("photo.jpg");
        savePicture(photo, {320, 240}, Qt::gray);
        apptest::openEditor(*running, {photo});
        ImagePanel& panel = running->editorWindow().imagePanel();
        // The panel is pointed at the temporary folder before its dialog is asked for, so that the
        // dialog lists the pictures made in init().
        panel.libraryFolder = program();
        Twatermark_Form& library = panel.libraryDialog();
        bool answered = false;
        // Queued before the button is invoked, because invoke() returns only after the dialog has
        // closed. The dialog's own event loop runs this function, which picks c.jpg and presses
        // OK.
        QTimer::singleShot(0, &library, [&] {
            QVERIFY(library.isVisible());
            apptest::click(library.categoryButton(1));
            drawAll(library);
            pressStrip(library, 30);
            library.okButton().invoke();
            answered = true;
        });
        auto* open = panel.findChild<TKvoImage*>("open_button");
        QVERIFY(open);
        open->invoke();
        QVERIFY(answered);
        const std::string chosen = example("Business", "c.jpg").toStdString();
        QCOMPARE(library.ChosenVudizivod(), chosen);
        QCOMPARE(panel.model().VudizivodFile(), chosen);
        // 30 by 60 is the size of c.jpg, while the photo is 320 by 240, so the panel has loaded
        // the chosen file and not just noted its path.
        QCOMPARE(running->editorWindow().model().PanelOriginalPicture().width(), 30);
        QCOMPARE(running->editorWindow().model().PanelOriginalPicture().height(), 60);
    }

private:
    // Optional because a QTemporaryDir makes its folder when constructed; this way that happens in
    // init() and not when the test object is built.
    std::optional<QTemporaryDir> m_dir;
};

QTEST_MAIN(LibraryDialogTest)
#include "test_library_dialog.moc"
