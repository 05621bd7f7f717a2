#pragma once

#include "InstallScope.h"
#include "UninstallList.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumigraf::uninstall {

// The uninstaller's work without its window. A running program cannot delete its own
// file, so it works in two stages: started under its installed name (stage 1) it puts
// a copy of itself and the list into a private folder of the temporary folder and
// starts that; the copy (stage 2, any other name) deletes what the list names.
class Uninstaller {
public:
    enum class Stage { CopyAndRestart, Remove };

    // Exact and case-sensitive: any other name, a copy's included, removes.
    static Stage stageOf(const std::string& fileName);

    // Stage 1: copies executable as "VexoUtemp" and the installation folder's list
    // beside it into a new folder made only for this user under temporary. The copy's
    // path, or nothing when the program could not be copied (a list that cannot be
    // copied is found missing by stage 2).
    static std::optional<std::filesystem::path>
    makeTemporaryCopy(const std::filesystem::path& executable,
                      const std::filesystem::path& installFolder,
                      const std::filesystem::path& temporary);

    // Stage 2, at its end: deletes the private folder stage 1 made for the copy, when
    // `copy` is that copy (its own program file) in such a folder under temporary,
    // holding nothing else than the copy and the list. True when it is gone.
    static bool removeTemporaryCopy(const std::filesystem::path& copy,
                                    const std::filesystem::path& temporary);

    // Stage 2: reads listFolder's list; deletes only what installFolder's scope allows.
    Uninstaller(const std::filesystem::path& listFolder,
                const std::filesystem::path& installFolder);

    UninstallList::Status load();
    const std::vector<std::string>& paths() const { return m_list.paths(); }

    // Deletes the desktop menu entries the list names; false when one stays.
    bool removeMenuEntry();

    // Deletes path number index of the list: a folder with its contents, through file
    // descriptors (removeTreeAt), so that no link is followed, not even one put in
    // place of a folder while the deletion runs. A refused line, and a file system
    // mounted inside, are recorded and left; what cannot be deleted is passed over.
    void deleteLine(std::size_t index);

    // The refused lines with the reason, "line: reason".
    const std::vector<std::string>& refused() const { return m_refused; }

private:
    std::filesystem::path m_listFolder;
    InstallScope m_scope;
    UninstallList m_list;
    std::vector<std::string> m_refused;
};

} // namespace lumigraf::uninstall
