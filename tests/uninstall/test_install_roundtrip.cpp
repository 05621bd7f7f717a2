// Installs the built project into a temporary prefix with cmake --install, looks at
// the layout, installs again, and removes it with the uninstaller's logic.

#include "support/TestSupport.h"
#include "uninstall/UninstallList.h"
#include "uninstall/Uninstaller.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace lumigraf::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text and no error.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The log goes beside the prefix and not into it, because the test later demands that each file
// under the prefix is named in Uninstall.txt. The result is 0 only when cmake succeeded.
int install(const fs::path& prefix) {
    const std::string command = std::string("\"") + LUMIGRAF_CMAKE + "\" --install \"" +
                                LUMIGRAF_BUILD_DIR + "\" --prefix \"" + prefix.string() +
                                "\" > \"" + (prefix.parent_path() / "install.log").string() +
                                "\" 2>&1";
    return std::system(command.c_str());
}

// Every file and link under root, folders left out.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        // is_directory follows links, so is_symlink is asked first; otherwise a link to a folder
        // would be left out.
        if (it->is_symlink() || !it->is_directory()) {
            files.insert(it->path().string());
        }
    }
    return files;
}

// The steps build on each other: the list is checked while the files it names still exist, the
// second installation is compared with the first, and the removal comes last because it takes the
// list with it.
TEST(InstallRoundTrip, InstallsTheLayoutAndTheUninstallerRemovesIt) {
    TempDir temp;
    const fs::path prefix = temp.path() / "prefix";
    ASSERT_EQ(install(prefix), 0) << readText(temp.path() / "install.log");
    const fs::path folder = prefix / "lib" / "lumigraf";
    const std::string id = "io.github.lumigraf.Lumigraf";

    for (const char* name : {"LumigrafSoftware", "lumigraf-cli", "lumigraf-uninstall",
                             "help/index.html", "Uninstall.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    EXPECT_FALSE(fs::is_empty(folder / "Texture"));
    EXPECT_FALSE(fs::is_empty(folder / "pattern"));
    EXPECT_FALSE(fs::is_empty(folder / "Example"));
    const std::vector<std::pair<std::string, std::string>> launchers = {
        {"lumigraf", "LumigrafSoftware"},
        {"lumigraf-cli", "lumigraf-cli"},
        {"lumigraf-uninstall", "lumigraf-uninstall"}};
    for (const auto& [launcher, program] : launchers) {
        const fs::path link = prefix / "bin" / launcher;
        EXPECT_TRUE(fs::is_symlink(link)) << launcher;
        // Both sides are resolved, so the link may be relative or absolute as long as it ends at
        // the program.
        EXPECT_EQ(fs::canonical(link), fs::canonical(folder / program)) << launcher;
    }
    const std::string entry = readText(prefix / "share/applications" / (id + ".desktop"));
    // The line breaks at both ends pin the whole line, so a different path or an extra argument
    // fails.
    EXPECT_NE(entry.find("\nExec=" + (prefix / "bin/lumigraf").string() + " %f\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=image/bmp;image/jpeg;"), std::string::npos);
    for (const char* size : {"48x48", "64x64", "128x128", "256x256"}) {
        EXPECT_TRUE(
            fs::is_regular_file(prefix / "share/icons/hicolor" / size / "apps" / (id + ".png")))
            << size;
    }
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/metainfo" / (id + ".metainfo.xml")));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/lumigraf.1.gz"));
    if (haveTool("help2man")) {
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/lumigraf-cli.1.gz"));
    }

    // The launcher runs the program from its folder.
    const std::string help = (prefix / "bin/lumigraf-cli").string() + " --help > \"" +
                             (temp.path() / "help.txt").string() + "\"";
    ASSERT_EQ(std::system(help.c_str()), 0);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(readText(temp.path() / "help.txt").rfind("Usage: lumigraf-cli", 0), 0u);

    // Uninstall.txt names every installed file, or a folder it lies in, and deletes
    // a folder only after what is inside it.
    uninstall::UninstallList list;
    ASSERT_EQ(list.load(folder / "Uninstall.txt"), uninstall::UninstallList::Status::Loaded);
    const std::vector<std::string>& lines = list.paths();
    ASSERT_FALSE(lines.empty());
    // The installation folder has to be the last line, since deleting it takes along whatever is
    // still inside.
    EXPECT_EQ(lines.back(), folder.string());
    const std::set<std::string> listed(lines.begin(), lines.end());
    EXPECT_EQ(listed.size(), lines.size()) << "a path is listed twice";
    // Each file must appear under its own path; a listed folder above it does not satisfy this
    // check.
    for (const std::string& file : filesUnder(prefix)) {
        EXPECT_TRUE(listed.count(file)) << file;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // symlink_status looks at the link itself, so a launcher is judged by its own presence and
        // not by its target's.
        EXPECT_TRUE(fs::exists(fs::symlink_status(lines[i]))) << lines[i];
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            EXPECT_NE(lines[j].rfind(lines[i] + "/", 0), 0u)
                << lines[i] << " is deleted before " << lines[j];
        }
    }

    // A second run changes nothing.
    const std::string first = readText(folder / "Uninstall.txt");
    ASSERT_EQ(install(prefix), 0) << readText(temp.path() / "install.log");
    // The whole text is compared, so a changed order of lines or a line added twice would show.
    EXPECT_EQ(readText(folder / "Uninstall.txt"), first);

    // The list is read from the installation folder itself, which is also the folder to delete in.
    uninstall::Uninstaller remover(folder, folder);
    ASSERT_EQ(remover.load(), uninstall::UninstallList::Status::Loaded);
    ASSERT_TRUE(remover.removeMenuEntry());
    EXPECT_FALSE(fs::exists(prefix / "share/applications" / (id + ".desktop")));
    // Going by index keeps the order of the list, which was checked above to put contents ahead of
    // their folder.
    for (std::size_t i = 0; i < remover.paths().size(); ++i) {
        remover.deleteLine(i);
    }
    EXPECT_TRUE(remover.refused().empty());
    EXPECT_FALSE(fs::exists(folder));
    // Only files and links are counted, so empty folders such as bin may remain. The prefix itself
    // must still exist, or walking it would throw.
    EXPECT_TRUE(filesUnder(prefix).empty());
}

} // namespace
} // namespace lumigraf::test
