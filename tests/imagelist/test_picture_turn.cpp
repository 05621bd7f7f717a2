// Turning and flipping the selected pictures in place, through the model the main
// window's four buttons and the list's context menu run.
#include "ListTestSupport.h"
#include "imagelist/BitmapTurns.h"
#include "imagelist/PictureTurn.h"
#include "imagelist/TurnSelected.h"
#include "output/SourceSettings.h"
#include "platform/AtomicFile.h"
#include "platform/ImageIO.h"
#include "platform/codecs/gif/GifAnimation.h"
#include "platform/codecs/jpeg/JpegTransform.h"
#include "platform/exif/Exif.h"
#include "platform/exif/ExifOrientation.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace lumigraf;
using namespace lumigraf::imagelist;
using lumigraf::test::fixture;
using lumigraf::test::pixelAt;
using lumigraf::test::readBytes;
using lumigraf::test::setPixel;
using lumigraf::test::TempDir;

namespace {

// In these trailing comments the quoted part is the button's caption and the words after the colon
// are what it does. The tests go by the effect, so a caption must not be used to work out an
// expected result.
constexpr Turn kCwButton2{TurnKind::Rotate, 0}; // "Rotate CW": counter-clockwise
constexpr Turn kCcwButton{TurnKind::Rotate, 1}; // "Rotate CCW": clockwise
constexpr Turn kSxButton{TurnKind::Flip, 0};    // "Filp Hpeizontal": upside down
constexpr Turn kZyButton{TurnKind::Flip, 1};    // "Flip Vertical": mirror

// The name is printed when a check fails and also becomes part of the file names in tests that
// write one file per turn, so the names must stay distinct and fit for a path.
struct NamedTurn {
    const char* name;
    Turn turn;
};
constexpr std::array<NamedTurn, 4> kAllTurns{{{"cw_button2", kCwButton2},
                                              {"ccw_button", kCcwButton},
                                              {"sx_button", kSxButton},
                                              {"zy_button", kZyButton}}};

// The effect of each control on a W x H source, written out from the table of the
// commands rather than from the code under test.
FastBitmap expectedTurn(const FastBitmap& source, Turn turn) {
    const int w = source.width();
    const int h = source.height();
    const bool swaps = turn.kind == TurnKind::Rotate;
    // A quarter turn exchanges the sides, so 3 x 2 becomes 2 x 3; a flip keeps them.
    FastBitmap out(swaps ? h : w, swaps ? w : h);
    // The loop walks the output and asks which source pixel belongs there, so each output pixel is
    // written exactly once and none is left unset.
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int sx = x;
            int sy = y;
            // Counter-clockwise: the right-hand column of the source becomes the top row. On a 3 x
            // 2 source, output (0, 0) takes source (2, 0) and output (1, 2) takes source (0, 1).
            if (turn == kCwButton2) {
                sx = w - 1 - y;
                sy = x;
            } else if (turn == kCcwButton) {
                // Clockwise: the bottom row of the source becomes the left-hand column. On a 3 x 2
                // source, output (0, 0) takes source (0, 1).
                sx = y;
                sy = h - 1 - x;
            } else if (turn == kSxButton) {
                sy = h - 1 - y;
            } else {
                // This branch takes whatever the three tests above did not match; among the four
                // controls that is the mirror.
                sx = w - 1 - x;
            }
            setPixel(out, x, y, pixelAt(source, sx, sy));
        }
    }
    return out;
}

// Every pixel a colour of its own.
FastBitmap distinctColours(int width, int height) {
    FastBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red tells the column and green the row, so a misplaced pixel shows at once. The
            // values stay within a byte up to 6 columns and 5 rows; a seventh column would need
            // red 260, which wraps to 4.
            setPixel(bitmap, x, y,
                     {static_cast<std::uint8_t>(20 + 40 * x),
                      static_cast<std::uint8_t>(30 + 50 * y),
                      static_cast<std::uint8_t>(200 - 10 * x - 20 * y)});
        }
    }
    return bitmap;
}

bool samePixels(const FastBitmap& a, const FastBitmap& b) {
    // The sizes are compared first because a 3 x 2 and a 2 x 3 bitmap hold the same number of
    // bytes, and because the loop below reads both bitmaps by the size of the first.
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        // Three bytes a pixel, one row at a time, so whatever may lie behind the last pixel of a
        // row takes no part in the comparison.
        if (std::memcmp(a.row(y), b.row(y), static_cast<std::size_t>(a.width()) * 3) != 0) {
            return false;
        }
    }
    return true;
}

// No format is passed on: the extension in the path decides it, so the caller must hand in a name
// ending in .png.
void savePng(const std::string& path, const FastBitmap& bitmap) {
    Picture picture;
    picture.color = bitmap;
    savePicture(picture, path, {});
}

// The default 4:2:0 sampling makes blocks of 16 x 16 pixels, so a caller that expects a lossless
// turn should choose sides that are multiples of 16.
void saveJpeg(const std::string& path, const FastBitmap& bitmap, int quality,
              ChromaSampling sampling = ChromaSampling::S420) {
    Picture picture;
    picture.color = bitmap;
    WriteOptions options;
    options.quality = quality;
    options.jpegSampling = sampling;
    savePicture(picture, path, options);
}

