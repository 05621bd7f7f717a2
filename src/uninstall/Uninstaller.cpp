#include "Uninstaller.h"

#include "InstallNames.h"

#include <cstdlib>
#include <sys/stat.h>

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
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(line, error))) {
        fs::remove_all(line, error);
    } else {
        fs::remove(line, error);
    }
}

} // namespace lumigraf::uninstall
