/*
 * Builds a fixed-size modal dialog around a read-only grid and fills it from m_rows. The
 * constructor, setRecord and showEvent all go through fill(), so the grid follows the stored rows.
 * setRecord converts the record to text at once and keeps no pointer to it.
 */
#include "ExifViewer.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace lumigraf::imagelist {

namespace {

constexpr int kColumnWidth = 185;
constexpr int kRowHeight = 20;

} // namespace

// The window has no frame and thus no system close button, so the dialog brings its own.
TForm8::TForm8(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setFixedSize(400, 455);
    setModal(true);

    m_grid = new QTableWidget(kExifRowCount, 2, this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setGeometry(5, 29, 374, 374);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, kColumnWidth);
    // Two columns of 185 make 370 of the grid's 374 pixels.
    m_grid->setColumnWidth(1, kColumnWidth);
    // The minimum goes first because a header keeps its sections no smaller than that, and a
    // style's own minimum may exceed 20.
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

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK_button"));
    m_ok->setGeometry(301, 412, 75, 29);
    m_close = new QPushButton(QStringLiteral("x"), this);
    m_close->setObjectName(QStringLiteral("KvoButton2"));
    m_close->setGeometry(343, 1, 45, 19);
    // Both buttons close the dialog; only the result code differs.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

void TForm8::setRecord(const TMyExif* record) {
    // A null record replaces the rows with blank ones, so values of an earlier picture do not
    // linger.
    m_rows = record ? exifViewerRows(*record) : blankExifViewerRows();
    fill();
}

void TForm8::showEvent(QShowEvent* event) {
    fill();
    QDialog::showEvent(event);
}

void TForm8::fill() {
    for (int row = 0; row < kExifRowCount; ++row) {
        const ExifRow& line = m_rows[static_cast<std::size_t>(row)];
        // The table owns its items and deletes the one it replaces, so filling again does not
        // leak.
        m_grid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(line.label)));
        m_grid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(line.value)));
    }
}

} // namespace lumigraf::imagelist