// A three-frame animation of a few colours each (so that a palette holds them
// exactly), with the given delays and loop count.
Bytes threeFrameGif(int width, int height, std::array<int, 3> delays, int loopCount) {
    std::vector<AnimationFrame> frames;
    for (int f = 0; f < 3; ++f) {
        FastBitmap image(width, height);
        // The background red is 0, 40 and 80 for the three frames, so frames that were dropped or
        // put in another order can be told apart.
        image.fill(static_cast<std::uint8_t>(40 * f), 90, 200);
        // Three corners get colours of their own and the fourth keeps the background, so no
        // rotation or flip of the frame looks like another.
        setPixel(image, 0, 0, {255, 0, 0});
        setPixel(image, width - 1, 0, {0, 255, 0});
        setPixel(image, 0, height - 1, {0, 0, 255});
        // The yellow pixel moves along the second row, from x = 1 to x = 3, so the frames must be
        // at least 4 wide and 2 high.
        setPixel(image, f + 1, 1, {255, 255, 0});
        frames.push_back({std::move(image), {true, delays[static_cast<std::size_t>(f)], 1, -1}});
    }
    Bytes out;
    encodeAnimatedGif(frames, width, height, PaletteMethod::Adapt, out, loopCount);
    return out;
}

// The JPEG held inside an EXIF block: its thumbnail; empty when it has none.
Bytes embeddedThumbnail(const Bytes& exif) {
    // The search starts behind the eight bytes of the TIFF header. The bound is written as an
    // addition because size() - 3 would wrap round to a huge number for an empty or very short
    // block.
    for (std::size_t at = 8; at + 3 < exif.size(); ++at) {
        // FF D8 opens a JPEG stream and the next FF begins its first marker; asking for all three
        // bytes makes a chance match in the directory data less likely.
        if (exif[at] == 0xFF && exif[at + 1] == 0xD8 && exif[at + 2] == 0xFF) {
            // The copy runs to the end of the block without looking for the JPEG's own end marker,
            // so bytes stored behind the thumbnail come along.
            return Bytes(exif.begin() + static_cast<std::ptrdiff_t>(at), exif.end());
        }
    }
    return {};
}

// The list over real files in a folder of its own, every picture selected.
class TurnFiles : public ::testing::Test {
protected:
    // The order of these members matters: the list is built from the settings and the folder's
    // path, so both must be declared before it. Destruction runs in reverse, so the list goes
    // before its folder does.
    TempDir dir;
    imagelist::test::MemorySettings settings;
    ImageList list{settings, dir.path().string() + "/"};
    imagelist::test::RecordingProgress progress;

    void addAll(const std::vector<std::string>& paths) {
        // Adding the files reports to a progress of its own, so that the fixture's recording holds
        // just what the turn itself announces.
        NoProgress quiet;
        list.AddFiles(paths, quiet);
        std::vector<int> all;
        // The indices come from the list's own count and not from the paths, so the selection
        // covers exactly the entries that the list holds.
        for (int i = 0; i < list.EntryCount(); ++i) {
            all.push_back(i);
        }
        list.setSelection(all);
    }

    // Runs the command over the current selection. Paths given to the callback are gathered when
    // the caller passes a vector and are dropped when it passes none.
    TurnReport run(Turn turn, std::vector<std::string>* unreadable = nullptr) {
        return turnSelected(list, turn, PaletteMethod::Adapt, progress,
                            [unreadable](const std::string& path) {
                                if (unreadable) {
                                    unreadable->push_back(path);
                                }
                            });
    }
};

} // namespace

TEST(BitmapTurns, EachControlMovesThePixelsAsItsPictureShows) {
    // A picture that is not square, with no two pixels alike, brings out an exchange of width and
    // height as well as a turn in the wrong direction.
    const FastBitmap source = distinctColours(3, 2);
    for (const auto& [name, turn] : kAllTurns) {
        FastBitmap turned = source;
        turnBitmap(turned, turn);
        EXPECT_TRUE(samePixels(turned, expectedTurn(source, turn))) << name;
    }
    FastBitmap left = source;
    // The two plain functions are checked at one corner each. Direction 0 turns counter-clockwise,
    // so the top right pixel (2, 0) arrives at the top left.
    RotateBitmap90(left, 0);
    EXPECT_EQ(pixelAt(left, 0, 0), pixelAt(source, 2, 0));
    FastBitmap upsideDown = source;
    // Direction 0 turns the picture upside down, so the lower left pixel (0, 1) arrives at the
    // top.
    FlipBitmap(upsideDown, 0);
    EXPECT_EQ(pixelAt(upsideDown, 0, 0), pixelAt(source, 0, 1));
}

TEST(BitmapTurns, ALayoutFollowedByATurnIsOneLayout) {
    const FastBitmap source = distinctColours(5, 3);
    // Values 1 to 8 are the EXIF orientations. They cover each combination of quarter turns and
    // mirroring, which is why two steps in a row can be given as one value.
    for (int first = 1; first <= 8; ++first) {
        for (const auto& [name, turn] : kAllTurns) {
            const FastBitmap wanted = expectedTurn(orientedBitmap(source, first), turn);
            // The layout that is applied first is the first argument, and the order matters
            // because a mirror followed by a rotation differs from the same rotation followed by
            // the mirror. Example: orientation 6 is shown by a clockwise turn, so a
            // counter-clockwise turn after it combines to 1, the upright layout.
            const int combined = combineLayouts(first, turnLayout(turn));
            EXPECT_TRUE(samePixels(orientedBitmap(source, combined), wanted))
                << "Orientation " << first << " then " << name;
        }
    }
}

