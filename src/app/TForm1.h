#pragma once

#include "ImageListCommands.h"
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/ClickLabel.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"
#include "editor/ProgramState.h"

#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace lumigraf {

class TSetup;
class Tsure_Form;

// The shipped help page, and the home page: Setup.ini's or the build's, else the help
// page.
QUrl helpPage();
QUrl homePage();

// What Email says when no support address was set.
inline const QString NoSupportAddressMessage =
    QStringLiteral("Help is in the help page: press Help at the bottom left of this window.");
class Tabout_form;

// The main window: the picture list's commands, the list and the preview (whose
// widgets the image list puts into the places kept here), help and about, and the
// "Next" button that leads to the editor.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(editor::ProgramState& state, QWidget* parent = nullptr);
    ~TForm1() override;

    void attachImageList(ImageListCommands* commands) { m_imageList = commands; }
    void attachSetup(TSetup* setup) { m_setup = setup; }
    void attachAbout(Tabout_form* about) { m_about = about; }
    void attachSure(Tsure_Form* sure) { m_sure = sure; }
    ImageListCommands* imageList() const { return m_imageList; }

    // Places of the image list's widgets: the thumbnail list (ScrollBox1), its
    // vertical and horizontal bars, and the preview (Image1).
    QWidget& listPlace() { return m_listPlace; }
    QWidget& verticalBarPlace() { return m_verticalBarPlace; }
    QWidget& horizontalBarPlace() { return m_horizontalBarPlace; }
    QWidget& previewPlace() { return m_previewPlace; }

    // Shows the indicator of column as on, pointing up for an ascending sort and down
    // for a descending one, and the other three as off; nullopt: all off.
    void showSortIndicator(std::optional<SortColumn> column, bool ascending = true);

    // The count beside the list.
    void showPictureCount(int pictures, int selected);

    // A path handed over by a later start, and the path this start was given.
    void addHandedOverPicture(const QString& path);
    void addStartupPicture(const QString& path);

    // Help, home page and e-mail are opened by the desktop; tests look instead.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // Short notes in the confirmation dialog (OK only); tests read them instead.
    void setMessageShower(std::function<void(const QString&)> shower) {
        m_showMessage = std::move(shower);
    }

    // "Next", or a double-click on a row: the editor, when the list holds a picture.
    void openEditor();

signals:
    // "Next" with a non-empty list: the editor takes over.
    void editorRequested();
    // The window closed for good (not while the editor was open): the program ends.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButton(TKvoImage& button, const char* name, const QString& label,
                     const SpriteSheet& sheet, int row, QPoint at, void (TForm1::*command)());
    void placeSortHeader(int index, SortColumn column, const char* pictureName,
                         const char* labelName, const QString& caption, int x);
    void sort(SortColumn column);

    void addFiles();
    void addFolder();
    void removeSelected();
    void clearList();
    void showSetup();
    void previousPicture();
    void nextPicture();
    void turnLeft();
    void turnRight();
    void flipUpsideDown();
    void mirror();
    void fullScreen();
    void openHelp();
    void showAbout();
    void openHomePage();
    void writeEmail();

    editor::ProgramState& m_state;
    ImageListCommands* m_imageList = nullptr;
    TSetup* m_setup = nullptr;
    Tabout_form* m_about = nullptr;
    Tsure_Form* m_sure = nullptr;
    std::function<void(const QUrl&)> m_openUrl;
    std::function<void(const QString&)> m_showMessage;
    bool m_wheelWatched = false;

    SpriteSheet m_commandSheet; // main_button1
    SpriteSheet m_nextSheet;    // main_button3
    SpriteSheet m_pictureSheet; // main_button4
    SpriteSheet m_linkSheet;    // main_button5
    QImage m_sortOn;            // sort_true
    QImage m_sortOff;           // sort_false

    // Children in the order they stack, the background at the bottom.
    BackgroundPicture m_background{this}; // image_main
    TKvoImage m_addFilesButton{this};
    TKvoImage m_addFolderButton{this};
    TKvoImage m_removeButton{this};
    TKvoImage m_clearButton{this};
    TKvoImage m_parameterButton{this};
    TKvoImage m_preButton{this};
    TKvoImage m_nextButton{this};
    TKvoImage m_cwButton{this};
    TKvoImage m_ccwButton{this};
    TKvoImage m_sxButton{this};
    TKvoImage m_zyButton{this};
    TKvoImage m_fullButton{this};
    TKvoImage m_helpButton{this};
    TKvoImage m_aboutButton{this};
    TKvoImage m_homeButton{this};
    TKvoImage m_emailButton{this};
    TKvoImage m_nextImageButton{this};
    TKvoButton m_sysMin{this};
    TKvoButton m_sysMax{this};
    ClickLabel m_sequenceLabel{this};
    ClickLabel m_countLabel{this};
    std::array<TKvoImage, 4> m_sortPictures{TKvoImage{this}, TKvoImage{this}, TKvoImage{this},
                                            TKvoImage{this}};
    std::array<ClickLabel, 4> m_sortLabels{ClickLabel{this}, ClickLabel{this}, ClickLabel{this},
                                           ClickLabel{this}};
    QWidget m_previewPlace{this};
    QWidget m_listPlace{this};
    QWidget m_verticalBarPlace{this};
    QWidget m_horizontalBarPlace{this};
};

} // namespace lumigraf
