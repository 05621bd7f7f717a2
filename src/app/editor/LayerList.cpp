/*
 * Paints the layer rows by hand from the list's model and turns clicks and arrow keys into model
 * calls, then refits the scroll bar and visibility through refresh(). Scrolling counts in whole
 * rows, and painting, hit-testing and the accessible interface all start from scrollTop(). The
 * buttons under the list change the same model through run(), which refreshes the list afterwards.
 * Their questions and file dialogs are replaceable functions that the LayerButtons constructor
 * fills with defaults.
 */
#include "LayerList.h"

#include "LayerListAccessible.h"
#include "app/dialogs/Tsure_Form.h"
#include "app/widgets/AccessibleRoles.h"
#include "app/widgets/Skin.h"
#include "imagelist/view/BitmapImage.h"
#include "layers/DesignFile.h"
#include "layers/ImageLayer.h"
#include "platform/Error.h"

#include <QAccessible>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace lumigraf {

namespace {

constexpr QRect ListPlace(717, 78, 169, 360);
constexpr int RowHeight = editor::LayerListModel::kRowHeight;
constexpr int IconSide = 25;
// Columns of the icon sheet. A layer's Kind is used directly as a column, so the two eyes come
// after the kinds.
constexpr int OpenEye = 6;
constexpr int ClosedEye = 7;
constexpr QColor ListBackground(235, 235, 235);
constexpr QColor SelectedBackground(0, 120, 215);
constexpr QColor OuterLine(188, 188, 188);
constexpr QColor InnerLine(150, 30, 0);
constexpr QColor Divider(220, 220, 220);

constexpr QSize ButtonCell(22, 22);
constexpr int ButtonY = 447;
// Indexed by LayerButtons::Button, like the three arrays below, so a change to that enum must be
// made in all four. The step of 23 leaves one pixel between the 22-pixel cells.
constexpr std::array<int, LayerButtons::Count> ButtonX{722, 745, 768, 791, 814, 837, 860};
// The sheet's rows: down, up, add text, add image, delete, open, save.
constexpr std::array<int, LayerButtons::Count> ButtonRow{6, 5, 0, 1, 2, 3, 4};
constexpr std::array<const char*, LayerButtons::Count> ButtonHint{
    "Save a template(*.WTL)", "Open a template(*.WTL)", "Move Down",           "Move Up",
    "Add New Text Layer",     "Add New Image Layer",    "Delete Current Layer"};
constexpr std::array<const char*, LayerButtons::Count> ButtonName{
    "LAYER_SAVE",    "Layer_load",     "layer_down",  "layer_up",
    "layer_addtext", "layer_addimage", "layer_delete"};
constexpr std::int32_t OkOnly = 1;
constexpr std::int32_t OkCancel = 0;

const QString kTemplateFilter = QStringLiteral("*.WTL");
const QString kDesignFilter = QStringLiteral("Lumigraf design (*.json)");

} // namespace

