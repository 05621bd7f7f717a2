/*
 * Shows the Exif rows of one picture in a modal, borderless dialog with a two-column grid.
 * setRecord() turns a record into label and value rows held in m_rows, and fill() copies them into
 * the grid. The caller sets the record before exec(); showing the dialog fills the grid once more.
 * The OK and close buttons both end the dialog, with different results.
 */
#include "TForm8.h"

#include "app/dialogs/DialogButtons.h"
#include "app/widgets/Borderless.h"
#include "app/widgets/Skin.h"

#include <QFrame>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace lumigraf::imagelist {

namespace {

constexpr QSize kViewerSize(400, 455);
constexpr int kColumnWidth = 185;
constexpr int kRowHeight = 20;

} // namespace

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Exif info"));
    makeBorderless(*this, kViewerSize);
    setModal(true);
    m_background.setPicture(artwork(QStringLiteral("exif_background")));

    m_grid = new QTableWidget(kExifRowCount, 2, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setGeometry(5, 29, 374, 374);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // Two columns of 185 take 370 of the grid's 374 pixels, which leaves 4 for its frame.
    m_grid->setColumnWidth(0, kColumnWidth);
    m_grid->setColumnWidth(1, kColumnWidth);
    // A style's own minimum section size can exceed 20 pixels, so the minimum is set along with
    // the default.
    m_grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->verticalScrollBar()->setSingleStep(12);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(5, 406, 390, 2);

    m_ok.setObjectName(QStringLiteral("OK_button"));
    m_ok.setSheet(editorButtonSheet(), EditorButtonRow::ViewerOk);
    m_ok.move(301, 412);
    m_ok.setToolTip(QStringLiteral("OK"));
    m_close.setObjectName(QStringLiteral("KvoButton2"));
    m_close.setPicture(artwork(QStringLiteral("close_small")));
    m_close.move(343, 1);
    m_close.setToolTip(QStringLiteral("Close"));
    connect(&m_ok, &TKvoImage::triggered, this, &QDialog::accept);
    connect(&m_close, &TKvoButton::clicked, this, &QDialog::reject);
    fill();
}

// Null gives the blank rows, so values of the previous picture do not stay on view. The record is
// read only during this call.
void TForm8::setRecord(const TMyExif* record) {
    m_rows = record ? exifViewerRows(*record) : blankExifViewerRows();
    fill();
}

void TForm8::showEvent(QShowEvent* event) {
    fill();
    m_ok.resetPicture();
    QDialog::showEvent(event);
}

void TForm8::fill() {
    for (int row = 0; row < kExifRowCount; ++row) {
        const ExifRow& line = m_rows[static_cast<std::size_t>(row)];
        // The table owns its items and deletes the old one when a new one takes its cell, so
        // filling again does not leak.
        m_grid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(line.label)));
        m_grid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(line.value)));
    }
}

} // namespace lumigraf::imagelist
