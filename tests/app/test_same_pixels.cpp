// One design, four ways to compose it: the editor's canvas at full size, a run from the
// output dialog, `lumigraf-cli render` and `lumigraf-cli batch` of the design the editor
// saved. Over the eight EXIF orientations, with the mark placed freely or anchored to
// a corner with a margin, with and without a resize by percentages, all four give the
// same pixels.
#include "ProgramFixture.h"
#include "app/Program.h"
#include "app/TForm1.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/editor/LayerList.h"
#include "app/editor/Tmain2.h"
#include "app/editor/panels/ResizePanel.h"
#include "app/output/TRUN_FORM.h"
#include "editor/panels/LayerListModel.h"
#include "layers/ImageLayer.h"
#include "layers/TextLayer.h"
#include "platform/ImageIO.h"
#include "support/CliRun.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

using namespace lumigraf;
using lumigraf::apptest::OnShow;

namespace {

constexpr int kOrientations = 8;

QString orientationName(int k) {
    return QString("orientation-%1").arg(k);
}

// A text naming the picture's size as shown, and a small logo placed freely.
void addDesign(editor::EditorModel& model, const QString& logo) {
    auto text = std::make_unique<TTextLayer>();
    text->Lines = {"</%SIZE*\\>"};
    text->FontName = "Liberation Sans";
    text->Settings.FontHeight = 9;
    text->Settings.FontWidth = 4;
    text->Settings.LineSpacing = 9;
    text->Settings.TextColor = 0x00FFFF; // yellow
    text->Settings.Shadow = 1;
    text->Settings.CenterX = 0.7;
    text->Settings.CenterY = 0.75;
    model.layerStack().push_back(std::move(text));

    auto image = std::make_unique<TImageLayer>();
    image->FileName = logo.toStdString();
    image->LoadChecked();
    image->Settings.Alpha = 200;
    image->Settings.CenterX = 0.25;
    image->Settings.CenterY = 0.3;
    model.layerStack().push_back(std::move(image));
}

} // namespace

class SamePixelsTest : public QObject {
    Q_OBJECT

private slots:
    void everyWayOfComposingGivesTheSamePixels_data() {
        QTest::addColumn<bool>("anchored");
        QTest::addColumn<bool>("resized");
        QTest::newRow("free") << false << false;
        QTest::newRow("free, resized by percent") << false << true;
        QTest::newRow("anchored RightDown with a margin") << true << false;
        QTest::newRow("anchored, resized by percent") << true << true;
    }

    void everyWayOfComposingGivesTheSamePixels() {
        QFETCH(bool, anchored);
        QFETCH(bool, resized);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("in"));
        QStringList pictures;
        for (int k = 1; k <= kOrientations; ++k) {
            const QString target = dir.filePath("in/" + orientationName(k) + ".jpg");
            QVERIFY(QFile::copy(QString::fromStdString(test::fixture(
                                    "orientation/" + orientationName(k).toStdString() + ".jpg")),
                                target));
            pictures << target;
        }
        Picture logo;
        logo.color = FastBitmap(6, 4);
        logo.color.fill(255, 0, 255);
        logo.alpha.assign(6 * 4, 255);
        const QString logoPath = dir.filePath("logo.png");
        savePicture(logo, logoPath.toStdString(), {});
        Program program;
        program.mainWindow().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainWindow()));
        for (const QString& picture : pictures) {
            program.mainWindow().addHandedOverPicture(picture);
        }
        program.mainWindow().openEditor();
        Tmain2& editor = program.editorWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_VERIFY_WITH_TIMEOUT(!editor.model().TabsLocked(), 5000);
        editor::EditorModel& model = editor.model();

        // The design, made in the editor: the resize through its panel, the text's
        // anchor through the text panel's anchor with the text layer selected.
        if (resized) {
            QVERIFY(model.chooseTab(lkResize, editor::MouseButton::Left));
            editor::ResizePanelModel& resize = editor.resizePanel().model();
            resize.setPixelMode(false);
            resize.setLock(true);
            resize.setWidthPercent(51);
            QCOMPARE(resize.ok(), std::optional<std::string>());
        }
        addDesign(model, logoPath);
        QVERIFY(model.chooseTab(lkText, editor::MouseButton::Left));
        const int textRow = resized ? 1 : 0;
        model.selectRow(textRow);
        if (anchored) {
            static_cast<TTextLayer&>(*model.layerStack()[std::size_t(textRow)]).Margin = 0.1;
        }
        model.RenderPreview();
        if (anchored) {
            model.chooseAnchor(lkText, anRightDown);
        }
        const std::string design = dir.filePath("design.json").toStdString();
        editor.layerList().model().saveDesignFile(design);

        // The editor's canvas, picture by picture, at full size.
        std::vector<FastBitmap> canvas;
        QCOMPARE(model.currentPicture(), 0);
        model.RenderPreview();
        for (int k = 1; k <= kOrientations; ++k) {
            QCOMPARE(model.PreviewScaleX(), 1.0);
            canvas.push_back(model.WorkBitmap());
            if (k < kOrientations) {
                QVERIFY(model.showNext());
            }
        }
        // The window's run, into a folder as PNG.
        TRUN_FORM& output = program.outputDialog();
        output.openUrl = [](const QUrl&) {};
        OnShow run(output, [&] {
            output.model().setDestination(Destination::ToFolder);
            output.model().setFolder(dir.filePath("run").toStdString());
            output.model().setFormatIndex(static_cast<int>(OutputFormat::Png));
            output.runReleased();
        });
        OnShow answer(program.sureDialog(),
                      [&] { program.sureDialog().button(SureButton::Ok).invoke(); });
        editor.runButton().invoke();
        QCOMPARE(output.lastResult().written, kOrientations);

        // The command line, with the design the editor saved.
        const std::string in = dir.filePath("in").toStdString();
        const test::CliRun batch = test::runCli(
            {"batch", design, "--format", "png", "--to", dir.filePath("batch").toStdString(), in});
        QVERIFY2(batch.status == 0, batch.err.c_str());

        for (int k = 1; k <= kOrientations; ++k) {
            const std::string name = orientationName(k).toStdString();
            const std::string rendered =
                dir.filePath("render-" + orientationName(k) + ".png").toStdString();
            const test::CliRun render =
                test::runCli({"render", design, in + "/" + name + ".jpg", rendered});
            QVERIFY2(render.status == 0, render.err.c_str());

            const std::string batchFile = dir.filePath("batch/").toStdString() + name + ".png";
            const std::string runFile = dir.filePath("run/").toStdString() + name + ".png";
            const FastBitmap batchPixels = loadPicture(batchFile).color;
            // Upright, as the camera meant it: 48 x 32, or half of it.
            QCOMPARE(batchPixels.width(), resized ? 24 : 48);
            QCOMPARE(batchPixels.height(), resized ? 16 : 32);
            QVERIFY2(test::readBytes(runFile) == test::readBytes(batchFile), name.c_str());
            QVERIFY2(loadPicture(rendered).color == batchPixels, name.c_str());
            QVERIFY2(canvas[std::size_t(k - 1)] == batchPixels, name.c_str());
        }
    }
};

QTEST_MAIN(SamePixelsTest)
#include "test_same_pixels.moc"
