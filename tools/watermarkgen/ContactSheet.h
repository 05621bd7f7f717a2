#pragma once

#include "Mark.h"

#include <QImage>
#include <utility>

namespace watermarkgen {

// Every category's marks in one row each, over a light photograph on the left and a
// dark one on the right, the category's name heading the row.
QImage contactSheet(const std::vector<std::pair<QString, Marks>>& rows, const QImage& light,
                    const QImage& dark);

} // namespace watermarkgen