TEST_F(TurnFiles, EachControlTurnsANonSquarePngPixelByPixel) {
    const FastBitmap source = distinctColours(3, 2);
    for (const auto& [name, turn] : kAllTurns) {
        const std::string path = dir.file(std::string(name) + ".png");
        savePng(path, source);
        // write() reports the way it took, so a test can tell a picture that was decoded and saved
        // again from one whose blocks were moved, even where the pixels would be the same.
        EXPECT_EQ(PictureTurn(path).write(turn, PaletteMethod::Adapt), TurnWay::Rewritten);
        const Picture turned = loadPicture(path);
        // The turn must not change the file's format, so the format is read back from the file and
        // not taken from its name.
        EXPECT_EQ(turned.format, "PNG");
        EXPECT_TRUE(samePixels(turned.color, expectedTurn(source, turn))) << name;
    }
}

TEST_F(TurnFiles, FourTurnsWithCwButton2RestoreThePicture) {
    const FastBitmap source = distinctColours(3, 2);
    const std::string path = dir.file("four.png");
    savePng(path, source);
    addAll({path});
    // The files are added and selected once, before the loop, so the selection has to outlast each
    // run of the command.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(run(kCwButton2).written, 1);
        // The comparison with i == 3 checks both sides: the picture must differ after turns one to
        // three and match after the fourth. After the second turn it is 3 x 2 again but upside
        // down, so a check of the size would not be enough.
        EXPECT_EQ(samePixels(loadPicture(path).color, source), i == 3) << "after turn " << i + 1;
    }
}

TEST_F(TurnFiles, CwButton2ThenCcwButtonRestoresThePicture) {
    const FastBitmap source = distinctColours(3, 2);
    const std::string png = dir.file("back.png");
    savePng(png, source);
    const std::string jpeg = dir.file("back.jpg");
    // 32 x 16 is two whole 4:2:0 blocks across and one down, so the JPEG can be turned without
    // loss in both directions.
    saveJpeg(jpeg, lumigraf::test::gradientBitmap(32, 16), 90);
    // The reference is the decoded file and not the gradient, because the first save already loses
    // a little.
    const FastBitmap jpegPixels = loadPicture(jpeg).color;
    addAll({png, jpeg});
    run(kCwButton2);
    // Shows that the first command really turned the file; otherwise two commands that did nothing
    // would pass the checks below.
    EXPECT_EQ(loadPicture(png).width(), 2);
    run(kCcwButton);
    EXPECT_TRUE(samePixels(loadPicture(png).color, source));
    // The JPEG went through two lossless turns: not one pixel changed.
    EXPECT_TRUE(samePixels(loadPicture(jpeg).color, jpegPixels));
}

TEST_F(TurnFiles, A640x480PictureBecomes480x640AndItsEntryFollows) {
    FastBitmap bright(640, 480);
    // A bright, even colour stands out clearly from a black band. The limits used below, above 150
    // and below 30 against a green of 220, leave room for JPEG loss and scaling.
    bright.fill(40, 220, 240);
    const std::string path = dir.file("wide.jpg");
    saveJpeg(path, bright, 90);
    addAll({path});
    ASSERT_EQ(list.file_list_size(0), "640 x 480");
    // The fitted picture fills the thumbnail across; on its side it leaves a black band.
    const Rgb before = pixelAt(list.Thumbnails(0), 6, 25);
    EXPECT_GT(before.g, 150);
    const TurnReport report = run(kCcwButton);
    EXPECT_EQ(report.written, 1);
    // The first label recorded is the idle one, and a single picture gives a maximum of 1 and one
    // step to 1.
    EXPECT_EQ(progress.labels.front(), kIdleLabel);
    EXPECT_EQ(progress.maximum, 1);
    EXPECT_EQ(progress.steps, std::vector<int>{1});
    // The turn works on the file, and the entry is refreshed by this separate call, so the size
    // text and the thumbnail are checked after it.
    list.RefreshSelected(progress);
    EXPECT_EQ(list.file_list_size(0), "480 x 640");
    // The same spot as before the turn: it lay inside the wide picture and now lies in the band
    // beside the tall one.
    const Rgb after = pixelAt(list.Thumbnails(0), 6, 25);
    EXPECT_LT(after.g, 30);
    const Picture turned = loadPicture(path);
    EXPECT_EQ(turned.width(), 480);
    EXPECT_EQ(turned.height(), 640);
}

