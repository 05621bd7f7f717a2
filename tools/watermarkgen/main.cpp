// Draws the ready-made watermark pictures of the library, one folder per category:
//   lumigraf-watermarkgen FOLDER
// writes FOLDER/<Category>/<name>.png (the build gives it bin/Example). And
//   lumigraf-watermarkgen --contact-sheet OUT LIGHT_PHOTO DARK_PHOTO
// draws all of them over a light and a dark photograph into one overview picture.

#include "ContactSheet.h"
#include "Mark.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

using namespace watermarkgen;

int writeLibrary(const QString& root) {
    int failures = 0;
    for (const Category& category : categories()) {
        QDir folder(QDir(root).filePath(category.folder));
        if (!folder.mkpath(".")) {
            std::fprintf(stderr, "lumigraf-watermarkgen: cannot create %s\n",
                         qPrintable(folder.path()));
            return 1;
        }
        // A renamed mark must not leave its old picture behind.
        for (const QString& old : folder.entryList({"*.png"}, QDir::Files)) {
            folder.remove(old);
        }
        for (const Mark& mark : category.draw()) {
            const QString path = folder.filePath(mark.name + ".png");
            if (!mark.image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
                std::fprintf(stderr, "lumigraf-watermarkgen: cannot write %s\n", qPrintable(path));
                ++failures;
            }
        }
    }
    return failures ? 1 : 0;
}

int writeContactSheet(const QString& out, const QString& lightPath, const QString& darkPath) {
    const QImage light(lightPath);
    const QImage dark(darkPath);
    if (light.isNull() || dark.isNull()) {
        std::fprintf(stderr, "lumigraf-watermarkgen: cannot read %s\n",
                     qPrintable(light.isNull() ? lightPath : darkPath));
        return 1;
    }
    std::vector<std::pair<QString, Marks>> rows;
    for (const Category& category : categories()) {
        rows.emplace_back(category.folder, category.draw());
    }
    if (!contactSheet(rows, light, dark).save(out, nullptr, 85)) {
        std::fprintf(stderr, "lumigraf-watermarkgen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && !args[1].startsWith("--")) {
        return writeLibrary(args[1]);
    }
    if (args.size() == 5 && args[1] == "--contact-sheet") {
        return writeContactSheet(args[2], args[3], args[4]);
    }
    std::fprintf(stderr,
                 "usage: lumigraf-watermarkgen FOLDER\n"
                 "       lumigraf-watermarkgen --contact-sheet OUT LIGHT_PHOTO DARK_PHOTO\n");
    return 2;
}