LayerList::LayerList(QWidget* parent, editor::LayerListModel& model)
    : QWidget(parent), m_model(model), m_icons(artwork("layer_icons"), {IconSide, IconSide}) {
    // Comes first because Qt may ask for this widget's accessible interface from
    // setAccessibleName() onwards, and needs the factory by then.
    installLayerListAccessible();
    setObjectName("layer_list");
    setAccessibleName("Layers");
    setGeometry(ListPlace);
    // Without a focus policy neither Tab nor a click would bring the arrow keys to
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    QFont font("Arial");
    font.setPixelSize(12);
    setFont(font);
    m_bar.setObjectName("layer_scroll");
    m_bar.setAccessibleName("Scroll the layers");
    m_bar.setGeometry(width() - 16, 0, 16, height());
    m_bar.setSingleStep(1);
    // Stays hidden until refresh() finds more rows than fit. scrollTop() is 0 while the bar is not
    // visible, which is also the case when the list around it is hidden.
    m_bar.hide();
    connect(&m_bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    hide();
}

// A row outside the model gets an empty name, so an index that has gone stale never reaches
// layer().
QString LayerList::rowName(int row) const {
    if (row < 0 || row >= m_model.rowCount()) {
        return {};
    }
    if (m_model.layer(row).Kind == lkImage) {
        return "Image";
    }
    const editor::LayerCaption caption = m_model.caption(row);
    QString name = QString::fromStdString(caption.first);
    // A caption of "A" and "B" becomes "A B"; an empty second part adds no trailing space.
    if (!caption.second.empty()) {
        name += " " + QString::fromStdString(caption.second);
    }
    return name;
}

// Widget coordinates, which may lie outside the widget: with scrollTop() at 3 and 46-pixel rows,
// row 5 starts at 92 and row 2 at -46. While the bar shows, rows give up its 16 pixels and are 153
// wide instead of 169.
QRect LayerList::rowRect(int row) const {
    return QRect(0, (row - scrollTop()) * RowHeight, m_bar.isVisible() ? width() - 16 : width(),
                 RowHeight);
}

void LayerList::refresh() {
    // Whole rows only: 360 / 46 gives 7. With 10 layers hidden is 3, so the bar runs from 0 to 3.
    const int fitting = height() / RowHeight;
    const int hidden = std::max(0, m_model.rowCount() - fitting);
    m_bar.setRange(0, hidden);
    m_bar.setPageStep(fitting);
    m_bar.setVisible(hidden > 0);
    const int selected = m_model.selectedRow();
    // Scrolls only when the selected row is out of view, and puts it on the last full line: with 7
    // rows fitting out of 10, row 8 gives a top of 8 - 7 + 1 = 2. A row above the view uses the
    // same formula and the clamp: row 2 gives -4, hence 0. The bar's value is read directly, since
    // scrollTop() would be 0 while the list is hidden.
    if (selected >= 0 && (selected < m_bar.value() || selected >= m_bar.value() + fitting)) {
        m_bar.setValue(std::clamp(selected - fitting + 1, 0, hidden));
    }
    setVisible(m_model.shown());
    update();
    // Screen readers ask for the rows again: they may have come, gone or moved.
    if (QAccessible::isActive()) {
        QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reordered);
    }
}

void LayerList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ListBackground);
    for (int row = scrollTop(); row < m_model.rowCount(); ++row) {
        const QRect r = rowRect(row);
        // A row cut off by the lower edge is still drawn; the loop ends at the first row that
        // starts beyond it.
        if (r.top() >= height()) {
            break;
        }
        drawRow(painter, row, r);
    }
}

