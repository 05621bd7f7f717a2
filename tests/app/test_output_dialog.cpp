// The output dialog: its controls and their rules, Setup.ini, and a run from the
// dialog compared with the same run made by the batch engine directly.
#include "app/dialogs/Tsure_Form.h"
#include "app/output/TRUN_FORM.h"
#include "imagelist/ListTestSupport.h"
#include "imagelist/ProgressSink.h"
#include "layers/ImageLayer.h"
#include "layers/SimpleLayers.h"
#include "output/BatchRun.h"
#include "output/RenameRules.h"
#include "platform/FileRead.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <utility>

using namespace lumigraf;
namespace fs = std::filesystem;

namespace {

// Rgb lists red first while fill takes blue, green, red, so the channels are handed over in
// reverse. Magenta and white have equal red and blue, so the colours used here would not reveal a
// swap.
FastBitmap solid(int width, int height, Rgb colour) {
    FastBitmap bitmap(width, height);
    bitmap.fill(colour.b, colour.g, colour.r);
    return bitmap;
}

// A magenta square stamped in the middle of every picture.
LayerStack stampStack() {
    auto layer = std::make_unique<TImageLayer>();
    layer->setPlanes(solid(6, 6, {255, 0, 255}), solid(6, 6, {255, 255, 255}));
    LayerStack stack;
    stack.push_back(std::move(layer));
    return stack;
}

// Binary mode keeps the bytes free of line-end translation. A file that cannot be opened gives an
// empty string, so two missing files would compare equal; aRunWritesWhatTheBatchEngineWrites
// therefore checks for content before it compares.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the confirmation dialog each time it shows, with the next answer of the
// list (OK once the list runs out), and records what it was asked.
class SureAnswerer : public QObject {
public:
    explicit SureAnswerer(Tsure_Form& sure) : m_sure(sure) { sure.installEventFilter(this); }
    // Used from the front, one per question. A test that leaves it empty gets OK throughout.
    std::vector<SureButton> answers;
    QStringList messages;
    // SureMode of each question, in the order shown. In the runs below, 2 is the overwrite
    // question, 1 the report of failed pictures and 0 the closing question, so the list gives the
    // course of a run.
    std::vector<int> modes;
    QStringList hints;
    // Called as each question shows, before it is answered.
    std::function<void()> onQuestion;

protected:
    // The Show event reaches the filter before the dialog handles it, and by then the message,
    // mode and hint are already set. Returning false lets the dialog go on to show itself.
    // onQuestion runs before the answer is taken from the list, so the hook acts while the
    // question is still open.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_sure && event->type() == QEvent::Show) {
            messages << m_sure.state().SureMessage;
            modes.push_back(m_sure.state().SureMode);
            hints << m_sure.messageHint();
            if (onQuestion) {
                onQuestion();
            }
            SureButton answer = SureButton::Ok;
            if (!answers.empty()) {
                answer = answers.front();
                answers.erase(answers.begin());
            }
            // The press is queued so that it arrives from the event loop once the dialog has
            // finished showing; pressing here would answer a dialog that is still handling its
            // Show event. With m_sure as the context object, Qt drops the call if the dialog is
            // destroyed first.
            QMetaObject::invokeMethod(
                &m_sure, [this, answer] { m_sure.button(answer).invoke(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    Tsure_Form& m_sure;
};

// The batch engine's own run, with the same answers and no questions asked.
class QuietHost : public BatchHost {
public:
    explicit QuietHost(OutputSettings s) : settings(std::move(s)) {}
    OutputSettings settings;
    OutputSettings outputSettings() override { return settings; }
    void showMessage(const std::string&) override {}
    void pictureStarted(int, int, int) override {}
    OverwriteAnswer askOverwrite(const OverwriteQuestion&) override { return OverwriteAnswer::Ok; }
    void pictureDone(const PictureReport&) override {}
    bool askOpenFolder(const std::string&) override { return false; }
    bool cancelRequested() override { return false; }
};

} // namespace

// Each test gets its own temporary folder, settings, picture list and dialog from init. A typical
// test writes settings or adds pictures, shows the form, sets controls by object name and starts a
// run with runReleased or the run button. These calls return only when the run and its questions
// are over, since SureAnswerer presses the buttons meanwhile, so results, messages and stored
// settings can be checked on the next line.
class OutputDialogTest : public QObject {
    Q_OBJECT

    std::string dirFile(const QString& name) const { return m_dir->filePath(name).toStdString(); }

    // Looks up a child by object name and type; a name that exists with another type is not found
    // either. The function returns a reference and has nothing to return on a miss, so qFatal ends
    // the whole test program instead of failing one test.
    template <typename T> T& control(const char* name) {
        T* found = m_form->findChild<T*>(name);
        if (!found) {
            qFatal("no control %s", name);
        }
        return *found;
    }

    // Adds `count` small pictures of different colours to the list.
    void addPictures(int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            // Width and hue depend on the index: pictures 0, 1 and 2 are 40, 48 and 56 wide with
            // hues 0, 90 and 180. Hue has to stay below 360, so this scheme serves up to four
            // pictures.
            QImage image(40 + i * 8, 30, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 90, 180, 200));
            const QString path = m_dir->filePath(QString("source%1.png").arg(i));
            // A failing check in a helper returns from the helper only. The test is marked as
            // failed, but its remaining lines still run.
            QVERIFY(image.save(path, "PNG"));
            paths.push_back(path.toStdString());
        }
        imagelist::NoProgress progress;
        m_list->AddFiles(paths, progress);
        // EntryCount is the size of the whole list, so this holds only when the list was empty
        // before the call.
        QCOMPARE(m_list->EntryCount(), count);
    }

private slots:
    // Fixes one widget style for the whole program, so the checks on sizes, click positions and
    // palette colours do not depend on the desktop's own style.
    void initTestCase() { QApplication::setStyle("Fusion"); }

