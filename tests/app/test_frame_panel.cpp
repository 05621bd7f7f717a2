// The frame panel's widgets over their model: layout, names, the thumbnail pickers,
// the box rules and the writes into the model.
#include "app/dialogs/Tprogress_form.h"
#include "app/editor/Tmain2.h"
#include "app/editor/panels/FramePanel.h"
#include "editor/EditorModel.h"
#include "editor/FrameTestFiles.h"
#include "imagelist/ImageList.h"
#include "imagelist/ListTestSupport.h"
#include "layers/FrameLayer.h"
#include "platform/ImageIO.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

using namespace lumigraf;
using editor::FramePanelModel;

// Calls `seen` each time `target` shows.
class ShowProbe : public QObject {
public:
    // The probe registers itself as an event filter, so `seen` runs before the target handles its
    // Show event, while the code that called show() is still at work. QObject removes the filter
    // when the probe is destroyed.
    ShowProbe(QWidget& target, std::function<void()> seen) : m_seen(std::move(seen)) {
        target.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            m_seen();
        }
        // Returning false lets the event go on to the target; true would swallow the Show event,
        // and others with it.
        return false;
    }

private:
    std::function<void()> m_seen;
};

// Each test gets a fresh folder, picture list, model, window and panel, built in init with the
// later ones holding on to the earlier ones. The helpers fill the folder and put a picture into
// the editor when a test needs them.
class FramePanelTest : public QObject {
    Q_OBJECT

    std::string folder(const char* name) const { return m_dir->filePath(name).toStdString(); }

