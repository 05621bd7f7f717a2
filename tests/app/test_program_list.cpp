// The program as started: the image list inside the main window, with the program's
// own progress and confirmation dialogs.
#include "ProgramFixture.h"
#include "app/PaneCommands.h"
#include "app/Program.h"
#include "app/ProgressWindowSink.h"
#include "app/TForm1.h"
#include "app/dialogs/Tprogress_form.h"
#include "app/dialogs/Tsure_Form.h"
#include "imagelist/view/ImageListPane.h"
#include "imagelist/view/PicturePreview.h"
#include "imagelist/view/ThumbnailBrowser.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

using namespace lumigraf;

namespace {

// Runs an action on the next turn of the event loop after the watched window shows.
class AnswerWhenShown : public QObject {
public:
    // The action is moved into the filter and can run more than once, because each show event of
    // the watched window queues it again.
    explicit AnswerWhenShown(std::function<void()> action) : m_action(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // The zero delay lets the show event finish first, so the action meets a window that
            // is already up and waiting for an answer. Passing this as the context drops a queued
            // call if the filter is destroyed before its turn comes.
            QTimer::singleShot(0, this, m_action);
        }
        // The event goes on to the window as usual; the filter only watches.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// Qt Test calls initTestCase once, and init and cleanup around each test. The program and its list
// are therefore new every time, while the folder is shared: a file made by one test is still there
// for the next, and tests that change a file work on a copy.
class ProgramListTest : public QObject {
    Q_OBJECT

    QString picture(int i) const {
        // The number is padded to two digits, so 3 gives photo03.jpg.
        return m_dir.filePath(QString("photo%1.jpg").arg(i, 2, 10, QChar('0')));
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        apptest::savePictures([this](int i) { return picture(i); }, 12, {120, 80}, 30);
    }

    void init() { apptest::startProgram(m_program); }

    // Destroying the program here gives the next test an empty list, which the exact entry counts
    // below rely on.
    void cleanup() { m_program.reset(); }

    void theListSitsInTheMainWindow() {
        TForm1& form = m_program->mainWindow();
        // findChild looks children up by object name and returns null when there is none, so each
        // pointer is checked before it is used.
        auto* browser = form.findChild<imagelist::ThumbnailBrowser*>("ScrollBox1");
        QVERIFY(browser);
        QCOMPARE(browser->geometry(), form.listPlace().geometry());
        auto* bar = form.findChild<QScrollBar*>("s_scroll");
        QVERIFY(bar);
        QCOMPARE(bar->geometry(), form.verticalBarPlace().geometry());
        auto* preview = form.findChild<imagelist::PicturePreview*>("Image1");
        QVERIFY(preview);
        QCOMPARE(preview->geometry(), form.previewPlace().geometry());
        // This compares addresses: the window must hold the program's own list, not a second one.
        QCOMPARE(form.imageList(), &m_program->imageList());
    }

    void handedOverPicturesJoinTheListOnce() {
        TForm1& form = m_program->mainWindow();
        for (int i = 0; i < 12; ++i) {
            form.addHandedOverPicture(picture(i));
        }
        // Three additions that must not count: a picture already in the list, and a file that does
        // not exist, offered through both entry points. The count below stays at 12.
        form.addHandedOverPicture(picture(3));
        form.addHandedOverPicture(m_dir.filePath("missing.jpg"));
        form.addStartupPicture(m_dir.filePath("missing.jpg"));
        imagelist::ImageListPane& pane = m_program->imageList().pane();
        QCOMPARE(m_program->imageList().entryCount(), 12);
        // The list shows the bare file name, although the full path was handed over.
        QCOMPARE(pane.list().file_list_name(0), std::string("photo00.jpg"));
        QVERIFY(pane.preview().hasPicture());
    }

