/*
 * Paints the picture list as rows and passes mouse input to a BrowserModel, which holds the list,
 * the selection and the scroll offset. Handlers call the model first and repaint when its answer,
 * or a moved offset, says something changed; what the widget cannot do itself leaves as a signal.
 * Painting goes through m_listBuffer, where rows sit at whole row heights, and the buffer is then
 * shifted by the part of a row scrolled away. The scroll bar and the model update each other, with
 * m_syncing breaking the loop.
 */
#include "ThumbnailBrowser.h"

#include "../TextRules.h"
#include "BitmapImage.h"
#include "ThumbnailBrowserAccessible.h"

#include <QAccessible>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace lumigraf::imagelist {

namespace {

const QColor kBackground(215, 215, 215);
const QColor kSelectedFill(50, 50, 250);
const QColor kRowOutline(180, 180, 180);
const QColor kGreyText(150, 150, 150);

// The rows' font: Arial at 8 points on a 96 dpi screen, 11 pixels.
QFont rowFont() {
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the text in step with the fixed pixel offsets of paintRows whatever
    // the screen's dpi: 8 * 96 / 72 is 10.67, rounded to 11.
    font.setPixelSize(11);
    return font;
}

// A rectangle of (x1, y1)-(x2, y2), right and bottom excluded: outlined with the pen
// colour and filled with the brush colour.
void rectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& fill) {
    painter.fillRect(x1, y1, x2 - x1, y2 - y1, fill);
    painter.setPen(kRowOutline);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines at x + width and y + height, hence the
    // extra -1: for x from 5 to 429 the width passed is 423 and the last outlined column is 428.
    painter.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

// Text with its top-left corner at (x, y), on the background colour when one is given;
// returns where it ends (excluded).
int text(QPainter& painter, int x, int y, const QString& line, const QColor& colour,
         const QColor* background) {
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect box(x, y, metrics.horizontalAdvance(line), metrics.height());
    if (background) {
        painter.fillRect(box, *background);
    }
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
    // QRect::right() is the last column inside the box, so a box at 70 that is 55 wide has right()
    // 124 and the next text may start at 125.
    return box.right() + 1;
}

// A label and its value: the value right after the measured label, so that a wider
// font never puts one over the other. Returns where the value ends.
int labelled(QPainter& painter, int x, int y, const QString& label, const QString& value,
             const QColor& colour, const QColor* background) {
    return text(painter, text(painter, x, y, label, colour, background), y, value, colour,
                background);
}

// fromStdString decodes the bytes as UTF-8, so the list's texts must be in that encoding to show
// correctly.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

ShiftState shiftState(const QMouseEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    // buttons() is what is held down during the event, unlike button(), which names the one that
    // caused it; on a release the released button is already missing here. The doubleClick flag is
    // left for mouseDoubleClickEvent to set.
    const Qt::MouseButtons buttons = event->buttons();
    ShiftState state;
    state.shift = keys.testFlag(Qt::ShiftModifier);
    state.ctrl = keys.testFlag(Qt::ControlModifier);
    state.alt = keys.testFlag(Qt::AltModifier);
    state.left = buttons.testFlag(Qt::LeftButton);
    state.right = buttons.testFlag(Qt::RightButton);
    state.middle = buttons.testFlag(Qt::MiddleButton);
    return state;
}

// Buttons beyond the three, such as back and forward, give no value, and the press and release
// handlers then leave the model alone.
std::optional<MouseButton> buttonOf(const QMouseEvent* event) {
    switch (event->button()) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    case Qt::RightButton:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

ThumbnailBrowser::ThumbnailBrowser(BrowserModel& model, QWidget* parent)
    : QWidget(parent), m_model(model),
      m_listBuffer(kListWidth, kBufferHeight, QImage::Format_RGB32) {
    setFixedSize(kListWidth, kListHeight);
    // Qt no longer clears the widget before a paint, so paintEvent has to cover the whole
    // rectangle on each of its paths.
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildMenu();
    installThumbnailBrowserAccessible();
}

void ThumbnailBrowser::buildMenu() {
    m_menu = new QMenu(this);
    const auto item = [this](const char* caption, BrowserCommand command) {
        QAction* action = m_menu->addAction(QString::fromUtf8(caption));
        // The command is captured by value because the parameter is gone by the time the item is
        // chosen.
        connect(action, &QAction::triggered, this,
                [this, command] { emit commandRequested(command); });
        return action;
    };
    item("Exif info...", BrowserCommand::ExifInfo);
    m_menu->addSeparator();
    item("Select All", BrowserCommand::SelectAll);
    item("Add Folder", BrowserCommand::AddFolder);
    item("Add Files", BrowserCommand::AddFiles);
    item("Remove", BrowserCommand::Remove);
    item("Clear", BrowserCommand::Clear);
    item("Refresh", BrowserCommand::Refresh);
    m_menu->addSeparator();
    item("Rotate CW", BrowserCommand::RotateCw);
    item("Rotate CCW", BrowserCommand::RotateCcw);
    item("Filp Hpeizontal", BrowserCommand::FlipHorizontal);
    item("Flip Vertical", BrowserCommand::FlipVertical);
    m_menu->addSeparator();
    item("Full Screen", BrowserCommand::FullScreen);
}

void ThumbnailBrowser::attachScrollBar(QScrollBar* bar) {
    m_bar = bar;
    if (!bar) {
        return;
    }
    bar->setSingleStep(kRowHeight);
    bar->setPageStep(kListHeight);
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        // Changes made by syncScrollBar also arrive here and must not be written back: setRange
        // can clamp the bar's old value and signal it before the model's offset has been copied to
        // the bar.
        if (!m_syncing) {
            m_model.setScroll(value);
            update();
        }
    });
    syncScrollBar();
}

