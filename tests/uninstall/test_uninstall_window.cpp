// The uninstaller's window on the offscreen platform, its messages answered by the
// test.

#include "FakeInstallation.h"
#include "uninstall/Prompts.h"
#include "uninstall/TForm1.h"
#include "uninstall/Uninstaller.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace lumigraf::uninstall;
namespace fs = std::filesystem;

namespace {

// Answers the window's messages in place of a user and keeps them for checking. Each test declares
// it before the window, so it is destroyed after the window that was given it.
class RecordedPrompts : public Prompts {
public:
    // Every question is answered yes, so the work never stops at a refusal.
    bool ask(const QString&, const QString& text) override {
        asked << text;
        return true;
    }
    void tell(const QString& caption, const QString& text, QMessageBox::Icon icon) override {
        // Caption and text are joined with a bar, so one comparison checks both, as in
        // "Tip|Lumigraf was successfully removed from your computer." The icon is appended in the
        // same call, so told[i] and icons[i] describe the same message.
        told << caption + "|" + text;
        icons << icon;
    }
    QStringList asked;
    QStringList told;
    QList<QMessageBox::Icon> icons;
};

// Waits for the window to finish its work; generous, it only fails a hang.
bool waitFinished(TForm1& window) {
    // The spy connects only after show() has returned, so the window has to emit finished later,
    // from the event loop that wait() runs. A signal emitted inside show() would be missed, and
    // the wait would run its full 20 seconds and return false.
    QSignalSpy finished(&window, &TForm1::finished);
    return finished.wait(20000);
}

} // namespace

// QTest runs the private slots in the order declared. Each one builds its own prompts and window,
// so none depends on what another left behind.
class UninstallWindowTest : public QObject {
    Q_OBJECT
private slots:
    void hasItsControls();
    void deletesAndReportsSuccess();
    void reportsTheRunningProgram();
    void reportsRefusedLines();
    void stopsWhenTheMenuEntryStays();
};

void UninstallWindowTest::hasItsControls() {
    RecordedPrompts prompts;
    // The window is never shown here, so the controls must exist once the constructor returns,
    // even with a null uninstaller.
    TForm1 window(nullptr, false, prompts);
    QCOMPARE(window.windowTitle(), QString("Lumigraf Uninstall"));
    QCOMPARE(window.size(), QSize(496, 360));
    const std::vector<std::tuple<QString, QString, QPoint>> labels = {
        {"status_label", "Uninstall Status", {27, 10}},
        {"wait_label", "Please wait while Lumigraf is removed from your computer.", {43, 32}},
        {"removing_label", "Uninstall Lumigraf...", {43, 80}},
    };
    for (const auto& [name, text, at] : labels) {
        auto* label = window.findChild<QLabel*>(name);
        // findChild() returns null for an unknown object name. The check leaves the test before
        // the pointer is used and names the label that was not found.
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), at);
        QCOMPARE(label->accessibleName(), text);
    }
    QVERIFY(window.findChild<QLabel*>("status_label")->font().bold());
    auto* progress = window.findChild<QProgressBar*>("ProgressBar1");
    QVERIFY(progress);
    QCOMPARE(progress->geometry(), QRect(44, 120, 410, 17));
    auto* logo = window.findChild<QWidget*>("logo_image");
    QVERIFY(logo);
    QCOMPARE(logo->geometry(), QRect(433, 8, 48, 48));
    auto* cancel = window.findChild<QPushButton*>("Cancel_button");
    QVERIFY(cancel);
    QCOMPARE(cancel->pos(), QPoint(408, 328));
    QCOMPARE(cancel->text(), QString("Cancel"));
}

