// The batch run from the editor's Run button through the output dialog, inside the
// program: the editor gives way to the main window and the destination opens.
#include "ProgramFixture.h"
#include "app/PaneCommands.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/editor/Tmain2.h"
#include "app/output/TRUN_FORM.h"
#include "imagelist/view/ImageListPane.h"
#include "layers/ImageLayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace lumigraf;
using lumigraf::apptest::OnShow;

namespace {

// A magenta square of `size` pixels, opaque, in the middle of every picture.
void addStamp(Tmain2& editor, int size) {
    auto stamp = std::make_unique<TImageLayer>();
    FastBitmap square(size, size);
    square.fill(255, 0, 255);
    FastBitmap mask(size, size);
    // The white mask lets the whole square through at full strength. The layer goes straight onto
    // the model's stack, without passing through a panel.
    mask.fill(255, 255, 255);
    stamp->setPlanes(square, mask);
    editor.model().layerStack().push_back(std::move(stamp));
}

} // namespace

// Both tests run the whole chain inside one call to the Run button's invoke: the output dialog
// opens, its OnShow handler starts the batch, and a second handler answers the questions that come
// up. The handlers must exist before invoke, which returns when the dialogs are done; the checks
// follow it.
class OutputRunTest : public QObject {
    Q_OBJECT

private slots:
    void aCompletedRunGivesTheMainWindowBackAndOpensTheFolder() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Program program;
        program.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
        for (int i = 0; i < 2; ++i) {
            QImage image(48, 32, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 120, 200, 200));
            const QString path = dir.filePath(QString("photo%1.png").arg(i));
            QVERIFY(image.save(path, "PNG"));
            program.mainWindow().addHandedOverPicture(path);
        }
        program.mainWindow().openEditor();
        Tmain2& editor = program.editorWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        addStamp(editor, 4);

        TRUN_FORM& output = program.outputDialog();
        QList<QUrl> opened;
        // Collects the address for the checks below instead of opening a file browser.
        output.openUrl = [&](const QUrl& url) { opened << url; };
        bool sawRunning = false;
        OnShow run(output, [&] {
            output.model().setDestination(Destination::OriginalFolders);
            // Index 1 turns photo0.png into photo0.jpg, so no source is overwritten and the
            // closing question is the only one asked.
            output.model().setFormatIndex(1);
            output.runReleased();
        });
        OnShow answer(program.sureDialog(), [&] {
            // Read before Ok is pressed, because the flag is off again by the time invoke returns.
            sawRunning = program.state().BatchRunning;
            program.sureDialog().button(SureButton::Ok).invoke();
        });
        editor.runButton().invoke();

        QCOMPARE(run.shown, 1);
        QCOMPARE(answer.shown, 1); // the closing question, asked while the run was on
        QVERIFY(sawRunning);
        QVERIFY(!program.state().BatchRunning);
        QVERIFY(!output.isVisible());
        QVERIFY(!editor.isVisible());
        QVERIFY(program.mainWindow().isVisible());
        QVERIFY(!program.state().EditorOpen);
        QCOMPARE(output.lastResult().written, 2);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(QFileInfo::exists(dir.filePath(QString("photo%1.jpg").arg(i))));
        }
        // Both pictures lie in one folder, which is opened once, not once per picture. The paths
        // are compared in canonical form, since a temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0].toLocalFile()).canonicalFilePath(),
                 QFileInfo(dir.path()).canonicalFilePath());
    }

    // Sources overwritten after "Yes to all": the main window shows the marked picture,
    // not the one it had loaded before the run.
    void yesToAllReloadsTheMainWindowsPreview() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Program program;
        program.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString path = dir.filePath("photo.png");
        QVERIFY(image.save(path, "PNG"));
        program.mainWindow().addHandedOverPicture(path);
        imagelist::ImageListPane& pane = program.imageList().pane();
        // Puts the green picture into the preview before the run. A preview that was not refreshed
        // afterwards would still give red 0 in the last check.
        QVERIFY(pane.LoadPreview());
        const auto topLeftRed = [&] { return pane.preview().PreviewBitmap().row(0)[2]; };
        QCOMPARE(int(topLeftRed()), 0);

        program.mainWindow().openEditor();
        Tmain2& editor = program.editorWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // A stamp of 8 pixels covers the 8 x 8 picture completely, so it also reaches the top left
        // pixel that the check reads.
        addStamp(editor, 8);

        TRUN_FORM& output = program.outputDialog();
        output.openUrl = [](const QUrl&) {};
        OnShow run(output, [&] {
            output.model().setDestination(Destination::OriginalFolders);
            output.model().setFormatIndex(0); // kept format: the source is the output
            output.runReleased();
        });
        // Answers in the order of the questions. `shown` is 1 in the first call, giving index 0,
        // YesToAll for the overwriting; the second call gives index 1, Cancel for the closing
        // question. The min keeps a further call from reading past the end.
        std::vector<SureButton> answers{SureButton::YesToAll, SureButton::Cancel};
        OnShow answer(program.sureDialog(), [&] {
            program.sureDialog()
                .button(answers[std::min<std::size_t>(answer.shown, 2) - 1])
                .invoke();
        });
        editor.runButton().invoke();

        QCOMPARE(answer.shown, 2);
        QCOMPARE(output.lastResult().written, 1);
        QVERIFY(topLeftRed() > 200); // the stamp, blended at full strength
    }
};

QTEST_MAIN(OutputRunTest)
#include "test_output_run.moc"
