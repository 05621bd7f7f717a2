/*
 * The uninstaller's logic is exercised here without its window: reading the list, judging paths,
 * finding a running program, and making and removing the temporary copy. The deletion tests write
 * a list into a FakeInstallation, run the removal and then look at what is left on disk and which
 * lines were refused. An Uninstaller is given two folders, the one its list is read from and the
 * installation it may delete in. The removal keeps one order: load the list, remove the menu
 * entry, then delete line by line.
 */
#include "FakeInstallation.h"
#include "uninstall/InstallScope.h"
#include "uninstall/ProcessScan.h"
#include "uninstall/UninstallList.h"
#include "uninstall/Uninstaller.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace lumigraf::test {
namespace {

namespace fs = std::filesystem;
using uninstall::InstallScope;
using uninstall::Uninstaller;
using uninstall::UninstallList;

// One row of the table: the text of the file, then the status and the paths that loading it must
// give. The name only serves to tell the rows apart in a failure.
struct ListCase {
    const char* name;
    std::string text;
    UninstallList::Status status;
    std::vector<std::string> paths;
};

// The marker must be the entire first line, exact in case and without a trailing space, or no path
// is taken over. Both kinds of line end are accepted, blank lines are skipped, and a last line
// without a line end still counts.
TEST(UninstallList, ReadsTheMarkerAndThePaths) {
    const std::vector<ListCase> cases = {
        {"lf",
         "Vexo Photo Editor Uninstall\n/a/b\n/a\n",
         UninstallList::Status::Loaded,
         {"/a/b", "/a"}},
        {"crlf",
         "Vexo Photo Editor Uninstall\r\n/a/b\r\n/a",
         UninstallList::Status::Loaded,
         {"/a/b", "/a"}},
        {"marker only", "Vexo Photo Editor Uninstall\n", UninstallList::Status::Loaded, {}},
        {"blank lines",
         "Vexo Photo Editor Uninstall\n\n/a\n\n",
         UninstallList::Status::Loaded,
         {"/a"}},
        {"empty file", "", UninstallList::Status::WrongMarker, {}},
        {"other marker",
         "Vexo Photo Editor uninstall\n/a\n",
         UninstallList::Status::WrongMarker,
         {}},
        {"marker with a space",
         "Vexo Photo Editor Uninstall \n/a\n",
         UninstallList::Status::WrongMarker,
         {}},
        {"path first", "/a\nVexo Photo Editor Uninstall\n", UninstallList::Status::WrongMarker, {}},
    };
    TempDir temp;
    for (const ListCase& row : cases) {
        SCOPED_TRACE(row.name);
        touch(temp.path() / "Uninstall.txt", row.text);
        // A fresh list for each row keeps paths of an earlier row from showing up in a later one.
        UninstallList list;
        EXPECT_EQ(list.load(temp.path() / "Uninstall.txt"), row.status);
        EXPECT_EQ(list.paths(), row.paths);
    }
}

// A missing file is told apart from an empty one, which exists and so counts as having the wrong
// marker.
TEST(UninstallList, AMissingFileIsUnreadable) {
    TempDir temp;
    UninstallList list;
    EXPECT_EQ(list.load(temp.path() / "Uninstall.txt"), UninstallList::Status::Unreadable);
}

// Only the exact name, in case and to the last character, leads to the copying stage. Any other
// name, even an empty one, counts as the copy that does the removing.
TEST(Uninstaller, TheStageFollowsTheExactFileName) {
    const std::vector<std::pair<std::string, Uninstaller::Stage>> cases = {
        {"lumigraf-uninstall", Uninstaller::Stage::CopyAndRestart},
        {"Lumigraf-Uninstall", Uninstaller::Stage::Remove},
        {"LUMIGRAF-UNINSTALL", Uninstaller::Stage::Remove},
        {"VexoUtemp", Uninstaller::Stage::Remove},
        {"lumigraf-uninstall.exe", Uninstaller::Stage::Remove},
        {"lumigraf-uninstall ", Uninstaller::Stage::Remove},
        {"", Uninstaller::Stage::Remove},
    };
    for (const auto& [name, stage] : cases) {
        EXPECT_EQ(Uninstaller::stageOf(name), stage) << name;
    }
}

TEST(InstallScope, AllowsTheInstallationAndTheInstallersDesktopFilesOnly) {
    FakeInstallation install;
    const fs::path f = install.folder();
    const fs::path p = install.prefix();
    // One link leads out of the installation and one stays inside it. The first is refused both as
    // a path of its own and as a step on the way to a file behind it; the second is allowed.
    fs::create_symlink(install.outside(), f / "escape");
    fs::create_symlink(f / "help", f / "inner-link");
    touch(p / "bin" / "lumigraf-uninstall"); // a program of the user's, not a link
    touch(p / "bin" / "other");
    const char* home = std::getenv("HOME");
    // Inside the folder a path need not exist to be allowed, but it must be written plainly:
    // help/.. is refused although it means the folder itself, which is allowed. Outside the
    // folder, only certain names pass: the icon is allowed in size 48x48 and 256x256 but not
    // 32x32, and as png but not svg. A launcher must also be a link, so bin/lumigraf-uninstall, a
    // regular file here, is refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {(f / "LumigrafSoftware").string(), true},
        {(f / "help").string(), true},
        {(f / "help" / "index.html").string(), true},
        {f.string(), true},
        {(f / "not-there").string(), true},
        {(f / "inner-link").string(), true},
        {(f / "escape").string(), false},
        {(f / "escape" / "victim.txt").string(), false},
        {f.string() + "/../../../outside/victim.txt", false},
        {f.string() + "/help/..", false},
        {f.string() + "/./help", false},
        {f.string() + "/", false},
        {"/", false},
        {home ? home : "/root", false},
        {"/etc/passwd", false},
        {"help/index.html", false},
        {"", false},
        {install.victim().string(), false},
        {(p / "lib").string(), false},
        {p.string(), false},
        {(p / "bin" / "lumigraf").string(), true},
        {(p / "bin" / "lumigraf-cli").string(), true},
        {(p / "bin" / "lumigraf-uninstall").string(), false},
        {(p / "bin" / "other").string(), false},
        {install.menuEntry().string(), true},
        {(p / "share/applications/other.desktop").string(), false},
        {(p / "share/applications").string(), false},
        {(p / "share/icons/hicolor/48x48/apps/io.github.lumigraf.Lumigraf.png").string(), true},
        {(p / "share/icons/hicolor/256x256/apps/io.github.lumigraf.Lumigraf.png").string(), true},
        {(p / "share/icons/hicolor/32x32/apps/io.github.lumigraf.Lumigraf.png").string(), false},
        {(p / "share/icons/hicolor/48x48/apps/io.github.lumigraf.Lumigraf.svg").string(), false},
        {(p / "share/metainfo/io.github.lumigraf.Lumigraf.metainfo.xml").string(), true},
        {(p / "share/man/man1/lumigraf-cli.1.gz").string(), true},
        {(p / "share/man/man1/lumigraf.1.gz").string(), true},
        {(p / "share/man/man1/lumigraf.1").string(), false},
        {(p / "share/man/man1/ls.1.gz").string(), false},
    };
    const InstallScope scope(f);
    ASSERT_TRUE(scope.folderAccepted());
    for (const auto& [line, allowed] : cases) {
        // refusal gives a reason for a forbidden path and no value for an allowed one, hence the
        // negation.
        EXPECT_EQ(!scope.refusal(line).has_value(), allowed) << line;
    }
    EXPECT_TRUE(scope.isMenuEntry(install.menuEntry().string()));
    EXPECT_FALSE(scope.isMenuEntry((p / "share/applications/other.desktop").string()));
}