TEST_F(TurnFiles, AnAnimatedGifKeepsFramesDelaysAndLoopingAndEveryFrameTurns) {
    struct Case {
        Turn turn;
        int loopCount;
    };
    // One case has a loop count other than zero, so a writer that put in a fixed count would be
    // noticed.
    const Case cases[] = {{kCcwButton, 0}, {kCwButton2, 0}, {kSxButton, 0}, {kZyButton, 3}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir.file("anim" + std::to_string(n++) + ".gif");
        lumigraf::test::writeBytes(path, threeFrameGif(6, 4, {10, 20, 30}, c.loopCount));
        const Picture source = loadPicture(path);
        ASSERT_EQ(source.frames.size(), 3u);
        // The way returned must be the animation's own: a plain rewrite would go through a single
        // picture.
        EXPECT_EQ(PictureTurn(path).write(c.turn, PaletteMethod::Adapt), TurnWay::Animation);
        const Picture turned = loadPicture(path);
        ASSERT_EQ(turned.frames.size(), 3u);
        EXPECT_EQ(turned.loopCount, c.loopCount);
        const bool swaps = c.turn.kind == TurnKind::Rotate;
        EXPECT_EQ(turned.screenWidth, swaps ? 4 : 6);
        EXPECT_EQ(turned.screenHeight, swaps ? 6 : 4);
        // The frames are compared as they appear on the full screen, so it does not matter whether
        // the file stores a frame whole or as a smaller changed area.
        const std::vector<AnimationFrame> before = composeFrames(source);
        const std::vector<AnimationFrame> after = composeFrames(turned);
        ASSERT_EQ(after.size(), 3u);
        for (std::size_t f = 0; f < 3; ++f) {
            // The delays went in as 10, 20 and 30, so frame f must still have 10 * (f + 1).
            EXPECT_EQ(turned.frames[f].control.delay, static_cast<int>(10 * (f + 1)));
            EXPECT_TRUE(samePixels(after[f].image, expectedTurn(before[f].image, c.turn)))
                << "frame " << f;
        }
    }
}

TEST_F(TurnFiles, AOneFrameGifIsTurnedLikeAnyOtherPicture) {
    const FastBitmap source = distinctColours(3, 2);
    const std::string path = dir.file("still.gif");
    Picture picture;
    picture.color = source;
    savePicture(picture, path, {});
    // One frame is no animation, so the picture takes the ordinary way of being decoded, turned
    // and saved.
    EXPECT_EQ(PictureTurn(path).write(kCwButton2, PaletteMethod::Adapt), TurnWay::Rewritten);
    const Picture turned = loadPicture(path);
    EXPECT_EQ(turned.format, "GIF");
    // A still picture may come back with an empty frame list or with a single frame; both are
    // accepted.
    EXPECT_LE(turned.frames.size(), 1u);
    // Equality can be asked for here because the six colours of the source fit in a GIF palette.
    EXPECT_TRUE(samePixels(turned.color, expectedTurn(source, kCwButton2)));
}