    // The window and the list both see a wheel message; the list must move one row.
    void aWheelNotchOverTheListScrollsOneRow() {
        TForm1& form = m_program->mainWindow();
        for (int i = 0; i < 12; ++i) {
            form.addHandedOverPicture(picture(i));
        }
        auto* bar = form.findChild<QScrollBar*>("s_scroll");
        // Starting from 0 makes the bar's final value equal to the distance scrolled.
        bar->setValue(0);
        const QPoint local(100, 100);
        // The point is given inside the list, turned into screen coordinates, and below into
        // window coordinates, because the event carries both a window and a screen position.
        const QPoint global = form.listPlace().mapToGlobal(local);
        QWindow* window = form.windowHandle();
        // The pointer is moved to the spot the event names, so code that asks for the cursor and
        // code that reads the event see the same place.
        QTest::mouseMove(window, window->mapFromGlobal(global));
        QWheelEvent event(QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes to the native window, not to the list widget, so that it takes Qt's
        // normal route through the widgets.
        QApplication::sendEvent(window, &event);
        // One notch moves 58 pixels. If the window and the list both acted on it, the bar would
        // stand at 116.
        QCOMPARE(bar->value(), 58);
    }

    void aPictureThatNoLongerOpensIsReportedInTheConfirmationDialog() {
        const QString broken = m_dir.filePath("broken.jpg");
        // The picture has to be whole when it is handed over, otherwise it might not enter the
        // list at all; it is spoiled only after the entry count is checked.
        QFile::copy(picture(0), broken);
        m_program->mainWindow().addHandedOverPicture(broken);
        imagelist::ImageListPane& pane = m_program->imageList().pane();
        QCOMPARE(pane.list().EntryCount(), 1);
        {
            // The inner block closes the file, so the new content is on disk before the preview is
            // loaded.
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a picture");
        }
        // The dialog is expected to report mode 1, so -1 still standing at the end means that no
        // dialog was answered.
        int mode = -1;
        QString message;
        // The answer has to be arranged before the load: the dialog comes up inside LoadPreview,
        // which cannot return until somebody answers it.
        apptest::answerNextSure(*m_program, mode, message);
        QVERIFY(!pane.LoadPreview(-1));
        QCOMPARE(mode, 1);
        QCOMPARE(message, QString(imagelist::kOpenErrorMessage));
    }

    void longCommandsReportInTheProgressWindowAndStopOnCancel() {
        Tprogress_form& progress = m_program->progressDialog();
        ProgressWindowSink sink(progress, m_program->mainWindow());
        sink.start(imagelist::kLoadingLabel, 5);
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.label().text(), QString(imagelist::kLoadingLabel));
        QCOMPARE(progress.gauge().maximum(), 5);
        sink.step(2);
        QCOMPARE(progress.gauge().value(), 2);
        QVERIFY(!sink.cancelled());
        // Pressing the button closes nothing here; the sink reports the cancel when asked, and the
        // command has to call finish itself.
        progress.cancelButton().invoke();
        QVERIFY(sink.cancelled());
        sink.finish();
        QVERIFY(!progress.isVisible());
        QCOMPARE(progress.label().text(), QString(imagelist::kIdleLabel));
        sink.start(imagelist::kUpdatingLabel, 1);
        QVERIFY(!sink.cancelled()); // a new command starts uncancelled
        sink.finish();
    }

