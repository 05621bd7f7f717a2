#pragma once

#include "../BrowserModel.h"
#include "../ImageList.h"
#include "../PreviewModel.h"
#include "../TurnSelected.h"
#include "BrowserCommand.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QScrollBar;
class QWidget;

namespace lumigraf::imagelist {

class PicturePreview;
class TForm8;
class ThumbnailBrowser;

// What the main window lends the image list: its progress and confirmation dialogs
// and the commands of other parts. Every hook may stay empty.
struct ImageListHooks {
    // The progress dialog for one long command; empty: the command runs unwatched.
    std::function<std::unique_ptr<ProgressSink>()> progress;
    // The confirmation dialog in its OK-only mode; empty: a plain message box. The
    // message may hold "\r" line breaks.
    std::function<void(const std::string& message)> showMessage;
    // A double-click on a row opens the editor.
    std::function<void()> openEditor;
};

// The image list as the main window holds it: the list, the thumbnail browser with
// its two scroll bars and the preview, placed in the main window where they belong,
// the EXIF viewer, and the commands of the buttons and of the context menu.
//
//   ImageListPane pane(this, settings, appFolder, hooks); // children of the window
//   addfilesbutton released  -> pane.addFiles()     Up arrow   -> pane.previous()
//   sort_filename pressed    -> pane.sortByName()   WM_ADDPICTURE -> pane.addHandedOver(path)
//   the editor and the batch run read pane.list() and call pane.LoadPreview().
class ImageListPane : public QObject {
    Q_OBJECT

public:
    // appFolder is the program folder ending in "/".
    ImageListPane(QWidget* mainWindow, ListSettings& settings, std::string appFolder,
                  ImageListHooks hooks = {}, PictureSummariser summarise = summarisePicture);
    ~ImageListPane() override;

    ImageList& list() { return m_list; }
    BrowserModel& browserModel() { return m_browserModel; }
    PreviewModel& preview() { return m_preview; }
    ThumbnailBrowser* browser() const { return m_browser; }
    PicturePreview* Image1() const { return m_image1; }
    QScrollBar* s_scroll() const { return m_verticalBar; }
    QScrollBar* h_Scroll() const { return m_horizontalBar; }
    TForm8* exifViewer() const { return m_exifViewer; }

    // --- Button commands (their release actions) ------------------------------------
    void addFiles();
    void addFolder();
    void removeSelected();
    void clearList();
    void selectAll();
    // `RefreshSelected`, then the preview again (menu "Refresh"; also after rotate).
    void refresh();
    void sortByName();
    void sortByType();
    void sortBySize();
    void sortByDate();
    void next();
    void previous();
    // Makes the entry at row (clamped to the list) the current and only selected one.
    void goTo(int row);
    // Moves the current picture by rows (negative: up), as the page keys do.
    void moveBy(int rows);
    // `Fullbutton`: the cursor moves 30 pixels up, then the full-screen view.
    void fullScreenButton();
    void ShowFullScreen();
    void showExifInfo();
    // The four turn commands (cw_button2 Rotate 0, ccw_button Rotate 1, sx_button
    // Flip 0, zy_button Flip 1): every selected picture is written back turned, then
    // the selected entries are re-read. The main window stays enabled.
    void RotateSelected(int direction);
    void FlipSelected(int direction);

    // Puts element k of the selection (-1: the current picture) into the preview;
    // shows the open-error message and returns false when it does not load.
    bool LoadPreview(int k = -1);
    // A path handed over by a second start or on the command line.
    void addHandedOver(const std::string& path);
    // Repaints the list after a change made through list().
    void repaintList();
    // Moves the list by pixels (negative: up); the main window's wheel rule calls it.
    void scrollListBy(int pixels);

signals:
    // A context-menu command ran; the main window shows its button normal again.
    void menuCommandDone(BrowserCommand command);
    // The list changed its entries (the main window may enable its commands).
    void listChanged();
    // After any change of the entries or the selection: the count beside the list.
    void countsChanged(int pictures, int selected);

private:
    void runCommand(BrowserCommand command);
    void finishAdd(const AddResult& result, bool tellSkipped);
    void sortBy(SortKey key);
    void turnSelected(Turn turn);
    std::unique_ptr<ProgressSink> progressSink();
    void showMessage(const std::string& message);

    QWidget* m_mainWindow;
    ListSettings& m_settings;
    ImageListHooks m_hooks;
    ImageList m_list;
    BrowserModel m_browserModel{m_list};
    PreviewModel m_preview;
    ThumbnailBrowser* m_browser = nullptr;
    PicturePreview* m_image1 = nullptr;
    QScrollBar* m_verticalBar = nullptr;
    QScrollBar* m_horizontalBar = nullptr;
    TForm8* m_exifViewer = nullptr;
};

// The message LoadPreview shows for a picture that does not load.
inline constexpr const char* kOpenErrorMessage =
    "Open error! Distinguished form, or the\rfile is using by other program!";

} // namespace lumigraf::imagelist