void LayerList::drawRow(QPainter& painter, int row, const QRect& r) {
    const TLayer& layer = m_model.layer(row);
    painter.fillRect(r, row == m_model.selectedRow() ? SelectedBackground : ListBackground);
    // Inclusive right and bottom edges, one pixel inside the row's own.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    painter.setPen(OuterLine);
    painter.setBrush(Qt::white);
    // A QRect made from two points includes both, and the pen draws the outline one pixel past its
    // right and bottom. For a row 169 wide at x 0 the corner lies at 163 and the right-hand line
    // at 164.
    painter.drawRect(QRect(QPoint(r.left() + 5, r.top() + 5), QPoint(right - 6, bottom - 6)));
    painter.setPen(InnerLine);
    // The brush is still white, so this fills the inside again. The divider, the icons and the
    // caption therefore have to be drawn after it.
    painter.drawRect(QRect(QPoint(r.left() + 6, r.top() + 6), QPoint(right - 7, bottom - 7)));
    painter.setPen(Divider);
    painter.drawLine(r.left() + 61, r.top() + 7, r.left() + 61, r.top() + 39);

    painter.drawImage(r.left() + 9, r.top() + 10,
                      m_icons.cell(layer.Enabled ? OpenEye : ClosedEye, 0));
    // Without the range check a Kind of 6 would draw the open eye as the layer's kind.
    if (layer.Kind >= 0 && layer.Kind < editor::kTabCount) {
        painter.drawImage(r.left() + 35, r.top() + 10, m_icons.cell(layer.Kind, 0));
    }

    painter.setPen(Qt::black);
    if (layer.Kind == lkImage) {
        // The cast relies on the kind lkImage being set on TImageLayer objects alone.
        const auto& planes = static_cast<const TImageLayer&>(layer).planes();
        // A layer without a picture leaves this place blank. Otherwise the picture is stretched to
        // 29 by 28 pixels whatever its proportions, as both corners of the rectangle count.
        if (planes && !planes->picture.empty()) {
            painter.drawImage(
                QRect(QPoint(r.left() + 96, r.top() + 9), QPoint(r.left() + 124, bottom - 10)),
                imagelist::imageView(planes->picture));
        }
        return;
    }
    const editor::LayerCaption caption = m_model.caption(row);
    const QString first = QString::fromStdString(caption.first);
    const QFontMetrics metrics(font());
    // These kinds show both caption parts on two 14-pixel lines, the second indented by 12. Each
    // is shortened to its own width: in a row 169 wide, 92 pixels for the first and 80 for the
    // second.
    if (layer.Kind == lkCrop || layer.Kind == lkResize) {
        const QPoint at(r.left() + 66, r.top() + 8);
        const int room = right - 11 - at.x();
        painter.drawText(QRect(at, QSize(room, 14)), Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(first, Qt::ElideRight, room));
        painter.drawText(
            QRect(at + QPoint(12, 14), QSize(room - 12, 14)), Qt::AlignLeft | Qt::AlignTop,
            metrics.elidedText(QString::fromStdString(caption.second), Qt::ElideRight, room - 12));
        return;
    }
    const int left = layer.Kind == lkRename ? r.left() + 74 : r.left() + 64;
    const QRect box(QPoint(left, r.top() + 15), QPoint(right - 12, bottom - 8));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(first, Qt::ElideRight, box.width()));
}

void LayerList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setFocus();
    const QPoint at = event->position().toPoint();
    // The model finds out what was hit, and needs the first row shown because the point is
    // relative to the widget.
    m_model.press(at.x(), at.y(), scrollTop());
    refresh();
}

void LayerList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_model.release();
    }
}

// Qt delivers the second click's press on its own before the double click, so the
// eye box is toggled by both presses and then by the double click.
void LayerList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_model.doubleClick();
    update();
}

void LayerList::keyPressEvent(QKeyEvent* event) {
    const int selected = m_model.selectedRow();
    // With nothing selected (-1) Down goes to row 0, if there is one. At either end of the list
    // the key goes to the base class, which leaves it for the parent widget.
    if (event->key() == Qt::Key_Down && selected + 1 < m_model.rowCount()) {
        m_model.selectRow(selected + 1);
    } else if (event->key() == Qt::Key_Up && selected > 0) {
        m_model.selectRow(selected - 1);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    refresh();
}

void LayerList::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120, so a delta of -240 moves two rows down. setValue() keeps the result
    // within the bar's range.
    m_bar.setValue(m_bar.value() - event->angleDelta().y() / 120);
}

