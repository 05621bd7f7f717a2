/*
 * Carries out the commands of the image list and keeps the browser, the preview and the counts in
 * step with it. A command that changes the list works on m_list first, lets m_browserModel adjust
 * where entries were removed or cleared, then calls repaintList() and, where the current picture
 * may differ, LoadPreview(). The browser and preview widgets report back through signals connected
 * in the constructor, so context-menu commands end in the same methods as the buttons. Long
 * commands take a progress sink from the hooks and disable the main window while they run; results
 * and messages follow once it is enabled again.
 */
#include "ImageListPane.h"

#include "../PictureKinds.h"
#include "../PreviewRules.h"
#include "FullScreenView.h"
#include "PicturePreview.h"
#include "TForm8.h"
#include "ThumbnailBrowser.h"
#include "platform/SetupValues.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollBar>

namespace lumigraf::imagelist {

namespace {

// Qt's file dialog reads the patterns in a filter's parentheses separated by spaces.
QStringList dialogFilters() {
    QStringList filters;
    for (const FileFilter& filter : addFilesFilters()) {
        // Cuts the caption at its last "(" and writes the patterns anew: a caption "Pictures
        // (*.a;*.b)" with the patterns "*.a" and "*.b" becomes "Pictures (*.a *.b)". A caption
        // without a parenthesis is kept whole, since rfind then gives npos.
        const std::string caption = filter.caption.substr(0, filter.caption.rfind('('));
        QString patterns;
        for (const std::string& pattern : filter.patterns) {
            patterns += (patterns.isEmpty() ? "" : " ") + QString::fromStdString(pattern);
        }
        filters << QString::fromStdString(caption) + "(" + patterns + ")";
    }
    return filters;
}

// Disables the main window while a long command runs and lets pending events in.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window) : m_window(window) {
        if (m_window) {
            m_window->setEnabled(false);
        }
    }
    // Enabling in the destructor also covers a command that throws. The window ends up enabled
    // whatever it was before, so an inner BusyWindow on the same window would end the outer one's
    // effect early.
    ~BusyWindow() {
        if (m_window) {
            m_window->setEnabled(true);
        }
    }
    // A copy would enable the window as soon as it was destroyed, while the command still ran.
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* m_window;
};

} // namespace

// m_browserModel refers to m_list, so m_list must stay declared before it in the class. The
// widgets are children of the main window rather than of the pane, and Qt deletes them with that
// window.
ImageListPane::ImageListPane(QWidget* mainWindow, ListSettings& settings, std::string appFolder,
                             ImageListHooks hooks, PictureSummariser summarise)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_settings(settings),
      m_hooks(std::move(hooks)), m_list(settings, std::move(appFolder), std::move(summarise)) {
    m_browser = new ThumbnailBrowser(m_browserModel, mainWindow);
    m_browser->setObjectName(QStringLiteral("ScrollBox1"));
    m_browser->setAccessibleName(QStringLiteral("Pictures"));
    m_browser->move(366, 148);
    m_verticalBar = new QScrollBar(Qt::Vertical, mainWindow);
    m_verticalBar->setObjectName(QStringLiteral("s_scroll"));
    m_verticalBar->setAccessibleName(QStringLiteral("Scroll the pictures"));
    m_verticalBar->setGeometry(800, 126, 16, 261);
    m_horizontalBar = new QScrollBar(Qt::Horizontal, mainWindow);
    m_horizontalBar->setObjectName(QStringLiteral("h_Scroll"));
    m_horizontalBar->setAccessibleName(QStringLiteral("Scroll the pictures sideways"));
    m_horizontalBar->setGeometry(363, 384, 438, 16);
    m_horizontalBar->setRange(0, 0); // the paint box is exactly as wide as the window
    m_browser->attachScrollBar(m_verticalBar);

    m_image1 = new PicturePreview(m_preview, mainWindow);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAccessibleName(QStringLiteral("Preview"));
    m_image1->move(29, 128);

    m_exifViewer = new TForm8(mainWindow);
    m_exifViewer->setObjectName(QStringLiteral("Form8"));

    // The counts go out before the preview loads, because a failed load can show a message box
    // that holds this handler until it is closed.
    connect(m_browser, &ThumbnailBrowser::previewRequested, this, [this] {
        emit countsChanged(m_list.EntryCount(), static_cast<int>(m_list.Selection().size()));
        LoadPreview(-1);
    });
    connect(m_browser, &ThumbnailBrowser::editorRequested, this, [this] {
        // Calling an empty std::function throws, so a missing hook has to be tested for.
        if (m_hooks.openEditor) {
            m_hooks.openEditor();
        }
    });
    connect(m_browser, &ThumbnailBrowser::commandRequested, this, &ImageListPane::runCommand);
    connect(m_image1, &PicturePreview::doubleClicked, this, [this] {
        // Must come before ShowFullScreen(), which returns only after the view has closed.
        m_browserModel.setIgnorePresses(1);
        ShowFullScreen();
    });
}

