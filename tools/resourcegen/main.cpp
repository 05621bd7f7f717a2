// Draws the frame textures and patterns the program ships, and an overview of each
// collection. Everything is procedural with fixed seeds: the same build draws the
// same files.
//
//   lumigraf-resourcegen RESOURCES [--only FILE]... [--preview DIR]
//
// RESOURCES is the source tree's resources folder: textures go to RESOURCES/Texture,
// patterns to RESOURCES/pattern, overviews to their "overview" subfolders. --only
// draws just the named files (and no overview); --preview also writes PNG copies
// (patterns over a photograph) into DIR for looking at.

#include "Catalogue.h"
#include "Overview.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <QGuiApplication>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

namespace fs = std::filesystem;
using namespace lumigraf;
using namespace lumigraf::resourcegen;

namespace {

constexpr int kJpegQuality = 92;
// Enough for the widest resampling kernel over a pattern reduced to a quarter.
constexpr int kBleed = 12;
constexpr char kPhoto[] = "samples/boats-at-dusk.jpg";

struct Arguments {
    fs::path resources;
    std::set<std::string> only;
    fs::path preview;
};

Arguments parse(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--only" || arg == "--preview") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--only") {
                args.only.insert(value);
            } else {
                args.preview = value;
            }
        } else if (args.resources.empty() && !arg.starts_with("--")) {
            args.resources = arg;
        } else {
            throw Error("unexpected argument \"" + arg + "\"");
        }
    }
    if (args.resources.empty()) {
        throw Error("usage: lumigraf-resourcegen RESOURCES [--only FILE]... [--preview DIR]");
    }
    return args;
}

bool wanted(const Arguments& args, const std::string& file) {
    return args.only.empty() || args.only.contains(file);
}

void save(const Image& image, const fs::path& path, bool withAlpha) {
    WriteOptions options;
    if (withAlpha) {
        options.bits = 32;
        options.rle = true;
    } else {
        options.quality = kJpegQuality;
    }
    savePicture(image.toPicture(withAlpha), path.string(), options);
    std::cout << path.string() << "  " << fs::file_size(path) << " bytes\n";
}

void preview(const Arguments& args, const Image& image, const std::string& file) {
    if (!args.preview.empty()) {
        fs::create_directories(args.preview);
        save(image, args.preview / (fs::path(file).stem().string() + ".png"), true);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Text is drawn through QtGui's font engine, which needs an application but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        const Arguments args = parse(argc, argv);
        const fs::path textureDir = args.resources / "Texture";
        const fs::path patternDir = args.resources / "pattern";
        fs::create_directories(textureDir);
        fs::create_directories(patternDir);
        const bool overviews = args.only.empty();
        for (const std::string& name : args.only) {
            const auto named = [&](const auto& item) { return item.file == name; };
            if (std::none_of(textureCatalogue().begin(), textureCatalogue().end(), named) &&
                std::none_of(patternCatalogue().begin(), patternCatalogue().end(), named)) {
                throw Error("no texture or pattern is called \"" + name + "\"");
            }
        }

        std::vector<OverviewCell> textureCells;
        for (const TextureItem& item : textureCatalogue()) {
            if (!wanted(args, item.file)) {
                continue;
            }
            const Image texture = item.draw(item.size);
            save(texture, textureDir / item.file, false);
            preview(args, tiledTwice(texture), item.file);
            textureCells.push_back({texture, item.title});
        }

        const Image photo = Image::fromPicture(loadPicture((args.resources / kPhoto).string()));
        std::vector<OverviewCell> patternCells;
        for (const PatternItem& item : patternCatalogue()) {
            if (!wanted(args, item.file)) {
                continue;
            }
            Image pattern = item.draw(kPatternWidth, kPatternHeight);
            bleedIntoTransparent(pattern, kBleed);
            save(pattern, patternDir / item.file, true);
            const Image shown = patternOverPhoto(pattern, photo);
            preview(args, shown, item.file);
            patternCells.push_back({shown, item.title});
        }

        if (overviews) {
            fs::create_directories(textureDir / "overview");
            fs::create_directories(patternDir / "overview");
            save(overviewSheet(textureCells, 5, 160, 160), textureDir / "overview" / "textures.jpg",
                 false);
            save(overviewSheet(patternCells, 4, 240, 180), patternDir / "overview" / "patterns.jpg",
                 false);
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lumigraf-resourcegen: " << e.what() << '\n';
        return 1;
    }
}