    // Fills the pattern and texture folders and reads them into the panel.
    void loadFiles(int patterns, int textures) {
        // The folders are created even when no files are asked for, so loadFiles(0, 0) tests
        // folders that exist and are empty, not folders that are missing.
        std::filesystem::create_directories(folder("pattern"));
        std::filesystem::create_directories(folder("Texture"));
        for (int i = 0; i < patterns; ++i) {
            editor::test::writePattern(folder("pattern") + "/p" + std::to_string(i) + ".kvo", 12,
                                       8);
        }
        for (int i = 0; i < textures; ++i) {
            editor::test::writeTexture(folder("Texture") + "/t" + std::to_string(i) + ".png", 6, 4);
        }
        imagelist::NoProgress progress;
        m_panel->model().loadCollections(folder("pattern"), folder("Texture"), progress);
    }
    // Brings the model to the point where the frame tab has something to draw on: a bitmap is
    // written to disk, added to the list, loaded and the tab chosen, in that order. A failing
    // QVERIFY in here leaves only this helper; the calling test is marked as failed but runs on.
    void showPicture() {
        Picture picture;
        picture.color = FastBitmap(120, 80);
        const std::string path = folder("photo.bmp");
        savePicture(picture, path, {});
        imagelist::NoProgress progress;
        m_list->AddFiles({path}, progress);
        QVERIFY(m_model->LoadCurrentPicture());
        QVERIFY(m_model->chooseTab(lkFrame, editor::MouseButton::Left));
    }
    template <typename T = QWidget> T& child(const char* name) {
        T* found = m_panel->findChild<T*>(name);
        // The function returns a reference, so it has nothing to hand back for a missing control.
        // qFatal ends the whole run and prints the name, where a null dereference would give no
        // hint of it.
        if (found == nullptr) {
            qFatal("no control %s", name);
        }
        return *found;
    }
    // Sends a press without a release, in the middle of the widget. The pickers open and close on
    // the press alone, and the tests using this helper rely on that.
    static void press(QWidget& target, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(&target, button, {}, QPoint(target.width() / 2, target.height() / 2));
    }

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_list = std::make_unique<imagelist::ImageList>(m_settings, folder("app") + "/");
        m_model = std::make_unique<editor::EditorModel>(m_program, *m_list, [] { return true; });
        // The panel is a child of this window, and the window is shown at the end of init, because
        // isVisible is true for a child only when its parents are visible too.
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 450);
        m_panel = std::make_unique<FramePanel>(*m_model, m_window.get());
        m_panel->setMessageSink([this](const QString& text) { m_messages << text; });
        m_messages.clear();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Takes things down in the reverse of the order in init. The panel has to go before the
    // window: it is also the window's child, and if the window were deleted first it would delete
    // the panel, which the unique_ptr would then delete a second time.
    void cleanup() {
        m_panel.reset();
        m_window.reset();
        m_model.reset();
        m_list.reset();
        m_dir.reset();
    }

    void layoutAndNames() {
        QCOMPARE(m_panel->objectName(), QString("Panel_FRAME"));
        QCOMPARE(m_panel->size(), QSize(242, 400));
        QCOMPARE(child("OK_button2").pos(), QPoint(158, 361));
        QCOMPARE(child("Image_texture").geometry(), QRect(20, 39, 43, 43));
        QCOMPARE(child("Image_PATTER").geometry(), QRect(96, 39, 43, 43));
        QCOMPARE(child("listbox2").pos(), QPoint(19, 82));
        QCOMPARE(child("listbox1").pos(), QPoint(63, 82));
        QCOMPARE(child("listbox1").width(), 172);
        QCOMPARE(child<QListWidget>("listbox1").gridSize(), QSize(50, 50));
        // These are the object names the controls are looked up by. A missing one stops the run
        // inside child(), so the loop itself only has to check the accessible name and role.
        const char* names[] = {
            "radio_texture", "Radio_image",   "Radio_color",      "Image_texture", "SpeedButton3",
            "Image_PATTER",  "SpeedButton2",  "texture_combobox", "texture_size",  "innerline",
            "texture_width", "Shape1",        "frame_alpha",      "edit7",         "LabeledEdit18",
            "LabeledEdit19", "Shape48",       "frame_alpha_edit", "RadioButton3",  "RadioButton1",
            "LabeledEdit16", "LabeledEdit17", "Shape46",          "Shape45",       "Shape44",
            "Shape2",        "OK_button2",    "listbox1",         "listbox2"};
        for (const char* name : names) {
            QWidget& control = child(name);
            QVERIFY2(!control.accessibleName().isEmpty(), name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
            // Client is the role Qt reports for a plain QWidget that nobody has described, so a
            // control with that role would tell a screen reader nothing about what it does.
            QVERIFY2(accessible && accessible->role() != QAccessible::Client, name);
        }
        QCOMPARE(child<QComboBox>("texture_combobox").itemText(2), QString("Diamond"));
        QVERIFY(child<QRadioButton>("RadioButton1").isChecked());
        QCOMPARE(child("OK_button2").size(), QSize(75, 29));
    }

    // With no files to choose from, texture and pattern are both disabled and the colour takes
    // over as the checked element, so one of the three remains in use. The picker shrinks to
    // height 0 because its height follows the number of items.
    void emptyFoldersSwitchTheirElementsOff() {
        loadFiles(0, 0);
        QVERIFY(!child<QCheckBox>("radio_texture").isChecked());
        QVERIFY(!child<QCheckBox>("radio_texture").isEnabled());
        QVERIFY(!child<QCheckBox>("Radio_image").isEnabled());
        QVERIFY(child<QCheckBox>("Radio_color").isChecked());
        QVERIFY(child("LabeledEdit16").isEnabled());
        QCOMPARE(child("listbox1").height(), 0);
    }

    void pickersShowTheThumbnailsWithNames() {
        loadFiles(7, 16);
        auto& patterns = child<QListWidget>("listbox1");
        auto& textures = child<QListWidget>("listbox2");
        QCOMPARE(patterns.count(), 7);
        // Both heights are multiples of 45: 7 patterns give 3 * 45 = 135 and 16 textures give 5 *
        // 45 = 225.
        QCOMPARE(patterns.height(), 135);
        QCOMPARE(textures.height(), 225);
        // The path is read from the collection at index 3, the same index as the list item, so the
        // test does not depend on the order in which the folder was read. Only the file name
        // without folder and suffix is shown, as in "p3" for p3.kvo.
        const std::string third = m_panel->model().collections().patterns()[3].path;
        QCOMPARE(patterns.item(3)->data(Qt::AccessibleTextRole).toString(),
                 QFileInfo(QString::fromStdString(third)).completeBaseName());
        QCOMPARE(patterns.currentRow(), 0);
        QVERIFY(!child<QLabel>("Image_PATTER").pixmap().isNull());
        QVERIFY(child<QCheckBox>("radio_texture").isChecked());
        QVERIFY(!child<QCheckBox>("Radio_color").isChecked());
    }

    void pickersOpenAndClose() {
        loadFiles(3, 3);
        auto& textures = m_panel->texturePicker();
        auto& patterns = m_panel->patternPicker();
        child<QCheckBox>("Radio_image").setChecked(true);
        // Pressing the same picture again and again toggles its picker: open, closed, open. It is
        // left open the third time so that the next click can show that opening the pattern picker
        // closes the texture picker.
        press(child("Image_texture"));
        QVERIFY(textures.isVisible());
        press(child("Image_texture"));
        QVERIFY(!textures.isVisible());
        press(child("Image_texture"));
        QTest::mouseClick(&child("SpeedButton2"), Qt::LeftButton);
        QVERIFY(!textures.isVisible());
        QVERIFY(patterns.isVisible());
        // A double click on an item chooses it and closes the list.
        const QRect second = patterns.visualItemRect(patterns.item(1));
        // Item rectangles are in the coordinates of the viewport, the inner widget that receives a
        // list's mouse events, so the clicks are sent there and not to the list itself.
        QTest::mouseClick(patterns.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(m_panel->model().SelectedPattern(), 1);
        QTest::mouseDClick(patterns.viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(!patterns.isVisible());
        // A press on the panel's background, a right-button release, a press elsewhere.
        QTest::mouseClick(&child("SpeedButton2"), Qt::LeftButton);
        QVERIFY(patterns.isVisible());
        // The panel is 242 x 400 and its OK button ends at y = 390, so the point (230, 395) is
        // just below the button, on bare background.
        QTest::mousePress(m_panel.get(), Qt::LeftButton, {}, QPoint(230, 395));
        QVERIFY(!patterns.isVisible());
        QTest::mouseClick(&child("SpeedButton2"), Qt::LeftButton);
        QTest::mouseClick(patterns.viewport(), Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(!patterns.isVisible());
        QTest::mouseClick(&child("SpeedButton2"), Qt::LeftButton);
        press(child("OK_button2"));
        QVERIFY(!patterns.isVisible());
    }

    void emptiedBoxesTakeTheirReplacement_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("shown");
        // The line width falls back to 8 when its box is emptied, while the other three fall back
        // to 0.
        QTest::newRow("line width") << "LabeledEdit16" << 8;
        QTest::newRow("frame width") << "LabeledEdit17" << 0;
        QTest::newRow("x offset") << "LabeledEdit18" << 0;
        QTest::newRow("y offset") << "LabeledEdit19" << 0;
    }
    void emptiedBoxesTakeTheirReplacement() {
        QFETCH(QString, box);
        QFETCH(int, shown);
        loadFiles(1, 1);
        child<QCheckBox>("Radio_image").setChecked(true);
        child<QCheckBox>("Radio_color").setChecked(true);
        auto& spin = child<QSpinBox>(box.toUtf8().constData());
        // 40 differs from both replacements, so the value found afterwards cannot be one that was
        // there all along.
        spin.setValue(40);
        // Clears the text inside the spin box as a user would with the delete key. setValue could
        // not produce this state, because a spin box has no empty value.
        spin.findChild<QLineEdit*>()->clear();
        // QTRY_COMPARE keeps the event loop running, so the replacement may arrive a moment after
        // the box was emptied.
        QTRY_COMPARE(spin.text(), QString::number(shown));
        QCOMPARE(spin.value(), shown);
    }

    // Alpha runs to 255 and percent to 100, and each control moves the other. 128 / 255 is 50.2 %,
    // shown as 50; 10 % of 255 is 25.5, which becomes 26. The model follows whichever of the two
    // was changed.
    void alphaAndPercentArePartners() {
        auto& alpha = child<QSlider>("frame_alpha");
        auto& percent = child<QSpinBox>("edit7");
        alpha.setValue(128);
        QCOMPARE(percent.value(), 50);
        QCOMPARE(m_panel->model().values().TextureAlpha, 128);
        percent.setValue(10);
        QCOMPARE(alpha.value(), 26);
        QCOMPARE(m_panel->model().values().TextureAlpha, 26);
    }

    void innerLineEnablesItsControls() {
        loadFiles(1, 1);
        QVERIFY(!child("texture_width").isEnabled());
        QVERIFY(!child("Shape1").isEnabled());
        child<QCheckBox>("innerline").setChecked(true);
        QVERIFY(child("texture_width").isEnabled());
        QVERIFY(child("Shape1").isEnabled());
        // The inner line belongs to the texture: with the texture switched off its controls are
        // disabled as well, although this test never unticks innerline.
        child<QCheckBox>("radio_texture").setChecked(false);
        QVERIFY(!child("texture_width").isEnabled());
        QVERIFY(!child("texture_size").isEnabled());
    }

    void swatchesTakeOnlyConfirmedColours() {
        std::optional<QColor> answer = QColor(10, 20, 30);
        // The chooser replaces the colour dialog and captures `answer` by reference, so each later
        // assignment changes what the next click gets. An empty optional stands for a cancelled
        // dialog.
        m_panel->setColourChooser([&](const QColor&) { return answer; });
        QTest::mouseClick(&child("Shape2"), Qt::LeftButton);
        // A TColor keeps red in the lowest byte, then green, then blue, so QColor(10, 20, 30)
        // becomes 10 + 20 * 256 + 30 * 65536 = 1971210.
        QCOMPARE(m_panel->model().values().BackColor, TColor(10 | 20 << 8 | 30 << 16));
        answer = std::nullopt;
        QTest::mouseClick(&child("Shape2"), Qt::LeftButton);
        QCOMPARE(m_panel->model().values().BackColor, TColor(10 | 20 << 8 | 30 << 16));
        // The chooser would now return red, so the unchanged colour after the right click shows
        // that this button does not take the chooser's answer.
        answer = QColor(255, 0, 0);
        QTest::mouseClick(&child("Shape2"), Qt::RightButton);
        QCOMPARE(m_panel->model().values().BackColor, TColor(10 | 20 << 8 | 30 << 16));
    }

    void okCommitsAFrameLayerAndMessagesReachTheWindow() {
        loadFiles(1, 1);
        showPicture();
        QTest::mouseClick(&child("OK_button2"), Qt::LeftButton);
        QCOMPARE(m_model->LayerCounts()[lkFrame], 1);
        // Refers to the live layer in the stack, which is why the new frame size can be read
        // through it later. It is valid only until the stack is cleared below.
        const auto& layer = static_cast<const TFrameLayer&>(*m_model->layerStack()[0]);
        QCOMPARE(layer.TextureFile, folder("Texture") + "/t0.png");
        // Edits go into the selected layer now.
        child<QSpinBox>("texture_size").setValue(60);
        QCOMPARE(layer.Settings.FrameSize, 60);

        m_model->layerStack().clear();
        m_model->selectRow(-1);
        // The layer is removed and the selection dropped first, so that the panel's own pending
        // frame is what gets drawn. Its texture file is then deleted, and the next rendering
        // reports it. The whole list is compared, so the message must arrive exactly once.
        std::filesystem::remove(folder("Texture") + "/t0.png");
        m_model->RenderPreview();
        QTRY_COMPARE(m_messages, QStringList{"Texture inexist."});
    }

    // Unlike the tests that call loadFiles, this one lets the panel read its own collections, so
    // it checks counts against the model and assumes no fixed number of files.
    void theShippedCollectionsLoadWithTheProgressWindow() {
        Tprogress_form progress;
        m_panel->loadCollections(progress, *m_window);
        const auto& model = m_panel->model();
        QVERIFY(model.textureAvailable());
        QVERIFY(model.patternAvailable());
        QCOMPARE(m_panel->texturePicker().count(),
                 editor::FrameCollections::shownCount(model.collections().textures()));
        QVERIFY(!progress.isVisible());
        QCOMPARE(progress.label().text(), QString("Current Progress :"));
    }

    void theEditorReadsTheCollectionsAtItsFirstOpening() {
        // Discards what init built, since this test needs an editor window with a model and panel
        // of its own. The folder and the list are made again; the other pointers stay null, which
        // the regular cleanup afterwards accepts.
        cleanup();
        m_dir = std::make_unique<QTemporaryDir>();
        m_list = std::make_unique<imagelist::ImageList>(m_settings, folder("app") + "/");
        Picture picture;
        picture.color = FastBitmap(64, 48);
        savePicture(picture, folder("photo.bmp"), {});
        imagelist::NoProgress noProgress;
        m_list->AddFiles({folder("photo.bmp")}, noProgress);
        Tprogress_form progress;
        Tmain2 window(m_program, *m_list, [] { return true; });
        window.attachProgress(&progress);
        FramePanel& panel = window.framePanel();
        QCOMPARE(panel.parentWidget(), &window.panelSlot(lkFrame));
        QCOMPARE(panel.pos(), QPoint(0, 0));
        QCOMPARE(panel.texturePicker().count(), 0);
        // The editor takes no clicks while the progress window shows.
        bool disabledWhileLoading = false;
        // Whether the window is disabled can only be seen while open() is running, since it is
        // enabled again on return. The probe therefore takes the reading at the moment the
        // progress window appears.
        ShowProbe probe(progress, [&] { disabledWhileLoading = !window.isEnabled(); });
        window.open(QPoint(0, 0));
        QVERIFY(disabledWhileLoading);
        QVERIFY(window.isEnabled());
        QVERIFY(panel.texturePicker().count() > 0);
        QVERIFY(panel.patternPicker().count() > 0);
        QCOMPARE(panel.model().SelectedPattern(), 0);
        // The frame tab draws the pending frame with the first texture.
        window.model().tabLockExpired();
        // The tabs are locked for a while after opening. The line above ends the lock directly, so
        // this choice is accepted without waiting for the timer.
        QVERIFY(window.model().chooseTab(lkFrame, editor::MouseButton::Left));
        QVERIFY(!panel.model().PanelTextureBitmap().empty());
        window.hide();
    }

private:
    // The settings and the program state are not rebuilt in init, so whatever a test leaves in
    // them is still there for the next one.
    imagelist::test::MemorySettings m_settings;
    editor::ProgramState m_program;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<imagelist::ImageList> m_list;
    std::unique_ptr<editor::EditorModel> m_model;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FramePanel> m_panel;
    QStringList m_messages;
};

QTEST_MAIN(FramePanelTest)
#include "test_frame_panel.moc"