TEST_F(TurnFiles, AnAnimatedWebpIsLeftAsItIs) {
    // Written back as a still it would lose every frame but the first.
    const std::string path = dir.file("moving.webp");
    // The turn works in place, so the test uses a copy and the fixture stays as it is for the
    // others.
    std::filesystem::copy_file(fixture("webp/anim.webp"), path);
    const Bytes before = readBytes(path);
    try {
        (void)PictureTurn(path).write(kCcwButton, PaletteMethod::Adapt);
        ADD_FAILURE() << "turned";
    } catch (const Error& e) {
        // The message must name the file as well as the reason, since the user may have selected
        // many pictures at once.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("animated WebP"), std::string::npos) << e.what();
    }
    // The bytes are compared and not the pixels, so even a rewrite that looks the same would count
    // as a change.
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(TurnFiles, NothingSelectedTouchesNothing) {
    const std::string path = dir.file("alone.png");
    savePng(path, distinctColours(3, 2));
    addAll({path});
    list.clearSelection();
    const Bytes before = readBytes(path);
    const TurnReport report = run(kCwButton2);
    EXPECT_EQ(report.written, 0);
    // With nothing selected, the command must not even set a label on the progress.
    EXPECT_TRUE(progress.labels.empty());
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(TurnFiles, CancelStopsBeforeTheNextPictureAndKeepsWhatWasDone) {
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back(dir.file("p" + std::to_string(i) + ".png"));
        savePng(paths.back(), distinctColours(3, 2));
    }
    addAll(paths);
    // Lets one picture through before the cancel takes effect, which is why the first file ends up
    // 2 wide and the other two stay 3 wide.
    progress.cancelAt = 1;
    const TurnReport report = run(kCcwButton);
    EXPECT_TRUE(report.cancelled);
    // A cancelled run still counts the pictures that it finished.
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(loadPicture(paths[0]).width(), 2);
    EXPECT_EQ(loadPicture(paths[1]).width(), 3);
    EXPECT_EQ(loadPicture(paths[2]).width(), 3);
}

TEST_F(TurnFiles, APictureThatNoLongerLoadsIsSkippedAndTheNextOnesTurn) {
    const std::string gone = dir.file("gone.png");
    const std::string good = dir.file("good.png");
    savePng(gone, distinctColours(3, 2));
    savePng(good, distinctColours(3, 2));
    addAll({gone, good});
    // The file is spoiled after it was added, so it already has an entry in the list when the turn
    // comes to read it.
    lumigraf::test::writeBytes(gone, Bytes{'n', 'o', 't'});
    std::vector<std::string> unreadable;
    const TurnReport report = run(kZyButton, &unreadable);
    // The path comes back twice: through the callback, as the command meets the file, and in the
    // report at the end.
    EXPECT_EQ(unreadable, std::vector<std::string>{gone});
    EXPECT_EQ(report.unreadable, std::vector<std::string>{gone});
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(readBytes(gone), (Bytes{'n', 'o', 't'}));
    // A picture that cannot be read is no write error: it is passed over, while a failed write
    // ends the command.
    EXPECT_TRUE(report.writeError.empty());
}

// A format that is only read cannot be written back: the command ends there, the
// file stays as it was, pictures turned before stay turned and later ones untouched.
TEST_F(TurnFiles, AFileThatCannotBeWrittenEndsTheCommand) {
    const std::string first = dir.file("first.png");
    const std::string layered = dir.file("layered.psd");
    const std::string last = dir.file("last.png");
    savePng(first, distinctColours(3, 2));
    // The PSD goes between two PNG files, so the test sees what happens to a picture before the
    // failure and to one after it.
    std::filesystem::copy_file(fixture("psd/layered.psd"), layered);
    savePng(last, distinctColours(3, 2));
    addAll({first, layered, last});
    // All three entries must be there, or a PSD refused by the list would hide the failed write
    // that this test is about.
    ASSERT_EQ(list.EntryCount(), 3);
    const Bytes psdBefore = readBytes(layered);
    const TurnReport report = run(kCcwButton);
    EXPECT_EQ(report.written, 1);
    // The report carries the error as text, and the text must name the file that stopped the
    // command.
    EXPECT_NE(report.writeError.find(layered), std::string::npos) << report.writeError;
    EXPECT_EQ(readBytes(layered), psdBefore);
    EXPECT_EQ(loadPicture(first).width(), 2);
    EXPECT_EQ(loadPicture(last).width(), 3);
}

// The new file is made beside the old one and put in its place only when whole: a
// folder that takes no new file leaves the old picture as it was.
TEST_F(TurnFiles, AFailedAtomicWriteLeavesTheOldFile) {
    const std::string folder = dir.file("locked");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/photo.png";
    savePng(path, distinctColours(3, 2));
    const Bytes before = readBytes(path);
    // An immutable folder takes no new or renamed entries, yet the files in it can still be
    // written to. A writer that overwrote the old file in place would therefore succeed here and
    // be caught. Setting the flag needs privileges and a file system that supports it, hence the
    // skip.
    if (!lumigraf::test::haveTool("chattr") ||
        std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "this file system cannot lock a folder";
    }
    // The flag is taken off when the test body ends, by whichever way it ends. That comes before
    // the fixture is destroyed, so the temporary folder can be removed.
    struct Unlock {
        std::string folder;
        ~Unlock() { [[maybe_unused]] int rc = std::system(("chattr -i '" + folder + "'").c_str()); }
    } unlock{folder};
    // The object is made outside the try block because reading is expected to work in a locked
    // folder; the error looked for has to come from write().
    const PictureTurn picture(path);
    try {
        picture.write(kCcwButton, PaletteMethod::Adapt);
        ADD_FAILURE() << "the write went through a locked folder";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(path), before);
}

// A JPEG of whole blocks is laid out again block by block, as jpegtran -perfect does:
// the decoded results are the same to the last pixel.
TEST_F(TurnFiles, AWholeBlockJpegTurnsLosslesslyAsJpegtranDoes) {
    if (!lumigraf::test::haveTool("jpegtran")) {
        GTEST_SKIP() << "jpegtran is not installed";
    }
    // jpegtran counts its angles clockwise, so the counter-clockwise button corresponds to 270.
    // Its vertical flip exchanges top and bottom.
    const std::pair<Turn, const char*> cases[] = {{kCwButton2, "-rotate 270"},
                                                  {kCcwButton, "-rotate 90"},
                                                  {kSxButton, "-flip vertical"},
                                                  {kZyButton, "-flip horizontal"}};
    const std::string source = dir.file("source.jpg");
    // 48 x 32 is three by two whole blocks of 16 x 16. With -perfect, jpegtran would fail on a
    // size that leaves part blocks to be moved.
    saveJpeg(source, lumigraf::test::gradientBitmap(48, 32), 85);
    int n = 0;
    for (const auto& [turn, arguments] : cases) {
        const std::string ours = dir.file("ours" + std::to_string(n) + ".jpg");
        const std::string theirs = dir.file("theirs" + std::to_string(n++) + ".jpg");
        std::filesystem::copy_file(source, ours);
        EXPECT_EQ(PictureTurn(ours).write(turn, PaletteMethod::Adapt), TurnWay::Lossless);
        const std::string command = std::string("jpegtran -perfect -copy none ") + arguments +
                                    " -outfile '" + theirs + "' '" + source + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        // Both files are decoded by the same reader and compared as pixels, so they may differ in
        // their markers or in how the data is packed.
        EXPECT_TRUE(samePixels(loadPicture(ours).color, loadPicture(theirs).color)) << arguments;
    }
}

TEST_F(TurnFiles, FourLosslessQuarterTurnsGiveBackEveryPixel) {
    const std::string path = dir.file("round.jpg");
    // 64 x 48 is whole blocks both ways, so the picture stays fit for a lossless turn when its
    // sides are exchanged.
    saveJpeg(path, lumigraf::test::gradientBitmap(64, 48), 75);
    const FastBitmap before = loadPicture(path).color;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PictureTurn(path).write(kCcwButton, PaletteMethod::Adapt), TurnWay::Lossless);
    }
    EXPECT_TRUE(samePixels(loadPicture(path).color, before));
}