TEST(InstallScope, TheRootAndTheHomeFolderAreNoInstallation) {
    const char* home = std::getenv("HOME");
    // The folders below are built from HOME, so the test cannot go on when it is unset or empty.
    ASSERT_TRUE(home && *home);
    // The folder above the home folder is in the row as well, because accepting it would take in
    // the home folder too.
    for (const fs::path& folder : {fs::path("/"), fs::path(home), fs::path(home).parent_path()}) {
        const InstallScope scope(folder);
        EXPECT_FALSE(scope.folderAccepted()) << folder;
        // Refusing the folder is not enough by itself: the paths inside it must be refused too,
        // since deletion goes by path.
        EXPECT_TRUE(scope.refusal((folder / "file").string()).has_value()) << folder;
    }
}

// This folder does not end in lib/lumigraf, so it has no prefix whose desktop files would belong
// to it. Paths inside it stay allowed, while the menu entry of the installation beside it is
// neither allowed nor recognised.
TEST(InstallScope, AFolderOfAnotherShapeAllowsNothingOutsideIt) {
    FakeInstallation install;
    const fs::path folder = install.temp() / "Lumigraf";
    fs::create_directories(folder);
    const InstallScope scope(folder);
    EXPECT_FALSE(scope.refusal((folder / "a").string()).has_value());
    EXPECT_TRUE(scope.refusal(install.menuEntry().string()).has_value());
    EXPECT_FALSE(scope.isMenuEntry(install.menuEntry().string()));
}

