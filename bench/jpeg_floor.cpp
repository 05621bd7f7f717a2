// The floor of a JPEG batch: libjpeg-turbo alone decoding every file and encoding
// it again at a quality, one picture after the other in one process, reading and
// writing the files plainly. With --reuse the decode buffer is kept from picture
// to picture (memory already touched); without, each picture gets a fresh one.
//   jpeg_floor [--reuse] QUALITY OUTDIR FILE...
#include "LibjpegFloor.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

using namespace lumigraf::bench;

int main(int argc, char** argv) {
    int first = 1;
    const bool reuse = argc > 1 && std::strcmp(argv[1], "--reuse") == 0;
    first += reuse ? 1 : 0;
    if (argc - first < 3) {
        std::cerr << "usage: jpeg_floor [--reuse] QUALITY OUTDIR FILE...\n";
        return 2;
    }
    const int quality = std::atoi(argv[first]);
    const std::filesystem::path outdir = argv[first + 1];
    std::filesystem::create_directories(outdir);
    RgbImage image;
    for (int i = first + 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
        if (!reuse) {
            image = RgbImage();
        }
        decodeWithLibjpeg(data, image);
        const EncodedJpeg jpeg = encodeWithLibjpeg(image, quality);
        const auto out = outdir / std::filesystem::path(argv[i]).filename();
        std::FILE* file = std::fopen(out.c_str(), "wb");
        if (!file || std::fwrite(jpeg.data.get(), 1, jpeg.size, file) != jpeg.size) {
            std::cerr << "jpeg_floor: cannot write " << out << '\n';
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
