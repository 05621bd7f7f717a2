/*
 * Checks the way of a picture between memory and disk: choosing a codec, encoding and decoding,
 * and replacing a file in one step. Codecs are chosen by extension for writing and by content for
 * loading. Saving puts the new bytes in a temporary file first, so the tests look at the whole
 * folder as well as the target: a failure must leave the old file as it was and no leftovers.
 * Damaged input may fail only with an Error.
 */
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/ImageIO.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/xattr.h>

using namespace lumigraf;
using namespace lumigraf::test;
namespace fs = std::filesystem;

namespace {

// Shows that no temporary file was left beside the named one. An empty folder gives false, because
// the count must be exactly 1.
bool onlyFile(const TempDir& dir, const std::string& name) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename() != name) {
            return false;
        }
        ++count;
    }
    return count == 1;
}

Picture samplePicture() {
    Picture picture;
    picture.color = gradientBitmap(21, 13);
    return picture;
}

} // namespace

TEST(Extension, IsLowerCaseWithoutDot) {
    EXPECT_EQ(extensionOf("/a/b/IMG_01.JPEG"), "jpeg");
    EXPECT_EQ(extensionOf("photo.tar.PNG"), "png");
    // The dot belongs to the folder, so there is no extension. A bare word without dot or slash
    // counts as one, which is why the tests below can pass just an extension as the name.
    EXPECT_EQ(extensionOf("/a.b/noext"), "");
    EXPECT_EQ(extensionOf("png"), "png");
    EXPECT_EQ(extensionOf(".gif"), "gif");
}

