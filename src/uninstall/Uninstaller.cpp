#include "Uninstaller.h"

#include "InstallNames.h"
#include "TreeRemoval.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumigraf::uninstall {

namespace fs = std::filesystem;

Uninstaller::Stage Uninstaller::stageOf(const std::string& fileName) {
    return fileName == kStageOneFileName ? Stage::CopyAndRestart : Stage::Remove;
}

std::optional<fs::path> Uninstaller::makeTemporaryCopy(const fs::path& executable,
                                                       const fs::path& installFolder,
                                                       const fs::path& temporary) {
    // A folder of its own, readable by this user only: a fixed name in a shared
    // temporary folder could be planted in advance by someone else.
    std::string pattern = (temporary / "lumigraf-uninstall-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return std::nullopt;
    }
    const fs::path folder(pattern);
    const fs::path copy = folder / kTemporaryFileName;
    std::error_code error;
    fs::copy_file(executable, copy, fs::copy_options::overwrite_existing, error);
    if (error) {
        return std::nullopt;
    }
    fs::permissions(copy, fs::perms::owner_all, error);
    fs::copy_file(installFolder / UninstallList::kFileName, folder / UninstallList::kFileName,
                  fs::copy_options::overwrite_existing, error);
    return copy;
}

bool Uninstaller::removeTemporaryCopy(const fs::path& copy, const fs::path& temporary) {
    std::error_code error;
    const fs::path folder = copy.parent_path();
    const std::string name = folder.filename().string();
    const std::string prefix = "lumigraf-uninstall-";
    if (copy.filename() != kTemporaryFileName || name.rfind(prefix, 0) != 0 ||
        name.size() != prefix.size() + 6 ||
        fs::weakly_canonical(folder.parent_path(), error) !=
            fs::weakly_canonical(temporary, error)) {
        return false; // not a copy this program made: nothing is deleted
    }
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string entryName = entry.path().filename().string();
        if (entryName != kTemporaryFileName && entryName != UninstallList::kFileName) {
            return false;
        }
    }
    // A running program may delete its own file on this system.
    fs::remove(folder / UninstallList::kFileName, error);
    fs::remove(copy, error);
    fs::remove(folder, error);
    return !fs::exists(fs::symlink_status(folder, error));
}

Uninstaller::Uninstaller(const fs::path& listFolder, const fs::path& installFolder)
    : m_listFolder(listFolder), m_scope(installFolder) {}

UninstallList::Status Uninstaller::load() {
    m_refused.clear();
    return m_list.load(m_listFolder / UninstallList::kFileName);
}

bool Uninstaller::removeMenuEntry() {
    for (const std::string& line : m_list.paths()) {
        if (m_scope.refusal(line) || !m_scope.isMenuEntry(line)) {
            continue;
        }
        std::error_code error;
        fs::remove(line, error);
        if (fs::exists(fs::symlink_status(line, error))) {
            return false;
        }
    }
    return true;
}

void Uninstaller::deleteLine(std::size_t index) {
    if (index >= m_list.paths().size()) {
        return;
    }
    const std::string& line = m_list.paths()[index];
    // Asked again right before deleting: the disk may have changed since the list was
    // read.
    if (const auto reason = m_scope.refusal(line)) {
        m_refused.push_back(line + ": " + *reason);
        return;
    }
    const fs::path path(line);
    const int fd =
        ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return;
    }
    // The folder is asked once more as the folder actually opened: one of the folders
    // above it may have been swapped for a link since the question above. From here
    // on nothing is looked up by path.
    char opened[PATH_MAX + 1] = {};
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(self.c_str(), opened, PATH_MAX);
    const std::string name = path.filename().string();
    const fs::path where =
        length > 0 ? fs::path(std::string(opened, static_cast<std::size_t>(length))) : fs::path();
    if (where.empty() || m_scope.refusal((where / name).string())) {
        ::close(fd);
        m_refused.push_back(line + ": its folder changed while it was being deleted");
        return;
    }
    std::vector<std::string> mounts;
    removeTreeAt(fd, name, line, mounts);
    ::close(fd);
    for (const std::string& mount : mounts) {
        m_refused.push_back(mount + ": a file system mounted inside the installation folder; " +
                            "it is left as it is");
    }
}

} // namespace lumigraf::uninstall
