#pragma once

#include "../ExifRows.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace lumigraf::imagelist {

// The EXIF viewer: the 27 lines of the current picture's record in a two-column grid,
// closed by OK or the close button. It holds no state of its own beyond the lines it
// was last given, which it puts in the grid each time it is shown.
class TForm8 : public QDialog {
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);

    // The record to show; null shows every value blank (no current picture).
    void setRecord(const TMyExif* record);
    QTableWidget* Grid() const { return m_grid; }
    QPushButton* OK_button() const { return m_ok; }
    QPushButton* KvoButton2() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    ExifRows m_rows = blankExifViewerRows();
    QTableWidget* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace lumigraf::imagelist