// Blocks cut by the edge cannot be moved whole: such a picture is decoded, turned
// and encoded again at its own quality and chroma sampling.
TEST_F(TurnFiles, ASizeOfPartBlocksIsEncodedAgainAtItsOwnQualityAndSampling) {
    struct Case {
        int width;
        int height;
        ChromaSampling sampling;
        Turn turn;
        TurnWay way;
    };
    // A JPEG can hold part blocks at its right and bottom edges and nowhere else. A clockwise turn
    // brings the bottom edge to the left, so 48 x 24 has to be encoded again. A counter-clockwise
    // turn brings the whole right edge to the top and the cut bottom edge to the right, where it
    // may stay, so the same picture turns losslessly.
    const Case cases[] = {
        {13, 11, ChromaSampling::S444, kCcwButton, TurnWay::Reencoded},
        // 4:2:0 blocks are 16 x 16: 48 across is whole, 24 down is not.
        {48, 24, ChromaSampling::S420, kCcwButton, TurnWay::Reencoded},
        {48, 24, ChromaSampling::S420, kCwButton2, TurnWay::Lossless},
        {32, 20, ChromaSampling::S422, kZyButton, TurnWay::Lossless}, // mirror: across only
        {32, 20, ChromaSampling::S422, kSxButton, TurnWay::Reencoded},
        {24, 16, ChromaSampling::Grey, kCwButton2, TurnWay::Lossless},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir.file("part" + std::to_string(n++) + ".jpg");
        const FastBitmap pixels = lumigraf::test::gradientBitmap(c.width, c.height);
        saveJpeg(path, pixels, 77, c.sampling);
        const Bytes before = readBytes(path);
        // The expected result is built from the decoded file, so the loss of the first save is not
        // charged to the turn.
        const FastBitmap decoded = loadPicture(path).color;
        EXPECT_EQ(PictureTurn(path).write(c.turn, PaletteMethod::Adapt), c.way)
            << c.width << " x " << c.height;
        const Bytes after = readBytes(path);
        // The estimated quality must stay the same on both ways, whether the blocks were moved or
        // encoded again.
        EXPECT_EQ(estimateJpegQuality(after), estimateJpegQuality(before));
        // The layout is optional, so the test stops here if there is none instead of reading its
        // sampling in the next check.
        ASSERT_TRUE(jpegLayout(after));
        EXPECT_EQ(jpegLayout(after)->sampling, c.sampling);
        const FastBitmap wanted = expectedTurn(decoded, c.turn);
        const FastBitmap got = loadPicture(path).color;
        ASSERT_EQ(got.width(), wanted.width());
        ASSERT_EQ(got.height(), wanted.height());
        // One more round of compression on a small picture with hard edges costs a
        // few levels; a turn the wrong way would cost tens.
        EXPECT_LT(lumigraf::test::meanDifference(got, wanted),
                  c.way == TurnWay::Lossless ? 2.0 : 12.0)
            << c.width << " x " << c.height;
    }
}

// A photo the camera marked as turned is turned from how it is seen, and the file
// then says it is upright, with a thumbnail of the new picture.
TEST_F(TurnFiles, AMarkedPhotoIsTurnedFromHowItIsSeenAndMarkedUpright) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (const auto& [name, turn] : kAllTurns) {
            const std::string path =
                dir.file("o" + std::to_string(orientation) + name + std::string(".jpg"));
            std::filesystem::copy_file(
                fixture("orientation/orientation-" + std::to_string(orientation) + ".jpg"), path);
            const Picture source = loadPicture(path);
            // The stored pixels are first laid out as the orientation tag asks. This is the
            // picture the user sees and the one that the turn must start from.
            const FastBitmap seen = orientedBitmap(source.color, exifOrientation(source.exif));
            EXPECT_EQ(PictureTurn(path).write(turn, PaletteMethod::Adapt), TurnWay::Lossless);
            const Picture turned = loadPicture(path);
            // The new pixels are stored as they are to be seen, so an old tag left in place would
            // make viewers turn the picture a second time.
            EXPECT_EQ(exifOrientation(turned.exif), 1);
            const FastBitmap wanted = expectedTurn(seen, turn);
            ASSERT_EQ(turned.width(), wanted.width()) << orientation << name;
            ASSERT_EQ(turned.height(), wanted.height()) << orientation << name;
            // The limit is on the largest single difference and not on the mean, so even a small
            // area in the wrong place would show.
            EXPECT_LT(lumigraf::test::maxDifference(turned.color, wanted), 12)
                << orientation << name;
            const Bytes thumbnail = embeddedThumbnail(turned.exif);
            ASSERT_FALSE(thumbnail.empty()) << orientation << name;
            const Picture small = decodePicture(thumbnail, "thumbnail.jpg");
            EXPECT_EQ(small.width(), 160);
            // The thumbnail is 160 wide whatever the shape, and its height follows the turned
            // picture. For a picture of three to four the exact height is 213.3, so 213 and 214
            // pass.
            EXPECT_NEAR(small.height(), 160.0 * wanted.height() / wanted.width(), 1.0);
        }
    }
}