ImageListPane::~ImageListPane() = default;

// Callers dereference the result without a test, so a progress hook must not return null. Without
// a hook, a NoProgress takes the calls.
std::unique_ptr<ProgressSink> ImageListPane::progressSink() {
    if (m_hooks.progress) {
        return m_hooks.progress();
    }
    return std::make_unique<NoProgress>();
}

// A hook receives the message unchanged, with its "\r" breaks. For the plain box each "\r" becomes
// "\n", so kOpenErrorMessage shows on two lines.
void ImageListPane::showMessage(const std::string& message) {
    if (m_hooks.showMessage) {
        m_hooks.showMessage(message);
        return;
    }
    QString text = QString::fromStdString(message);
    text.replace('\r', '\n');
    QMessageBox::warning(m_mainWindow, QStringLiteral("Lumigraf"), text);
}

// Also announces the counts, so a command that changes the entries or the selection needs only
// this call for both.
void ImageListPane::repaintList() {
    m_browser->refresh();
    emit countsChanged(m_list.EntryCount(), static_cast<int>(m_list.Selection().size()));
}

void ImageListPane::scrollListBy(int pixels) {
    m_browser->scrollBy(pixels);
}

void ImageListPane::finishAdd(const AddResult& result, bool tellSkipped) {
    repaintList();
    // The preview is loaded only when this add began the selection; otherwise the picture already
    // on view stays, and with it a running animation.
    if (result.selectionStarted) {
        LoadPreview(-1);
    }
    repaintList();
    emit listChanged();
    // A hand-over comes from another program, one file at a time, often while the
    // user looks elsewhere: only the add dialogs answer with a notice.
    const std::string notice = tellSkipped ? skippedNotice(result.skipped) : std::string();
    if (!notice.empty()) {
        showMessage(notice);
    }
}

void ImageListPane::addFiles() {
    QFileDialog dialog(m_mainWindow);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(QString::fromStdString(m_list.addFilesStartFolder()));
    dialog.setNameFilters(dialogFilters());
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    std::vector<std::string> picked;
    for (const QString& file : dialog.selectedFiles()) {
        picked.push_back(file.toStdString());
    }
    const std::unique_ptr<ProgressSink> progress = progressSink();
    AddResult result;
    {
        // The inner block ends the disabling before finishAdd() runs, since that may open a
        // message box over the main window, which must be able to take input again.
        const BusyWindow busy(m_mainWindow);
        result = m_list.AddFiles(picked, *progress);
    }
    finishAdd(result, true);
}

void ImageListPane::addFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(m_mainWindow, QStringLiteral("Please Select Folder..."),
                                          QString::fromStdString(m_list.addFolderStartFolder()));
    // The dialog gives an empty string when it is cancelled; the list is then left untouched.
    if (folder.isEmpty()) {
        return;
    }
    const std::unique_ptr<ProgressSink> progress = progressSink();
    AddResult result;
    {
        const BusyWindow busy(m_mainWindow);
        result = m_list.AddFolder(folder.toStdString(), *progress);
    }
    finishAdd(result, true);
}