TEST(ProcessScan, FindsOnlyThisInstallationsProgram) {
    FakeInstallation install;
    const fs::path processes = install.temp() / "proc";
    // This imitates an entry of /proc: a folder named after the process id with a link called exe.
    // The link may dangle, as most of those made below do.
    const auto process = [&](const std::string& id, const std::string& exe) {
        fs::create_directories(processes / id);
        fs::create_symlink(exe, processes / id / "exe");
    };
    const fs::path program = install.folder() / "LumigrafSoftware";
    // None of these may count: another program of the installation, the name in a different case,
    // the same name in another folder, and an entry whose name is not a number, although its link
    // does lead to the program.
    process("12", (install.folder() / "lumigraf-cli").string());
    process("13", (install.folder() / "lumigrafsoftware").string());
    process("14", (install.outside() / "LumigrafSoftware").string());
    process("self", program.string());
    fs::create_directories(processes / "15"); // a process whose link may not be read
    EXPECT_FALSE(uninstall::programRunning(install.folder(), processes));
    // Linux adds this ending to the link once the file of a running process has been deleted, and
    // such a process must still be found.
    process("16", program.string() + " (deleted)");
    EXPECT_TRUE(uninstall::programRunning(install.folder(), processes));
    // The match is taken away again so that the next check rests on process 17 alone.
    fs::remove_all(processes / "16");
    // The file name only has to contain the program's name, in the right case: this one counts,
    // while the lower-case name of process 13 did not.
    process("17", (install.folder() / "MyLumigrafSoftware2").string());
    EXPECT_TRUE(uninstall::programRunning(install.folder(), processes));
}

TEST(ProcessScan, SeesARealProcess) {
    FakeInstallation install;
    const fs::path program = install.folder() / "LumigrafSoftware";
    // sleep under the program's name gives a process that stays alive long enough to be found
    // through the real /proc.
    fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all);
    // The file alone must not count as a running program.
    EXPECT_FALSE(uninstall::programRunning(install.folder()));
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("60"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
    EXPECT_TRUE(uninstall::programRunning(install.folder()));
    kill(pid, SIGKILL);
    // The signal does not wait for the process to end. Without this call the last check could
    // still meet it, and it would remain as a zombie.
    waitpid(pid, nullptr, 0);
    EXPECT_FALSE(uninstall::programRunning(install.folder()));
}