    // Runs before each test. The answerer needs the confirmation dialog, and the form needs the
    // state, the list and the settings, so those are built first. m_stack and m_state are assigned
    // in place, not replaced by new objects, because m_design was built on this same m_stack and
    // tests change the stack after this point.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_listSettings = std::make_unique<imagelist::test::MemorySettings>();
        m_list = std::make_unique<imagelist::ImageList>(*m_listSettings, dirFile("app/"));
        m_settings = std::make_unique<Settings>(dirFile("program"), dirFile("user"));
        fs::create_directories(dirFile("program"));
        m_stack = stampStack();
        m_state = {};
        m_sure = std::make_unique<Tsure_Form>();
        m_answers = std::make_unique<SureAnswerer>(*m_sure);
        m_form = std::make_unique<TRUN_FORM>(m_state, *m_list, *m_settings);
        m_form->attachSure(m_sure.get());
        m_form->setDesignSource(&m_design);
        // Records the address instead of starting a file manager, so a test can check what would
        // have been opened.
        m_form->openUrl = [this](const QUrl& url) { m_opened << url; };
        m_opened.clear();
    }

    // Takes things down in the reverse order of their use: the form goes before the confirmation
    // dialog and the list it was given, and the answerer before the dialog it refers to. The
    // temporary folder stays until the next init replaces it or the test object is destroyed.
    void cleanup() {
        m_form.reset();
        m_answers.reset();
        m_sure.reset();
        m_list.reset();
    }