void ImageListPane::addHandedOver(const std::string& path) {
    finishAdd(m_list.AddHandedOver(path), false);
}

void ImageListPane::removeSelected() {
    if (!m_list.RemoveSelected()) {
        return;
    }
    // Removing the last entries goes through clearList(), which also hides the preview. Returning
    // here keeps listChanged() from being emitted twice.
    if (m_list.EntryCount() == 0) {
        clearList();
        return;
    }
    // The model adjusts to the shorter list before the browser is repainted from it and the
    // preview is loaded.
    m_browserModel.afterRemove();
    repaintList();
    LoadPreview(-1);
    emit listChanged();
}

void ImageListPane::clearList() {
    m_list.ClearList();
    m_browserModel.afterClear();
    repaintList();
    // The timer stops before the model drops its picture; pictureChanged() then hides the widget,
    // as it takes its visibility from the model.
    m_image1->stopAnimation();
    m_preview.hide();
    m_image1->pictureChanged();
    emit listChanged();
}

void ImageListPane::selectAll() {
    m_list.SelectAll();
    repaintList();
}

// Reads the selected entries again and then reloads the preview, which would otherwise still show
// the picture as it was before the file changed.
void ImageListPane::refresh() {
    const std::unique_ptr<ProgressSink> progress = progressSink();
    {
        const BusyWindow busy(m_mainWindow);
        m_list.RefreshSelected(*progress);
    }
    repaintList();
    LoadPreview(-1);
}

void ImageListPane::RotateSelected(int direction) {
    turnSelected({TurnKind::Rotate, direction});
}

void ImageListPane::FlipSelected(int direction) {
    turnSelected({TurnKind::Flip, direction});
}

void ImageListPane::turnSelected(Turn turn) {
    if (m_list.Selection().empty()) {
        return;
    }
    // A progress sink may process events while the pictures are turned, and a running timer would
    // then go on stepping the old animation.
    m_image1->stopAnimation();
    const PaletteMethod gifMethod =
        paletteMethodFor(gifAniOptionFrom(m_settings.value(SetupKey::GifAniOption)));
    TurnReport report;
    {
        // The sink lives only in this block, so its dialog is gone before refresh() asks for a
        // sink of its own.
        const std::unique_ptr<ProgressSink> progress = progressSink();
        // The qualified name picks the free function; a plain turnSelected would find this method.
        // The callback ignores the text it is given and shows the fixed open-error message.
        report =
            imagelist::turnSelected(m_list, turn, gifMethod, *progress,
                                    [this](const std::string&) { showMessage(kOpenErrorMessage); });
    }
    // Pictures written before a failure are changed on disk: the list shows them as
    // they now are in every case.
    refresh();
    // A write error is held back until the list has been refreshed, so the message appears over
    // the current state.
    if (!report.writeError.empty()) {
        showMessage(report.writeError);
    }
}

void ImageListPane::sortBy(SortKey key) {
    // One entry or none has no order to change. Returning before the wait cursor is set matters
    // too: Qt stacks override cursors, and each one set needs its own restore.
    if (m_list.EntryCount() < 2) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    switch (key) {
    case SortKey::Name:
        m_list.SortByName();
        break;
    case SortKey::Type:
        m_list.SortByType();
        break;
    case SortKey::Size:
        m_list.SortBySize();
        break;
    case SortKey::Date:
        m_list.SortByDate();
        break;
    }
    repaintList();
    LoadPreview(-1);
    QApplication::restoreOverrideCursor();
}

void ImageListPane::sortByName() {
    sortBy(SortKey::Name);
}

void ImageListPane::sortByType() {
    sortBy(SortKey::Type);
}

void ImageListPane::sortBySize() {
    sortBy(SortKey::Size);
}

void ImageListPane::sortByDate() {
    sortBy(SortKey::Date);
}

// Repaints and reloads only when the model reports a move, so a refused step does not restart an
// animation. previous() and goTo() follow the same rule.
void ImageListPane::next() {
    if (m_browserModel.next()) {
        repaintList();
        LoadPreview(-1);
    }
}