TEST(Uninstaller, TheTemporaryCopyGoesIntoAPrivateFolder) {
    FakeInstallation install;
    install.writeList({"/a"});
    const fs::path temporary = install.temp() / "tmp";
    fs::create_directories(temporary);
    const auto copy = Uninstaller::makeTemporaryCopy(install.folder() / "lumigraf-uninstall",
                                                     install.folder(), temporary);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->filename(), "VexoUtemp");
    // The copy lies in a folder of its own directly under the temporary one, never loose in it.
    EXPECT_EQ(copy->parent_path().parent_path(), temporary);
    EXPECT_TRUE(fs::exists(copy->parent_path() / "Uninstall.txt"));
    struct stat info {};
    ASSERT_EQ(stat(copy->parent_path().c_str(), &info), 0);
    // The mask keeps the nine permission bits. 0700 lets only the owner in; an ordinary folder
    // with 0755 would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // touch created the source without the right to execute, so the copying has to add it, or the
    // copy could not be started.
    EXPECT_EQ(fs::status(*copy).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);

    const auto second = Uninstaller::makeTemporaryCopy(install.folder() / "lumigraf-uninstall",
                                                       install.folder(), temporary);
    ASSERT_TRUE(second);
    // The first copy still exists, so a second call must find a new folder instead of reusing that
    // one.
    EXPECT_NE(second->parent_path(), copy->parent_path());

    // A missing program and a missing temporary folder both end without a copy, and neither
    // throws.
    EXPECT_FALSE(
        Uninstaller::makeTemporaryCopy(install.folder() / "missing", install.folder(), temporary));
    EXPECT_FALSE(Uninstaller::makeTemporaryCopy(install.folder() / "lumigraf-uninstall",
                                                install.folder(), temporary / "missing"));

    // At its end the copy deletes its folder: only a folder of this shape, holding
    // nothing but the copy and the list.
    touch(second->parent_path() / "someone-elses.txt");
    // One foreign file is enough to refuse the whole removal, so the copy itself stays too.
    EXPECT_FALSE(Uninstaller::removeTemporaryCopy(*second, temporary));
    EXPECT_TRUE(fs::exists(*second));
    // The installed program also lies in a folder directly under the one named as temporary, just
    // as a copy does. That position alone must not be enough to have it deleted.
    EXPECT_FALSE(Uninstaller::removeTemporaryCopy(install.folder() / "lumigraf-uninstall",
                                                  install.folder().parent_path()));
    EXPECT_TRUE(fs::exists(install.folder() / "lumigraf-uninstall"));
    EXPECT_TRUE(Uninstaller::removeTemporaryCopy(*copy, temporary));
    EXPECT_FALSE(fs::exists(copy->parent_path()));
}

// Runs stage 2 as the window does, without it.
void removeAll(Uninstaller& remover) {
    // A failing ASSERT leaves only this function, which has to return void for it. The calling
    // test goes on, so it still needs its own checks of what was deleted.
    ASSERT_EQ(remover.load(), UninstallList::Status::Loaded);
    // The menu entry comes before the other lines, so a run that fails on it has deleted nothing
    // else yet.
    ASSERT_TRUE(remover.removeMenuEntry());
    for (std::size_t i = 0; i < remover.paths().size(); ++i) {
        remover.deleteLine(i);
    }
}

TEST(Uninstaller, DeletesTheListedPathsAndRefusesTheOthers) {
    FakeInstallation install;
    const fs::path p = install.prefix();
    fs::create_symlink(install.outside(), install.folder() / "Texture" / "escape");
    const std::string home = std::getenv("HOME");
    // The refused lines stand in the middle on purpose: the lines after them must still be carried
    // out. The menu entry is already gone when its own line is reached, and that must not count as
    // a refusal.
    install.writeList({
        (p / "bin/lumigraf").string(),
        (p / "bin/lumigraf-cli").string(),
        install.menuEntry().string(),
        (p / "share/applications/other.desktop").string(),
        "/",
        home,
        install.victim().string(),
        install.folder().string() + "/../../../outside/victim.txt",
        (install.folder() / "help/index.html").string(),
        (install.folder() / "help").string(),
        install.folder().string(),
    });
    Uninstaller remover(install.folder(), install.folder());
    removeAll(remover);
    EXPECT_FALSE(fs::exists(install.folder()));
    // exists alone would follow the link. With the program deleted, a launcher left behind would
    // dangle and look as if it were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(p / "bin/lumigraf")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(p / "bin/lumigraf-cli")));
    EXPECT_FALSE(fs::exists(install.menuEntry()));
    EXPECT_TRUE(fs::exists(p / "share/applications/other.desktop"));
    EXPECT_TRUE(fs::exists(install.victim()));
    EXPECT_TRUE(fs::exists(home));
    // The five are other.desktop, the root, the home folder, the victim, and the path that climbs
    // out with "..". They are kept in the order of the list, each as the path, a colon and the
    // reason.
    ASSERT_EQ(remover.refused().size(), 5u);
    EXPECT_EQ(remover.refused()[0].rfind((p / "share/applications/other.desktop").string(), 0), 0u);
    EXPECT_EQ(remover.refused()[1].rfind("/: ", 0), 0u);
}

