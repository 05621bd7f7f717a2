/*
 * Passes the main window's list commands on to an image list pane that it creates inside that
 * window. In the other direction, the pane reaches the program through hooks for progress,
 * messages and the editor, and through a signal that updates the window's picture count. The list
 * itself stays in the pane, so counts and sort directions are read from there on demand and no
 * copy can go stale.
 */
#include "PaneCommands.h"

#include "ProgressWindowSink.h"
#include "TForm1.h"
#include "app/dialogs/Tsure_Form.h"
#include "imagelist/view/ImageListPane.h"
#include "platform/AppFolder.h"

#include <QFileInfo>

namespace lumigraf {

namespace {
constexpr std::int32_t OkOnly = 1;
} // namespace

// The hooks capture this object and use its references to the windows, so they must be filled in
// before the pane takes them over by move. The pane is created in the body for that reason, after
// m_settings, which it is also given.
PaneCommands::PaneCommands(TForm1& window, Tprogress_form& progress, Tsure_Form& sure,
                           Settings settings)
    : m_window(window), m_progress(progress), m_sure(sure), m_settings(std::move(settings)) {
    imagelist::ImageListHooks hooks;
    // Each request gets a new sink, so no label or maximum carries over from an earlier command.
    hooks.progress = [this]() -> std::unique_ptr<imagelist::ProgressSink> {
        return std::make_unique<ProgressWindowSink>(m_progress, m_window);
    };
    hooks.showMessage = [this](const std::string& message) {
        m_sure.ask(m_window, OkOnly, QString::fromStdString(message));
    };
    hooks.openEditor = [this] { m_window.openEditor(); };
    m_pane = new imagelist::ImageListPane(&window, m_settings, appFolder(), std::move(hooks));
    QObject::connect(m_pane, &imagelist::ImageListPane::countsChanged, &window,
                     &TForm1::showPictureCount);
}

// The pane is not deleted here, since as a child of the window it goes when the window does.
PaneCommands::~PaneCommands() = default;

void PaneCommands::addFiles() {
    m_pane->addFiles();
}

void PaneCommands::addFolder() {
    m_pane->addFolder();
}

void PaneCommands::removeSelected() {
    m_pane->removeSelected();
}

void PaneCommands::clearList() {
    m_pane->clearList();
}

void PaneCommands::previousPicture() {
    m_pane->previous();
}

void PaneCommands::nextPicture() {
    m_pane->next();
}

void PaneCommands::jump(ListJump where) {
    constexpr int page = imagelist::BrowserModel::pageRows();
    switch (where) {
    case ListJump::First:
        m_pane->goTo(0);
        break;
    case ListJump::Last:
        // Positions count from 0: with 12 entries this goes to 11, and with an empty list it
        // passes -1.
        m_pane->goTo(m_pane->list().EntryCount() - 1);
        break;
    case ListJump::PageUp:
        m_pane->moveBy(-page);
        break;
    case ListJump::PageDown:
        m_pane->moveBy(page);
        break;
    }
}

void PaneCommands::selectAll() {
    m_pane->selectAll();
}

void PaneCommands::fullScreen() {
    m_pane->fullScreenButton();
}

void PaneCommands::sortBy(SortColumn column) {
    switch (column) {
    case SortColumn::FileName:
        m_pane->sortByName();
        break;
    case SortColumn::Type:
        m_pane->sortByType();
        break;
    case SortColumn::Size:
        m_pane->sortBySize();
        break;
    case SortColumn::DateTime:
        m_pane->sortByDate();
        break;
    }
}

bool PaneCommands::sortAscending(SortColumn column) const {
    const imagelist::ImageList& list = m_pane->list();
    switch (column) {
    case SortColumn::FileName:
        return list.NameAscending();
    case SortColumn::Type:
        return list.TypeAscending();
    case SortColumn::Size:
        return list.SizeAscending();
    case SortColumn::DateTime:
        return list.DateAscending();
    }
    // Reached only by a value outside the four columns, as each case above returns.
    return true;
}

// The path goes on as it came, unchecked. encodeName turns it into the bytes that the file system
// uses for names.
void PaneCommands::addHandedOverPicture(const QString& path) {
    m_pane->addHandedOver(QFile::encodeName(path).toStdString());
}

void PaneCommands::addStartupPicture(const QString& path) {
    // A path that does not exist is dropped without a message. A relative one is resolved against
    // the current folder before it enters the list.
    if (QFileInfo::exists(path)) {
        m_pane->addHandedOver(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
    }
}

int PaneCommands::entryCount() const {
    return m_pane->list().EntryCount();
}

void PaneCommands::scrollListBy(int pixels) {
    m_pane->scrollListBy(pixels);
}

void PaneCommands::RotateSelected(int direction) {
    m_pane->RotateSelected(direction);
}

void PaneCommands::FlipSelected(int direction) {
    m_pane->FlipSelected(direction);
}

} // namespace lumigraf