TEST(JpegExif, ASegmentIsReplacedInPlaceOrAddedAfterTheHeader) {
    Picture picture;
    picture.color = lumigraf::test::gradientBitmap(16, 16);
    const Bytes plain = encodePicture(picture, "x.jpg", {});
    // The smallest usable block: little-endian mark, the number 42, the offset 8 of the first
    // directory, and a directory with no entries.
    const Bytes block{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
    const Bytes withExif = replaceJpegExif(plain, block);
    // Besides the block, the segment takes 4 bytes for marker and length and 6 for the Exif
    // signature, so these 10 bytes add 20 to the file.
    EXPECT_EQ(withExif.size(), plain.size() + 4 + 6 + block.size());
    EXPECT_EQ(decodePicture(withExif, "x.jpg").exif, block);
    // The big-endian form of the same block. It has the same length, so replacing the first by it
    // must leave the file's size as it was.
    const Bytes other{'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0};
    const Bytes replaced = replaceJpegExif(withExif, other);
    EXPECT_EQ(replaced.size(), withExif.size());
    EXPECT_EQ(decodePicture(replaced, "x.jpg").exif, other);
    // With an empty block the result must be the same whether the file had an EXIF segment before
    // or not, so nothing of the old one may stay behind.
    EXPECT_EQ(replaceJpegExif(replaced, {}), replaceJpegExif(plain, {}));
    // Data that does not begin as a JPEG is refused with an error and not handed back unchanged.
    EXPECT_THROW(replaceJpegExif(Bytes{'n', 'o'}, block), Error);
}

// A picture written back in its own format keeps what that format's writer can hold:
// its palette depth, its transparency, its colour profile.
TEST_F(TurnFiles, OtherFormatsKeepTheirDepthTransparencyAndProfile) {
    struct Case {
        const char* name;
        int bits;       // as written first
        bool alpha;     // with a transparent pixel
        int storedBits; // as read back after the turn
    };
    const Case cases[] = {
        {"palette.png", 8, false, 8}, {"sixteen.bmp", 4, false, 4}, {"keyed.png", 8, true, 8},
        {"alpha.png", 32, true, 32},  {"alpha.tga", 32, true, 32},  {"true.bmp", 24, false, 24},
        {"alpha.webp", 32, true, 32}, {"true.webp", 24, false, 24},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        Picture picture;
        picture.color = distinctColours(3, 2);
        if (c.alpha) {
            picture.alpha.assign(6, 255);
            picture.alpha[2] = 0; // pixel (2, 0)
            // Gives the transparent pixel a colour that no other pixel has, since red in the test
            // picture starts at 20. A palette format marks transparency by colour, so a shared
            // colour would make other pixels transparent too.
            setPixel(picture.color, 2, 0, {1, 2, 3});
        }
        WriteOptions options;
        options.bits = c.bits;
        // Dithering would mix palette colours, and the comparison below is exact.
        options.dither = Dither::None;
        options.lossless = true; // WebP: the turn must keep it lossless
        // Palette pictures name their transparent colour in the options, while the 32-bit ones
        // carry the alpha values themselves.
        if (c.alpha && c.bits <= 8) {
            options.transparent = Rgb{1, 2, 3};
        }
        savePicture(picture, path, options);
        const Picture source = loadPicture(path);
        // Makes sure that the first save kept the transparency, so a later failure can be put down
        // to the turn.
        ASSERT_EQ(source.hasAlpha(), c.alpha) << c.name;
        EXPECT_EQ(PictureTurn(path).write(kCwButton2, PaletteMethod::Adapt), TurnWay::Rewritten);
        const Picture turned = loadPicture(path);
        EXPECT_EQ(turned.format, source.format) << c.name;
        EXPECT_EQ(turned.bitsPerPixel, c.storedBits) << c.name;
        EXPECT_TRUE(samePixels(turned.color, expectedTurn(source.color, kCwButton2))) << c.name;
        ASSERT_EQ(turned.hasAlpha(), c.alpha) << c.name;
        if (c.alpha) {
            // Source pixel (2, 0) lands at (0, 0) after a counter-clockwise turn.
            EXPECT_EQ(turned.alpha[0], 0) << c.name;
            // Output pixel (1, 0) comes from source (2, 1), which is opaque.
            EXPECT_EQ(turned.alpha[1], 255) << c.name;
        }
    }
}

// A palette picture keeps its own colours through a turn, at every depth and in every
// format whose writer takes palettes: a two-colour GIF is not made black and white.
// The pictures are made by ImageMagick.
TEST_F(TurnFiles, EveryTurnOfAPalettePictureKeepsItsPalette) {
    if (!lumigraf::test::haveTool("convert")) {
        GTEST_SKIP() << "needs ImageMagick's convert";
    }
    struct Case {
        int colours;
        const char* format; // as ImageMagick names it before the file
        const char* extension;
        const char* options;
    };
    const Case cases[] = {
        {2, "GIF", "gif", ""},
        {4, "GIF", "gif", ""},
        {16, "GIF", "gif", ""},
        {256, "GIF", "gif", ""},
        {2, "PNG8", "png", "-define png:bit-depth=1"},
        {4, "PNG8", "png", "-define png:bit-depth=2"},
        {16, "PNG8", "png", "-define png:bit-depth=4"},
        {256, "PNG8", "png", ""},
        {2, "BMP3", "bmp", ""},
        {16, "BMP3", "bmp", ""},
        {256, "BMP3", "bmp", ""},
        {2, "TIFF", "tif", ""},
        {4, "TIFF", "tif", ""},
        {16, "TIFF", "tif", ""},
        {256, "TIFF", "tif", ""},
        {2, "PCX", "pcx", ""},
        {256, "PCX", "pcx", ""},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.colours) + "-colours." + c.extension;
        SCOPED_TRACE(std::string(c.format) + " " + name);
        // The colours as a plain PPM: the first two are blue and red, as a person's
        // two-colour logo would be.
        const int width = c.colours == 256 ? 32 : 16;
        const int height = c.colours == 256 ? 16 : 12;
        std::string ppm = "P3\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // With two colours, a red patch of 4 x 3 sits in the top left corner of a blue
                // ground, so each turn moves it elsewhere. Otherwise the index counts along the
                // rows: for 256 colours, the pixel (5, 2) has index 5 + 2 * 32 = 69.
                const int i =
                    c.colours == 2 ? (x < 4 && y < 3 ? 1 : 0) : (x + y * width) % c.colours;
                // From index 2 on the colours come from multiplying modulo 256. The factor 37 is
                // odd, so no two of these indices share a red value. Index 69 gives the colour
                // (249, 185, 173).
                const int r = i == 0 ? 0 : i == 1 ? 255 : i * 37 % 256;
                const int g = i < 2 ? 0 : (i * 91 + 50) % 256;
                const int b = i == 0 ? 255 : i == 1 ? 0 : (i * 53 + 100) % 256;
                ppm += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
            }
        }
        const std::string source = dir.file("colours.ppm");
        lumigraf::test::writeBytes(source, Bytes(ppm.begin(), ppm.end()));
        const std::string path = dir.file(name);
        // The format in front of the path picks ImageMagick's writer, which the extension alone
        // would not do for PNG8 or BMP3. Its messages are hidden, so the exit code checked below
        // is what tells of a failure.
        const std::string command = "convert '" + source + "' -type palette " + c.options + " " +
                                    c.format + ":'" + path + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Picture before = loadPicture(path);
        // Makes sure that the file really has a palette; without one the checks after the turn
        // would prove nothing about keeping it.
        ASSERT_FALSE(before.palette.empty());
        ASSERT_LE(before.bitsPerPixel, 8);

        // Both turns work on the same file, one after the other, so the palette has to survive two
        // rewrites. That is why the starting pixels are read again in each round, while format and
        // depth are held against the first file.
        for (const Turn turn : {kCcwButton, kSxButton}) {
            const Picture start = loadPicture(path);
            EXPECT_EQ(PictureTurn(path).write(turn, PaletteMethod::Adapt), TurnWay::Rewritten);
            const Picture after = loadPicture(path);
            EXPECT_EQ(after.format, before.format);
            EXPECT_EQ(after.bitsPerPixel, before.bitsPerPixel);
            EXPECT_TRUE(samePixels(after.color, expectedTurn(start.color, turn)));
        }
    }
}

