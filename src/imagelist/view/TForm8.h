#pragma once

#include "../ExifRows.h"
#include "app/widgets/BackgroundPicture.h"
#include "app/widgets/TKvoButton.h"
#include "app/widgets/TKvoImage.h"

#include <QDialog>

class QTableWidget;

namespace lumigraf::imagelist {

// The EXIF viewer: the 27 lines of the current picture's record in a two-column grid,
// closed by OK or the close button. A borderless window with the title strip of the
// program's other dialogs, dragged by its background. It holds no state of its own
// beyond the lines it was last given, which it puts in the grid each time it is shown.
class TForm8 : public QDialog {
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);

    // The record to show; null shows every value blank (no current picture).
    void setRecord(const TMyExif* record);
    QTableWidget* Grid() const { return m_grid; }
    TKvoImage& OK_button() { return m_ok; }
    TKvoButton& KvoButton2() { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    ExifRows m_rows = blankExifViewerRows();
    BackgroundPicture m_background{this};
    QTableWidget* m_grid = nullptr;
    TKvoImage m_ok{this};
    TKvoButton m_close{this};
};

} // namespace lumigraf::imagelist