void ImageListPane::previous() {
    if (m_browserModel.previous()) {
        repaintList();
        LoadPreview(-1);
    }
}

void ImageListPane::goTo(int row) {
    if (m_browserModel.goTo(row)) {
        repaintList();
        LoadPreview(-1);
    }
}

// Without a current picture (-1) the count starts from row 0, so moving by 5 asks for row 5. From
// row 3, moving by -10 asks for row -7, which goTo() leaves to the model to clamp.
void ImageListPane::moveBy(int rows) {
    goTo(std::max(m_list.currentPicture(), 0) + rows);
}

// Stops the animation first, so that no timer tick steps the model while another picture loads.
// The widget is told of the model's state after success and failure alike, and before the message
// box, whose event loop may repaint it. An outcome other than Loaded returns false without a
// message; only an exception brings one.
bool ImageListPane::LoadPreview(int k) {
    m_image1->stopAnimation();
    try {
        const PreviewModel::Outcome outcome = m_preview.load(m_list, k);
        m_image1->pictureChanged();
        return outcome == PreviewModel::Outcome::Loaded;
    } catch (const std::exception&) {
        m_image1->pictureChanged();
        showMessage(kOpenErrorMessage);
        return false;
    }
}

void ImageListPane::fullScreenButton() {
    QCursor::setPos(QCursor::pos() - QPoint(0, 30));
    ShowFullScreen();
}

void ImageListPane::ShowFullScreen() {
    // Both tests are needed: the selection may be empty while the preview still holds a picture,
    // and a selected picture may have failed to load.
    if (m_list.Selection().empty() || !m_preview.hasPicture()) {
        return;
    }
    FullScreenView view(m_preview.fullView(), m_mainWindow);
    view.exec();
}

void ImageListPane::showExifInfo() {
    const int current = m_list.currentPicture();
    // Without a current picture the viewer gets null and shows its blank rows. It builds its rows
    // from the record during this call and does not keep the pointer.
    m_exifViewer->setRecord(current >= 0 ? &m_list.ExifRecords(current) : nullptr);
    if (m_mainWindow) {
        const QRect over = m_mainWindow->frameGeometry();
        // Centres the viewer over the window frame: 400 pixels wide over a window 1000 wide whose
        // left edge is at 100, it goes to 100 + 500 - 200 = 400.
        m_exifViewer->move(over.left() + over.width() / 2 - m_exifViewer->width() / 2,
                           over.top() + over.height() / 2 - m_exifViewer->height() / 2);
    }
    m_exifViewer->exec();
}

void ImageListPane::runCommand(BrowserCommand command) {
    switch (command) {
    case BrowserCommand::ExifInfo:
        showExifInfo();
        break;
    case BrowserCommand::SelectAll:
        selectAll();
        break;
    case BrowserCommand::AddFolder:
        addFolder();
        break;
    case BrowserCommand::AddFiles:
        addFiles();
        break;
    case BrowserCommand::Remove:
        removeSelected();
        break;
    case BrowserCommand::Clear:
        clearList();
        break;
    case BrowserCommand::Refresh:
        refresh();
        break;
    // Each item runs the command of the control in its row of the main window, which
    // its picture shows: "Rotate CW" the counter-clockwise turn of cw_button2, "Filp
    // Hpeizontal" the upside-down flip of sx_button.
    case BrowserCommand::RotateCw:
        RotateSelected(0);
        break;
    case BrowserCommand::RotateCcw:
        RotateSelected(1);
        break;
    case BrowserCommand::FlipHorizontal:
        FlipSelected(0);
        break;
    case BrowserCommand::FlipVertical:
        FlipSelected(1);
        break;
    case BrowserCommand::FullScreen:
        fullScreenButton();
        break;
    }
    // Emitted once the command has returned, its modal dialogs included, and also when the user
    // cancelled it.
    emit menuCommandDone(command);
}

} // namespace lumigraf::imagelist