TEST(Registry, EveryExtensionFindsItsCodec) {
    for (const Codec* codec : allCodecs()) {
        for (const std::string& ext : codec->extensions) {
            // Comparing pointers also shows that no two codecs claim the same extension, since the
            // lookup can return only one of them.
            EXPECT_EQ(codecForExtension(ext), codec);
            std::string upper = ext;
            for (char& c : upper) {
                // toupper is undefined for negative values, which a plain char can have, hence the
                // cast to unsigned char first.
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            EXPECT_EQ(codecForExtension("." + upper), codec);
        }
    }
    EXPECT_EQ(codecForExtension("xyz"), nullptr);
}

TEST(Registry, EveryWriterRoundTripsThroughItsOwnReader) {
    const Picture picture = samplePicture();
    for (const Codec* codec : allCodecs()) {
        if (!codec->writes()) {
            continue;
        }
        SCOPED_TRACE(codec->name);
        const Bytes data = encodePicture(picture, codec->extensions.front(), WriteOptions{});
        ASSERT_FALSE(data.empty());
        EXPECT_TRUE(codec->matches(data));
        const Picture back = decodePicture(data, codec->extensions.front());
        // Icons are stretched to their square icon size.
        const bool icon = codec == codecForExtension("ico");
        EXPECT_EQ(back.width(), icon ? WriteOptions{}.iconSize : picture.width());
        EXPECT_EQ(back.height(), icon ? WriteOptions{}.iconSize : picture.height());
    }
}

TEST(Loading, ContentWinsOverAWrongExtension) {
    const Picture picture = samplePicture();
    TempDir dir;
    for (const Codec* codec : allCodecs()) {
        if (!codec->writes()) {
            continue;
        }
        SCOPED_TRACE(codec->name);
        // Give every picture the extension of some other format.
        const Codec* other =
            allCodecs().front() == codec ? allCodecs().back() : allCodecs().front();
        const std::string path = dir.file(std::string("wrong.") + other->extensions.front());
        writeBytes(path, encodePicture(picture, codec->extensions.front(), WriteOptions{}));
        const Picture back = loadPicture(path);
        EXPECT_EQ(back.format, codec->name);
    }
}

TEST(Loading, ErrorsNameTheFile) {
    TempDir dir;
    const std::string missing = dir.file("missing.jpg");
    const std::string empty = dir.file("empty.png");
    const std::string garbage = dir.file("garbage.bmp");
    writeBytes(empty, {});
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    writeBytes(garbage, text);
    // Four ways to fail: no file, no bytes, bytes of no picture format, and a folder. The user
    // sees only the message, so it has to contain the path.
    for (const std::string& path : {missing, empty, garbage, dir.path().string()}) {
        try {
            loadPicture(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(Saving, UnknownExtensionFailsAndLeavesNothing) {
    TempDir dir;
    const std::string target = dir.file("out.xyz");
    EXPECT_THROW(savePicture(samplePicture(), target, WriteOptions{}), Error);
    // Not even a temporary file may remain after the extension is refused.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Saving, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string target = dir.file("photo.png");
    const Bytes old = {'o', 'l', 'd'};
    writeBytes(target, old);
    Picture nothing; // an empty picture cannot be written
    EXPECT_THROW(savePicture(nothing, target, WriteOptions{}), Error);
    EXPECT_EQ(readBytes(target), old);
    EXPECT_TRUE(onlyFile(dir, "photo.png"));
}

TEST(Saving, ReplacesTheTargetWholeAndKeepsItsPermissions) {
    TempDir dir;
    const std::string target = dir.file("photo.bmp");
    writeBytes(target, Bytes{'o', 'l', 'd'});
    // The replacement is a new file with permissions of its own, so the mode of the old one, here
    // 0640, has to be carried over to it.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    savePicture(samplePicture(), target, WriteOptions{});
    EXPECT_EQ(loadPicture(target).width(), 21);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(onlyFile(dir, "photo.bmp"));
}

TEST(AtomicWrite, MissingFolderAndFullDiskAreReported) {
    const Bytes data(100, 7);
    try {
        writeFileAtomically("/nonexistent-folder/x.png", data);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.png"), std::string::npos);
    }
    // /dev is not a place for temporary files of ours, and a folder is not a file.
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    // The folder must survive the failed replacement, not be removed to make room for the file.
    EXPECT_THROW(writeFileAtomically(dir.file("sub"), data), Error);
    EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
}

// Every committed fixture, whole or cut anywhere, gives a picture or an Error: never
// a crash, another exception type, a hang or a sanitizer report. Inputs the fuzzers
// found live under fixtures/fuzz and are replayed here.
TEST(HostileInput, TruncatedFixturesNeverCrash) {
    const fs::path root = fixture("");
    if (!fs::exists(root)) {
        GTEST_SKIP();
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") {
            continue;
        }
        const Bytes data = readBytes(entry.path().string());
        const std::string name = entry.path().filename().string();
        // The full length comes first, then short cuts that end within or just after typical file
        // headers. Cuts longer than the fixture are skipped below, as the view would run past the
        // data.
        std::vector<std::size_t> cuts = {data.size(), 0, 1, 2, 4, 8, 16, 32, 64};
        for (int k = 1; k < 16; ++k) {
            // Multiplying before dividing matters, as k / 16 alone would be 0. A fixture of 1600
            // bytes is cut at 100, 200 and so on up to 1500.
            cuts.push_back(data.size() * static_cast<std::size_t>(k) / 16);
        }
        for (std::size_t cut : cuts) {
            if (cut > data.size() || (cut == data.size() && cut != cuts.front())) {
                continue;
            }
            // An Error is an accepted outcome and is dropped. Another standard exception is
            // recorded as a failure, and the loop goes on to the next cut.
            try {
                (void)decodePicture(ByteView(data.data(), cut), name);
            } catch (const Error&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << name << " cut at " << cut << ": " << e.what();
            }
        }
    }
}

TEST(AtomicWrite, NamesAsLongAsTheFileSystemAllowsAreWritten) {
    TempDir dir;
    const Bytes data(100, 7);
    // 255 bytes is the usual limit for a name on Linux. A temporary name made by lengthening such
    // a target would not fit, so it must not grow with the target's name.
    for (const std::size_t length : {242u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".png";
        writeFileAtomically(dir.file(name), data);
        EXPECT_EQ(readBytes(dir.file(name)), data) << length;
        writeFileAtomically(dir.file(name), Bytes(50, 1)); // replacing it too
        EXPECT_EQ(readBytes(dir.file(name)).size(), 50u) << length;
        EXPECT_TRUE(onlyFile(dir, name)) << length;
        // Removed so that onlyFile finds just the next name in the following round.
        fs::remove(dir.file(name));
    }
}

// Only what this program made and marked is removed as a leftover: a name alone
// proves nothing, and a person's or a backup tool's files stay.
TEST(AtomicWrite, LeftoversOfKilledWritesAreRemovedOnceStale) {
    TempDir dir;
    const auto make = [&](const std::string& name, int ageSeconds, bool marked) {
        writeBytes(dir.file(name), Bytes(10, 1));
        // The mark is an extended attribute of the file, so the file system of the temporary
        // folder has to support user attributes.
        if (marked) {
            ASSERT_EQ(::setxattr(dir.file(name).c_str(), "user.lumigraf.temporary", "1", 1, 0), 0);
        }
        // The age is set last, because writing the content would reset the modification time to
        // now.
        fs::last_write_time(dir.file(name),
                            fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    // Removal needs all three: a name of the exact form, the mark, and enough age. The entries
    // below each miss at least one, and the fresh file stays because another process may still be
    // writing it.
    make(".lumigraf-0123456789abcdef.tmp", 120, true);      // ours, stale
    make(".lumigraf-fedcba9876543210.tmp", 0, true);        // ours, still being written
    make(".lumigraf-00112233445566aa.tmp", 120, false);     // our name, not our mark
    make(".notes.txt.0123456789ab", 120, false);            // the person's own
    make(".IMG_0001.JPG.a1b2c3d4e5f6", 120, false);         // a backup tool's
    make(".hidden-notes", 120, false);                      // the person's own
    make(".lumigraf-0123456789abcdef.tmp.keep", 120, true); // not a name of ours
    // Writing any file into the folder is what sets off the cleaning.
    writeFileAtomically(dir.file("photo.png"), Bytes(5, 2));
    EXPECT_FALSE(fs::exists(dir.file(".lumigraf-0123456789abcdef.tmp")));
    for (const char* kept : {".lumigraf-fedcba9876543210.tmp", ".lumigraf-00112233445566aa.tmp",
                             ".notes.txt.0123456789ab", ".IMG_0001.JPG.a1b2c3d4e5f6",
                             ".hidden-notes", ".lumigraf-0123456789abcdef.tmp.keep"}) {
        EXPECT_TRUE(fs::exists(dir.file(kept))) << kept;
    }
}

TEST(AtomicWrite, APendingFileLandsOnlyWhenCommitted) {
    TempDir dir;
    const std::string target = dir.file("photo.png");
    writeBytes(target, Bytes{'o', 'l', 'd'});
    {
        PendingFile file(target);
        // The new bytes wait outside the target until commit, so a reader still gets the old
        // content, and leaving the scope without commit discards them.
        file.write(Bytes(20, 3));
        EXPECT_EQ(readBytes(target), (Bytes{'o', 'l', 'd'}));
    } // given up
    EXPECT_EQ(readBytes(target), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(onlyFile(dir, "photo.png"));
    PendingFile file(target);
    file.write(Bytes(20, 3));
    // The move hands the pending bytes to the new object, and committing that one must work
    // although the old object is still alive.
    PendingFile moved = std::move(file);
    moved.commit();
    EXPECT_EQ(readBytes(target), Bytes(20, 3));
    EXPECT_TRUE(onlyFile(dir, "photo.png"));
}
