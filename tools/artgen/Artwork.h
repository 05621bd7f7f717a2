/*
 * Declares a picture as a name paired with an image, and the functions that each hand back a list
 * of such pictures by value for saving as PNG files.
 */
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace artgen {

struct Picture {
    QString name; // written as <name>.png
    QImage image;
};

std::vector<Picture> mainWindowArtwork();
std::vector<Picture> dialogArtwork();
std::vector<Picture> splashAndAboutArtwork();
std::vector<Picture> editorArtwork();
std::vector<Picture> outputArtwork();
std::vector<Picture> textArtwork();
std::vector<Picture> layerArtwork();
std::vector<Picture> panelArtwork();
std::vector<Picture> libraryArtwork();
std::vector<Picture> programIconArtwork();

} // namespace artgen