TEST_F(TurnFiles, AJpegKeepsItsColourProfileOnEitherPath) {
    const Bytes icc = loadPicture(fixture("jpeg/rose-with-icc.jpg")).icc;
    ASSERT_FALSE(icc.empty());
    // 48 x 32 at 4:2:0 is whole 16 x 16 blocks; 40 x 24 is not, either way.
    const std::pair<int, TurnWay> cases[] = {{48, TurnWay::Lossless}, {40, TurnWay::Reencoded}};
    for (const auto& [width, way] : cases) {
        for (const auto& [name, turn] : kAllTurns) {
            const std::string path = dir.file("profile" + std::to_string(width) + name + ".jpg");
            Picture picture;
            picture.color = lumigraf::test::gradientBitmap(width, width == 48 ? 32 : 24);
            picture.icc = icc;
            WriteOptions options;
            options.quality = 90;
            options.jpegSampling = ChromaSampling::S420;
            savePicture(picture, path, options);
            EXPECT_EQ(PictureTurn(path).write(turn, PaletteMethod::Adapt), way) << name;
            // The profile must come through byte for byte, both where the blocks are moved and
            // where the picture is encoded anew.
            EXPECT_EQ(loadPicture(path).icc, icc) << name;
        }
    }
}

// Every kind of JPEG the list takes can be turned; a progressive one stays so.
TEST_F(TurnFiles, EveryKindOfJpegTurns) {
    const char* const kinds[] = {"quadrants-baseline.jpg", "quadrants-progressive.jpg",
                                 "quadrants-cmyk.jpg", "quadrants-greyscale-dpcm.jpg"};
    // FF C2 is the marker that opens a progressive frame. In the compressed data an FF is followed
    // by a zero byte or a restart marker, so the pair does not turn up there by chance.
    const auto progressive = [](const Bytes& jpeg) {
        for (std::size_t at = 0; at + 1 < jpeg.size(); ++at) {
            if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC2) {
                return true;
            }
        }
        return false;
    };
    for (const char* kind : kinds) {
        for (const auto& [name, turn] : kAllTurns) {
            const std::string path = dir.file(std::string(name) + kind);
            std::filesystem::copy_file(fixture(std::string("jpeg/") + kind), path);
            // The bytes are kept from before the turn because the file is then replaced, and the
            // last check has to know what kind it was.
            const Bytes before = readBytes(path);
            const FastBitmap decoded = loadPicture(path).color;
            // The way taken is not checked, since this test is about the result and the kinds may
            // take different ways.
            PictureTurn(path).write(turn, PaletteMethod::Adapt);
            const FastBitmap wanted = expectedTurn(decoded, turn);
            const Picture turned = loadPicture(path);
            ASSERT_EQ(turned.width(), wanted.width()) << kind << name;
            ASSERT_EQ(turned.height(), wanted.height()) << kind << name;
            // The mean limit leaves room for one more round of compression, which a picture that
            // cannot be turned by whole blocks goes through.
            EXPECT_LT(lumigraf::test::meanDifference(turned.color, wanted), 12.0) << kind << name;
            if (progressive(before)) {
                EXPECT_TRUE(progressive(readBytes(path))) << kind << name;
            }
        }
    }
}