TEST(Uninstaller, AListWithOnlyTheMarkerDeletesNothing) {
    FakeInstallation install;
    install.writeList({});
    Uninstaller remover(install.folder(), install.folder());
    removeAll(remover);
    EXPECT_TRUE(fs::exists(install.folder() / "LumigrafSoftware"));
    // removeMenuEntry reports success here and yet leaves the file, because the list does not name
    // it.
    EXPECT_TRUE(fs::exists(install.menuEntry()));
    EXPECT_TRUE(remover.refused().empty());
}

TEST(Uninstaller, ACopyElsewhereWorksOnTheFolderItIsGiven) {
    FakeInstallation install;
    install.writeList({install.menuEntry().string(), install.folder().string()});
    const fs::path copyFolder = install.temp() / "copy";
    fs::create_directories(copyFolder);
    fs::copy_file(install.folder() / "Uninstall.txt", copyFolder / "Uninstall.txt");

    // Without the installation folder the copy's own folder is the scope: nothing.
    Uninstaller stray(copyFolder, copyFolder);
    removeAll(stray);
    EXPECT_TRUE(fs::exists(install.folder()));
    // Both lines lie outside the copy's folder, so each is refused and reported, and the run still
    // reaches its end.
    EXPECT_EQ(stray.refused().size(), 2u);

    // The list comes from the copy's folder and the permission to delete from the installation
    // folder, so the installation can go completely, its own list included.
    Uninstaller remover(copyFolder, install.folder());
    removeAll(remover);
    EXPECT_FALSE(fs::exists(install.folder()));
    EXPECT_FALSE(fs::exists(install.menuEntry()));
    EXPECT_TRUE(remover.refused().empty());
}

TEST(Uninstaller, AMenuEntryThatStaysStopsTheRun) {
    FakeInstallation install;
    install.writeList({install.menuEntry().string()});
    // A folder cannot be removed as a file: the entry stays.
    fs::remove(install.menuEntry());
    // touch creates the missing parents, so a folder now stands under the name of the menu entry,
    // with a file in it.
    touch(install.menuEntry() / "inside");
    Uninstaller remover(install.folder(), install.folder());
    ASSERT_EQ(remover.load(), UninstallList::Status::Loaded);
    // The steps are called one by one here because removeAll demands success from this one.
    EXPECT_FALSE(remover.removeMenuEntry());
}

// A link inside a deleted folder goes as a link; the folder it points to and the file in there
// must stay.
TEST(Uninstaller, DeletingAFolderLeavesWhatItsLinksPointTo) {
    FakeInstallation install;
    fs::create_symlink(install.outside(), install.folder() / "Texture" / "outside");
    install.writeList({(install.folder() / "Texture").string()});
    Uninstaller remover(install.folder(), install.folder());
    removeAll(remover);
    EXPECT_FALSE(fs::exists(install.folder() / "Texture"));
    EXPECT_TRUE(fs::exists(install.victim()));
}

// A folder of the user's bound into the installation is never entered: the mount and
// the folders above it stay, and are reported; the rest goes.
TEST(Uninstaller, AFileSystemMountedInsideIsLeftAndReported) {
    FakeInstallation install;
    const fs::path mount = install.folder() / "Texture" / "mnt";
    fs::create_directories(mount);
    const std::string bind =
        "mount --bind '" + install.outside().string() + "' '" + mount.string() + "' 2>/dev/null";
    if (std::system(bind.c_str()) != 0) {
        GTEST_SKIP() << "bind mounts need privileges this run does not have";
    }
    // This is declared after the installation and so destroyed before it, even when an ASSERT ends
    // the test early. The mount has to be gone by then, or clearing the temporary folder would
    // delete through it.
    struct Unmount {
        fs::path at;
        ~Unmount() {
            [[maybe_unused]] int rc = std::system(("umount '" + at.string() + "'").c_str());
        }
    } unmount{mount};
    touch(install.folder() / "Texture" / "oak.jpg");
    install.writeList({(install.folder() / "Texture").string()});
    Uninstaller remover(install.folder(), install.folder());
    removeAll(remover);
    EXPECT_TRUE(fs::exists(install.victim()));
    // Reaching the file by way of the mount shows that the mount itself is still in place.
    EXPECT_TRUE(fs::exists(mount / "victim.txt"));
    EXPECT_FALSE(fs::exists(install.folder() / "Texture" / "oak.jpg"));
    // Only the mount gets a line. The Texture folder, which has to stay because of it, is not
    // reported separately.
    ASSERT_EQ(remover.refused().size(), 1u);
    EXPECT_EQ(remover.refused()[0], mount.string() + ": a file system mounted inside the "
                                                     "installation folder; it is left as it is");
}