void ThumbnailBrowser::syncScrollBar() {
    // The QPointer turns null when the bar is destroyed, so the browser may outlive it.
    if (!m_bar) {
        return;
    }
    m_syncing = true;
    // The range goes first because setValue clamps to it: with an old range of 0 to 100, an offset
    // of 300 would stop at 100.
    m_bar->setRange(0, m_model.maxScroll());
    m_bar->setValue(m_model.scroll());
    m_syncing = false;
}

void ThumbnailBrowser::refresh() {
    m_model.setScroll(m_model.scroll()); // the paint box may have shrunk
    syncScrollBar();
    update();
    // Screen readers re-read the rows' names and selection on this.
    QAccessibleEvent changed(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&changed);
}

void ThumbnailBrowser::paintRows() {
    const ImageList& list = m_model.list();
    m_listBuffer.fill(kBackground);
    QPainter painter(&m_listBuffer);
    painter.setFont(rowFont());
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const int first = m_model.firstVisibleRow();
    for (int r = first; r <= m_model.lastDrawnRow(); ++r) {
        const int y = kRowHeight * (r - first);
        const bool selected = list.isSelected(r);
        const QColor& brush = selected ? kSelectedFill : white;
        if (selected) {
            // A selected row gets two nested frames, the outer one two pixels larger on each side,
            // so it stands out beyond the single frame of an unselected row.
            rectangle(painter, 3, y + 2, 431, y + 60, kSelectedFill);
            rectangle(painter, 5, y + 4, 429, y + 58, kSelectedFill);
        } else {
            rectangle(painter, 5, y + 4, 429, y + 58, white);
        }
        const QColor& nameColour = selected ? white : black;
        // Long names and paths end at the row's frame rather than run over it.
        painter.setClipRect(QRect(kRowTextLeft, y + 4, kRowTextRight - kRowTextLeft, 54));
        labelled(painter, kRowTextLeft, y + 8, QStringLiteral("File Name: "),
                 qt(shortenForRow(list.file_list_name(r))), nameColour, &brush);
        // Size, Type and DateTime share one line: `end` carries the place where a value stopped
        // into rowTextStart, together with the next field's usual column, 182 or 250.
        int end = labelled(painter, kRowTextLeft, y + 24, QStringLiteral("Size: "),
                           qt(list.file_list_size(r)), kGreyText, &brush);
        end = labelled(painter, rowTextStart(182, end), y + 24, QStringLiteral("Type: "),
                       qt(list.file_list_type(r)), kGreyText, &brush);
        labelled(painter, rowTextStart(250, end), y + 24, QStringLiteral("DateTime: "),
                 qt(list.ExifRecords(r).DateTime), kGreyText, nullptr);
        labelled(painter, kRowTextLeft, y + 40, QStringLiteral("Path: "),
                 qt(shortenForRow(list.file_list_path(r))), kGreyText, &brush);
        // The clip must go before the thumbnail and the next row's frame are drawn, as both reach
        // outside this row's text area.
        painter.setClipping(false);
        painter.drawImage(9, y + 6, imageView(list.Thumbnails(r)));
    }
}