    // Nothing has been written to the settings, so these are the values the dialog falls back on.
    // The folder field and its button are off because the original folders are the chosen
    // destination.
    void aFreshInstallationShowsItsDefaults() {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCOMPARE(m_form->size(), QSize(459, 326));
        QVERIFY(control<QRadioButton>("RadioButton1").isChecked());
        QVERIFY(!control<QRadioButton>("RadioButton2").isChecked());
        QVERIFY(!control<QLineEdit>("Edit1").isEnabled());
        QCOMPARE(control<QLineEdit>("Edit1").text(), QString());
        QVERIFY(!m_form->folderButton().logic().enabled());
        // The nine entries have the indexes 0 to 8 listed in eachEntryShowsItsGroup_data; the JPEG
        // entry shown at the start is index 1.
        QCOMPARE(control<QComboBox>("ComboBox1").count(), 9);
        QCOMPARE(control<QComboBox>("ComboBox1").currentText(), QString("JPEG Bitmap (*.jpg)"));
        QCOMPARE(control<QLabel>("Label8").text(), QString("Quality : 100"));
        QCOMPARE(control<QSlider>("jpeg_quality").value(), 100);
        QCOMPARE(control<QLabel>("Label4").text(), QString("Current Progress :"));
        QCOMPARE(control<QProgressBar>("Gauge1").value(), 0);
        QCOMPARE(m_form->runButton().size(), QSize(84, 84));
        QVERIFY(control<QRadioButton>("bmp_24").isChecked());
        QVERIFY(control<QRadioButton>("tga_24").isChecked());
        QVERIFY(!control<QCheckBox>("tga_comession").isChecked());
        QVERIFY(control<QRadioButton>("gif_256").isChecked());
        QVERIFY(!control<QCheckBox>("GIF_TC").isChecked());
        QCOMPARE(control<QComboBox>("TIF_COMBOBOX1").currentText(), QString("UNCOMPRESSED"));
        QVERIFY(control<QRadioButton>("TIF_24").isChecked());
        QVERIFY(control<QRadioButton>("ico_size_32").isChecked());
        QVERIFY(control<QRadioButton>("ico_256").isChecked());
        QVERIFY(!control<QCheckBox>("ico_tc").isChecked());
    }

