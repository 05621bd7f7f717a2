// Draws every background picture, sprite sheet, splash and about picture of the
// program and writes them as PNG into the folder given (resources/ui).
//   lumigraf-artgen resources/ui

#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool isOpaque(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumigraf-artgen OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "lumigraf-artgen: cannot create %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const auto& group :
         {artgen::mainWindowArtwork(), artgen::dialogArtwork(), artgen::splashAndAboutArtwork(),
          artgen::editorArtwork(), artgen::outputArtwork(), artgen::textArtwork(),
          artgen::layerArtwork(), artgen::panelArtwork(), artgen::libraryArtwork(),
          artgen::programIconArtwork()}) {
        for (const artgen::Picture& picture : group) {
            const QString path = folder.filePath(picture.name + ".png");
            // Opaque pictures are stored without alpha: smaller, and the windows draw
            // them as they are.
            const QImage image = isOpaque(picture.image)
                                     ? picture.image.convertToFormat(QImage::Format_RGB888)
                                     : picture.image.convertToFormat(QImage::Format_ARGB32);
            if (!image.save(path, "PNG")) {
                std::fprintf(stderr, "lumigraf-artgen: cannot write %s\n", qPrintable(path));
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}
