/*
 * The helpers here build synthetic bitmaps, compare bitmaps channel by channel, and wrap files,
 * temporary folders and command-line tools for the tests. A pixel is stored as blue, green, red;
 * setPixel and pixelAt turn that order into an Rgb and back, so the pattern makers and the palette
 * check need not know it. The two difference functions read the row bytes directly, because the
 * order cancels out when both sides share it.
 */
#include "TestSupport.h"

#include "platform/ImageIO.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

// libheif 1.15 drops the reference of an AV1 data packet it made when dav1d refuses
// the packet: 40 bytes inside the library per damaged AVIF file, which no caller can
// free. Allocations by dav1d, which we never call ourselves, are left out of the
// leak check of the tests that read damaged files.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its plain name, so the name and the C linkage have to
    // stay as they are.
    return "leak:libdav1d.so\n";
}

namespace lumigraf::test {

std::string fixture(const std::string& relative) {
    return std::string(LUMIGRAF_FIXTURES) + "/" + relative;
}

TempDir::TempDir() {
    // mkdtemp needs the six X at the end and overwrites them in place, so the pattern is a
    // writable string that afterwards holds the real folder name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumigraf-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

// Errors are swallowed because a destructor must not throw. Owner rights are added back first,
// since a test may have taken them from the folder and it could then not be emptied; this reaches
// the top folder only, not what lies below it.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

// Dividing by the full width keeps the last column below 255: at width 4 red runs 0, 63, 127, 191.
FastBitmap smoothColours(int width, int height) {
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            setPixel(bitmap, x, y,
                     {static_cast<std::uint8_t>(x * 255 / width),
                      static_cast<std::uint8_t>(y * 255 / height), 128});
        }
    }
    return bitmap;
}

FastBitmap gradientBitmap(int width, int height) {
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 brings the last column to exactly 255: at width 5 red runs 0,
            // 63, 127, 191, 255. A single column would divide by zero, so it gets 0.
            const int r = width > 1 ? x * 255 / (width - 1) : 0;
            const int g = height > 1 ? y * 255 / (height - 1) : 0;
            // Blue supplies the hard edges as a checkerboard of 4x4 squares: (3, 0) is 40, (4, 0)
            // is 200 and (4, 4) is 40 again.
            const int b = ((x / 4 + y / 4) % 2) ? 200 : 40;
            setPixel(bitmap, x, y,
                     {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b)});
        }
    }
    return bitmap;
}

FastBitmap blockBitmap(int width, int height, const std::vector<Rgb>& colours, int block) {
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With four colours the first blocks across take entries 0, 3, 2, 1, and the row of
            // blocks below starts at 3. Neither the colour list nor the block size may be zero, as
            // both are divisors.
            const std::size_t i = static_cast<std::size_t>((x / block) * 7 + (y / block) * 3);
            setPixel(bitmap, x, y, colours[i % colours.size()]);
        }
    }
    return bitmap;
}

Rgb pixelAt(const FastBitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.row(y) + 3 * x;
    return {p[2], p[1], p[0]};
}

testing::AssertionResult everyPixelInPalette(const Picture& picture) {
    std::set<std::tuple<int, int, int>> entries;
    for (const Rgb& c : picture.palette) {
        entries.insert({c.r, c.g, c.b});
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb c = pixelAt(picture.color, x, y);
            if (!entries.count({c.r, c.g, c.b})) {
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int(c.r) << "," << int(c.g)
                       << "," << int(c.b) << ", not in the palette of " << picture.palette.size();
            }
        }
    }
    return testing::AssertionSuccess();
}

void setPixel(FastBitmap& bitmap, int x, int y, Rgb colour) {
    std::uint8_t* p = bitmap.row(y) + 3 * x;
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
}

// Different sizes are recorded as a failure without stopping, so the loops keep to the area both
// bitmaps have.
int maxDifference(const FastBitmap& a, const FastBitmap& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    int worst = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < 3 * std::min(a.width(), b.width()); ++x) {
            // The bytes are widened to int before the subtraction, so 10 against 250 counts as 240
            // and does not wrap.
            worst = std::max(worst, std::abs(a.row(y)[x] - b.row(y)[x]));
        }
    }
    return worst;
}

double meanDifference(const FastBitmap& a, const FastBitmap& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    double sum = 0;
    std::size_t count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < 3 * std::min(a.width(), b.width()); ++x) {
            sum += std::abs(a.row(y)[x] - b.row(y)[x]);
            ++count;
        }
    }
    // Without a common sample the mean is 0 instead of 0 divided by 0.
    return count ? sum / static_cast<double>(count) : 0.0;
}

void writeBytes(const std::string& path, ByteView data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

Bytes readBytes(const std::string& path) {
    return readFileBytes(path);
}

bool haveTool(const std::string& name) {
    return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}

std::string identify(const std::string& path, const std::string& format) {
    if (!haveTool("identify")) {
        return "";
    }
    // The single quotes keep the shell from touching percent signs and backslashes in the format,
    // which are meant for identify.
    const std::string command = "identify -format '" + format + "' '" + path + "' 2>/dev/null";
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        // fgets hands over at most 255 characters at a time, so longer output is joined from
        // several pieces.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            text += buffer;
        }
        ::pclose(pipe);
    }
    return text;
}

} // namespace lumigraf::test
