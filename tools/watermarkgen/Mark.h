#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace watermarkgen {

// One ready-made watermark: its file name without ".png" and its picture.
struct Mark {
    QString name;
    QImage image;
};
using Marks = std::vector<Mark>;

// A folder of the library under "Example" and the pictures it ships.
struct Category {
    QString folder;
    Marks (*draw)();
};

Marks protectionMarks();
Marks businessMarks();
Marks loveMarks();
Marks festivalMarks();
Marks iconMarks();
Marks featureMarks();
Marks digitalMarks();
Marks cuteMarks();
Marks lifeMarks();

// The nine folders in the order of the library's category buttons.
const std::vector<Category>& categories();

} // namespace watermarkgen
