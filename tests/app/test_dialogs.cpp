/*
 * Drives the confirmation, progress and settings dialogs with simulated clicks and checks what
 * they show, which answer each button leaves and what reaches the settings file. Qt Test calls the
 * private slots in turn; one ending in _data first fills the rows with which its namesake then
 * runs, once per row. Each test builds its own dialogs and, for settings, its own temporary
 * folder, so none depends on another.
 */
#include "app/dialogs/TSetup.h"
#include "app/dialogs/Tprogress_form.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/widgets/Skin.h"
#include "app/widgets/WindowShape.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <array>
#include <fstream>

using namespace lumigraf;
using lumigraf::test::TempDir;

namespace {

void click(QWidget& target, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&target, button, {}, QPoint(target.width() / 2, target.height() / 2));
}

// Binary mode keeps the line breaks as given, and the temporary stream closes at the end of the
// statement, so the file is complete on return.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Buttons and xs are paired by position. In mode 2 the four buttons, each 75 wide, touch: 32 +
    // 75 = 107, 107 + 75 = 182, 182 + 75 = 257.
    void confirmationShowsTheButtonsOfItsMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("buttons"); // SureButton, left to right
        QTest::addColumn<QList<int>>("xs");
        const auto b = [](SureButton button) { return static_cast<int>(button); };
        QTest::newRow("OK and Cancel")
            << 0 << QList<int>{b(SureButton::Ok), b(SureButton::Cancel)} << QList<int>{96, 192};
        QTest::newRow("OK only") << 1 << QList<int>{b(SureButton::Ok)} << QList<int>{142};
        QTest::newRow("four answers") << 2
                                      << QList<int>{b(SureButton::Ok), b(SureButton::YesToAll),
                                                    b(SureButton::No), b(SureButton::Cancel)}
                                      << QList<int>{32, 107, 182, 257};
        // Mode 7 has no layout of its own and must look like mode 1, so the user is not left
        // without a button.
        QTest::newRow("unknown mode: OK alone")
            << 7 << QList<int>{b(SureButton::Ok)} << QList<int>{142};
    }

    void confirmationShowsTheButtonsOfItsMode() {
        QFETCH(int, mode);
        QFETCH(QList<int>, buttons);
        QFETCH(QList<int>, xs);
        Tsure_Form form;
        QCOMPARE(form.size(), QSize(363, 197));
        QCOMPARE(form.mask(), roundedWindowRegion({363, 197}));
        form.state().SureMode = mode;
        form.state().SureMessage = "   Overwrite?\rSecond line";
        form.show();
        for (const SureButton each :
             {SureButton::Ok, SureButton::YesToAll, SureButton::No, SureButton::Cancel}) {
            // The index is -1 for a button the row does not list, which must be hidden. Otherwise
            // it picks the x: in mode 0 Cancel has index 1 and so stands at 192.
            const qsizetype place = buttons.indexOf(static_cast<int>(each));
            TKvoImage& button = form.button(each);
            QCOMPARE(button.isVisible(), place >= 0);
            if (place >= 0) {
                QCOMPARE(button.geometry(), QRect(xs[place], 148, 75, 29));
                QCOMPARE(button.logic().shown(), std::optional(SheetColumn::Normal));
            }
        }
        const auto* label = form.findChild<QLabel*>("Label1");
        // The carriage return in the message has to come out as a line feed, while the leading
        // spaces stay.
        QCOMPARE(label->text(), QString("   Overwrite?\nSecond line"));
        QCOMPARE(label->pos(), QPoint(56, 70));
        QCOMPARE(label->font().pixelSize(), 12);
    }

    // Close leaves all three answers at 0 whereas Cancel sets cancelled, so a caller can tell them
    // apart; No reads the same as Close. Yes to All also sets yes.
    void confirmationAnswersPerButton_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button"); // SureButton; Close: the title strip's close button
        QTest::addColumn<int>("yes");
        QTest::addColumn<int>("yesToAll");
        QTest::addColumn<int>("cancelled");
        struct Row {
            const char* name;
            int mode;
            SureButton button;
            int yes, yesToAll, cancelled;
        };
        const Row rows[] = {
            {"0 OK", 0, SureButton::Ok, 1, 0, 0},
            {"0 Cancel", 0, SureButton::Cancel, 0, 0, 1},
            {"0 close", 0, SureButton::Close, 0, 0, 0},
            {"1 OK", 1, SureButton::Ok, 1, 0, 0},
            {"1 close", 1, SureButton::Close, 0, 0, 0},
            {"2 OK", 2, SureButton::Ok, 1, 0, 0},
            {"2 Yes to all", 2, SureButton::YesToAll, 1, 1, 0},
            {"2 No", 2, SureButton::No, 0, 0, 0},
            {"2 Cancel", 2, SureButton::Cancel, 0, 0, 1},
            {"2 close", 2, SureButton::Close, 0, 0, 0},
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name) << row.mode << static_cast<int>(row.button) << row.yes
                                    << row.yesToAll << row.cancelled;
        }
    }

    void confirmationAnswersPerButton() {
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(int, yes);
        QFETCH(int, yesToAll);
        QFETCH(int, cancelled);
        Tsure_Form form;
        SureState& state = form.state();
        // Left over from the question before, cleared when the dialog shows.
        state.SureAnswerYes = state.SureYesToAll = state.SureCancelled = 1;
        state.SureMode = mode;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(state.SureAnswerYes, std::uint8_t(0));
        const auto which = static_cast<SureButton>(button);
        QWidget& target = which == SureButton::Close ? *form.findChild<QWidget*>("KvoButton2")
                                                     : static_cast<QWidget&>(form.button(which));
        // The right click comes first, while the dialog is open, and must leave it open; the left
        // click then closes it.
        click(target, Qt::RightButton);
        QVERIFY(form.isVisible());
        click(target);
        QVERIFY(!form.isVisible());
        QCOMPARE(state.SureAnswerYes, std::uint8_t(yes));
        QCOMPARE(state.SureYesToAll, std::uint8_t(yesToAll));
        QCOMPARE(state.SureCancelled, std::uint8_t(cancelled));
    }

    void askFollowsTheCallersProtocol() {
        Tsure_Form form;
        QWidget caller;
        caller.setGeometry(100, 80, 842, 528);
        // Queued before ask(), which returns only after an answer: the zero timer fires in the
        // event loop that runs inside it. Started afterwards, it would never get its turn.
        QTimer::singleShot(0, [&] { click(form.button(SureButton::YesToAll)); });
        const SureState answers = form.ask(caller, 2, "Overwrite?");
        QCOMPARE(answers.SureAnswerYes, std::uint8_t(1));
        QCOMPARE(answers.SureYesToAll, std::uint8_t(1));
        QCOMPARE(form.state().SureMode, 2);
        // The dialog is centred on the caller with halves rounded down: 842 / 2 - 363 / 2 = 421 -
        // 181 = 240 across and 528 / 2 - 197 / 2 = 264 - 98 = 166 down.
        QCOMPARE(form.pos(), caller.frameGeometry().topLeft() + QPoint(421 - 181, 264 - 98));
    }

    void progressCancelStopsTheLoop() {
        Tprogress_form form;
        QCOMPARE(form.size(), QSize(381, 102));
        QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
        QWidget caller;
        caller.resize(842, 528);
        form.cancelButton().invoke(); // left over from a command before
        QVERIFY(form.cancelRequested());
        int done = 0;
        {
            // Starting a run clears the earlier cancel, shows the form and sets its text and
            // range. The block ends the run's lifetime, so that what it leaves behind can be
            // checked below.
            ProgressRun run(form, caller, "Images loading,please wait...", 5);
            QVERIFY(!form.cancelRequested());
            QVERIFY(form.isVisible());
            QCOMPARE(form.label().text(), QString("Images loading,please wait..."));
            QCOMPARE(form.gauge().maximum(), 5);
            // next() is true for steps 1 and 2; the cancel clicked during step 2 makes the third
            // call false, so steps 3 to 5 do not run and the gauge stops at 2 of 5.
            while (run.next()) {
                ++done;
                if (done == 2) {
                    click(form.cancelButton(), Qt::RightButton);
                    QVERIFY(!form.cancelRequested());
                    click(form.cancelButton());
                }
            }
            QCOMPARE(form.gauge().value(), 2);
        }
        QCOMPARE(done, 2);
        // The request outlives the run, so a caller can still ask afterwards whether the work was
        // cut short.
        QVERIFY(form.cancelRequested());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.label().text(), QString("Current Progress :"));
    }

    // Both paths given to Settings lie in an empty temporary folder, so no file is read and the
    // values are the built-in ones.
    void settingsStartFromTheDefaultsWithoutAFile() {
        const TempDir folder;
        {
            TSetup setup(nullptr, Settings(folder.path().string(), folder.file("user")));
            QCOMPARE(setup.size(), QSize(469, 306));
            QCOMPARE(setup.displayTextSize(), 12);
            QCOMPARE(setup.sizeBox().text(), QString("12"));
            QCOMPARE(setup.gifAniOption(), GifAniOption::AdaptPalette);
            QVERIFY(setup.optimizeOversize());
        }
    }

    // An unusable value falls back like a missing one, and each key on its own: in "size missing"
    // the size becomes 12 while option 1 is still taken.
    void settingsReadTheFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("option");
        QTest::newRow("both set") << QByteArray("[Setup]\nDisplayTextSize=40\nGifAniOption=2\n")
                                  << 40 << static_cast<int>(GifAniOption::ColorJitter);
        QTest::newRow("both unusable")
            << QByteArray("[Setup]\nDisplayTextSize=abc\nGifAniOption=5\n") << 12
            << static_cast<int>(GifAniOption::AdaptPalette);
        QTest::newRow("size missing") << QByteArray("[Setup]\nGifAniOption=1\n") << 12
                                      << static_cast<int>(GifAniOption::OptimizePalette);
    }

    void settingsReadTheFile() {
        QFETCH(QByteArray, text);
        QFETCH(int, size);
        QFETCH(int, option);
        const TempDir folder;
        writeText(folder.file("Setup.ini"), text.toStdString());
        TSetup setup(nullptr, Settings(folder.path().string(), folder.file("user")));
        QCOMPARE(setup.displayTextSize(), size);
        QCOMPARE(setup.gifAniOption(), static_cast<GifAniOption>(option));
        QVERIFY(setup.optimizeOversize());
    }

    // One dialog goes through three rounds, ended by Cancel, close and OK. Each builds on the
    // values left by the one before, and the file may appear only after the last.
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
        setup.displayTextSizeBar().setValue(30);
        QCOMPARE(setup.sizeBox().text(), QString("30"));
        setup.radio(GifAniOption::ColorJitter).setChecked(true);
        setup.oversizeBox().setChecked(false);
        click(setup.cancelButton());
        QVERIFY(!setup.isVisible());
        // Cancel writes no file, yet the values just chosen stay in force: the dialog does not go
        // back to 12 and Adapt Palette.
        QVERIFY(!QFile::exists(QString::fromStdString(file)));
        QCOMPARE(setup.gifAniOption(), GifAniOption::ColorJitter);
        QCOMPARE(setup.displayTextSize(), 30);

        setup.show();
        click(setup.closeButton());
        QVERIFY(!setup.isVisible());
        QVERIFY(!QFile::exists(QString::fromStdString(file)));

        setup.show();
        setup.radio(GifAniOption::OptimizePalette).setChecked(true);
        click(setup.okButton(), Qt::RightButton);
        QVERIFY(setup.isVisible());
        click(setup.okButton());
        QVERIFY(!setup.isVisible());
        // The 30 comes from the round ended by Cancel, the 1 is Optimize Palette from this one.
        // The comparison is exact, so key order and line breaks count too.
        QCOMPARE(readText(file), std::string("[Setup]\nDisplayTextSize=30\nGifAniOption=1\n"));

        TSetup restarted(nullptr, Settings(folder.path().string(), folder.file("user")));
        QCOMPARE(restarted.displayTextSize(), 30);
        QCOMPARE(restarted.gifAniOption(), GifAniOption::OptimizePalette);
        // The box was cleared in the first round, but the file has no line for it, so a new start
        // has it on again.
        QVERIFY(restarted.optimizeOversize());
    }

    void theCloseButtonLeavesTheTopFrameLineVisible() {
        const TempDir folder;
        TSetup setup(nullptr, Settings(folder.path().string(), folder.file("user")));
        setup.show();
        // At the width of 469 this compares x = 434 with x = 234, both in row 1; a button picture
        // painted over the line would change the first.
        const QImage picture = setup.grab().toImage();
        // The frame line runs along the top edge; under the close button (its middle
        // at width - 57 + 22) it must look as it does in the middle of the edge.
        QCOMPARE(picture.pixel(setup.width() - 57 + 22, 1), picture.pixel(setup.width() / 2, 1));
    }

    void dialogButtonsAreNamedPushButtons_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("accessibleName");
        // The 9 has to match the rows: one row more does not compile, one fewer leaves a row of
        // null pointers.
        const std::array<std::array<const char*, 4>, 9> buttons{{
            {"confirm OK", "sure", "OK_button", "OK"},
            {"confirm yes to all", "sure", "YESALL_button", "Yes to All"},
            {"confirm no", "sure", "NO_button", "No"},
            {"confirm cancel", "sure", "cancel_button", "Cancel"},
            {"confirm close", "sure", "KvoButton2", "Close"},
            {"progress cancel", "progress", "cancel_button", "Cancel"},
            {"settings OK", "setup", "OK_button", "OK"},
            {"settings cancel", "setup", "cancel_button", "Cancel"},
            {"settings close", "setup", "sys_max", "Close"},
        }};
        for (const auto& [row, dialog, objectName, accessibleName] : buttons) {
            QTest::newRow(row) << QString(dialog) << QString(objectName) << QString(accessibleName);
        }
    }
    void dialogButtonsAreNamedPushButtons() {
        QFETCH(QString, dialog);
        QFETCH(QString, objectName);
        QFETCH(QString, accessibleName);
        const TempDir folder;
        Tsure_Form sure;
        Tprogress_form progress;
        TSetup setup(nullptr, Settings(folder.path().string(), folder.file("user")));
        // The casts give the three branches the common type that the conditional operator needs.
        // The search stays inside the chosen window because cancel_button exists in all three
        // dialogs.
        QWidget* window = dialog == "sure"       ? static_cast<QWidget*>(&sure)
                          : dialog == "progress" ? static_cast<QWidget*>(&progress)
                                                 : static_cast<QWidget*>(&setup);
        auto* button = window->findChild<QWidget*>(objectName);
        QVERIFY(button);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }

    void screenshot() {
        // With the variable unset or empty the test is skipped. The folder must exist already:
        // save() does not create it, and its false would fail the test.
        const QString folder = QString::fromLocal8Bit(qgetenv("LUMIGRAF_GRAB_DIR"));
        if (folder.isEmpty()) {
            QSKIP("set LUMIGRAF_GRAB_DIR to keep pictures of the dialogs");
        }
        Tsure_Form sure;
        SureState& state = sure.state();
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
    // Set before QApplication is built, since that is when the platform plugin is chosen; it
    // replaces a value from the environment, so the tests need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applySkin(app);
    DialogsTest test;
    // qExec returns the number of failed tests, so the exit status is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogs.moc"
