/*
 * Checks the settings layer from the bottom up: INI text parsed and edited in memory, then
 * Settings on real files, then the folder and date helpers. Settings takes a program folder and a
 * user folder, and the tests pin down which of the two holds its Setup.ini and how reads combine
 * them. The file tests work in a TempDir and plant or inspect files with plain streams, so what
 * reaches the disk is compared as text and not through the class under test. The XDG test instead
 * changes the process environment and puts it back.
 */
#include "platform/DateFormat.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace lumigraf;
using lumigraf::test::TempDir;

namespace {

// A file that cannot be opened reads as "", so a missing file shows up as a mismatch with the
// expected text.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the next line runs.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(IniFile, ReadsLikeTheUsualReader) {
    // The decoy value 99 comes first: a lookup that ignored sections would return it instead of
    // 20. The byte order mark, CRLF ends and stray spaces must not reach names or values.
    const IniFile file = IniFile::parse("\xEF\xBB\xBF; comment\r\n"
                                        "[Other]\r\n"
                                        "DisplayTextSize=99\r\n"
                                        "[ setup ]\r\n"
                                        "  displaytextsize =  20  \r\n"
                                        "OutputDir=\"/photos/out put\"\r\n"
                                        "# OutputFormat=7\r\n"
                                        "Empty=\r\n"
                                        "logo=a=b\r\n");
    EXPECT_EQ(file.value("Setup", "DisplayTextSize"), "20");
    EXPECT_EQ(file.value("SETUP", "OutputDir"), "/photos/out put");
    // A commented-out key is absent, while "Empty=" is present with an empty value; callers can
    // tell the two apart.
    EXPECT_EQ(file.value("Setup", "OutputFormat"), std::nullopt);
    EXPECT_EQ(file.value("Setup", "Empty"), "");
    // Only the first "=" separates key from value.
    EXPECT_EQ(file.value("Setup", "logo"), "a=b");
    EXPECT_EQ(file.value("Other", "DisplayTextSize"), "99");
    EXPECT_EQ(file.value("Nowhere", "DisplayTextSize"), std::nullopt);
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
    IniFile file = IniFile::parse("; kept\n[Setup]\nOutputDir=/a\n\n[Other]\nx=1\n");
    // The key is matched without regard to case and its line replaced in place, taking the
    // caller's spelling: "OutputDir=/a" becomes "outputdir=/b".
    file.setValue("Setup", "outputdir", "/b");
    // A new key joins the end of its section, before the blank line that sets off [Other]; an
    // unknown section is appended to the text.
    file.setValue("Setup", "GifAniOption", "2");
    file.setValue("New", "k", "v");
    EXPECT_EQ(file.text(),
              "; kept\n[Setup]\noutputdir=/b\nGifAniOption=2\n\n[Other]\nx=1\n[New]\nk=v\n");
    // A line break inside a value would be parsed as a separate line on the next read, so it is
    // refused.
    EXPECT_THROW(file.setValue("Setup", "logo", "two\nlines"), Error);
}

TEST(Settings, MissingFileAndMissingKeysGiveTheDefaults) {
    const TempDir program;
    const Settings settings(program.path().string(), program.file("user"));
    const std::pair<std::string_view, std::string> defaults[] = {
        {SetupKey::OpenPicDir, ""},
        {SetupKey::Directory, ""},
        {SetupKey::Logo, ""},
        {SetupKey::OutputDir, ""},
        {SetupKey::OutputOption, "0"},
        {SetupKey::OutputFormat, "1"},
        {SetupKey::DisplayTextSize, "12"},
        {SetupKey::GifAniOption, "0"},
        // As the build was configured; empty unless set.
        {SetupKey::HomePage, LUMIGRAF_HOME_PAGE},
        {SetupKey::SupportEmail, LUMIGRAF_SUPPORT_EMAIL},
    };
    for (const auto& [key, value] : defaults) {
        EXPECT_EQ(settings.read(key), value) << key;
    }
    // The file appears after the Settings object was built, so this read must not rest on what was
    // there at construction.
    writeText(program.file("Setup.ini"), "[Setup]\nOutputFormat=4\n");
    EXPECT_EQ(settings.read(SetupKey::OutputFormat), "4");
    EXPECT_EQ(settings.read(SetupKey::DisplayTextSize), "12");
}