void ThumbnailBrowser::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_model.list().EntryCount() == 0) {
        painter.fillRect(rect(), kBackground);
        return;
    }
    // Below the last row the paint box shows its own background.
    painter.fillRect(rect(), kBackground);
    paintRows();
    // With row 3 first and the list scrolled 10 pixels into it, the offset is 3 * kRowHeight + 10
    // and the buffer is drawn at y = -10.
    painter.drawImage(0, m_model.firstVisibleRow() * kRowHeight - m_model.scroll(), m_listBuffer);
}

int ThumbnailBrowser::paintBoxY(const QMouseEvent* event) const {
    // Turns a y in the widget into a y in the whole list: 20 with an offset of 300 gives 320.
    // During a drag Qt also reports positions outside the widget, so the result can lie above or
    // below the visible part.
    return event->position().toPoint().y() + m_model.scroll();
}

void ThumbnailBrowser::mousePressEvent(QMouseEvent* event) {
    const std::optional<MouseButton> button = buttonOf(event);
    if (button && m_model.press(event->position().toPoint().x(), paintBoxY(event), *button,
                                shiftState(event))) {
        update();
    }
}

void ThumbnailBrowser::mouseMoveEvent(QMouseEvent* event) {
    // The move itself can scroll the list, so the offset is compared afterwards and the bar
    // follows only if it changed.
    const int before = m_model.scroll();
    if (m_model.move(event->position().toPoint().x(), paintBoxY(event), shiftState(event))) {
        if (m_model.scroll() != before) {
            syncScrollBar();
        }
        update();
    }
}

void ThumbnailBrowser::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<MouseButton> button = buttonOf(event);
    if (!button) {
        return;
    }
    switch (m_model.release(event->position().toPoint().x(), paintBoxY(event), *button)) {
    case ReleaseAction::ShowMenu:
        // popup() returns at once; the chosen item arrives later through commandRequested.
        m_menu->popup(event->globalPosition().toPoint());
        break;
    case ReleaseAction::LoadPreview:
        emit previewRequested();
        break;
    case ReleaseAction::None:
        break;
    }
}

void ThumbnailBrowser::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Qt sends this event in place of the second press, so the model gets its press from here. A
    // directly connected editorRequested slot finishes before that press is made.
    const bool openEditor = m_model.doubleClick();
    if (openEditor) {
        emit editorRequested();
    }
    // The second press of a double-click selects its row as a plain click does.
    ShiftState state = shiftState(event);
    state.doubleClick = true;
    if (m_model.press(event->position().toPoint().x(), paintBoxY(event), MouseButton::Left,
                      state)) {
        update();
    }
}

void ThumbnailBrowser::scrollBy(int pixels) {
    const int before = m_model.scroll();
    m_model.scrollBy(pixels);
    // At either end of the range the offset stays put, and then neither the bar nor the picture
    // needs updating.
    if (m_model.scroll() != before) {
        syncScrollBar();
        update();
    }
}

} // namespace lumigraf::imagelist
