#include "SpriteSheet.h"

namespace lumigraf {

QImage SpriteSheet::cell(int column, int row) const {
    // QImage::copy fills what lies outside the sheet with transparent pixels.
    return m_sheet.copy(column * m_cell.width(), row * m_cell.height(), m_cell.width(),
                        m_cell.height());
}

} // namespace lumigraf