    // Each row pairs an index of the format list with the object name of the group it reveals, in
    // the exact case used by the form. An empty name means that no group may be visible, as for
    // entries 0, 6 and 7.
    void eachEntryShowsItsGroup_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("group");
        QTest::newRow("keep") << 0 << "";
        QTest::newRow("jpeg") << 1 << "jpeg_setup";
        QTest::newRow("bmp") << 2 << "bmp_setup";
        QTest::newRow("tga") << 3 << "tga_setup";
        QTest::newRow("gif") << 4 << "gif_setup";
        QTest::newRow("tif") << 5 << "TIF_SETUP";
        QTest::newRow("pcx") << 6 << "";
        QTest::newRow("png") << 7 << "";
        QTest::newRow("ico") << 8 << "ICO_SETUP";
    }
    void eachEntryShowsItsGroup() {
        QFETCH(int, index);
        QFETCH(QString, group);
        m_form->show();
        control<QComboBox>("ComboBox1").setCurrentIndex(index);
        // The loop checks the name and place of each visible group, but it would pass if none were
        // visible; the count after it catches that. The form has to be shown first, since
        // isVisible is false for children of a hidden window.
        int shown = 0;
        for (QGroupBox* box : m_form->findChildren<QGroupBox*>()) {
            if (box->isVisible()) {
                ++shown;
                QCOMPARE(box->objectName(), group);
                QCOMPARE(box->pos(), QPoint(112, 158));
            }
        }
        QCOMPARE(shown, group.isEmpty() ? 0 : 1);
        QCOMPARE(m_form->model().formatIndex(), index);
    }

    void theDestinationRadiosEnableTheFolder() {
        m_form->show();
        auto& toFolder = control<QRadioButton>("RadioButton2");
        // The click goes near the left edge, on the round indicator. The default position is the
        // centre of the widget, which can lie beyond the button's caption, where a radio button
        // ignores clicks.
        QTest::mouseClick(&toFolder, Qt::LeftButton, {}, QPoint(8, toFolder.height() / 2));
        QVERIFY(toFolder.isChecked());
        QVERIFY(control<QLineEdit>("Edit1").isEnabled());
        QVERIFY(m_form->folderButton().logic().enabled());
        QCOMPARE(m_form->model().destination(), Destination::ToFolder);
        // The choice not taken is only drawn in grey. It stays enabled, as the click on it below
        // shows.
        QCOMPARE(control<QRadioButton>("RadioButton1").palette().color(QPalette::WindowText),
                 QColor(158, 158, 158));
        auto& original = control<QRadioButton>("RadioButton1");
        QTest::mouseClick(&original, Qt::LeftButton, {}, QPoint(8, original.height() / 2));
        QVERIFY(!control<QLineEdit>("Edit1").isEnabled());
        QCOMPARE(toFolder.palette().color(QPalette::WindowText), QColor(158, 158, 158));
        QCOMPARE(m_form->model().destination(), Destination::OriginalFolders);
    }

    // The values are written after init has built the form, so they can appear only if showing the
    // dialog reads them.
    void setupIniIsReadEachTimeTheDialogShows() {
        // The value 2 also selects the folder, although a run with that choice stores 1, as
        // aRunWritesWhatTheBatchEngineWrites checks.
        m_settings->write(SetupKey::OutputOption, "2");
        m_settings->write(SetupKey::OutputDir, "/some/where");
        m_settings->write(SetupKey::OutputFormat, "5");
        m_form->show();
        QVERIFY(control<QRadioButton>("RadioButton2").isChecked());
        QVERIFY(control<QLineEdit>("Edit1").isEnabled());
        QCOMPARE(control<QLineEdit>("Edit1").text(), QString("/some/where"));
        QCOMPARE(control<QComboBox>("ComboBox1").currentIndex(), 5);
        QVERIFY(control<QGroupBox>("TIF_SETUP").isVisible());
    }

    // Text that is no number gives one message naming the key, and the list falls back to index 1,
    // the JPEG entry.
    void anOutputFormatThatIsNoNumberIsReported() {
        m_settings->write(SetupKey::OutputFormat, "tiff");
        m_form->show();
        QCOMPARE(m_answers->messages.size(), 1);
        QVERIFY(m_answers->messages[0].contains("OutputFormat"));
        QCOMPARE(control<QComboBox>("ComboBox1").currentIndex(), 1);
    }

    // The quality is kept by the form and not by Setup.ini. Showing the same form again rereads
    // the settings, and this must not put 42 back to the default of 100.
    void theQualityLastsWhileTheProgramRuns() {
        m_form->show();
        control<QSlider>("jpeg_quality").setValue(42);
        QCOMPARE(control<QLabel>("Label8").text(), QString("Quality : 42"));
        m_form->closeButton().clicked();
        QVERIFY(!m_form->isVisible());
        m_form->show();
        QCOMPARE(control<QLabel>("Label8").text(), QString("Quality : 42"));
        QCOMPARE(m_form->model().options().jpegQuality, 42);
        // Closing stores nothing.
        QCOMPARE(m_settings->read(SetupKey::OutputFormat), std::string("1"));
    }

    void browsingReplacesTheFolderUnlessCancelled() {
        m_form->show();
        control<QRadioButton>("RadioButton2").click();
        QString picked = "/picked/folder";
        // An empty string from pickFolder stands for a cancelled choice. The lambda holds `picked`
        // by reference, so clearing it below changes the next reply without setting a new hook.
        m_form->pickFolder = [&picked] { return picked; };
        m_form->folderButton().invoke();
        QCOMPARE(control<QLineEdit>("Edit1").text(), QString("/picked/folder"));
        picked.clear();
        m_form->folderButton().invoke();
        QCOMPARE(control<QLineEdit>("Edit1").text(), QString("/picked/folder"));
        QCOMPARE(m_form->model().folder(), std::string("/picked/folder"));
    }

    void theSwatchTakesAColourOnlyWhenTickedAndNotOnCancel() {
        m_form->show();
        control<QComboBox>("ComboBox1").setCurrentIndex(4);
        // An empty optional stands for a cancelled colour choice. The hook reads `reply` by
        // reference, so the reset further down turns the second request into a cancel, and the red
        // from the first must remain.
        std::optional<QColor> reply = QColor(255, 0, 0);
        int asked = 0;
        m_form->pickColour = [&](QColor) {
            ++asked;
            return reply;
        };
        auto& swatch = control<QLabel>("GIF_C");
        QTest::mouseClick(&swatch, Qt::LeftButton);
        QCOMPARE(asked, 0); // unticked: no reaction
        control<QCheckBox>("GIF_TC").setChecked(true);
        QTest::mouseClick(&swatch, Qt::RightButton);
        QCOMPARE(asked, 0);
        QTest::mouseClick(&swatch, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(m_form->model().options().gifTransparentColour, (Rgb{255, 0, 0}));
        reply.reset();
        QTest::mouseClick(&swatch, Qt::LeftButton);
        QCOMPARE(asked, 2);
        QCOMPARE(m_form->model().options().gifTransparentColour, (Rgb{255, 0, 0}));
    }

    void everyControlHasANameAndAnAccessibleName() {
        // All are looked up as plain QWidget, because the list mixes buttons, fields, labels and a
        // gauge.
        for (const char* name :
             {"RadioButton1",  "RadioButton2", "Edit1",       "openfolderbutton", "ComboBox1",
              "jpeg_quality",  "bmp_bw",       "bmp_bw1",     "bmp_16",           "bmp_256",
              "bmp_24",        "tga_bw",       "tga_256",     "tga_24",           "tga_comession",
              "GIF_TC",        "GIF_C",        "gif_bw",      "gif_16",           "gif_256",
              "TIF_COMBOBOX1", "TIF_BW",       "TIF_256",     "TIF_24",           "ico_tc",
              "ico_c",         "ico_size_16",  "ico_size_32", "ico_size_64",      "ico_16",
              "ico_256",       "ico_32",       "Gauge1",      "Runbutton"}) {
            QWidget& widget = control<QWidget>(name);
            QVERIFY2(!widget.accessibleName().isEmpty(), name);
        }
        // The controls that paint themselves still present themselves as buttons.
        for (const char* name : {"Runbutton", "openfolderbutton", "GIF_C", "ico_c"}) {
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(&control<QWidget>(name));
            QVERIFY2(accessible, name);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), control<QWidget>(name).accessibleName());
        }
    }

    // A drop-down list is named by its current entry on the accessibility bus; the
    // caption beside it is the label that says which list it is.
    void theDropDownListsAreLabelledByTheirCaptions() {
        // Captions are compared whole, so the blank at the end of the first one counts.
        const std::pair<const char*, const char*> lists[] = {{"ComboBox1", "File Format "},
                                                             {"TIF_COMBOBOX1", "Compression :"}};
        for (const auto& [name, caption] : lists) {
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(&control<QWidget>(name));
            QVERIFY2(accessible, name);
            // A list inside a group is labelled by the group's title too.
            QStringList labels;
            for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
                labels << label->text(QAccessible::Name);
            }
            QVERIFY2(labels.contains(caption), qPrintable(labels.join(", ")));
        }
    }

    // The stack is emptied after the form was built, so the check has to look at the stack when
    // the run starts. Such a run stops before it stores settings or hides the form: OutputOption
    // still reads 0.
    void anEmptyStackKeepsTheDialogOpen() {
        addPictures(1);
        m_stack.clear();
        m_form->show();
        m_form->runReleased();
        QCOMPARE(m_answers->messages,
                 QStringList{"There is no change on images. Please make related \n"
                             "setting become effective."});
        QVERIFY(m_form->isVisible());
        QVERIFY(!m_form->model().RunCompleted);
        QCOMPARE(m_settings->read(SetupKey::OutputOption), std::string("0"));
    }

    // Only the last part of a destination may be absent. Here "missing" does not exist either, so
    // the run is refused, while "out" directly under the temporary folder is accepted in the next
    // test. Unlike with an empty stack, the form closes.
    void aFolderWhoseParentIsMissingIsRefused() {
        addPictures(1);
        m_form->show();
        control<QRadioButton>("RadioButton2").click();
        control<QLineEdit>("Edit1").setText(m_dir->filePath("missing/out"));
        m_form->runReleased();
        QCOMPARE(m_answers->messages, QStringList{"          Error! current path is disabled!"});
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_form->model().RunCompleted);
        QVERIFY(!m_state.BatchRunning);
        // The settings are stored also when the run was refused.
        QCOMPARE(m_settings->read(SetupKey::OutputOption), std::string("1"));
    }

    void aRunWritesWhatTheBatchEngineWrites() {
        addPictures(3);
        const std::string out = dirFile("out");
        m_form->show();
        control<QRadioButton>("RadioButton2").click();
        control<QLineEdit>("Edit1").setText(QString::fromStdString(out));
        control<QComboBox>("ComboBox1").setCurrentIndex(7);
        bool finished = false;
        connect(m_form.get(), &TRUN_FORM::runFinished, this, [&] { finished = true; });
        // The run is over when invoke returns, so `finished` can be checked at once.
        m_form->runButton().invoke();
        QVERIFY(finished);
        QVERIFY(!m_state.BatchRunning);
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_form->model().RunCompleted);
        QCOMPARE(m_form->lastResult().written, 3);
        QCOMPARE(control<QProgressBar>("Gauge1").value(), 3);
        QCOMPARE(control<QProgressBar>("Gauge1").maximum(), 3);
        // The closing question, answered with OK, opens the destination.
        QCOMPARE(m_answers->modes, std::vector<int>{0});
        QVERIFY(m_form->model().OpenFolderRequested);
        // Agreeing to the closing question only sets a flag; the folder is opened by this separate
        // call.
        m_form->openDestinationIfAsked();
        QCOMPARE(m_opened.size(), 1);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir(m_opened[0].toLocalFile()).canonicalPath(),
                 QDir(QString::fromStdString(out)).canonicalPath());
        QCOMPARE(m_settings->read(SetupKey::OutputDir), out);
        QCOMPARE(m_settings->read(SetupKey::OutputOption), std::string("1"));
        QCOMPARE(m_settings->read(SetupKey::OutputFormat), std::string("7"));

        const std::string direct = dirFile("direct");
        // The second run repeats the first with the same pictures, stack and settings and differs
        // only in its folder. Because the settings come from the form's model, a control whose
        // value did not reach the model would not show up as a difference here.
        fs::create_directories(direct);
        BatchInputs inputs;
        for (int i = 0; i < 3; ++i) {
            inputs.pictures.push_back(m_list->file_list_path(i));
        }
        inputs.stack = &m_stack;
        inputs.destination = Destination::ToFolder;
        inputs.folder = direct;
        QuietHost host(m_form->model().outputSettings());
        QCOMPARE(BatchRun(std::move(inputs), host).run().written, 3);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "source" + std::to_string(i) + ".png";
            const std::string fromDialog = bytesOf(out + "/" + name);
            QVERIFY(!fromDialog.empty());
            QVERIFY(fromDialog == bytesOf(direct + "/" + name));
        }
    }

    void aRenameLayerNamesTheOutputs() {
        addPictures(2);
        RenameRules rules;
        // Two # signs give two digits: start 1 and step 1 turn the two pictures into Trip_01 and
        // Trip_02, with the extension coming from the PNG format.
        rules.setNamePattern("Trip_##");
        rules.setStartText("1");
        rules.setStep(1);
        auto rename = std::make_unique<TNameLayer>();
        rules.storeInto(*rename);
        m_stack.push_back(std::move(rename));
        m_form->show();
        control<QRadioButton>("RadioButton2").click();
        control<QLineEdit>("Edit1").setText(m_dir->filePath("renamed"));
        control<QComboBox>("ComboBox1").setCurrentIndex(7);
        // No output exists yet in this folder, so the only question is the closing one.
        m_answers->answers = {SureButton::Cancel};
        m_form->runReleased();
        QCOMPARE(m_form->lastResult().written, 2);
        QVERIFY(fs::exists(dirFile("renamed/Trip_01.png")));
        QVERIFY(fs::exists(dirFile("renamed/Trip_02.png")));
    }

    // Entry 0 with the original folders as destination aims each output at its own source, so both
    // pictures raise the overwrite question. A run in which both are declined still counts as
    // completed, but wrote nothing and so ends without the closing question.
    void declinedOverwritesEndWithoutTheClosingQuestion() {
        addPictures(2);
        m_form->show();
        control<QComboBox>("ComboBox1").setCurrentIndex(0);
        const std::string before = bytesOf(m_list->file_list_path(0));
        m_answers->answers = {SureButton::No, SureButton::No};
        m_form->runReleased();
        QCOMPARE(m_answers->modes, (std::vector<int>{2, 2}));
        QVERIFY(m_answers->messages[0].startsWith("source0.png\n"));
        QVERIFY(m_answers->messages[0].endsWith("already exist,overwrite currently file?"));
        QCOMPARE(m_form->lastResult().declined, 2);
        QVERIFY(m_form->model().RunCompleted);
        QVERIFY(!m_form->model().OpenFolderRequested);
        QVERIFY(bytesOf(m_list->file_list_path(0)) == before);
    }

    // Cancel here stops the whole run, not just one picture: the other two are never asked about.
    // The run counts as completed as well as cancelled.
    void cancelInTheFirstQuestionEndsTheRun() {
        addPictures(3);
        m_form->show();
        control<QComboBox>("ComboBox1").setCurrentIndex(0);
        m_answers->answers = {SureButton::Cancel};
        m_form->runReleased();
        QCOMPARE(m_answers->modes, std::vector<int>{2});
        QVERIFY(m_form->lastResult().cancelled);
        QCOMPARE(m_form->lastResult().written, 0);
        QVERIFY(m_form->model().RunCompleted);
    }

    void aLongNameIsCutAndGivenInFullAsTheHint() {
        // With ".png" the file name has 49 characters. The message keeps the first 40 and adds
        // three dots, while the hint carries all 49; the hint is empty again once the question is
        // answered.
        const std::string name(45, 'n');
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::gray);
        const QString path = m_dir->filePath(QString::fromStdString(name + ".png"));
        QVERIFY(image.save(path, "PNG"));
        imagelist::NoProgress progress;
        m_list->AddFiles({path.toStdString()}, progress);
        m_form->show();
        control<QComboBox>("ComboBox1").setCurrentIndex(0);
        m_answers->answers = {SureButton::No};
        m_form->runReleased();
        QCOMPARE(m_answers->messages.size(), 1);
        QVERIFY(m_answers->messages[0].startsWith(QString::fromStdString(name.substr(0, 40)) +
                                                  "...\n"));
        QCOMPARE(m_answers->hints[0], QString::fromStdString(name + ".png"));
        QCOMPARE(m_sure->messageHint(), QString());
    }

    void onlyTheLeftButtonStartsARun() {
        addPictures(1);
        // With an empty stack a start shows itself as one message and no files are written, which
        // makes presses easy to count. The point (42, 42) is the centre of the 84 by 84 button.
        m_stack.clear();
        m_form->show();
        QTest::mouseClick(&m_form->runButton(), Qt::MiddleButton, {}, QPoint(42, 42));
        QTest::mouseClick(&m_form->runButton(), Qt::RightButton, {}, QPoint(42, 42));
        QVERIFY(m_answers->messages.isEmpty());
        QTest::mouseClick(&m_form->runButton(), Qt::LeftButton, {}, QPoint(42, 42));
        QCOMPARE(m_answers->messages.size(), 1);
    }

    // The stack has its layer here, so only the empty list holds the run back, and it does so
    // without a message.
    void nothingHappensWithAnEmptyList() {
        m_form->show();
        m_form->runReleased();
        QVERIFY(m_answers->messages.isEmpty());
        QVERIFY(m_form->isVisible());
        QVERIFY(!m_state.BatchRunning);
    }

    void theRunButtonCancelsTheRunInProgress() {
        addPictures(3);
        m_form->show();
        control<QComboBox>("ComboBox1").setCurrentIndex(0);
        m_answers->answers = {SureButton::Ok};
        // Pressed while the first question is open: the run stops before the next picture.
        m_answers->onQuestion = [this] {
            QVERIFY(m_state.BatchRunning);
            // The gauge follows the run while it works on another thread.
            QCOMPARE(control<QProgressBar>("Gauge1").value(), 1);
            QCOMPARE(control<QProgressBar>("Gauge1").maximum(), 3);
            m_form->runButton().invoke();
        };
        m_form->runReleased();
        // The press does not undo the answer: OK still writes the first picture, and the run stops
        // before the second. As one picture was written, the closing question follows even though
        // the run was cancelled.
        QCOMPARE(m_answers->modes, (std::vector<int>{2, 0}));
        QCOMPARE(m_form->lastResult().reached, 1);
        QCOMPARE(m_form->lastResult().written, 1);
        QVERIFY(m_form->lastResult().cancelled);
        QVERIFY(m_form->model().RunCompleted);
        QVERIFY(!m_state.BatchRunning);
    }

    void yesToAllOverwritesEveryPictureAndReloadsTheList() {
        addPictures(2);
        m_form->show();
        control<QComboBox>("ComboBox1").setCurrentIndex(0);
        // Watches the second picture, the one for which no question appears. The stamped square
        // makes its new content differ from the old.
        const std::string before = bytesOf(m_list->file_list_path(1));
        m_answers->answers = {SureButton::YesToAll, SureButton::Cancel};
        m_form->runReleased();
        // One question, then the closing one; Cancel there opens nothing.
        QCOMPARE(m_answers->modes, (std::vector<int>{2, 0}));
        QCOMPARE(m_form->lastResult().written, 2);
        QVERIFY(bytesOf(m_list->file_list_path(1)) != before);
        QCOMPARE(control<QLabel>("Label4").text(), QString("Generation process finish."));
        // After the reload the first entry is the one selected.
        QCOMPARE(m_list->Selection(), std::vector<int>{0});
        QVERIFY(!m_form->model().OpenFolderRequested);
        m_form->openDestinationIfAsked();
        QVERIFY(m_opened.isEmpty());
    }

    void aPictureThatFailsIsNamedAndTheRunGoesOn() {
        addPictures(3);
        const std::string broken = m_list->file_list_path(1);
        // Twenty bytes hold the 8-byte PNG signature, the length and type of the header chunk (4
        // bytes each) and the width (4 bytes), so the file ends before its height and cannot be
        // decoded. It is cut after the list took it in, so the entry remains and the failure comes
        // during the run.
        fs::resize_file(broken, 20);
        m_form->show();
        control<QRadioButton>("RadioButton2").click();
        control<QLineEdit>("Edit1").setText(m_dir->filePath("out"));
        control<QComboBox>("ComboBox1").setCurrentIndex(7);
        m_answers->answers = {SureButton::Ok, SureButton::Ok};
        m_form->runReleased();
        QCOMPARE(m_form->lastResult().written, 2);
        QCOMPARE(m_form->lastResult().failed, 1);
        // The report on failures comes first, then the closing question, since two pictures were
        // written.
        QCOMPARE(m_answers->modes, (std::vector<int>{1, 0}));
        QVERIFY(m_answers->messages[0].startsWith("2 written, 0 skipped, 1 failed:\n"));
        QVERIFY(m_answers->messages[0].contains("source1.png"));
        QVERIFY(m_form->model().RunCompleted);
    }

private:
    // Members are destroyed in reverse order of declaration, so the folder goes last and the form
    // goes before the objects it was built with, even when no cleanup has run.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<imagelist::test::MemorySettings> m_listSettings;
    std::unique_ptr<imagelist::ImageList> m_list;
    std::unique_ptr<Settings> m_settings;
    LayerStack m_stack;
    // Declared after m_stack because it is initialised from it. It is built once and serves all
    // the tests.
    StackDesign m_design{m_stack};
    editor::ProgramState m_state;
    std::unique_ptr<Tsure_Form> m_sure;
    std::unique_ptr<SureAnswerer> m_answers;
    std::unique_ptr<TRUN_FORM> m_form;
    QList<QUrl> m_opened;
};

// QtTest finds the private slots through the meta-object and runs them in the order declared, with
// init and cleanup around each; a slot ending in _data only supplies rows. Since the class with
// Q_OBJECT is defined in this source file, the moc output has to be included after it.
QTEST_MAIN(OutputDialogTest)
#include "test_output_dialog.moc"