    // The four picture buttons turn the selected files in place, and the list shows
    // their new sizes; with nothing selected they touch nothing.
    void theTurnButtonsTurnTheSelectedFiles() {
        TForm1& form = m_program->mainWindow();
        QStringList copies;
        for (int i = 0; i < 2; ++i) {
            copies << m_dir.filePath(QString("turn%1.jpg").arg(i));
            // QFile::copy refuses to overwrite, so a leftover copy is removed first. The turns are
            // made on copies because they rewrite the files, and the other tests need the shared
            // photos as they are.
            QFile::remove(copies.back());
            QVERIFY(QFile::copy(picture(i), copies.back()));
            form.addHandedOverPicture(copies.back());
        }
        imagelist::ImageListPane& pane = m_program->imageList().pane();
        pane.selectAll();
        // The texts are read from the list again on each call, so every step sees the current
        // state.
        const auto sizes = [&pane] {
            return QStringList{QString::fromStdString(pane.list().file_list_size(0)),
                               QString::fromStdString(pane.list().file_list_size(1))};
        };
        QCOMPARE(sizes(), (QStringList{"120 x 80", "120 x 80"}));
        // The steps build on each other, and each size is the one expected after all the turns so
        // far. From 120 x 80 the first turn gives 80 x 120 and the second goes back; the next two
        // buttons keep the size, and the last turn ends at 80 x 120.
        const struct {
            const char* button;
            const char* size;
        } steps[] = {{"cw_button2", "80 x 120"},
                     {"ccw_button", "120 x 80"},
                     {"sx_button", "120 x 80"},
                     {"zy_button", "120 x 80"},
                     {"ccw_button", "80 x 120"}};
        for (const auto& step : steps) {
            auto* button = form.findChild<QWidget*>(step.button);
            QVERIFY(button);
            QVERIFY(button->isEnabled());
            apptest::click(*button);
            QCOMPARE(sizes(), (QStringList{step.size, step.size}));
            // Once the click returns, the command must be completely over: the main window takes
            // input again and the progress window is gone.
            QVERIFY(form.isEnabled());
            QVERIFY(!m_program->progressDialog().isVisible());
        }
        // Loading the file from disk shows that the picture itself was turned, not just the text
        // in the list.
        const QImage turned(copies[0]);
        QCOMPARE(turned.size(), QSize(80, 120));

        // With no selection the bytes are compared rather than the size, since saving a JPEG again
        // can change the file without changing its dimensions.
        pane.list().clearSelection();
        QFile file(copies[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // The file is closed while the command runs and opened again afterwards, so the second
        // read starts at the beginning and sees what is on disk then.
        file.close();
        apptest::click(*form.findChild<QWidget*>("cw_button2"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A picture whose format can be read but not written ends the command with a
    // message naming it; the file stays as it was.
    void aFileThatCannotBeWrittenBackIsNamedInTheConfirmationDialog() {
        const QString layered = m_dir.filePath("layered.psd");
        QFile::remove(layered);
        QVERIFY(QFile::copy(QString::fromStdString(test::fixture("psd/layered.psd")), layered));
        m_program->mainWindow().addHandedOverPicture(layered);
        imagelist::ImageListPane& pane = m_program->imageList().pane();
        QCOMPARE(pane.list().EntryCount(), 1);
        QFile file(layered);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // The progress window lets events run while the command works: the dialog is
        // answered once it shows, not on the first turn of the event loop.
        int mode = -1;
        QString message;
        Tsure_Form& sure = m_program->sureDialog();
        // The state is copied out before Ok is pressed, while the dialog still shows this message.
        // The lambda refers to the locals above, which outlive the filter.
        AnswerWhenShown answer([&] {
            mode = sure.state().SureMode;
            message = sure.state().SureMessage;
            sure.button(SureButton::Ok).invoke();
        });
        // The filter must be in place before the click, because the dialog opens and is answered
        // while the click is still being handled.
        sure.installEventFilter(&answer);
        apptest::click(*m_program->mainWindow().findChild<QWidget*>("ccw_button"));
        sure.removeEventFilter(&answer);
        QCOMPARE(mode, 1);
        // The message has to contain the full path, not just the file name.
        QVERIFY2(message.contains(layered), qPrintable(message));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

private:
    // Members are destroyed in reverse order, so a program still alive at the end goes before the
    // folder that holds its pictures.
    QTemporaryDir m_dir;
    std::unique_ptr<Program> m_program;
};

QTEST_MAIN(ProgramListTest)
#include "test_program_list.moc"