TEST(Settings, WrittenValuesAreReadBackByTheNextReader) {
    const TempDir program;
    const std::string folder = program.path().string() + "/";
    // Each write uses a Settings that is gone by the next line, so only the file can carry values
    // over, and the second write must keep the first one's key.
    Settings(folder, program.file("user")).write(SetupKey::DisplayTextSize, "30");
    Settings(folder, program.file("user")).write(SetupKey::OutputDir, "/home/me/Pictures/out");
    const Settings later(folder, program.file("user"));
    EXPECT_EQ(later.path(), folder + "Setup.ini");
    EXPECT_EQ(later.read(SetupKey::DisplayTextSize), "30");
    EXPECT_EQ(later.read(SetupKey::OutputDir), "/home/me/Pictures/out");
    EXPECT_EQ(readText(folder + "Setup.ini"),
              "[Setup]\nDisplayTextSize=30\nOutputDir=/home/me/Pictures/out\n");
    EXPECT_FALSE(std::filesystem::exists(program.file("user")));
}

TEST(Settings, AnUnwritableProgramFolderFallsBackToTheUsersFolder) {
    const TempDir temp;
    // A folder below a plain file can be neither written nor created, even by root.
    writeText(temp.file("program"), "not a folder");
    const std::string program = temp.file("program") + "/";
    // The test creates neither of these two levels, so the write has to make both.
    const std::string user = temp.file("config") + "/lumigraf/";
    const Settings settings(program, user);
    EXPECT_EQ(settings.path(), user + "Setup.ini");
    settings.write(SetupKey::GifAniOption, "2");
    // A fresh object given the same folders must make the same choice, or the value would be lost
    // to it.
    EXPECT_EQ(Settings(program, user).read(SetupKey::GifAniOption), "2");
    EXPECT_EQ(readText(user + "Setup.ini"), "[Setup]\nGifAniOption=2\n");
}

TEST(Settings, ShippedValuesInAReadOnlyProgramFolderStillCount) {
    const TempDir temp;
    std::filesystem::create_directory(temp.file("program"));
    writeText(temp.file("program/Setup.ini"), "[Setup]\nOutputFormat=3\nGifAniOption=1\n");
    std::filesystem::permissions(temp.file("program/Setup.ini"),
                                 std::filesystem::perms::owner_read);
    // Opening for append probes the permission without changing the text. Root passes it despite
    // the mode bits, and the fallback would then not be exercised.
    if (std::ofstream(temp.file("program/Setup.ini"), std::ios::app)) {
        GTEST_SKIP() << "running with the rights to write any file";
    }
    const Settings settings(temp.file("program"), temp.file("user"));
    EXPECT_EQ(settings.path(), temp.file("user") + "/Setup.ini");
    settings.write(SetupKey::GifAniOption, "2");
    // The two files combine key by key: the user's 2 hides the shipped 1, while OutputFormat,
    // which the user's file lacks, still gives the shipped 3.
    EXPECT_EQ(settings.read(SetupKey::GifAniOption), "2");
    EXPECT_EQ(settings.read(SetupKey::OutputFormat), "3");
}

TEST(Settings, TheUsersFolderFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate the pointer; afterwards "saved" only tells
    // whether the variable was set at all.
    const std::string old = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(Settings::userFolder(), "/somewhere/config/lumigraf/");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.empty()) {
        EXPECT_EQ(Settings::userFolder(),
                  home + (home.back() == '/' ? "" : "/") + ".config/lumigraf/");
    }
    // A failed EXPECT does not leave the test, so this is still reached. A variable that was unset
    // is removed again, not left empty.
    saved ? setenv("XDG_CONFIG_HOME", old.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST(Settings, AFailedWriteThrowsAndLeavesTheFile) {
    const TempDir temp;
    writeText(temp.file("blocker"), "x");
    // The user folder cannot be made below a plain file, and the program folder is one.
    const Settings settings(temp.file("blocker"), temp.file("blocker") + "/user");
    // Neither folder can take the file, so the failure must reach the caller.
    EXPECT_THROW(settings.write(SetupKey::DisplayTextSize, "20"), Error);
    EXPECT_EQ(readText(temp.file("blocker")), "x");
}

TEST(AppFolder, IsTheExecutablesFolderWithATrailingSlash) {
    const std::string folder = appFolder();
    // An ASSERT, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "test_settings"));
}

TEST(DateFormat, IsExifStyle) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 4 is May.
    local.tm_year = 2008 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 10;
    local.tm_min = 20;
    local.tm_sec = 30;
    // With -1 mktime works out daylight saving itself. The expected text is the same local time,
    // which keeps the test independent of the time zone.
    local.tm_isdst = -1;
    EXPECT_EQ(dateTimeText(std::mktime(&local)), "2008:05:01 10:20:30");
}

} // namespace