// A folder of the installation swapped for a link to elsewhere, again and again, while
// the uninstaller deletes what lies in it: nothing the link leads to is deleted.
TEST(Uninstaller, AFolderSwappedForALinkMidwayLeadsNowhere) {
    FakeInstallation install;
    // Elsewhere, a folder shaped like the installation's, full of decoys.
    const fs::path elsewhere = install.outside() / "elsewhere";
    // The inner folder has the same name as the one to be deleted, so that Example/sub leads to
    // the decoys whenever the link is in place.
    fs::create_directories(elsewhere / "sub");
    constexpr int kDecoys = 300;
    for (int i = 0; i < kDecoys; ++i) {
        touch(elsewhere / "sub" / ("decoy" + std::to_string(i)));
    }
    const fs::path example = install.folder() / "Example";
    const fs::path aside = install.folder() / "Example.aside";
    // A swap only matters if it falls between two steps of the deletion, which is a matter of
    // timing, so the attempt is repeated.
    for (int round = 0; round < 30; ++round) {
        std::error_code error;
        // A round may end with either name missing or left behind, so both are cleared. remove_all
        // deletes a link without following it, so this clean-up cannot harm the decoys itself.
        fs::remove_all(example, error);
        fs::remove_all(aside, error);
        fs::create_directories(example / "sub");
        for (int i = 0; i < 100; ++i) {
            touch(example / "sub" / ("file" + std::to_string(i)));
        }
        install.writeList({(example / "sub").string()});
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            std::error_code ignored;
            // Each pass moves the real folder aside, puts the link in its place, takes the link
            // away and moves the folder back. Single steps may fail when the deletion gets in
            // between, and the loop simply carries on.
            while (!done) {
                fs::rename(example, aside, ignored);
                fs::create_directory_symlink(elsewhere, example, ignored);
                fs::remove(example, ignored);
                fs::rename(aside, example, ignored);
            }
        });
        Uninstaller remover(install.folder(), install.folder());
        removeAll(remover);
        // The thread uses this round's flag by reference, so it must be stopped and joined before
        // the flag goes out of scope; destroying a thread that is still joinable would end the
        // program.
        done = true;
        swapper.join();
    }
    int left = 0;
    for (int i = 0; i < kDecoys; ++i) {
        // The comparison with the full count catches even a single decoy lost in any of the
        // rounds.
        left += fs::exists(elsewhere / "sub" / ("decoy" + std::to_string(i)));
    }
    EXPECT_EQ(left, kDecoys);
}

TEST(Uninstaller, TheListedUninstallerDeletesItself) {
    FakeInstallation install;
    // The list names itself as its last line, after the uninstaller. Its lines were read by load
    // before the first deletion, and programs it does not name must stay.
    install.writeList({(install.folder() / "lumigraf-uninstall").string(),
                       (install.folder() / "Uninstall.txt").string()});
    Uninstaller remover(install.folder(), install.folder());
    removeAll(remover);
    EXPECT_FALSE(fs::exists(install.folder() / "lumigraf-uninstall"));
    EXPECT_FALSE(fs::exists(install.folder() / "Uninstall.txt"));
    EXPECT_TRUE(fs::exists(install.folder() / "LumigrafSoftware"));
}

} // namespace
} // namespace lumigraf::test
