// The text panel and the text settings dialog inside the editor window.
#include "ProgramFixture.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/editor/Tmain2.h"
#include "layers/TextLayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumigraf;
using apptest::click;

// Each test gets a Program of its own: init() starts it and cleanup() destroys it, so no layer,
// text or anchor carries over. The photo is made once and shared by all tests that open the
// editor.
class TextPanelWindowTest : public QObject {
    Q_OBJECT

    Tmain2& editor() { return m_program->editorWindow(); }
    editor::EditorModel& model() { return editor().model(); }
    TextEditing& text() { return editor().textEditing(); }

    void openEditor() { apptest::openEditor(*m_program, {m_dir.filePath("photo.jpg")}); }

    // Types over the whole box: keys for plain letters, an input-method commit for
    // other scripts (the test keyboard has only Latin keys).
    void type(QPlainTextEdit& memo, const QString& typed) {
        memo.setFocus();
        // With everything selected, the first key or the insertion replaces the old text. An empty
        // string sends no key at all, so the old text would stay, merely selected.
        memo.selectAll();
        bool latin = true;
        for (const QChar c : typed) {
            latin = latin && c.unicode() < 0x80;
        }
        if (latin) {
            QTest::keyClicks(&memo, typed);
        } else {
            memo.insertPlainText(typed);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The position tests count on this size: they turn text widths into percent of 640 and
        // heights into percent of 360.
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(QColor(40, 80, 120));
        QVERIFY(image.save(m_dir.filePath("photo.jpg"), "JPEG"));
    }

    void init() { apptest::startProgram(m_program); }

    void cleanup() { m_program.reset(); }

    void thePanelSitsInTheTextPlace() {
        TextPanel& panel = text().panel();
        QCOMPARE(panel.objectName(), QString("Panel_TEXT"));
        QCOMPARE(panel.size(), QSize(241, 400));
        // The slot is the panel's parent, so the position (0, 0) below is measured from the slot
        // and not from the window.
        QCOMPARE(panel.parentWidget(), &editor().panelSlot(lkText));
        QCOMPARE(panel.pos(), QPoint(0, 0));
        QCOMPARE(panel.okButton().pos(), QPoint(142, 361));
        QCOMPARE(panel.setupButton().pos(), QPoint(148, 8));
        QCOMPARE(panel.memo().geometry(), QRect(9, 44, 222, 75));
        for (const char* name :
             {"leftup_button", "up_button", "rightup_button", "left_button", "center_button",
              "right_button", "leftdown_button", "down_button", "rightdown_button"}) {
            // findChild gives null for a wrong name or type. QVERIFY2 then prints the name and
            // leaves the test before the pointer is used.
            auto* button = panel.findChild<TKvoImage*>(name);
            QVERIFY2(button, name);
            QCOMPARE(button->size(), QSize(14, 14));
        }
        QCOMPARE(panel.memo().toPlainText(), QString("Click to Input Text!"));
        QCOMPARE(panel.xBox().text(), QString("50"));
        QVERIFY(panel.autoResizeBox().isChecked());
        QVERIFY(!panel.findChild<QSlider*>("text_space")->isEnabled());
    }

    void typingIntoTheMemoRedrawsTheCanvasAndFillsTheDialog() {
        openEditor();
        const FastBitmap before = model().WorkBitmap();
        type(text().panel().memo(), QString::fromUtf8("Водяной"));
        QCOMPARE(text().panelModel().lines(), std::vector<std::string>{"Водяной"});
        QCOMPARE(text().dialog().memo().toPlainText(), QString::fromUtf8("Водяной"));
        QVERIFY(!(model().WorkBitmap() == before));
        // Differing from the earlier canvas is not enough, since that would also hold if the text
        // had just vanished. Differing from the bare photo too shows that something is drawn on
        // it.
        QVERIFY(!(model().WorkBitmap() == model().SourcePicture()));

        // And back: the dialog's box fills the panel's.
        type(text().dialog().memo(), "Lumigraf");
        QCOMPARE(text().panel().memo().toPlainText(), QString("Lumigraf"));
    }

    void theDialogsBoldButtonReachesTheSelectedLayer() {
        openEditor();
        click(text().panel().okButton());
        QCOMPARE(model().layerStack().size(), std::size_t(1));
        QCOMPARE(model().selectedRow(), 0);
        // The cast has no runtime check. It holds because the stack has exactly one layer, the one
        // the text panel's OK button has just added.
        auto& layer = static_cast<TTextLayer&>(*model().layerStack()[0]);
        QCOMPARE(int(layer.Settings.Bold), 0);

        click(text().panel().setupButton());
        QVERIFY(text().dialog().isVisible());
        QVERIFY(text().dialog().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(text().dialog().windowFlags().testFlag(Qt::FramelessWindowHint));
        const FastBitmap before = model().WorkBitmap();
        // One click has to reach four places: the selected layer's settings, the fonts of both
        // text boxes and the canvas.
        click(text().dialog().boldButton());
        QCOMPARE(int(layer.Settings.Bold), 1);
        QVERIFY(text().dialog().memo().font().bold());
        QVERIFY(text().panel().memo().font().bold());
        QVERIFY(!(model().WorkBitmap() == before));

        // Closing the editor takes the dialog away.
        editor().close();
        // The dialog is still reached through the editor here, so closing hides it and does not
        // destroy it.
        QVERIFY(!text().dialog().isVisible());
    }

    void aSymbolReplacesTheSelectionOfTheDialogsBox() {
        openEditor();
        type(text().dialog().memo(), "abcd");
        // textCursor() returns a copy, so the new selection takes effect only through
        // setTextCursor(). Positions 1 to 3 select "bc" of "abcd", and the symbol in its place
        // leaves the cursor at 2, right behind it.
        QTextCursor cursor = text().dialog().memo().textCursor();
        cursor.setPosition(1);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        text().dialog().memo().setTextCursor(cursor);
        click(text().dialog().symbolButton(2));
        const QString expected = QString("a") + QChar(0x2122) + "d";
        QCOMPARE(text().dialog().memo().toPlainText(), expected);
        QCOMPARE(text().panel().memo().toPlainText(), expected);
        QCOMPARE(text().dialog().memo().textCursor().position(), 2);
        // The macro menu holds the placeholders under their groups.
        QStringList captions;
        for (QAction* action : text().dialog().macroMenu().actions()) {
            captions << action->text();
        }
        QCOMPARE(captions, QStringList({"File Name", "File Size", "Date and Time", "Exif Info",
                                        "Copyright Symbols"}));
    }

    void anchorsAndPositionsShowInTheBoxes() {
        openEditor();
        TextPanel& panel = text().panel();
        panel.xBox().setFocus();
        panel.xBox().selectAll();
        // The box stops at 150, and the model keeps the same place as a fraction of the picture:
        // 150 becomes 1.5.
        QTest::keyClicks(&panel.xBox(), "200");
        QCOMPARE(panel.xBox().text(), QString("150"));
        QCOMPARE(model().TextPanelCenter().x, 1.5);

        // A right click must leave the anchor as it was, here still anNone.
        click(panel.anchorButton(anLeftUp), Qt::RightButton);
        QCOMPARE(model().TextAnchor(), anNone);
        click(panel.anchorButton(anCenter));
        QCOMPARE(model().TextAnchor(), anCenter);
        QCOMPARE(panel.xBox().text(), QString("50"));
        click(panel.anchorButton(anLeftUp));
        const editor::BitmapSize size = model().LastTextSize();
        // Against the left edge the centre lies half a text width in, as a percentage of the
        // picture's width: a text 128 pixels wide gives 128 / 2 / 640 * 100 = 10. The tolerance
        // allows for the digits the box shows.
        QVERIFY(qAbs(panel.xBox().text().toDouble() - size.width / 2.0 / 640 * 100) < 1e-4);
        // Each render puts the text back against its anchor.
        QTest::keyClicks(&panel.yBox(), "9");
        QVERIFY(qAbs(panel.yBox().text().toDouble() - size.height / 2.0 / 360 * 100) < 1e-4);
    }

    void aClearedPositionSaysSoAndANumbersStartWaits() {
        openEditor();
        TextPanel& panel = text().panel();
        QString message;
        int mode = -1;
        // The answer is arranged before the key is sent, because the question comes up while the
        // key is being handled. Mode starts at -1, so a 1 afterwards shows that a question really
        // appeared.
        apptest::answerNextSure(*m_program, mode, message);
        panel.xBox().setFocus();
        panel.xBox().selectAll();
        QTest::keyClick(&panel.xBox(), Qt::Key_Delete);
        QCOMPARE(mode, 1);
        QCOMPARE(message, QString("         That place can only be digit."));
        // The emptied box does not return to its former 50 but goes to 90, and the model follows
        // with 0.9.
        QCOMPARE(panel.xBox().text(), QString("90"));
        QCOMPARE(model().TextPanelCenter().x, 0.9);

        // A minus sign alone is the start of a number, not a mistake.
        panel.yBox().setFocus();
        panel.yBox().selectAll();
        // The keys arrive one at a time, so the box passes through "-" and "-2" before "-20".
        // Negative places are allowed: -0.2 puts the centre 72 pixels above a picture 360 high.
        QTest::keyClicks(&panel.yBox(), "-20");
        QCOMPARE(panel.yBox().text(), QString("-20"));
        QCOMPARE(model().TextPanelCenter().y, -0.2);
    }

    void tilingEnablesTheSpacingAndMovesTheCentre() {
        openEditor();
        TextPanel& panel = text().panel();
        // Entry 1 turns tiling on and sends both centres to -50. Going back to entry 0 sets X to
        // 0, not to the 50 it had at the start.
        panel.tilingList().setCurrentIndex(1);
        QVERIFY(panel.findChild<QSlider*>("text_space")->isEnabled());
        QCOMPARE(panel.xBox().text(), QString("-50"));
        QCOMPARE(panel.yBox().text(), QString("-50"));
        panel.tilingList().setCurrentIndex(0);
        QCOMPARE(panel.xBox().text(), QString("0"));
    }

    void opacityBoxAndBarMoveTogetherAndRightClicksAreIgnored() {
        openEditor();
        TextPanel& panel = text().panel();
        // 50 in the box is 128 on the bar, and 128 on the bar reads as 50 again, so going there
        // and back does not drift.
        panel.alphaBox().setValue(50);
        QCOMPARE(panel.alphaBar().value(), 128);
        panel.alphaBar().setValue(128);
        QCOMPARE(panel.alphaBox().value(), 50);
        click(panel.alphaBar(), Qt::RightButton);
        QCOMPARE(panel.alphaBar().value(), 128);
    }

    void screenshot() {
        const QByteArray folder = qgetenv("LUMIGRAF_GRAB_DIR");
        // An unset variable and an empty one both skip the test. The folder has to exist already,
        // since save() does not create it.
        if (folder.isEmpty()) {
            QSKIP("set LUMIGRAF_GRAB_DIR to keep pictures of the panel and the dialog");
        }
        openEditor();
        const QString into = QString::fromLocal8Bit(folder);
        QVERIFY(editor().grab().save(into + "/text_panel.png"));
        text().showDialog();
        QVERIFY(text().dialog().grab().save(into + "/text_settings.png"));
    }

private:
    // Declared before the program, so it is destroyed after it and the photo's folder outlasts
    // whatever still uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<Program> m_program;
};

QTEST_MAIN(TextPanelWindowTest)
#include "test_text_panel_window.moc"
