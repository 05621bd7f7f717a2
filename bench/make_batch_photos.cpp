// Makes the batch benchmark's material in a folder: photos/photoNN.jpg, camera-like
// 4000 x 3000 JPEGs (quality 90, EXIF) from the installed wallpaper photographs,
// logo.png (a logo with an alpha channel) and design.json (a text block with a
// shadow and the logo at 50 % opacity).
#include "Photo.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

using namespace lumigraf;

namespace {

// Colour and opacity are kept apart: three bytes a pixel in the bitmap, and one byte a pixel, row
// after row, in alpha.
void writeLogo(const std::string& path) {
    constexpr int kWidth = 480;
    constexpr int kHeight = 200;
    Picture logo;
    logo.color = FastBitmap(kWidth, kHeight);
    logo.alpha.assign(std::size_t(kWidth) * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = logo.color.row(y);
        for (int x = 0; x < kWidth; ++x) {
            // A rounded badge: orange fading to red, soft edges.
            const double dx = std::max(0.0, std::abs(x - kWidth / 2.0) - (kWidth / 2.0 - 60));
            // dx and dy measure how far a pixel lies outside an inner rectangle of 360 x 80, and
            // are 0 within it. On the top row dy is 100 - 40 = 60.
            const double dy = std::max(0.0, std::abs(y - kHeight / 2.0) - (kHeight / 2.0 - 60));
            // Distance inward from the outline, whose corners have a radius of 60. At the corner
            // pixel dx and dy are both 60, the root is about 84.9 and edge is -24.9, so the pixel
            // is clear.
            const double edge = 60 - std::sqrt(dx * dx + dy * dy);
            // Opacity climbs over four pixels: in the middle of row 3 edge is 3, a is 0.75 and the
            // stored alpha is 191.
            const double a = std::clamp(edge / 4, 0.0, 1.0);
            row[3 * x] = 20;
            // Runs from 160 at the left to 41 at the right, which turns the orange into red while
            // the other two channels stay fixed.
            row[3 * x + 1] = static_cast<std::uint8_t>(160 - 120 * x / kWidth);
            row[3 * x + 2] = 250;
            logo.alpha[std::size_t(y) * kWidth + x] = static_cast<std::uint8_t>(a * 255);
        }
    }
    savePicture(logo, path, {});
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_batch_photos FOLDER [COUNT]\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 40;
    try {
        const std::vector<std::string> sources = bench::installedPhotographs();
        if (sources.empty()) {
            throw Error("no wallpaper photographs: run scripts/setup.sh --bench");
        }
        fs::create_directories(folder / "photos");
        for (int i = 0; i < count; ++i) {
            char name[32];
            // Two digits are a minimum, so the hundredth file is photo100.jpg.
            std::snprintf(name, sizeof name, "photo%02d.jpg", i + 1);
            const fs::path out = folder / "photos" / name;
            // Photographs already there are kept, so a second run with a larger COUNT makes only
            // the missing ones. The logo and the design are written anew each time.
            if (!fs::exists(out)) {
                bench::makeCameraPhotoFrom(sources[std::size_t(i) % sources.size()], out.string(),
                                           4000, 3000);
            }
        }
        writeLogo((folder / "logo.png").string());
        // In this raw string both backslashes reach the file, where JSON reads them as one. The
        // stream is a temporary, so the file is closed when the statement ends.
        std::ofstream(folder / "design.json") << R"({"layers": [
  {"kind": "text", "Lines": ["(c) Lumigraf </%NAME*\\>"], "FontName": "Arial",
   "FontHeight": 120, "LineSpacing": 120, "TextColor": "#FFFFFF", "Shadow": true,
   "ShadowColor": "#000000", "ShadowDistance": 6, "ShadowSoftening": 3,
   "CenterX": 0.5, "CenterY": 0.9},
  {"kind": "image", "FileName": "logo.png", "Alpha": 128, "CenterX": 0.85, "CenterY": 0.12}
]}
)";
    } catch (const std::exception& e) {
        std::cerr << "make_batch_photos: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
