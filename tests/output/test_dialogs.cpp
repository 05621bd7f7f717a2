/*
 * Drives the program's small dialogs offscreen with Qt Test: the confirmation question, the
 * progress window with its cancel flag, and the settings window. Buttons are pressed with
 * synthetic mouse clicks, and results are read from the places callers use, namely the state
 * object given to the confirmation form, the globals sure_Form, Sure and CancelRequested, and the
 * Setup.ini text on disk. Because those globals outlive a test, a test that depends on one sets it
 * first. The settings tests build fresh forms on the same folder to imitate a new program run.
 * main selects the platform and applies the skin before any widget exists.
 */
#include "app/widgets/Skin.h"
#include "app/widgets/WindowShape.h"
#include "output/ProgressDialog.h"
#include "output/SetupDialog.h"
#include "output/SureDialog.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>

using namespace lumigraf;
using lumigraf::test::TempDir;

namespace {

// Presses and releases in the middle of the widget without modifier keys. The tests pass the right
// button to show that a dialog ignores it, then click again with the default left one.
void click(QWidget& target, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&target, button, {}, QPoint(target.width() / 2, target.height() / 2));
}

// The stream is a temporary, so it is flushed and closed when the statement ends and a form built
// on the next line reads the complete file. Opening truncates, so nothing of an earlier text
// remains.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Binary mode keeps line ends as they were written, which lets the caller compare the file byte
// for byte. A file that cannot be opened gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// QTest::qExec runs each private slot as a test of its own. Q_OBJECT in a .cpp file is why the
// generated .moc has to be included at the end.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void confirmationShowsTheButtonsOfItsMode() {
        SureState state;
        Tsure_Form form(nullptr, state);
        QCOMPARE(form.size(), QSize(363, 197));
        QCOMPARE(form.mask(), roundedWindowRegion({363, 197}));
        // Each mode lists its visible buttons with their left edge. With a width of 75, the four
        // of mode 2 stand edge to edge: 32, 107, 182, 257.
        const std::pair<std::int32_t, std::vector<std::pair<SureButton, int>>> modes[] = {
            {0, {{SureButton::Ok, 96}, {SureButton::Cancel, 192}}},
            {1, {{SureButton::Ok, 142}}},
            {2,
             {{SureButton::Ok, 32},
              {SureButton::YesToAll, 107},
              {SureButton::No, 182},
              {SureButton::Cancel, 257}}},
        };
        for (const auto& [mode, shown] : modes) {
            // The form was built before these values were set, so it has to take mode and message
            // from the shared state when it is shown, not when it is constructed.
            state.SureMode = mode;
            state.SureMessage = "   Overwrite?\rSecond line";
            form.show();
            for (const SureButton each :
                 {SureButton::Ok, SureButton::YesToAll, SureButton::No, SureButton::Cancel}) {
                // All four buttons are checked in every mode, the unlisted ones for being hidden.
                // One form serves all modes, so a button left over from the previous mode would be
                // caught here.
                const auto place = std::find_if(shown.begin(), shown.end(),
                                                [&](const auto& p) { return p.first == each; });
                TKvoImage& button = form.button(each);
                QCOMPARE(button.isVisible(), place != shown.end());
                if (place != shown.end()) {
                    QCOMPARE(button.geometry(), QRect(place->second, 148, 75, 29));
                    QCOMPARE(button.logic().shown(), std::optional(SheetColumn::Normal));
                }
            }
            const auto* label = form.findChild<QLabel*>("Label1");
            // The carriage return in the message becomes a line feed in the label, while the
            // leading spaces stay.
            QCOMPARE(label->text(), QString("   Overwrite?\nSecond line"));
            QCOMPARE(label->pos(), QPoint(56, 70));
            QCOMPARE(label->font().pixelSize(), 12);
            form.hide();
        }
    }

    void confirmationAnswersPerButton() {
        SureState state;
        Tsure_Form form(nullptr, state);
        struct Case {
            std::int32_t mode;
            SureButton button; // Close: the title strip's close button
            std::uint8_t yes, yesToAll, cancelled;
        };
        // No and Close both leave all three answers at 0, so a caller cannot tell them apart; only
        // Cancel sets the cancelled flag. YesToAll sets the plain yes as well.
        const Case cases[] = {
            {0, SureButton::Ok, 1, 0, 0},       {0, SureButton::Cancel, 0, 0, 1},
            {0, SureButton::Close, 0, 0, 0},    {1, SureButton::Ok, 1, 0, 0},
            {1, SureButton::Close, 0, 0, 0},    {2, SureButton::Ok, 1, 0, 0},
            {2, SureButton::YesToAll, 1, 1, 0}, {2, SureButton::No, 0, 0, 0},
            {2, SureButton::Cancel, 0, 0, 1},   {2, SureButton::Close, 0, 0, 0},
        };
        for (const Case& c : cases) {
            // Left over from the question before, cleared when the dialog shows.
            state.SureAnswerYes = state.SureYesToAll = state.SureCancelled = 1;
            state.SureMode = c.mode;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(state.SureAnswerYes, std::uint8_t(0));
            QWidget& target = c.button == SureButton::Close
                                  ? *form.findChild<QWidget*>("KvoButton2")
                                  : static_cast<QWidget&>(form.button(c.button));
            // A right click must neither answer nor close; the left click that follows does both.
            click(target, Qt::RightButton);
            QVERIFY(form.isVisible());
            click(target);
            QVERIFY(!form.isVisible());
            QCOMPARE(state.SureAnswerYes, c.yes);
            QCOMPARE(state.SureYesToAll, c.yesToAll);
            QCOMPARE(state.SureCancelled, c.cancelled);
        }
    }

    void askSureFollowsTheCallersProtocol() {
        Tsure_Form form;
        sure_Form = &form;
        QWidget caller;
        caller.setGeometry(100, 80, 842, 528);
        // askSure returns only after an answer, so the click is queued beforehand. The zero timer
        // fires once events are processed inside that call, when the form is already up.
        QTimer::singleShot(0, [&] { click(form.button(SureButton::YesToAll)); });
        const SureState answers = askSure(caller, 2, "Overwrite?");
        // The global points to a local form and must not keep its address after this test.
        sure_Form = nullptr;
        QCOMPARE(answers.SureAnswerYes, std::uint8_t(1));
        QCOMPARE(answers.SureYesToAll, std::uint8_t(1));
        QCOMPARE(Sure.SureMode, 2);
        // The form is centred on the caller by halves rounded down: 842/2 - 363/2 = 421 - 181
        // across, and 528/2 - 197/2 = 264 - 98 down.
        QCOMPARE(form.pos(), caller.frameGeometry().topLeft() + QPoint(421 - 181, 264 - 98));
    }

    void progressCancelStopsTheLoop() {
        Tprogress_form form;
        QCOMPARE(form.size(), QSize(381, 102));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        QWidget caller;
        caller.resize(842, 528);
        // A cancel left from an earlier run; starting a new run has to clear it, or the loop would
        // stop before its first pass.
        CancelRequested = 1;
        int done = 0;
        {
            ProgressRun run(form, caller, "Images loading,please wait...", 5);
            QCOMPARE(CancelRequested, std::uint8_t(0));
            QVERIFY(form.isVisible());
            QCOMPARE(form.label().text(), QString("Images loading,please wait..."));
            QCOMPARE(form.gauge().maximum(), 5);
            // Passes one and two are granted. Cancel is clicked during the second, so the third
            // call of next() returns false and the gauge stays at 2 of 5.
            while (run.next()) {
                ++done;
                if (done == 2) {
                    click(form.cancelButton(), Qt::RightButton);
                    QCOMPARE(CancelRequested, std::uint8_t(0));
                    click(form.cancelButton());
                }
            }
            QCOMPARE(form.gauge().value(), 2);
        }
        // The run object is gone here: its end hides the form and restores the resting label, but
        // leaves CancelRequested set, so the caller can still see why the loop ended.
        QCOMPARE(done, 2);
        QCOMPARE(CancelRequested, std::uint8_t(1));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.label().text(), QString("Current Progress :"));
    }

    void settingsStartFromTheFileOrTheDefaults() {
        const TempDir folder;
        {
            // No Setup.ini has been written to the folder yet, so these are the built-in defaults.
            TSetup setup(nullptr, Settings(folder.path().string(), folder.file("user")));
            QCOMPARE(setup.size(), QSize(469, 306));
            QCOMPARE(setup.displayTextSize(), 12);
            QCOMPARE(setup.sizeBox().text(), QString("12"));
            QCOMPARE(setup.gifAniOption(), GifAniOption::AdaptPalette);
            QVERIFY(setup.optimizeOversize());
        }
        // A size that is no number and an option outside 0 to 2 each fall back to the default, as
        // a missing key does: "abc" gives 12 and 5 gives AdaptPalette.
        const std::tuple<std::string, int, GifAniOption> cases[] = {
            {"[Setup]\nDisplayTextSize=40\nGifAniOption=2\n", 40, GifAniOption::ColorJitter},
            {"[Setup]\nDisplayTextSize=abc\nGifAniOption=5\n", 12, GifAniOption::AdaptPalette},
            {"[Setup]\nGifAniOption=1\n", 12, GifAniOption::OptimizePalette},
        };
        for (const auto& [text, size, option] : cases) {
            writeText(folder.file("Setup.ini"), text);
            TSetup setup(nullptr, Settings(folder.path().string(), folder.file("user")));
            QCOMPARE(setup.displayTextSize(), size);
            QCOMPARE(setup.gifAniOption(), option);
            QVERIFY(setup.optimizeOversize());
        }
    }

    void okWritesAndCancelKeepsTheValuesForThisRunOnly() {
        const TempDir folder;
        const std::string file = folder.file("Setup.ini");
        TSetup setup(nullptr, Settings(folder.path().string(), folder.file("user")));
        const auto texts = setup.findChildren<QLabel*>();
        const auto hasText = [&](const QString& text) {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const QLabel* label) { return label->text() == text; });
        };
        QVERIFY(hasText("Text Size for Display"));
        QVERIFY(hasText("Animated GIF Output Option"));
        QVERIFY(hasText("Size:"));
        QVERIFY(hasText(
            "If you select the box, oversize images will be optimize in process.(Recommended)"));
        QCOMPARE(setup.radio(GifAniOption::AdaptPalette).text(), QString("Adapt Palette"));
        QCOMPARE(setup.radio(GifAniOption::OptimizePalette).text(), QString("Optimize Palette"));
        QCOMPARE(setup.radio(GifAniOption::ColorJitter).text(), QString("Color Jitter"));

        setup.show();
        // Moving the bar has to update the number shown beside it.
        setup.displayTextSizeBar().setValue(30);
        QCOMPARE(setup.sizeBox().text(), QString("30"));
        setup.radio(GifAniOption::ColorJitter).setChecked(true);
        setup.oversizeBox().setChecked(false);
        click(setup.cancelButton());
        QVERIFY(!setup.isVisible());
        // Cancel writes no file, yet the form object keeps the new choices, so they hold until the
        // program ends.
        QVERIFY(!QFile::exists(QString::fromStdString(file)));
        QCOMPARE(setup.gifAniOption(), GifAniOption::ColorJitter);
        QCOMPARE(setup.displayTextSize(), 30);

        setup.show();
        click(setup.closeButton());
        QVERIFY(!setup.isVisible());
        QVERIFY(!QFile::exists(QString::fromStdString(file)));

        // Only the radio button changes this time. The 30 written below still comes from the first
        // showing, which was left with Cancel.
        setup.show();
        setup.radio(GifAniOption::OptimizePalette).setChecked(true);
        click(setup.okButton(), Qt::RightButton);
        QVERIFY(setup.isVisible());
        click(setup.okButton());
        QVERIFY(!setup.isVisible());
        QCOMPARE(readText(file), std::string("[Setup]\nDisplayTextSize=30\nGifAniOption=1\n"));

        TSetup restarted(nullptr, Settings(folder.path().string(), folder.file("user")));
        QCOMPARE(restarted.displayTextSize(), 30);
        QCOMPARE(restarted.gifAniOption(), GifAniOption::OptimizePalette);
        // The box was unticked above, but the file holds only the two other keys, so a new form
        // starts with it ticked again.
        QVERIFY(restarted.optimizeOversize());
    }

    // Makes pictures only when the environment variable names a folder. QSKIP leaves the function,
    // so nothing below it runs otherwise.
    void screenshot() {
        const QString folder = QString::fromLocal8Bit(qgetenv("LUMIGRAF_GRAB_DIR"));
        if (folder.isEmpty()) {
            QSKIP("set LUMIGRAF_GRAB_DIR to keep pictures of the dialogs");
        }
        SureState state;
        Tsure_Form sure(nullptr, state);
        state.SureMode = 2;
        state.SureMessage = "      The picture beach.jpg exists already.\rOverwrite it?";
        sure.show();
        QVERIFY(sure.grab().save(folder + "/sure.png"));
        Tprogress_form progress;
        progress.gauge().setRange(0, 10);
        progress.gauge().setValue(4);
        progress.label().setText("Images loading,please wait...");
        progress.show();
        QVERIFY(progress.grab().save(folder + "/progress.png"));
        const TempDir settings;
        TSetup setup(nullptr, Settings(settings.path().string(), settings.file("user")));
        setup.show();
        QVERIFY(setup.grab().save(folder + "/setup.png"));
    }
};

int main(int argc, char* argv[]) {
    // Qt reads this variable while QApplication is constructed, so it has to be set first. The
    // offscreen platform lets the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applySkin(app);
    DialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogs.moc"