void UninstallWindowTest::deletesAndReportsSuccess() {
    lumigraf::test::FakeInstallation install;
    // The folder comes last because the entries before it have to be handled while it still
    // exists. The three lines also fix the progress range checked below.
    install.writeList({install.menuEntry().string(),
                       (install.folder() / "help/index.html").string(), install.folder().string()});
    Uninstaller remover(install.folder(), install.folder());
    QCOMPARE(remover.load(), UninstallList::Status::Loaded);
    RecordedPrompts prompts;
    TForm1 window(&remover, false, prompts);
    window.show();
    QVERIFY(waitFinished(window));
    // The whole list is compared, so an extra message fails the test as well as a wrong one. It
    // also proves that icons has a first element.
    QCOMPARE(prompts.told,
             QStringList{"Tip|Lumigraf was successfully removed from your computer."});
    QCOMPARE(prompts.icons.front(), QMessageBox::Question);
    QVERIFY(!fs::exists(install.folder()));
    QVERIFY(!fs::exists(install.menuEntry()));
    auto* progress = window.findChild<QProgressBar*>("ProgressBar1");
    // Three listed lines give a range of 1 to 3, and the bar ends at 3. The path label is left on
    // the last line, the folder.
    QCOMPARE(progress->minimum(), 1);
    QCOMPARE(progress->maximum(), 3);
    QCOMPARE(progress->value(), 3);
    QCOMPARE(window.findChild<QLabel*>("path_label")->text(),
             QString::fromStdString(install.folder().string()));
    QVERIFY(!window.isVisible());
}

void UninstallWindowTest::reportsTheRunningProgram() {
    RecordedPrompts prompts;
    // The true flag alone must lead to the message, as there is no uninstaller to call.
    TForm1 window(nullptr, true, prompts);
    window.show();
    QVERIFY(waitFinished(window));
    // The comma is the full-width U+FF0C and the match is exact, so an ASCII comma in the window's
    // text would fail.
    QCOMPARE(prompts.told,
             QStringList{QString::fromUtf8("Tip|Lumigraf Runing\uFF0CCan't Uninstall!")});
    QCOMPARE(prompts.icons.front(), QMessageBox::Critical);
}

void UninstallWindowTest::reportsRefusedLines() {
    lumigraf::test::FakeInstallation install;
    install.writeList({install.victim().string(), install.folder().string()});
    Uninstaller remover(install.folder(), install.folder());
    QCOMPARE(remover.load(), UninstallList::Status::Loaded);
    RecordedPrompts prompts;
    TForm1 window(&remover, false, prompts);
    window.show();
    QVERIFY(waitFinished(window));
    // A refused line is not fatal. The warning naming the victim comes first, then the work goes
    // on to the folder and ends with the usual success message, leaving the victim in place.
    QCOMPARE(prompts.told.size(), 2);
    QVERIFY(prompts.told[0].contains(QString::fromStdString(install.victim().string())));
    QCOMPARE(prompts.icons[0], QMessageBox::Warning);
    QVERIFY(prompts.told[1].endsWith("successfully removed from your computer."));
    QVERIFY(fs::exists(install.victim()));
    QVERIFY(!fs::exists(install.folder()));
}

void UninstallWindowTest::stopsWhenTheMenuEntryStays() {
    lumigraf::test::FakeInstallation install;
    install.writeList({install.menuEntry().string(), install.folder().string()});
    fs::remove(install.menuEntry());
    // With the old entry removed, a file below the same path makes the entry a directory with
    // something in it, which a plain remove cannot delete.
    lumigraf::test::touch(install.menuEntry() / "inside");
    Uninstaller remover(install.folder(), install.folder());
    QCOMPARE(remover.load(), UninstallList::Status::Loaded);
    RecordedPrompts prompts;
    TForm1 window(&remover, false, prompts);
    window.show();
    QVERIFY(waitFinished(window));
    QCOMPARE(prompts.told,
             QStringList{"Lumigraf Uninstall|Can not delete program item,Uninstall not be "
                         "complete."});
    // The folder is listed after the menu entry, so its surviving content shows that the work
    // stopped at the failure.
    QVERIFY(fs::exists(install.folder() / "LumigrafSoftware"));
}

// Supplies main() with the application object that widgets need. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(UninstallWindowTest)
#include "test_uninstall_window.moc"
