#pragma once

#include <QImage>
#include <QSize>

namespace lumigraf {

// A grid of equal cells: one row per button, one column per state (normal, hover,
// pressed, disabled).
class SpriteSheet {
public:
    SpriteSheet() = default;
    SpriteSheet(QImage sheet, QSize cell) : m_sheet(std::move(sheet)), m_cell(cell) {}

    // The cell at (column × cell width, row × cell height); a cell outside the sheet
    // comes back transparent.
    QImage cell(int column, int row) const;
    QSize cellSize() const { return m_cell; }
    bool isNull() const { return m_sheet.isNull(); }

private:
    QImage m_sheet;
    QSize m_cell;
};

} // namespace lumigraf
