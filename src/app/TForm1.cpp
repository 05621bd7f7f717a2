/*
 * Builds the main window at fixed positions and turns buttons, header presses, keys and wheel
 * turns into calls on the attached image list, the dialogs or the desktop opener. The pictures are
 * handled behind ImageListCommands; this window passes on commands, shows the sort direction and
 * the count, and lends four empty places to the list's widgets. The list and the dialogs are
 * attached after construction, and a command whose target is missing does nothing beyond updating
 * its own button or indicator. Leaving happens by signal: editorRequested() when the list has
 * entries, closed() when a close is accepted.
 */
#include "TForm1.h"

#include "Tabout_form.h"
#include "WheelRule.h"
#include "app/dialogs/TSetup.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"
#include "imagelist/TextRules.h"
#include "platform/AppFolder.h"
#include "platform/Settings.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWindow>

namespace lumigraf {

namespace {

constexpr QSize FormSize(842, 528);
constexpr int CommandRowY = 49;
constexpr int PictureRowY = 370;
constexpr int LinkRowY = 495;
constexpr int SortRowY = 129;
constexpr std::int32_t OkOnly = 1;

} // namespace

TForm1::TForm1(editor::ProgramState& state, QWidget* parent)
    : QWidget(parent), m_state(state),
      m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      m_showMessage([this](const QString& message) {
          // m_sure is looked up when a message is shown, not when this lambda is made, so
          // attachSure() can follow construction; until then messages are dropped.
          if (m_sure) {
              m_sure->ask(*this, OkOnly, message);
          }
      }),
      m_commandSheet(artwork("main_button1"), {98, 44}),
      m_nextSheet(artwork("main_button3"), {109, 46}),
      m_pictureSheet(artwork("main_button4"), {36, 36}),
      m_linkSheet(artwork("main_button5"), {67, 21}), m_sortOn(artwork("sort_true")),
      m_sortOff(artwork("sort_false")) {
    setObjectName("Form1");
    setWindowTitle("Lumigraf");
    makeBorderless(*this, FormSize);
    setFocusPolicy(Qt::StrongFocus);

    m_background.setObjectName("image_main");
    m_background.setPicture(artwork("main_background"));

    placeButton(m_addFilesButton, "addfilesbutton", "Add Files", m_commandSheet, 0,
                {29, CommandRowY}, &TForm1::addFiles);
    placeButton(m_addFolderButton, "addfolderbutton", "Add Folder", m_commandSheet, 1,
                {139, CommandRowY}, &TForm1::addFolder);
    placeButton(m_removeButton, "removebutton", "Remove", m_commandSheet, 2, {249, CommandRowY},
                &TForm1::removeSelected);
    placeButton(m_clearButton, "clearbutton", "Clear", m_commandSheet, 3, {359, CommandRowY},
                &TForm1::clearList);
    placeButton(m_parameterButton, "parameterbutton", "Settings", m_commandSheet, 4,
                {468, CommandRowY}, &TForm1::showSetup);

    placeButton(m_preButton, "pre_button", "Preceding", m_pictureSheet, 0, {38, PictureRowY},
                &TForm1::previousPicture);
    placeButton(m_nextButton, "next_button", "Next", m_pictureSheet, 1, {78, PictureRowY},
                &TForm1::nextPicture);
    // cw_button2 turns the pictures counter-clockwise (its arrow curves to the left)
    // and ccw_button clockwise; screen readers hear what each does.
    placeButton(m_cwButton, "cw_button2", "Rotate counterclockwise", m_pictureSheet, 2,
                {119, PictureRowY}, &TForm1::turnLeft);
    placeButton(m_ccwButton, "ccw_button", "Rotate clockwise", m_pictureSheet, 3,
                {159, PictureRowY}, &TForm1::turnRight);
    // sx_button turns the picture upside down (up and down arrows), zy_button mirrors
    // it left to right; the sheet holds the mirror in row 4, the upside-down flip in 5.
    placeButton(m_sxButton, "sx_button", "Flip vertical", m_pictureSheet, 5, {200, PictureRowY},
                &TForm1::flipUpsideDown);
    placeButton(m_zyButton, "zy_button", "Flip horizontal", m_pictureSheet, 4, {240, PictureRowY},
                &TForm1::mirror);
    placeButton(m_fullButton, "Fullbutton", "Full Screen", m_pictureSheet, 6, {281, PictureRowY},
                &TForm1::fullScreen);

    placeButton(m_helpButton, "helpbutton", "Help", m_linkSheet, 0, {7, LinkRowY},
                &TForm1::openHelp);
    placeButton(m_aboutButton, "aboutbutton", "About", m_linkSheet, 1, {77, LinkRowY},
                &TForm1::showAbout);
    placeButton(m_homeButton, "homebutton", "Home", m_linkSheet, 2, {150, LinkRowY},
                &TForm1::openHomePage);
    placeButton(m_emailButton, "emailbutton", "Email", m_linkSheet, 3, {225, LinkRowY},
                &TForm1::writeEmail);
    m_helpButton.setToolTip("Help");
    m_aboutButton.setToolTip("About");
    m_homeButton.setToolTip("Home");
    m_emailButton.setToolTip("Email");

    placeButton(m_nextImageButton, "NEXT_IMAGE", "Next step", m_nextSheet, 0, {691, 451},
                &TForm1::openEditor);

    m_sysMin.setObjectName("sys_min");
    m_sysMin.setAccessibleName("Minimise");
    m_sysMin.setPicture(artwork("sys_min"));
    m_sysMin.move(757, 1);
    connect(&m_sysMin, &TKvoButton::clicked, this, &QWidget::showMinimized);
    // The sys_max button closes the window, so its accessible name says Close; the click runs
    // through closeEvent() and can be refused there.
    m_sysMax.setObjectName("sys_max");
    m_sysMax.setAccessibleName("Close");
    m_sysMax.setPicture(artwork("sys_max"));
    m_sysMax.move(784, 1);
    connect(&m_sysMax, &TKvoButton::clicked, this, &QWidget::close);

    m_sequenceLabel.setObjectName("Label10");
    m_sequenceLabel.setText("Sequence:");
    QFont bold = m_sequenceLabel.font();
    bold.setBold(true);
    m_sequenceLabel.setFont(bold);
    makeOverlayLabel(m_sequenceLabel);
    m_sequenceLabel.move(368, SortRowY);
    m_sequenceLabel.adjustSize();

    // Each index must equal the numeric value of its column, because showSortIndicator() compares
    // the two to find the picture to light.
    placeSortHeader(0, SortColumn::FileName, "sort_filename", "Label9", "File Name", 444);
    placeSortHeader(1, SortColumn::Type, "sort_type", "Label11", "Type", 536);
    placeSortHeader(2, SortColumn::Size, "sort_size", "Label12", "Size", 600);
    placeSortHeader(3, SortColumn::DateTime, "sort_date", "Label13", "DateTime", 664);
    showSortIndicator(std::nullopt);

    m_countLabel.setObjectName("picture_count");
    m_countLabel.setAccessibleName("Pictures in the list");
    makeOverlayLabel(m_countLabel, true);
    m_countLabel.setGeometry(366, 403, 320, 16);
    showPictureCount(0, 0);

    m_previewPlace.setObjectName("Image1");
    m_previewPlace.setGeometry(29, 128, 297, 234);
    m_listPlace.setObjectName("ScrollBox1");
    // eventFilter() also hands this rectangle to wheelScrollPixels() along with the cursor
    // position, so it must stay in this window's coordinates, as it is for a direct child.
    m_listPlace.setGeometry(366, 148, 433, 236);
    m_verticalBarPlace.setObjectName("s_scroll");
    m_verticalBarPlace.setGeometry(800, 126, 16, 261);
    m_horizontalBarPlace.setObjectName("h_Scroll");
    m_horizontalBarPlace.setGeometry(363, 384, 438, 16);
}

// The child widgets are members, so they are destroyed before the QWidget base and have left its
// child list by then; the base does not delete them again. The attached list and dialogs are plain
// pointers and are not deleted here.
TForm1::~TForm1() = default;

// Gives a button its name, picture row and position, and connects its trigger to a command of this
// window. The row picks the button's pictures in a sheet that several buttons may share, so it has
// to match the artwork, not the order of the calls.
void TForm1::placeButton(TKvoImage& button, const char* name, const QString& label,
                         const SpriteSheet& sheet, int row, QPoint at, void (TForm1::*command)()) {
    button.setObjectName(name);
    // The caption is painted into the artwork; screen readers need it as text.
    button.setAccessibleName(label);
    button.setSheet(sheet, row);
    button.move(at);
    connect(&button, &TKvoImage::triggered, this, command);
}

void TForm1::placeSortHeader(int index, SortColumn column, const char* pictureName,
                             const char* labelName, const QString& caption, int x) {
    TKvoImage& picture = m_sortPictures[static_cast<std::size_t>(index)];
    picture.setObjectName(pictureName);
    picture.setGeometry(x, SortRowY + 1, 14, 14);
    ClickLabel& label = m_sortLabels[static_cast<std::size_t>(index)];
    label.setObjectName(labelName);
    label.setText(caption);
    makeOverlayLabel(label, true);
    label.move(x + 16, SortRowY);
    label.adjustSize();
    label.setCursor(Qt::PointingHandCursor);
    connect(&label, &ClickLabel::pressed, this, [this, column] { sort(column); });
    // The picture, like its caption, sorts on a press of the left or middle button.
    picture.installEventFilter(this);
    // eventFilter() recognises a sort picture by this property and casts the number back to
    // SortColumn.
    picture.setProperty("sortColumn", static_cast<int>(column));
}

void TForm1::showSortIndicator(std::optional<SortColumn> column, bool ascending) {
    for (std::size_t i = 0; i < m_sortPictures.size(); ++i) {
        const bool on = column && static_cast<std::size_t>(*column) == i;
        // The artwork lights the lower, downward triangle; upside down it lights the
        // upper one.
        m_sortPictures[i].setPicture(!on         ? m_sortOff
                                     : ascending ? m_sortOn.mirrored(false, true)
                                                 : m_sortOn);
        m_sortPictures[i].setAccessibleDescription(!on         ? QString()
                                                   : ascending ? QStringLiteral("ascending")
                                                               : QStringLiteral("descending"));
    }
}

// The direction is read back only after sortBy() has handled this press, so the arrow matches the
// new order. Without a list the arrow still lights, pointing up by default.
void TForm1::sort(SortColumn column) {
    if (m_imageList) {
        m_imageList->sortBy(column);
        showSortIndicator(column, m_imageList->sortAscending(column));
    } else {
        showSortIndicator(column);
    }
}

void TForm1::showPictureCount(int pictures, int selected) {
    m_countLabel.setText(QString::fromStdString(imagelist::pictureCountText(pictures, selected)));
}

// A path that arrives before attachImageList() is dropped, not queued, so the list must be
// attached first; the same goes for addStartupPicture().
void TForm1::addHandedOverPicture(const QString& path) {
    if (m_imageList) {
        m_imageList->addHandedOverPicture(path);
    }
}

void TForm1::addStartupPicture(const QString& path) {
    if (m_imageList) {
        m_imageList->addStartupPicture(path);
    }
}

// Serves two kinds of watched object: the sort pictures, filtered from construction, and the
// native window, filtered from the first show. A left or middle press on a sort picture is
// consumed; a wheel event is only observed and still travels on to its usual receiver.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant column = watched->property("sortColumn");
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (column.isValid() && (button == Qt::LeftButton || button == Qt::MiddleButton)) {
            sort(static_cast<SortColumn>(column.toInt()));
            return true;
        }
    }
    // The window itself sees every wheel message once, before any widget in it. The
    // cursor is taken in window coordinates as the event carries it: a screen origin
    // cached by the window can be wrong after a window manager placed it.
    if (event->type() == QEvent::Wheel && watched == windowHandle()) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int pixels = wheelScrollPixels(wheel->position().toPoint(), m_listPlace.geometry(),
                                             wheel->angleDelta().y());
        if (pixels != 0 && m_imageList) {
            m_imageList->scrollListBy(pixels);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window; the
    // window then stays where the user put it.
    if (!event->spontaneous()) {
        centreOnScreen(*this);
    }
    // The native window does not exist yet in the constructor, so the filter waits for the first
    // show; the flag keeps later shows from installing it again.
    if (!m_wheelWatched && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_wheelWatched = true;
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Tested before the switch, because the shortcut is a key with a modifier and event->key()
    // alone would give only the letter.
    if (event->matches(QKeySequence::SelectAll)) {
        if (m_imageList) {
            m_imageList->selectAll();
        }
        return;
    }
    const auto jump = [this](ListJump where) {
        if (m_imageList) {
            m_imageList->jump(where);
        }
    };
    // Up, Down, Delete and Enter go through their buttons, while the list jumps have no button and
    // call the list directly. Keys not named here go to QWidget, which leaves them for the parent.
    switch (event->key()) {
    case Qt::Key_Up:
        m_preButton.invoke();
        break;
    case Qt::Key_Down:
        m_nextButton.invoke();
        break;
    case Qt::Key_Home:
        jump(ListJump::First);
        break;
    case Qt::Key_End:
        jump(ListJump::Last);
        break;
    case Qt::Key_PageUp:
        jump(ListJump::PageUp);
        break;
    case Qt::Key_PageDown:
        jump(ListJump::PageDown);
        break;
    case Qt::Key_Delete:
        m_removeButton.invoke();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_nextImageButton.invoke();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // While the editor is open the close is refused: ignore() keeps the window up and closed() is
    // not emitted, so the program goes on.
    if (m_state.EditorOpen) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

// A button whose command opened a dialog never saw the mouse leave while the dialog
// had it: it is shown normal again rather than left lit.
void TForm1::addFiles() {
    if (m_imageList) {
        m_imageList->addFiles();
    }
    m_addFilesButton.resetPicture();
}

void TForm1::addFolder() {
    if (m_imageList) {
        m_imageList->addFolder();
    }
    m_addFolderButton.resetPicture();
}

void TForm1::removeSelected() {
    if (m_imageList) {
        m_imageList->removeSelected();
    }
}

void TForm1::clearList() {
    if (m_imageList) {
        m_imageList->clearList();
    }
}

void TForm1::showSetup() {
    if (m_setup) {
        centreOver(*m_setup, *this);
        m_setup->exec();
    }
    m_parameterButton.resetPicture();
}

void TForm1::previousPicture() {
    if (m_imageList) {
        m_imageList->previousPicture();
    }
}

void TForm1::nextPicture() {
    if (m_imageList) {
        m_imageList->nextPicture();
    }
}

// The argument of RotateSelected() is the direction: 0 here turns counterclockwise, 1 in
// turnRight() clockwise.
void TForm1::turnLeft() {
    if (m_imageList) {
        m_imageList->RotateSelected(0);
    }
    m_cwButton.resetPicture();
}

void TForm1::turnRight() {
    if (m_imageList) {
        m_imageList->RotateSelected(1);
    }
    m_ccwButton.resetPicture();
}

// FlipSelected() takes 0 for upside down and 1 for left to right; these codes are independent of
// the sheet rows 5 and 4 used for the two buttons.
void TForm1::flipUpsideDown() {
    if (m_imageList) {
        m_imageList->FlipSelected(0);
    }
    m_sxButton.resetPicture();
}

void TForm1::mirror() {
    if (m_imageList) {
        m_imageList->FlipSelected(1);
    }
    m_zyButton.resetPicture();
}

void TForm1::fullScreen() {
    if (m_imageList) {
        m_imageList->fullScreen();
    }
}

QUrl helpPage() {
    // appFolder() has to end with a separator, as the rest is joined on directly: /opt/demo/ gives
    // /opt/demo/help/index.html, but /opt/demo would give /opt/demohelp/index.html.
    return QUrl::fromLocalFile(QString::fromStdString(appFolder()) + "help/index.html");
}

// An empty address falls back to the local help page. The about box opens its link through this
// function too.
QUrl homePage() {
    const std::string address = Settings().read(SetupKey::HomePage);
    return address.empty() ? helpPage() : QUrl(QString::fromStdString(address));
}

void TForm1::openHelp() {
    m_openUrl(helpPage());
}

void TForm1::showAbout() {
    if (m_about) {
        centreOnScreen(*m_about);
        m_about->exec();
    }
    m_aboutButton.resetPicture();
}

void TForm1::openHomePage() {
    m_openUrl(homePage());
}

void TForm1::writeEmail() {
    const std::string address = Settings().read(SetupKey::SupportEmail);
    // Stops here so that the desktop is not asked to open a mailto: link without a recipient.
    if (address.empty()) {
        m_showMessage(NoSupportAddressMessage);
        return;
    }
    m_openUrl(QUrl("mailto:" + QString::fromStdString(address)));
}

void TForm1::openEditor() {
    // The Next button, Enter and a double-click on a row share this check, so none of them can
    // request the editor with an empty list. Only the signal is sent here; whoever is connected to
    // it opens the editor.
    if (m_imageList && m_imageList->entryCount() > 0) {
        emit editorRequested();
    }
}

} // namespace lumigraf