LayerButtons::LayerButtons(QWidget& window, LayerList& list)
    : m_window(window), m_list(list), m_sheet(artwork("layer_buttons"), ButtonCell) {
    for (int i = 0; i < Count; ++i) {
        auto& button = m_buttons[std::size_t(i)];
        // The button is a child of the window and also owned by m_buttons. This object must
        // therefore be destroyed before the window deletes its children; a button deleted first
        // takes itself off its parent's list.
        button = std::make_unique<TKvoImage>(&window);
        button->setObjectName(ButtonName[std::size_t(i)]);
        button->setSheet(m_sheet, ButtonRow[std::size_t(i)]);
        // The window's background has no picture of these buttons.
        button->resetPicture();
        button->move(ButtonX[std::size_t(i)], ButtonY);
        button->setToolTip(ButtonHint[std::size_t(i)]);
        button->setAccessibleName(ButtonHint[std::size_t(i)]);
        const auto which = static_cast<Button>(i);
        connect(button.get(), &TKvoImage::triggered, this, [this, which] { run(which); });
    }
    askTemplatePath = [this](bool save) {
        QFileDialog dialog(&m_window, save ? ButtonHint[Save] : ButtonHint[Load]);
        // A JSON design beside the template: it also holds the panels' anchors and a
        // resize by percentages, which a template cannot.
        dialog.setNameFilters({kTemplateFilter, kDesignFilter});
        dialog.setDefaultSuffix("WTL");
        // A name typed without an extension gets the one that belongs to the filter chosen.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(filter == kDesignFilter ? "json" : "WTL");
        });
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The overwrite question is the program's own.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(QString());
        // A cancelled dialog gives an empty path, which both callers take as "do nothing".
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front()
                   : QString();
    };
    confirm = [this](const QString& message) {
        // sure is looked up at each question, so it may be set after construction; without it a
        // standard message box asks.
        if (sure) {
            return sure->ask(m_window, OkCancel, message).SureAnswerYes != 0;
        }
        return QMessageBox::question(&m_window, "Lumigraf", message,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    confirmLosses = [this](const QString& question) {
        QMessageBox box(QMessageBox::Warning, "Lumigraf", question,
                        QMessageBox::Save | QMessageBox::Cancel, &m_window);
        // Enter alone must not agree to leaving parts of the design out.
        box.setDefaultButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Save;
    };
    showMessage = [this](const QString& message) {
        if (sure) {
            sure->ask(m_window, OkOnly, message);
        } else {
            QMessageBox::information(&m_window, "Lumigraf", message);
        }
    };
}

void LayerButtons::run(Button which) {
    editor::LayerListModel& model = m_list.model();
    switch (which) {
    case Save:
        saveTemplate();
        break;
    case Load:
        openTemplate();
        break;
    case Down:
        model.moveDown();
        break;
    case Up:
        model.moveUp();
        break;
    case AddText:
        model.addTextLayer();
        m_list.setFocus();
        break;
    case AddImage:
        model.addImageLayer();
        m_list.setFocus();
        break;
    case Delete:
        // The focus moves to the list only if a layer really went.
        if (model.deleteLayer()) {
            m_list.setFocus();
        }
        break;
    // Not a button; listed so that the switch names every enumerator.
    case Count:
        break;
    }
    m_list.refresh();
}

// Any step can end the save: the model's own check, an empty path, a refused overwrite or refused
// losses. The file is written after all of them, so backing out leaves an existing one as it was.
void LayerButtons::saveTemplate() {
    editor::LayerListModel& model = m_list.model();
    if (!model.canSaveTemplate()) {
        return;
    }
    const QString path = askTemplatePath(true);
    if (path.isEmpty()) {
        return;
    }
    // The length is passed along because the constant is handed over as pointer and size, with no
    // need for a closing null.
    if (QFileInfo::exists(path) &&
        !confirm(QString::fromUtf8(editor::LayerListModel::kOverwriteTemplate.data(),
                                   qsizetype(editor::LayerListModel::kOverwriteTemplate.size())))) {
        return;
    }
    // Only a template path raises the question, and only if the model has a loss to name.
    if (isTemplatePath(path.toStdString())) {
        const std::optional<std::string> losses = model.templateLossQuestion();
        if (losses && !confirmLosses(QString::fromStdString(*losses))) {
            return;
        }
    }
    try {
        model.saveDesignFile(path.toStdString());
    } catch (const Error& error) {
        showMessage(QString::fromUtf8(error.what()));
    }
}

void LayerButtons::openTemplate() {
    const QString path = askTemplatePath(false);
    if (path.isEmpty()) {
        return;
    }
    try {
        // Only Error is reported here; any other exception passes through. The refresh below runs
        // after a reported failure too, so the list shows whatever the model then holds.
        m_list.model().openDesignFile(path.toStdString());
    } catch (const Error& error) {
        showMessage(QString::fromUtf8(error.what()));
    }
    m_list.refresh();
    m_list.setFocus();
}

} // namespace lumigraf
